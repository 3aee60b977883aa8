/*
 * Instant actions do all their work in a single step. step ignores dt and updates with time 1, and
 * isDone is true from the start. Show and Hide set the target's visibility and are each other's
 * reverse. CallFunc runs either a member callback on a retained target or a stored function, and
 * its clone and reverse copy whichever of the two is set. Each create passes its new object to
 * finishCreate with success true, because none of these has an initialisation step that can fail.
 */
#include "kite/scene/ActionInstant.h"

#include "kite/scene/Node.h"

#include <new>

namespace kite {

bool ActionInstant::isDone() const
{
    // Done before any step, so one step is all an instant action ever gets.
    return true;
}

void ActionInstant::step(float)
{
    // Time 1 is the end of an action, so the whole effect lands in this one call.
    update(1.0f);
}

void ActionInstant::update(float) { }

Show* Show::create()
{
    return finishCreate(new (std::nothrow) Show(), true);
}

void Show::update(float)
{
    if (_target)
        _target->setVisible(true);
}

ActionInstant* Show::reverse() const
{
    return Hide::create();
}

Show* Show::clone() const
{
    return Show::create();
}

Hide* Hide::create()
{
    return finishCreate(new (std::nothrow) Hide(), true);
}

void Hide::update(float)
{
    if (_target)
        _target->setVisible(false);
}

ActionInstant* Hide::reverse() const
{
    return Show::create();
}

Hide* Hide::clone() const
{
    return Hide::create();
}

CallFunc* CallFunc::create(const std::function<void()>& function)
{
    auto* action = new (std::nothrow) CallFunc();
    // Guarded because the nothrow new can give null; finishCreate then receives that null.
    if (action)
        action->_function = function;
    return finishCreate(action, true);
}

CallFunc::~CallFunc()
{
    if (_selectorTarget)
        _selectorTarget->release();
}

bool CallFunc::initWithTarget(Ref* target)
{
    if (target)
        target->retain();
    if (_selectorTarget)
        _selectorTarget->release();
    _selectorTarget = target;
    return true;
}

void CallFunc::execute()
{
    if (_callFunc && _selectorTarget)
        (_selectorTarget->*_callFunc)();
    else if (_function)
        _function();
}

void CallFunc::update(float)
{
    execute();
}

CallFunc* CallFunc::reverse() const
{
    return clone();
}

CallFunc* CallFunc::clone() const
{
    auto* copy = new (std::nothrow) CallFunc();
    if (copy) {
        if (_selectorTarget) {
            // initWithTarget retains the shared target, so the original and the copy each hold a
            // reference and each releases it in its own destructor.
            copy->initWithTarget(_selectorTarget);
            copy->_callFunc = _callFunc;
        } else if (_function) {
            copy->_function = _function;
        }
    }
    return finishCreate(copy, true);
}

} // namespace kite
