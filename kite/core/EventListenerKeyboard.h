#pragma once

#include <functional>

#include "kite/core/EventKeyboard.h"
#include "kite/core/EventListener.h"

namespace kite {

// Receives key presses and releases.
class EventListenerKeyboard : public EventListener {
public:
    static constexpr const char LISTENER_ID[] = "__kt_keyboard";

    using KeyCallback = std::function<void(EventKeyboard::KeyCode, Event*)>;

    // An autoreleased listener, or null.
    static EventListenerKeyboard* create();

    EventListenerKeyboard();
    ~EventListenerKeyboard() override;

    bool init();
    // True when either callback is set.
    bool checkAvailable() override;
    EventListenerKeyboard* clone() override;

    KeyCallback onKeyPressed;
    KeyCallback onKeyReleased;
};

}  // namespace kite
