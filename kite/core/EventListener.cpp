/*
 * Base listener setup: init puts any listener kind in its made state (unregistered, paused,
 * enabled), and the base availability test only asks whether the base callback is set.
 */
#include "kite/core/EventListener.h"

namespace kite {

EventListener::EventListener() = default;

EventListener::~EventListener() = default;

bool EventListener::init(Type type, const ListenerID& listenerID, const std::function<void(Event*)>& callback)
{
    onEvent = callback;
    _type = type;
    _listenerID = listenerID;
    _isRegistered = false;
    _paused = true;
    _isEnabled = true;
    return true;
}

bool EventListener::checkAvailable()
{
    return onEvent != nullptr;
}

}  // namespace kite
