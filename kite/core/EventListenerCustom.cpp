/*
 * Listener for custom events of one name: init stores the callback, registers the name as listener
 * id and wraps the callback so the base one casts to EventCustom.
 */
#include "kite/core/EventListenerCustom.h"

#include <new>

#include "kite/core/EventCustom.h"

namespace kite {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, const CustomCallback& callback)
{
    auto* listener = new (std::nothrow) EventListenerCustom();
    if (listener && listener->init(eventName, callback)) {
        listener->autorelease();
        return listener;
    }
    delete listener;
    return nullptr;
}

EventListenerCustom::EventListenerCustom() = default;

EventListenerCustom::~EventListenerCustom() = default;

bool EventListenerCustom::init(const std::string& eventName, const CustomCallback& callback)
{
    onCustomEvent = callback;
    // The null test runs on each event, so clearing onCustomEvent after adding silences the
    // listener without removing it.
    auto onNamedEvent = [this](Event* event) {
        if (onCustomEvent)
            onCustomEvent(static_cast<EventCustom*>(event));
    };
    return EventListener::init(Type::CUSTOM, eventName, onNamedEvent);
}

bool EventListenerCustom::checkAvailable()
{
    // init always sets the base callback, so in practice this answers whether onCustomEvent is
    // set.
    return EventListener::checkAvailable() && onCustomEvent;
}

EventListenerCustom* EventListenerCustom::clone()
{
    // The stored listener id is the event name, so the copy hears the same events.
    return create(_listenerID, onCustomEvent);
}

}  // namespace kite
