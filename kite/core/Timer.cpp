/*
 * Steps a callback timer one frame at a time. Setup arms the timer with its clock at -1. The first
 * update only zeroes the clock, and later updates add dt and call the subclass's trigger once the
 * delay or interval is reached. TimerTargetSelector provides trigger by calling a member function
 * on its target, and provides cancel by asking its scheduler to unschedule that selector and
 * target pair.
 */
#include "kite/core/Timer.h"

#include "kite/core/Scheduler.h"

namespace kite {

void Timer::setupTimerWithInterval(float seconds, uint32_t repeat, float delay)
{
    _elapsed = -1.0f;
    _interval = seconds;
    _delay = delay;
    _useDelay = delay > 0.0f;
    _repeat = repeat;
    _runForever = repeat == Scheduler::REPEAT_FOREVER;
}

void Timer::update(float dt)
{
    // -1 is assigned exactly, so an exact comparison reliably detects the first update.
    if (_elapsed == -1.0f) {
        _elapsed = 0.0f;
        _timesExecuted = 0;
        return;
    }

    _elapsed += dt;
    if (_runForever && !_useDelay) {
        // The excess over the interval is dropped: a slow frame does not make the timer catch up.
        if (_elapsed >= _interval) {
            trigger();
            _elapsed = 0.0f;
        }
        return;
    }

    if (_useDelay) {
        if (_elapsed >= _delay) {
            trigger();
            // Only the delay is subtracted, so the excess counts toward the first interval: with
            // delay 1 and elapsed 1.25, the next interval starts at 0.25.
            _elapsed -= _delay;
            _timesExecuted += 1;
            _useDelay = false;
        }
    } else if (_elapsed >= _interval) {
        trigger();
        _elapsed = 0.0f;
        _timesExecuted += 1;
    }

    // The delayed firing counts toward the total as well.
    if (!_runForever && _timesExecuted > _repeat)
        cancel();
}

bool TimerTargetSelector::initWithSelector(Scheduler* scheduler, ScheduleMemberCallback selector,
                                           Ref* target, float seconds, uint32_t repeat, float delay)
{
    _scheduler = scheduler;
    _target = target;
    _selector = selector;
    setupTimerWithInterval(seconds, repeat, delay);
    return true;
}

void TimerTargetSelector::trigger()
{
    // With a null target or selector, firing does nothing, but update still counts the firing and
    // can cancel.
    if (_target && _selector)
        (_target->*_selector)(_elapsed);
}

void TimerTargetSelector::cancel()
{
    _scheduler->unscheduleSelector(_selector, _target);
}

}  // namespace kite
