/*
 * Keyboard listener: one base callback picks the press or release callback per event, so either
 * may be left unset.
 */
#include "kite/core/EventListenerKeyboard.h"

#include <new>

namespace kite {

EventListenerKeyboard* EventListenerKeyboard::create()
{
    auto* listener = new (std::nothrow) EventListenerKeyboard();
    if (listener && listener->init()) {
        listener->autorelease();
        return listener;
    }
    delete listener;
    return nullptr;
}

EventListenerKeyboard::EventListenerKeyboard() = default;

EventListenerKeyboard::~EventListenerKeyboard() = default;

bool EventListenerKeyboard::init()
{
    auto onKeyboardEvent = [this](Event* event) {
        auto* keyboardEvent = static_cast<EventKeyboard*>(event);
        // Example: a listener with only onKeyPressed set gets presses, and a release selects the
        // empty onKeyReleased, which the next test skips.
        const auto& callback = keyboardEvent->isPressed() ? onKeyPressed : onKeyReleased;
        if (callback)
            callback(keyboardEvent->getKeyCode(), event);
    };
    return EventListener::init(Type::KEYBOARD, LISTENER_ID, onKeyboardEvent);
}

bool EventListenerKeyboard::checkAvailable()
{
    return onKeyPressed || onKeyReleased;
}

EventListenerKeyboard* EventListenerKeyboard::clone()
{
    // create sets no key callbacks, so both are copied after it; a failed create gives null.
    auto* copy = create();
    if (!copy)
        return nullptr;
    copy->onKeyPressed = onKeyPressed;
    copy->onKeyReleased = onKeyReleased;
    return copy;
}

}  // namespace kite
