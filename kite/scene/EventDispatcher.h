#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "kite/core/EventListener.h"
#include "kite/core/Ref.h"

namespace kite {

class Event;
class EventCustom;
class EventListenerCustom;
class EventListenerVector;
class EventTouch;
class Node;

// Owns every registered listener and delivers each event to the listeners of its listener id:
// negative fixed priorities first (lowest first), then the listeners bound to scene nodes (the node
// drawn last first), then positive fixed priorities. Touches go one at a time to one-by-one
// listeners, which may claim and swallow them, then the rest together to all-at-once listeners.
//
// Listeners may be added and removed, and nodes paused, resumed or destroyed, from inside callbacks:
// structural changes wait until the outermost dispatch ends. Main thread only.
class EventDispatcher : public Ref {
public:
    // Which sequences of a listener id need sorting; combined by OR.
    enum class DirtyFlag : uint32_t {
        NONE = 0,
        FIXED_PRIORITY = 1,
        SCENE_GRAPH_PRIORITY = 2,
        ALL = FIXED_PRIORITY | SCENE_GRAPH_PRIORITY,
    };

    // Disabled until the director has a GL view.
    EventDispatcher();
    ~EventDispatcher() override;

    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Binds the listener to node; it is called by the node's place in the running scene and only
    // while the node runs. An unavailable or already registered listener, or a null node, is refused.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Adds an unbound listener that runs before the scene-graph ones when fixedPriority is negative
    // and after them when positive. Priority 0 belongs to scene-graph listeners and is refused.
    void addEventListenerWithFixedPriority(EventListener* listener, int32_t fixedPriority);
    // Makes and adds a custom listener with fixed priority 1. Answers it (autoreleased; held by the
    // dispatcher when it was accepted, which needs a callback).
    EventListenerCustom* addCustomEventListener(
        const std::string& eventName, const std::function<void(EventCustom*)>& callback);

    // Unregisters the listener and drops the dispatcher's reference (at the end of the running
    // dispatch, if any). Null or a listener not held here does nothing.
    void removeEventListener(EventListener* listener);
    // Removes the listeners bound to node (and to its subtree when recursive).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    // Every listener except those under the internal custom ids.
    void removeAllEventListeners();

    // Stop and restart the listeners bound to node (and its subtree when recursive); they keep their
    // place.
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    // The scene-graph order of node or of a descendant may have changed.
    void setDirtyForNode(Node* node);

    void dispatchEvent(Event* event);

    // A disabled dispatcher dispatches nothing.
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }

private:
    using ListenerID = EventListener::ListenerID;
    using Listeners = std::vector<EventListener*>;
    // Called per eligible listener; answers true to end the dispatch.
    using ListenerAction = std::function<bool(EventListener*)>;

    // Adding and removing.
    void addEventListener(EventListener* listener);
    void forceAddEventListener(EventListener* listener);
    void associateNodeAndEventListener(Node* node, EventListener* listener);
    void dissociateNodeAndEventListener(Node* node, EventListener* listener);
    void removeEventListenersForListenerID(const ListenerID& listenerID);
    void setPausedForTarget(Node* node, bool paused, bool recursive);
    void dropQueuedListenersOfNode(Node* node);

    // Ordering.
    void setDirty(const ListenerID& listenerID, DirtyFlag flag);
    void updateDirtyFlagForSceneGraph();
    void sortEventListeners(const ListenerID& listenerID);
    void sortEventListenersOfFixedPriority(const ListenerID& listenerID);
    void sortEventListenersOfSceneGraphPriority(const ListenerID& listenerID, Node* root);
    void visitTarget(Node* node, bool isRootNode);

    // Dispatching.
    static ListenerID getListenerID(Event* event);
    void dispatchEventToListeners(EventListenerVector* listeners, const ListenerAction& action);
    void dispatchTouchEvent(EventTouch* event);
    void updateListeners(Event* event);
    // Erases the unregistered listeners of the id from its sequences.
    void purgeUnregisteredListeners(const ListenerID& listenerID);
    // True when a dispatch further out is walking the listeners of the id.
    bool isWalkedByOuterDispatch(const ListenerID& listenerID) const;

    EventListenerVector* findListeners(const ListenerID& listenerID) const;
    bool hasListeners(Node* node) const { return _nodeListenersMap.count(node) != 0; }

    std::unordered_map<ListenerID, std::unique_ptr<EventListenerVector>> _listenerMap;
    std::unordered_map<ListenerID, DirtyFlag> _priorityDirtyFlagMap;
    // The listeners bound to each node, in the order they were added. Nodes are not retained.
    std::unordered_map<Node*, std::unique_ptr<Listeners>> _nodeListenersMap;
    // Written by the scene walk; a node it did not number counts as 0.
    std::unordered_map<Node*, int32_t> _nodePriorityMap;
    // Scratch of the scene walk: nodes with listeners by global Z order.
    std::unordered_map<float, std::vector<Node*>> _globalZOrderNodeMap;
    // Listeners added during a dispatch; they join their lists when the outermost dispatch ends.
    Listeners _toAddedListeners;
    std::set<Node*> _dirtyNodes;
    int32_t _inDispatch = 0;
    bool _isEnabled = false;
    int32_t _nodePriorityIndex = 0;
    // Ids that removeAllEventListeners leaves alone.
    std::set<std::string> _internalCustomListenerIDs;
    // The ids each running dispatch walks, outermost first.
    std::vector<ListenerID> _dispatchingIDs;
    // Ids whose sequences still list listeners removed during the running dispatch.
    std::set<ListenerID> _listenerIDsToPurge;
};

}  // namespace kite
