#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "kite/core/Ref.h"
#include "kite/core/Timer.h"

namespace kite {

// Calls code of other objects as time passes: per-frame entries (one callback per target, every frame,
// by priority), selector timers (member callbacks at an interval, a number of times, after a delay)
// and functions handed to the main thread from any thread. The director owns one and ticks it with
// update() once a frame.
//
// Targets are keys compared by address: pass the same pointer (the object itself, whose first base is
// Ref) to schedule, pause and unschedule.
class Scheduler : public Ref {
public:
    // One less than the largest 32-bit value: the repeat count of a timer that never stops.
    static constexpr uint32_t REPEAT_FOREVER = UINT32_MAX - 1;

    // A per-frame callback; receives the scaled frame time in seconds.
    using UpdateCallback = std::function<void(float)>;

    Scheduler();
    ~Scheduler() override;

    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Every frame time is multiplied by this before anything runs (0.5 is slow motion).
    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float timeScale) { _timeScale = timeScale; }

    // Runs one frame: per-frame entries (negative, zero, then positive priorities), timers target by
    // target, the deferred removals, then the functions queued for the main thread.
    void update(float dt);

    // Fires selector on target every interval seconds, repeat + 1 times, after delay. A selector that is
    // already scheduled for the target only takes the new interval. paused applies only to a target
    // that has no timers yet.
    void schedule(ScheduleMemberCallback selector, Ref* target, float interval, uint32_t repeat,
                  float delay, bool paused);
    void scheduleForever(ScheduleMemberCallback selector, Ref* target, float interval, bool paused);
    void unscheduleSelector(ScheduleMemberCallback selector, Ref* target);

    // Calls target->update(dt) every frame.
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused)
    {
        schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
    }
    // One entry per target; equal priorities run in the order they were scheduled. While a frame runs,
    // rescheduling an existing entry keeps its priority.
    void schedulePerFrame(const UpdateCallback& callback, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);

    // Timers and the per-frame entry of target.
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    // Every timer, and the per-frame entries of priority minPriority or above.
    void unscheduleAllWithMinPriority(int minPriority);

    // Stops or restarts the timers and the per-frame entry of target without removing them.
    void pauseTarget(void* target);
    void resumeTarget(void* target);

    // Queues function to run on the main thread at the end of the next update(). Callable from any thread.
    void performInMainThread(std::function<void()> function);

private:
    struct SchedulePerFrameEntry;
    struct UpdateRecord;
    struct TargetTimers;

    TargetTimers* findTimers(void* target) const;
    UpdateRecord* findUpdate(void* target) const;
    void appendIn(SchedulePerFrameEntry** list, const UpdateCallback& callback, void* target, bool paused);
    void priorityIn(SchedulePerFrameEntry** list, const UpdateCallback& callback, void* target,
                    int priority, bool paused);
    void addPerFrameEntry(SchedulePerFrameEntry** list, SchedulePerFrameEntry* entry);
    void removeUpdateFromHash(SchedulePerFrameEntry* entry);
    void removeHashElement(TargetTimers* element);
    void stepTimers(TargetTimers* element, float dt);
    void runMainThreadQueue();

    float _timeScale = 1.0f;
    SchedulePerFrameEntry* _negativeList = nullptr;
    SchedulePerFrameEntry* _zeroList = nullptr;
    SchedulePerFrameEntry* _positiveList = nullptr;
    UpdateRecord* _updateTable = nullptr;
    TargetTimers* _timerTable = nullptr;  // iterates in the order its records were created
    TargetTimers* _currentTarget = nullptr;
    bool _currentTargetSalvaged = false;
    // While update() runs its entries and timers, removals are deferred to the end of the frame.
    bool _updateTablesLocked = false;
    std::vector<std::function<void()>> _mainThreadQueue;
    std::mutex _queueMutex;
};

}  // namespace kite
