/*
 * Keeps event listeners registered under their listener ID in _listenerMap, whose
 * EventListenerVector holds a scene-graph sequence and a fixed-priority sequence, and indexes
 * scene-graph listeners by node in _nodeListenersMap. Each registration takes one reference in
 * addEventListener and each removal gives it back. While _inDispatch is non-zero the sequences are
 * not changed: additions wait in _toAddedListeners, and removals only unregister and unlink from
 * the node, leaving the entry listed and its ID in _listenerIDsToPurge. Changes that affect
 * ordering are recorded with setDirty per ID and in _dirtyNodes rather than sorted here.
 */
#include "kite/scene/EventDispatcher.h"

#include <algorithm>

#include "kite/core/EventListenerCustom.h"
#include "kite/core/EventListenerVector.h"
#include "kite/core/Log.h"
#include "kite/scene/Node.h"

namespace kite {

namespace {
constexpr size_t kToAddedListenersReserve = 50;

// Releases the listeners after every structure that listed them has let go: a release may run
// destructors that come back to the dispatcher.
void releaseAll(const std::vector<EventListener*>& listeners)
{
    for (EventListener* listener : listeners)
        listener->release();
}
}  // namespace

EventDispatcher::EventDispatcher()
{
    _toAddedListeners.reserve(kToAddedListenersReserve);
    // These IDs survive removeAllEventListeners.
    _internalCustomListenerIDs = { "event_come_to_foreground", "event_come_to_background", "event_renderer_recreated" };
}

EventDispatcher::~EventDispatcher()
{
    // Nothing is kept back at the end.
    _internalCustomListenerIDs.clear();
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (!listener || !node)
        return;
    // Listed twice, a listener would be called twice and outlive its removal.
    if (listener->isRegistered()) {
        log("EventDispatcher: listener %s is already registered", listener->getListenerID().c_str());
        return;
    }
    if (!listener->checkAvailable())
        return;
    listener->setAssociatedNode(node);
    // Fixed priority 0 marks a scene-graph listener, and forceAddEventListener branches on it;
    // unlike the fixed-priority path, paused is left as it is here and is resumed there only when
    // the node is running.
    listener->setFixedPriority(0);
    listener->setRegistered(true);
    addEventListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int32_t fixedPriority)
{
    // 0 is refused because it would make the listener look like a scene-graph one.
    if (!listener || fixedPriority == 0)
        return;
    if (listener->isRegistered()) {
        log("EventDispatcher: listener %s is already registered", listener->getListenerID().c_str());
        return;
    }
    if (!listener->checkAvailable())
        return;
    listener->setAssociatedNode(nullptr);
    listener->setFixedPriority(fixedPriority);
    listener->setRegistered(true);
    listener->setPaused(false);
    addEventListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback)
{
    // A null from create falls through: the fixed-priority add ignores it and null is returned.
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::addEventListener(EventListener* listener)
{
    // This is the reference every removal path releases, taken before the listener is either
    // listed or queued.
    listener->retain();
    if (_inDispatch == 0)
        forceAddEventListener(listener);
    else
        _toAddedListeners.push_back(listener);
}

void EventDispatcher::forceAddEventListener(EventListener* listener)
{
    const ListenerID& listenerID = listener->getListenerID();
    auto& listeners = _listenerMap[listenerID];
    if (!listeners)
        listeners = std::make_unique<EventListenerVector>();

    // A listener removed and added again during one dispatch is still listed from before; that entry
    // holds a reference of its own.
    for (Listeners* sequence :
        { listeners->getSceneGraphPriorityListeners(), listeners->getFixedPriorityListeners() }) {
        if (!sequence)
            continue;
        // For example, a listener listed at idle, removed during a dispatch (kept listed, no
        // release), then added again (retained and queued): when it is added here, the old entry
        // goes with its reference, leaving one listing and one reference.
        auto stale = std::find(sequence->begin(), sequence->end(), listener);
        if (stale != sequence->end()) {
            sequence->erase(stale);
            listener->release();
        }
    }
    listeners->push_back(listener);

    if (listener->getFixedPriority() == 0) {
        setDirty(listenerID, DirtyFlag::SCENE_GRAPH_PRIORITY);
        Node* node = listener->getAssociatedNode();
        // addEventListenerWithSceneGraphPriority sets a non-null node for priority 0, so node is
        // used unchecked; resuming reaches every listener of the node, queued ones included, and
        // marks the node and any descendant with listeners dirty.
        associateNodeAndEventListener(node, listener);
        if (node->isRunning())
            resumeEventListenersForTarget(node, false);
    } else {
        setDirty(listenerID, DirtyFlag::FIXED_PRIORITY);
    }
}

void EventDispatcher::associateNodeAndEventListener(Node* node, EventListener* listener)
{
    auto& listeners = _nodeListenersMap[node];
    if (!listeners)
        listeners = std::make_unique<Listeners>();
    listeners->push_back(listener);
}

void EventDispatcher::dissociateNodeAndEventListener(Node* node, EventListener* listener)
{
    auto found = _nodeListenersMap.find(node);
    if (found == _nodeListenersMap.end())
        return;
    Listeners& listeners = *found->second;
    auto position = std::find(listeners.begin(), listeners.end(), listener);
    if (position != listeners.end())
        listeners.erase(position);
    // No node keeps an empty list after a removal here.
    if (listeners.empty())
        _nodeListenersMap.erase(found);
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener)
        return;

    bool found = false;
    const ListenerID listenerID = listener->getListenerID();
    auto entry = _listenerMap.find(listenerID);
    if (entry != _listenerMap.end()) {
        EventListenerVector* listeners = entry->second.get();
        auto takeOut = [&](Listeners* sequence, DirtyFlag flag) {
            if (!sequence)
                return false;
            auto position = std::find(sequence->begin(), sequence->end(), listener);
            if (position == sequence->end())
                return false;
            listener->setRegistered(false);
            if (Node* node = listener->getAssociatedNode()) {
                dissociateNodeAndEventListener(node, listener);
                listener->setAssociatedNode(nullptr);
            }
            // A running dispatch may be walking this sequence: the listener only stops counting now
            // and leaves it when the outermost dispatch ends.
            if (_inDispatch == 0)
                sequence->erase(position);
            else
                _listenerIDsToPurge.insert(listenerID);
            setDirty(listenerID, flag);
            return true;
        };
        // The || stops at the first sequence that holds the listener, so it is taken out of one
        // sequence per call.
        found = takeOut(listeners->getSceneGraphPriorityListeners(), DirtyFlag::SCENE_GRAPH_PRIORITY)
            || takeOut(listeners->getFixedPriorityListeners(), DirtyFlag::FIXED_PRIORITY);
        // Only an idle removal can empty the entry, since during a dispatch the listener stays
        // listed; the ID's dirty flag goes with it.
        if (listeners->empty()) {
            _priorityDirtyFlagMap.erase(listenerID);
            _listenerMap.erase(entry);
        }
    }

    // Queued means added during this dispatch; a listener can be both listed and queued when it was
    // removed and added again within it.
    auto queued = std::find(_toAddedListeners.begin(), _toAddedListeners.end(), listener);
    const bool wasQueued = queued != _toAddedListeners.end();
    if (wasQueued) {
        _toAddedListeners.erase(queued);
        listener->setRegistered(false);
    }

    // The listed reference goes now unless a dispatch still lists the listener.
    const bool releaseListed = found && _inDispatch == 0;
    // For example, removed during a dispatch, added again in it, then removed once more: the
    // queued reference is released here and the listed one waits for the purge.
    if (wasQueued)
        listener->release();
    if (releaseListed)
        listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive)
{
    if (!node)
        return;
    // The node's cached priority and dirty mark go first, whether or not it has listeners.
    _nodePriorityMap.erase(node);
    _dirtyNodes.erase(node);

    auto found = _nodeListenersMap.find(node);
    if (found != _nodeListenersMap.end()) {
        // Each removal changes the node's list; keep every listener alive until all are out.
        const Listeners listeners = *found->second;
        for (EventListener* listener : listeners)
            listener->retain();
        for (EventListener* listener : listeners)
            removeEventListener(listener);
        releaseAll(listeners);
    }
    // Listeners added for the node during a dispatch are still only queued, so the node lists
    // above do not reach them.
    dropQueuedListenersOfNode(node);

    if (recursive) {
        for (Node* child : node->getChildren())
            removeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::dropQueuedListenersOfNode(Node* node)
{
    Listeners dropped;
    // remove_if calls the predicate once per element, so each dropped listener is collected
    // exactly once.
    auto kept = std::remove_if(_toAddedListeners.begin(), _toAddedListeners.end(), [&](EventListener* listener) {
        if (listener->getAssociatedNode() != node)
            return false;
        listener->setAssociatedNode(nullptr);
        listener->setRegistered(false);
        dropped.push_back(listener);
        return true;
    });
    _toAddedListeners.erase(kept, _toAddedListeners.end());
    releaseAll(dropped);
}

void EventDispatcher::removeEventListenersForListenerID(const ListenerID& listenerID)
{
    Listeners released;
    auto entry = _listenerMap.find(listenerID);
    if (entry != _listenerMap.end()) {
        EventListenerVector* listeners = entry->second.get();
        for (Listeners* sequence :
            { listeners->getSceneGraphPriorityListeners(), listeners->getFixedPriorityListeners() }) {
            if (!sequence)
                continue;
            for (EventListener* listener : *sequence) {
                listener->setRegistered(false);
                if (Node* node = listener->getAssociatedNode()) {
                    dissociateNodeAndEventListener(node, listener);
                    listener->setAssociatedNode(nullptr);
                }
            }
            // During a dispatch the sequences keep their entries, and the references those hold,
            // for the purge; only unregistering and unlinking from nodes happen now.
            if (_inDispatch == 0) {
                released.insert(released.end(), sequence->begin(), sequence->end());
                sequence->clear();
            }
        }
        _priorityDirtyFlagMap.erase(listenerID);
        if (_inDispatch == 0)
            _listenerMap.erase(entry);
        else
            _listenerIDsToPurge.insert(listenerID);
    }

    // Queued listeners of the ID are released with the listed ones in one pass at the end.
    auto kept = std::remove_if(_toAddedListeners.begin(), _toAddedListeners.end(), [&](EventListener* listener) {
        if (listener->getListenerID() != listenerID)
            return false;
        listener->setRegistered(false);
        released.push_back(listener);
        return true;
    });
    _toAddedListeners.erase(kept, _toAddedListeners.end());
    releaseAll(released);
}

void EventDispatcher::removeAllEventListeners()
{
    // IDs are collected first because each removal erases its entry from _listenerMap, which would
    // break iteration over it.
    std::vector<ListenerID> listenerIDs;
    bool keptInternal = false;
    for (const auto& entry : _listenerMap) {
        if (_internalCustomListenerIDs.count(entry.first))
            keptInternal = true;
        else
            listenerIDs.push_back(entry.first);
    }
    for (const ListenerID& listenerID : listenerIDs)
        removeEventListenersForListenerID(listenerID);
    // With nothing dispatching and no internal ID kept, the map is emptied outright; otherwise
    // internal entries stay and, during a dispatch, removed ones wait for the purge.
    if (_inDispatch == 0 && !keptInternal)
        _listenerMap.clear();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive)
{
    setPausedForTarget(node, true, recursive);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive)
{
    setPausedForTarget(node, false, recursive);
}

void EventDispatcher::setPausedForTarget(Node* node, bool paused, bool recursive)
{
    if (!node)
        return;
    auto found = _nodeListenersMap.find(node);
    if (found != _nodeListenersMap.end()) {
        for (EventListener* listener : *found->second)
            listener->setPaused(paused);
    }
    // Queued listeners of the node are paused or resumed too, so they arrive in the node's current
    // state.
    for (EventListener* listener : _toAddedListeners) {
        if (listener->getAssociatedNode() == node)
            listener->setPaused(paused);
    }
    // A node that comes back may have moved while it was away.
    if (!paused)
        setDirtyForNode(node);

    if (recursive) {
        for (Node* child : node->getChildren())
            setPausedForTarget(child, paused, true);
    }
}

void EventDispatcher::setDirtyForNode(Node* node)
{
    if (!node)
        return;
    // Every descendant is visited, but only nodes with listeners are marked.
    if (hasListeners(node))
        _dirtyNodes.insert(node);
    for (Node* child : node->getChildren())
        setDirtyForNode(child);
}

EventListenerVector* EventDispatcher::findListeners(const ListenerID& listenerID) const
{
    auto found = _listenerMap.find(listenerID);
    return found == _listenerMap.end() ? nullptr : found->second.get();
}

}  // namespace kite
