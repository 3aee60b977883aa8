/*
 * Clones layout parameters in two steps: the kind's createCloneInstance makes a new autoreleased
 * parameter of that kind, then the copy's own copyProperties takes the margin through the base and
 * the kind's values only when the source is of the same kind.
 */
#include "kite/ui/LayoutParameter.h"

#include "kite/ui/Create.h"

namespace kite::ui {

LayoutParameter* LayoutParameter::clone()
{
    LayoutParameter* copy = createCloneInstance();
    // A null instance is returned as is, with nothing copied.
    if (copy)
        copy->copyProperties(this);
    return copy;
}

void LayoutParameter::copyProperties(LayoutParameter* source)
{
    _margin = source->_margin;
}

LinearLayoutParameter* LinearLayoutParameter::create()
{
    return createAutoreleased<LinearLayoutParameter>();
}

LayoutParameter* LinearLayoutParameter::createCloneInstance()
{
    return create();
}

void LinearLayoutParameter::copyProperties(LayoutParameter* source)
{
    LayoutParameter::copyProperties(source);
    // From a source of another kind only the margin comes over; the gravity keeps its value.
    if (auto* linear = dynamic_cast<LinearLayoutParameter*>(source))
        _gravity = linear->_gravity;
}

RelativeLayoutParameter* RelativeLayoutParameter::create()
{
    return createAutoreleased<RelativeLayoutParameter>();
}

LayoutParameter* RelativeLayoutParameter::createCloneInstance()
{
    return create();
}

void RelativeLayoutParameter::copyProperties(LayoutParameter* source)
{
    LayoutParameter::copyProperties(source);
    if (auto* relative = dynamic_cast<RelativeLayoutParameter*>(source)) {
        _align = relative->_align;
        _relativeToWidgetName = relative->_relativeToWidgetName;
        // The placed flag is not copied, so a clone starts with it false.
        _relativeName = relative->_relativeName;
    }
}

}  // namespace kite::ui
