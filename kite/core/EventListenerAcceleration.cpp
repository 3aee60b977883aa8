/*
 * Accelerometer listener: create builds and autoreleases it, init wraps the sample callback in a
 * base callback that unpacks the acceleration, and clone repeats create with the same callback.
 */
#include "kite/core/EventListenerAcceleration.h"

#include <new>

#include "kite/core/EventAcceleration.h"

namespace kite {

EventListenerAcceleration* EventListenerAcceleration::create(const AccelerationCallback& callback)
{
    auto* listener = new (std::nothrow) EventListenerAcceleration();
    if (listener && listener->init(callback)) {
        listener->autorelease();
        return listener;
    }
    delete listener;
    return nullptr;
}

EventListenerAcceleration::EventListenerAcceleration() = default;

EventListenerAcceleration::~EventListenerAcceleration() = default;

bool EventListenerAcceleration::init(const AccelerationCallback& callback)
{
    onAccelerationEvent = callback;
    // The lambda captures this, so it must not be called after the listener is destroyed; the
    // static_cast relies on only acceleration events arriving under LISTENER_ID.
    auto onSample = [this](Event* event) {
        // The dispatcher only adds available listeners, but the callback may be cleared afterwards.
        if (onAccelerationEvent)
            onAccelerationEvent(static_cast<EventAcceleration*>(event)->getAcceleration(), event);
    };
    return EventListener::init(Type::ACCELERATION, LISTENER_ID, onSample);
}

bool EventListenerAcceleration::checkAvailable()
{
    return onAccelerationEvent != nullptr;
}

EventListenerAcceleration* EventListenerAcceleration::clone()
{
    // Going through create gives the copy a fresh made state: unregistered, paused, no priority,
    // no node.
    return create(onAccelerationEvent);
}

}  // namespace kite
