// The children list: adding, removing, ordering and looking children up.

#include "kite/scene/ChildDetach.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/Node.h"
#include "kite/scene/Scene.h"

#include <algorithm>
#include <functional>

namespace kite {

// The counter starts at 1 and grows with each adoption and reorder. Among children with the same
// Z, the one that arrived later sorts after.
int32_t Node::globalOrderOfArrivalCounter = 1;

bool nodeComparisonLess(Node* a, Node* b)
{
    const int32_t zA = a->getLocalZOrder();
    const int32_t zB = b->getLocalZOrder();
    // For example, two children at Z 0 with arrivals 5 and 7 sort as 5 then 7; a child at Z -1
    // comes before both.
    return zA < zB || (zA == zB && a->getOrderOfArrival() < b->getOrderOfArrival());
}

void Node::setLocalZOrder(int32_t z)
{
    if (_localZOrder == z)
        return;
    _localZOrder = z;
    // The parent gives the child a new arrival number, so after the next sort it comes after its
    // siblings of equal Z.
    if (_parent)
        _parent->reorderChild(this, z);
    _eventDispatcher->setDirtyForNode(this);
}

void Node::setGlobalZOrder(float z)
{
    if (_globalZOrder == z)
        return;
    _globalZOrder = z;
    _eventDispatcher->setDirtyForNode(this);
}

void Node::setParent(Node* parent)
{
    _parent = parent;
    // A new parent changes the world transform, so all cached transforms are invalidated.
    _transformUpdated = _transformDirty = _inverseDirty = true;
}

bool Node::isSelfOrAncestor(const Node* node) const
{
    // The walk starts at this node itself, so adding a node to itself is caught as well.
    for (const Node* walk = this; walk; walk = walk->_parent) {
        if (walk == node)
            return true;
    }
    return false;
}

void Node::addChild(Node* child)
{
    // The child keeps its stored name, because the name overload of addChild is chosen.
    if (child)
        addChild(child, child->getLocalZOrder(), child->storedName());
}

void Node::addChild(Node* child, int32_t localZOrder)
{
    if (child)
        addChild(child, localZOrder, child->storedName());
}

void Node::addChild(Node* child, int32_t localZOrder, int32_t tag)
{
    // Passing true makes the helper set the tag instead of the name.
    addChildHelper(child, localZOrder, tag, std::string(), true);
}

void Node::addChild(Node* child, int32_t localZOrder, const std::string& name)
{
    addChildHelper(child, localZOrder, -1, name, false);
}

void Node::addChildHelper(Node* child, int32_t localZOrder, int32_t tag, const std::string& name, bool setTag)
{
    // A child in two lists, or a cycle, would corrupt the tree; such an add is ignored.
    if (!child || child->_parent || isSelfOrAncestor(child))
        return;

    if (_children.empty())
        _children.reserve(4);
    // Setting the reorder flag makes the next sortAllChildren place the new child by its Z.
    _transformUpdated = true;
    _reorderChildDirty = true;
    _children.pushBack(child);
    child->storeLocalZOrder(localZOrder);
    if (setTag)
        child->setTag(tag);
    else
        child->setName(name);
    // adoptChild runs last, so the enter hooks see a child that is already in the list.
    adoptChild(child);
}

void Node::adoptChild(Node* child)
{
    child->setParent(this);
    child->setOrderOfArrival(globalOrderOfArrivalCounter++);

    if (_running) {
        child->onEnter();
        // The second hook runs only once this node's own transition has finished.
        if (_isTransitionFinished)
            child->onEnterTransitionDidFinish();
    }
    // The cascade is recomputed from this node, which passes its displayed values down to the new
    // child.
    if (_cascadeColorEnabled)
        updateCascadeColor();
    if (_cascadeOpacityEnabled)
        updateCascadeOpacity();
}

Node* Node::getChildByTag(int32_t tag) const
{
    for (Node* child : _children) {
        if (child->_tag == tag)
            return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    const size_t hash = std::hash<std::string>()(name);
    for (Node* child : _children) {
        // The cheap hash comparison screens out most children before any string comparison.
        if (child->hashOfName() == hash && child->storedName() == name)
            return child;
    }
    return nullptr;
}

void Node::removeFromParent()
{
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (_parent)
        _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (_children.empty())
        return;
    const ssize_t index = _children.getIndex(child);
    // A negative index means the node is not a child, so nothing is removed.
    if (index >= 0)
        detachChild(child, index, cleanup);
}

void Node::removeChildByTag(int32_t tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    if (Node* child = getChildByName(name))
        removeChild(child, cleanup);
}

void Node::detachChild(Node* child, ssize_t index, bool cleanup)
{
    // The exit hooks may change the list; hold the child so it outlives them.
    child->retain();
    leaveParent(child, _running, cleanup);
    // If the exit hooks shifted or replaced the entry, the child is looked up again and is erased
    // only if it is still present.
    if (index >= _children.size() || _children.at(index) != child)
        index = _children.getIndex(child);
    if (index >= 0)
        _children.erase(index);
    child->release();
}

void Node::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // The running flag is passed on so that exit hooks run only for a tree that is on stage.
    detachAll(_children, _running, cleanup);
}

void Node::reorderChild(Node* child, int32_t localZOrder)
{
    if (!child)
        return;
    _reorderChildDirty = true;
    child->setOrderOfArrival(globalOrderOfArrivalCounter++);
    child->storeLocalZOrder(localZOrder);
}

void Node::sortAllChildren()
{
    sortChildList(_children, _reorderChildDirty);
}

void Node::sortChildList(Vector<Node*>& children, bool& dirty)
{
    if (!dirty)
        return;
    // std::sort is not stable, but arrival numbers are unique, so the order is fully decided.
    std::sort(children.begin(), children.end(), nodeComparisonLess);
    dirty = false;
}

Scene* Node::getScene() const
{
    // A node without a parent returns null, even when it is a Scene itself.
    if (!_parent)
        return nullptr;
    const Node* root = _parent;
    while (root->_parent)
        root = root->_parent;
    // The cast gives null when the root of the tree is not a Scene.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

} // namespace kite
