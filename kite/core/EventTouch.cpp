/*
 * Touch event whose touch list has room for MAX_TOUCHES.
 */
#include "kite/core/EventTouch.h"

namespace kite {

EventTouch::EventTouch()
    : Event(Type::TOUCH)
{
    // Assigning up to 15 touches later reuses this storage.
    _touches.reserve(MAX_TOUCHES);
}

EventTouch::~EventTouch() = default;

}  // namespace kite
