/*
 * Constructs an event of the given type; the other fields keep their defaults.
 */
#include "kite/core/Event.h"

namespace kite {

Event::Event(Type type)
    : _type(type)
{
}

Event::~Event() = default;

}  // namespace kite
