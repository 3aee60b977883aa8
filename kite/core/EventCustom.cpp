/*
 * Builds a custom-type event that carries the name given by its sender.
 */
#include "kite/core/EventCustom.h"

namespace kite {

EventCustom::EventCustom(const std::string& eventName)
    : Event(Type::CUSTOM)
    , _eventName(eventName)
{
}

EventCustom::~EventCustom() = default;

}  // namespace kite
