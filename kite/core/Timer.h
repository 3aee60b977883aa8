#pragma once

#include <cstdint>

#include "kite/core/Ref.h"

namespace kite {

class Scheduler;

// Member function of a scheduled target; it receives the time its timer accumulated, in seconds.
// Derived members are passed with static_cast<ScheduleMemberCallback>(&Derived::tick).
using ScheduleMemberCallback = void (Ref::*)(float);

// A callback fired at an interval, a number of times, after an optional delay. Its scheduler steps it
// once a frame through update().
class Timer : public Ref {
public:
    ~Timer() override = default;

    // Calls the callback with the accumulated time.
    virtual void trigger() = 0;
    // Removes this timer from its scheduler.
    virtual void cancel() = 0;

    // One frame of time. The first call only starts the clock; a timer with repeat r fires r + 1 times
    // and then cancels itself.
    void update(float dt);

    float getInterval() const { return _interval; }
    void setInterval(float interval) { _interval = interval; }

protected:
    Timer() = default;

    void setupTimerWithInterval(float seconds, uint32_t repeat, float delay);

    Scheduler* _scheduler = nullptr;  // the owner, not retained
    float _elapsed = -1.0f;           // -1 until the first update
    bool _runForever = false;
    bool _useDelay = false;
    uint32_t _timesExecuted = 0;
    uint32_t _repeat = 0;
    float _delay = 0.0f;
    float _interval = 0.0f;
};

// A timer that calls a member function of a target. The target is not retained: whoever schedules it
// unschedules it before the target goes away.
class TimerTargetSelector : public Timer {
public:
    TimerTargetSelector() = default;

    bool initWithSelector(Scheduler* scheduler, ScheduleMemberCallback selector, Ref* target,
                          float seconds, uint32_t repeat, float delay);

    ScheduleMemberCallback getSelector() const { return _selector; }
    Ref* getTarget() const { return _target; }

    void trigger() override;
    void cancel() override;

private:
    Ref* _target = nullptr;
    ScheduleMemberCallback _selector = nullptr;
};

}  // namespace kite
