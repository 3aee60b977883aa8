/*
 * Keeps each listener id's sequences in dispatch order, sorting them lazily. A change marks an id
 * dirty through setDirty, or marks nodes in _dirtyNodes, which updateDirtyFlagForSceneGraph turns
 * into scene-graph flags on the ids bound to them. sortEventListeners then re-sorts only the
 * flagged sequences of one id, during a dispatch that walks it. Fixed listeners sort by priority;
 * scene-graph listeners sort by the number visitTarget gives each node with listeners.
 */
#include "kite/scene/EventDispatcher.h"

#include <algorithm>
#include <cmath>

#include "kite/core/EventListenerVector.h"
#include "kite/scene/Director.h"
#include "kite/scene/Node.h"
#include "kite/scene/Scene.h"

namespace kite {

namespace {
EventDispatcher::DirtyFlag operator|(EventDispatcher::DirtyFlag a, EventDispatcher::DirtyFlag b)
{
    return static_cast<EventDispatcher::DirtyFlag>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

bool hasFlag(EventDispatcher::DirtyFlag flags, EventDispatcher::DirtyFlag flag)
{
    return (static_cast<uint32_t>(flags) & static_cast<uint32_t>(flag)) != 0;
}

// Ascending, with NaN before every number so that the order stays total.
bool globalZLess(float a, float b)
{
    // std::sort needs a strict weak order, which plain < loses once a NaN is present. Example:
    // (NaN, 1) answers true, (1, NaN) false, (NaN, NaN) false.
    if (std::isnan(a))
        return !std::isnan(b);
    return !std::isnan(b) && a < b;
}
}  // namespace

void EventDispatcher::setDirty(const ListenerID& listenerID, DirtyFlag flag)
{
    // Example: FIXED_PRIORITY and then SCENE_GRAPH_PRIORITY on one id leaves ALL.
    auto inserted = _priorityDirtyFlagMap.emplace(listenerID, flag);
    if (!inserted.second)
        inserted.first->second = inserted.first->second | flag;
}

void EventDispatcher::updateDirtyFlagForSceneGraph()
{
    for (Node* node : _dirtyNodes) {
        auto found = _nodeListenersMap.find(node);
        if (found == _nodeListenersMap.end())
            continue;
        for (EventListener* listener : *found->second)
            setDirty(listener->getListenerID(), DirtyFlag::SCENE_GRAPH_PRIORITY);
    }
    _dirtyNodes.clear();
}

void EventDispatcher::sortEventListeners(const ListenerID& listenerID)
{
    // Reordering a sequence that an outer dispatch is walking would make it skip or repeat
    // listeners; the flag stays set for a later dispatch.
    if (isWalkedByOuterDispatch(listenerID))
        return;
    auto found = _priorityDirtyFlagMap.find(listenerID);
    if (found == _priorityDirtyFlagMap.end() || found->second == DirtyFlag::NONE)
        return;
    const DirtyFlag flags = found->second;
    // Cleared before sorting; a sort that cannot run puts its flag back.
    found->second = DirtyFlag::NONE;

    if (hasFlag(flags, DirtyFlag::FIXED_PRIORITY))
        sortEventListenersOfFixedPriority(listenerID);
    if (hasFlag(flags, DirtyFlag::SCENE_GRAPH_PRIORITY)) {
        Scene* runningScene = Director::getInstance()->getRunningScene();
        // Without a running scene there is nothing to number nodes by, so only the scene-graph
        // flag is set again and the fixed sort already done is not repeated.
        if (runningScene)
            sortEventListenersOfSceneGraphPriority(listenerID, runningScene);
        else
            _priorityDirtyFlagMap[listenerID] = DirtyFlag::SCENE_GRAPH_PRIORITY;
    }
}

void EventDispatcher::sortEventListenersOfFixedPriority(const ListenerID& listenerID)
{
    EventListenerVector* listeners = findListeners(listenerID);
    Listeners* fixedListeners = listeners ? listeners->getFixedPriorityListeners() : nullptr;
    if (!fixedListeners)
        return;
    // Stable, so listeners of one priority keep the order in which they were added.
    std::stable_sort(fixedListeners->begin(), fixedListeners->end(),
        [](EventListener* a, EventListener* b) { return a->getFixedPriority() < b->getFixedPriority(); });
    // Example: priorities sorted to -5, -1, 2, 7 give 2, the index where dispatchEventToListeners
    // turns from the negative listeners to the scene-graph ones.
    int32_t negativeCount = 0;
    for (EventListener* listener : *fixedListeners) {
        if (listener->getFixedPriority() >= 0)
            break;
        ++negativeCount;
    }
    listeners->setGt0Index(negativeCount);
}

void EventDispatcher::sortEventListenersOfSceneGraphPriority(const ListenerID& listenerID, Node* root)
{
    EventListenerVector* listeners = findListeners(listenerID);
    Listeners* sceneGraphListeners = listeners ? listeners->getSceneGraphPriorityListeners() : nullptr;
    if (!sceneGraphListeners)
        return;

    _nodePriorityIndex = 0;
    _nodePriorityMap.clear();
    visitTarget(root, true);

    // A node the walk did not reach gets 0, so it sorts after every numbered node, since numbering
    // starts at 1.
    auto priorityOf = [this](EventListener* listener) {
        auto found = _nodePriorityMap.find(listener->getAssociatedNode());
        return found == _nodePriorityMap.end() ? 0 : found->second;
    };
    // The node drawn last first; listeners of one node keep the order in which they were added.
    std::stable_sort(sceneGraphListeners->begin(), sceneGraphListeners->end(),
        [&](EventListener* a, EventListener* b) { return priorityOf(a) > priorityOf(b); });
}

void EventDispatcher::visitTarget(Node* node, bool isRootNode)
{
    // Drawing order: children of negative local Z, the node itself, then the other children.
    const Vector<Node*>& children = node->getChildren();
    // The first loop stops at the first child whose local Z order is not negative; that child and
    // every later one are visited after the node.
    const ssize_t childrenCount = children.size();
    ssize_t index = 0;
    for (; index < childrenCount; ++index) {
        Node* child = children.at(index);
        if (child->getLocalZOrder() >= 0)
            break;
        visitTarget(child, false);
    }
    if (hasListeners(node))
        _globalZOrderNodeMap[node->getGlobalZOrder()].push_back(node);
    for (; index < childrenCount; ++index)
        visitTarget(children.at(index), false);

    // Only the outermost call numbers the nodes; recursive calls just fill the buckets.
    if (!isRootNode)
        return;
    // Lower global Z orders first; within one, drawing order.
    std::vector<std::pair<float, std::vector<Node*>*>> buckets;
    buckets.reserve(_globalZOrderNodeMap.size());
    for (auto& bucket : _globalZOrderNodeMap)
        buckets.emplace_back(bucket.first, &bucket.second);
    std::sort(
        buckets.begin(), buckets.end(), [](const auto& a, const auto& b) { return globalZLess(a.first, b.first); });
    // Numbers grow along this order, so the node drawn last gets the highest number and its
    // listeners come first. Example: A and B at global Z 0, drawn in that order, and C at -1 get C
    // 1, A 2, B 3, so dispatch runs B, A, C.
    for (const auto& bucket : buckets) {
        for (Node* numbered : *bucket.second)
            _nodePriorityMap[numbered] = ++_nodePriorityIndex;
    }
    _globalZOrderNodeMap.clear();
}

}  // namespace kite
