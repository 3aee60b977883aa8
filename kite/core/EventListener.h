#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kite/core/Ref.h"

namespace kite {

class Event;
class EventDispatcher;
class Node;

// Receives the events of one listener id. Made by a kind's create (autoreleased) and owned by the
// dispatcher once added. A listener is made paused; the dispatcher unpauses it when added with a
// fixed priority or when its node is running.
class EventListener : public Ref {
public:
    enum class Type : int32_t {
        UNKNOWN = 0,
        TOUCH_ONE_BY_ONE = 1,
        TOUCH_ALL_AT_ONCE = 2,
        KEYBOARD = 3,
        ACCELERATION = 5,
        CUSTOM = 8,
    };

    // The fixed ids of a listener kind, or a custom event's name.
    using ListenerID = std::string;

    // Ids of event types that no listener kind takes.
    static constexpr const char MOUSE_LISTENER_ID[] = "__kt_mouse";
    static constexpr const char FOCUS_LISTENER_ID[] = "__kt_focus_event";
    static constexpr const char CONTROLLER_LISTENER_ID[] = "__kt_controller";

    ~EventListener() override;

    // True when the listener has what it needs to be added; the base answers whether the base
    // callback is set.
    virtual bool checkAvailable() = 0;
    // A new autoreleased listener of the same kind with copies of the callbacks; unregistered, paused
    // and enabled, without priority or node.
    virtual EventListener* clone() = 0;

    // A disabled listener stays registered and keeps its place, but the dispatcher skips it.
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }

    Type getType() const { return _type; }
    const ListenerID& getListenerID() const { return _listenerID; }
    bool isRegistered() const { return _isRegistered; }
    bool isPaused() const { return _paused; }
    // 0 for a listener bound to a node.
    int32_t getFixedPriority() const { return _fixedPriority; }
    // Null for a listener with a fixed priority; not retained.
    Node* getAssociatedNode() const { return _node; }

protected:
    EventListener();

    // Stores the kind, id and base callback and puts the listener in its made state. Never fails.
    bool init(Type type, const ListenerID& listenerID, const std::function<void(Event*)>& callback);

    // The dispatcher's alone.
    void setRegistered(bool registered) { _isRegistered = registered; }
    void setPaused(bool paused) { _paused = paused; }
    void setFixedPriority(int32_t fixedPriority) { _fixedPriority = fixedPriority; }
    void setAssociatedNode(Node* node) { _node = node; }

    // Called by the dispatcher for every event except touches, whose callbacks it calls itself.
    std::function<void(Event*)> onEvent;

    Type _type = Type::UNKNOWN;
    ListenerID _listenerID;
    bool _isRegistered = false;
    int32_t _fixedPriority = 0;
    Node* _node = nullptr;
    bool _paused = true;
    bool _isEnabled = true;

private:
    friend class EventDispatcher;
};

}  // namespace kite
