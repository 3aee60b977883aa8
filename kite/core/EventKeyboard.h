#pragma once

#include <cstdint>

#include "kite/core/Event.h"

namespace kite {

// A key going down or up. The platform layer delivers no key events, so nothing sends one yet.
class EventKeyboard : public Event {
public:
    // Only KEY_BACK (6) is compared against: it is the key a platform reports for "go back".
    enum class KeyCode : int32_t {
        KEY_NONE = 0,
        KEY_BACK = 6,
        KEY_ESCAPE = KEY_BACK,
        KEY_MENU = 7,
        KEY_ENTER = 8,
        KEY_SPACE = 9,
        KEY_LEFT_ARROW = 10,
        KEY_RIGHT_ARROW = 11,
        KEY_UP_ARROW = 12,
        KEY_DOWN_ARROW = 13,
    };

    EventKeyboard(KeyCode keyCode, bool isPressed)
        : Event(Type::KEYBOARD)
        , _keyCode(keyCode)
        , _isPressed(isPressed)
    {
    }

    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _isPressed; }

private:
    KeyCode _keyCode;
    bool _isPressed;
};

}  // namespace kite
