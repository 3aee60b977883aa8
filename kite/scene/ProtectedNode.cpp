#include "kite/scene/ProtectedNode.h"

#include "kite/core/ScriptEngine.h"
#include "kite/scene/ChildDetach.h"
#include "kite/scene/Director.h"

namespace kite {

ProtectedNode::~ProtectedNode()
{
    // Protected children held elsewhere must not point back at this node once it is gone.
    for (Node* child : _protectedChildren)
        child->setParent(nullptr);
    _protectedChildren.clear();
}

void ProtectedNode::addProtectedChild(Node* child)
{
    if (child)
        addProtectedChild(child, child->getLocalZOrder(), child->getTag());
}

void ProtectedNode::addProtectedChild(Node* child, int32_t localZOrder)
{
    if (child)
        addProtectedChild(child, localZOrder, child->getTag());
}

void ProtectedNode::addProtectedChild(Node* child, int32_t localZOrder, int32_t tag)
{
    // As for ordinary children: a node in two lists, or a cycle, would corrupt the tree.
    if (!child || child->getParent() || isSelfOrAncestor(child))
        return;

    if (_protectedChildren.empty())
        _protectedChildren.reserve(4);
    _reorderProtectedChildDirty = true;
    _protectedChildren.pushBack(child);
    child->setLocalZOrder(localZOrder);
    child->setTag(tag);
    adoptChild(child);
}

Node* ProtectedNode::getProtectedChildByTag(int32_t tag)
{
    for (Node* child : _protectedChildren) {
        if (child->getTag() == tag)
            return child;
    }
    return nullptr;
}

void ProtectedNode::removeProtectedChild(Node* child, bool cleanup)
{
    if (_protectedChildren.empty() || !_protectedChildren.contains(child))
        return;
    // The exit hooks may change the list; hold the child so it outlives them.
    child->retain();
    leaveParent(child, _running, cleanup);
    _protectedChildren.eraseObject(child);
    child->release();
}

void ProtectedNode::removeProtectedChildByTag(int32_t tag, bool cleanup)
{
    if (Node* child = getProtectedChildByTag(tag))
        removeProtectedChild(child, cleanup);
}

void ProtectedNode::removeAllProtectedChildren()
{
    removeAllProtectedChildrenWithCleanup(true);
}

void ProtectedNode::removeAllProtectedChildrenWithCleanup(bool cleanup)
{
    detachAll(_protectedChildren, _running, cleanup);
}

void ProtectedNode::reorderProtectedChild(Node* child, int32_t localZOrder)
{
    if (!child)
        return;
    _reorderProtectedChildDirty = true;
    child->setOrderOfArrival(globalOrderOfArrivalCounter++);
    child->setLocalZOrder(localZOrder);
}

void ProtectedNode::sortAllProtectedChildren()
{
    sortChildList(_protectedChildren, _reorderProtectedChildDirty);
}

void ProtectedNode::onEnter()
{
    if (_scriptType == ScriptType::JAVASCRIPT && ScriptEngineManager::sendNodeEventToEngineExtended(this, kNodeOnEnter))
        return;
    Node::onEnter();
    forEachHeld(_protectedChildren, [](Node* child) { child->onEnter(); });
}

void ProtectedNode::onEnterTransitionDidFinish()
{
    Node::onEnterTransitionDidFinish();
    forEachHeld(_protectedChildren, [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void ProtectedNode::onExitTransitionDidStart()
{
    Node::onExitTransitionDidStart();
    forEachHeld(_protectedChildren, [](Node* child) { child->onExitTransitionDidStart(); });
}

void ProtectedNode::onExit()
{
    Node::onExit();
    forEachHeld(_protectedChildren, [](Node* child) { child->onExit(); });
}

void ProtectedNode::cleanup()
{
    Node::cleanup();
    forEachHeld(_protectedChildren, [](Node* child) { child->cleanup(); });
}

void ProtectedNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible || !isVisitableByVisitingCamera())
        return;

    const uint32_t flags = processParentFlags(parentTransform, parentFlags);

    Director* director = Director::getInstance();
    director->pushModelView(_modelViewTransform);

    visitAllChildren(renderer, flags);

    director->popMatrix(Director::MatrixStackType::MODELVIEW);
}

void ProtectedNode::visitAllChildren(Renderer* renderer, uint32_t flags)
{
    sortAllChildren();
    sortAllProtectedChildren();

    // Visits a list on from index, stopping at its first child at Z 0 or above unless toEnd. Walked
    // by index so a draw that changes a list reads no freed storage.
    auto visitChildren = [&](const Vector<Node*>& children, ssize_t& index, bool toEnd) {
        for (; index < children.size(); ++index) {
            Node* child = children.at(index);
            if (!toEnd && child->getLocalZOrder() >= 0)
                break;
            child->visit(renderer, _modelViewTransform, flags);
        }
    };

    // Ordinary below Z 0, protected below Z 0, the node, protected at 0 or above, ordinary at 0 or
    // above.
    ssize_t ordinary = 0;
    ssize_t protectedIndex = 0;
    visitChildren(_children, ordinary, false);
    visitChildren(_protectedChildren, protectedIndex, false);

    if (isVisitableByVisitingCamera())
        draw(renderer, _modelViewTransform, flags);

    visitChildren(_protectedChildren, protectedIndex, true);
    visitChildren(_children, ordinary, true);
}

// Protected children always take the node's displayed values, cascade or not.
void ProtectedNode::updateDisplayedOpacity(uint8_t parentOpacity)
{
    Node::updateDisplayedOpacity(parentOpacity);
    for (Node* child : _protectedChildren)
        child->updateDisplayedOpacity(_displayedOpacity);
}

void ProtectedNode::updateDisplayedColor(const Color3B& parentColor)
{
    Node::updateDisplayedColor(parentColor);
    for (Node* child : _protectedChildren)
        child->updateDisplayedColor(_displayedColor);
}

void ProtectedNode::disableCascadeOpacity()
{
    Node::disableCascadeOpacity();
    for (Node* child : _protectedChildren)
        child->updateDisplayedOpacity(255);
}

void ProtectedNode::disableCascadeColor()
{
    Node::disableCascadeColor();
    for (Node* child : _protectedChildren)
        child->updateDisplayedColor(Color3B::WHITE);
}

} // namespace kite
