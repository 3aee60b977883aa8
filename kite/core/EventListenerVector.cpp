/*
 * Storage for one id's listeners: push_back routes each listener by its fixed priority into a
 * sequence made lazily, and empty looks through both.
 */
#include "kite/core/EventListenerVector.h"

#include "kite/core/EventListener.h"

namespace kite {

namespace {
// Room made for each new sequence, so the first 100 appends never reallocate.
constexpr size_t kListenersReserve = 100;

void appendTo(std::unique_ptr<EventListenerVector::Listeners>& sequence, EventListener* listener)
{
    if (!sequence) {
        sequence = std::make_unique<EventListenerVector::Listeners>();
        sequence->reserve(kListenersReserve);
    }
    sequence->push_back(listener);
}
}  // namespace

void EventListenerVector::push_back(EventListener* listener)
{
    // The priority must be set before this call; changing it later leaves the listener in its old
    // sequence.
    appendTo(listener->getFixedPriority() == 0 ? _sceneGraphListeners : _fixedListeners, listener);
}

bool EventListenerVector::empty() const
{
    return (!_sceneGraphListeners || _sceneGraphListeners->empty()) && (!_fixedListeners || _fixedListeners->empty());
}

}  // namespace kite
