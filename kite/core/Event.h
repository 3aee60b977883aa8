#pragma once

#include <cstdint>

#include "kite/core/Ref.h"

namespace kite {

class Node;

// A message sent through the event dispatcher. Senders make events as local objects that live for
// one dispatch; the dispatcher neither retains nor autoreleases them.
class Event : public Ref {
public:
    enum class Type : int32_t {
        TOUCH = 0,
        KEYBOARD = 1,
        ACCELERATION = 2,
        MOUSE = 3,
        FOCUS = 4,
        GAME_CONTROLLER = 5,
        CUSTOM = 6,
    };

    explicit Event(Type type);
    ~Event() override;

    Type getType() const { return _type; }

    // Ends the dispatch of this event after the listener that is being called.
    void stopPropagation() { _isStopped = true; }
    bool isStopped() const { return _isStopped; }

    // The node of the listener being called; null for a listener with a fixed priority.
    Node* getCurrentTarget() const { return _currentTarget; }
    // Set by the dispatcher just before it calls a listener.
    void setCurrentTarget(Node* target) { _currentTarget = target; }

protected:
    Type _type;
    bool _isStopped = false;
    // Not retained.
    Node* _currentTarget = nullptr;
};

}  // namespace kite
