#include "kite/core/Scheduler.h"

#include <climits>
#include <cstdlib>

#include "kite/core/ObjectArray.h"

// A table that cannot grow would silently lose targets: end the process instead.
#define uthash_fatal(message) std::exit(-1)
#include <uthash.h>
#include <utlist.h>

namespace kite {

namespace {
constexpr size_t kMainThreadQueueReserve = 30;
constexpr int64_t kTimersInitialCapacity = 10;
}  // namespace

// Owned by the list that links it.
struct Scheduler::SchedulePerFrameEntry {
    SchedulePerFrameEntry* prev = nullptr;
    SchedulePerFrameEntry* next = nullptr;
    UpdateCallback callback;
    void* target = nullptr;
    int priority = 0;
    bool paused = false;
    bool markedForDeletion = false;
};

struct Scheduler::UpdateRecord {
    SchedulePerFrameEntry** list = nullptr;  // head of the list holding the entry
    SchedulePerFrameEntry* entry = nullptr;
    void* target = nullptr;  // the key
    UT_hash_handle hh{};
};

struct Scheduler::TargetTimers {
    ObjectArray* timers = nullptr;  // retained Timer objects
    void* target = nullptr;         // the key
    int timerIndex = 0;             // the timer being stepped
    Timer* currentTimer = nullptr;
    bool currentTimerSalvaged = false;
    bool paused = false;
    UT_hash_handle hh{};
};

Scheduler::Scheduler()
{
    _mainThreadQueue.reserve(kMainThreadQueueReserve);
}

Scheduler::~Scheduler()
{
    unscheduleAll();
}

Scheduler::TargetTimers* Scheduler::findTimers(void* target) const
{
    TargetTimers* element = nullptr;
    HASH_FIND_PTR(_timerTable, &target, element);
    return element;
}

Scheduler::UpdateRecord* Scheduler::findUpdate(void* target) const
{
    UpdateRecord* record = nullptr;
    HASH_FIND_PTR(_updateTable, &target, record);
    return record;
}

// Selector timers

void Scheduler::schedule(ScheduleMemberCallback selector, Ref* target, float interval, uint32_t repeat,
                         float delay, bool paused)
{
    if (!target || !selector)
        return;

    TargetTimers* element = findTimers(target);
    if (!element) {
        ObjectArray* timers = ObjectArray::create(kTimersInitialCapacity);
        if (!timers)
            return;  // out of memory: nothing is scheduled
        element = new TargetTimers();
        element->timers = timers;
        element->target = target;
        element->paused = paused;
        HASH_ADD_PTR(_timerTable, target, element);
    } else {
        for (int64_t i = 0; i < element->timers->count; ++i) {
            auto* timer = static_cast<TimerTargetSelector*>(element->timers->data[i]);
            if (timer->getSelector() == selector) {
                timer->setInterval(interval);
                return;
            }
        }
        // A fresh record has room; a full one that cannot grow gets no new timer.
        if (!element->timers->ensureExtraCapacity(1))
            return;
    }

    auto* timer = new TimerTargetSelector();
    timer->initWithSelector(this, selector, target, interval, repeat, delay);
    element->timers->append(timer);
    timer->release();
}

void Scheduler::scheduleForever(ScheduleMemberCallback selector, Ref* target, float interval, bool paused)
{
    schedule(selector, target, interval, REPEAT_FOREVER, 0.0f, paused);
}

void Scheduler::unscheduleSelector(ScheduleMemberCallback selector, Ref* target)
{
    if (!target || !selector)
        return;
    TargetTimers* element = findTimers(target);
    if (!element)
        return;

    for (int64_t i = 0; i < element->timers->count; ++i) {
        auto* timer = static_cast<TimerTargetSelector*>(element->timers->data[i]);
        if (timer->getSelector() != selector)
            continue;

        // A timer removed during its own step stays alive until the step returns.
        if (timer == element->currentTimer && !element->currentTimerSalvaged) {
            timer->retain();
            element->currentTimerSalvaged = true;
        }
        element->timers->removeAt(i, true);
        // Keep the step loop on the timer that followed the removed one.
        if (element->timerIndex >= i)
            element->timerIndex -= 1;

        if (element->timers->count == 0) {
            if (_currentTarget == element)
                _currentTargetSalvaged = true;
            else
                removeHashElement(element);
        }
        return;
    }
}

void Scheduler::removeHashElement(TargetTimers* element)
{
    HASH_DEL(_timerTable, element);
    ObjectArray::free(&element->timers);
    delete element;
}

// Per-frame entries

void Scheduler::schedulePerFrame(const UpdateCallback& callback, void* target, int priority, bool paused)
{
    if (!target || !callback)
        return;

    if (UpdateRecord* record = findUpdate(target)) {
        SchedulePerFrameEntry* entry = record->entry;
        // While a frame runs the lists cannot be relinked, so a new priority waits for another call.
        if (entry->priority == priority || _updateTablesLocked) {
            entry->markedForDeletion = false;
            entry->paused = paused;
            return;
        }
        unscheduleUpdate(target);
    }

    if (priority == 0)
        appendIn(&_zeroList, callback, target, paused);
    else
        priorityIn(priority < 0 ? &_negativeList : &_positiveList, callback, target, priority, paused);
}

void Scheduler::appendIn(SchedulePerFrameEntry** list, const UpdateCallback& callback, void* target,
                         bool paused)
{
    auto* entry = new SchedulePerFrameEntry();
    entry->callback = callback;
    entry->target = target;
    entry->paused = paused;
    DL_APPEND(*list, entry);
    addPerFrameEntry(list, entry);
}

void Scheduler::priorityIn(SchedulePerFrameEntry** list, const UpdateCallback& callback, void* target,
                           int priority, bool paused)
{
    auto* entry = new SchedulePerFrameEntry();
    entry->callback = callback;
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;

    // After every entry of equal priority, so equal priorities run in scheduling order.
    SchedulePerFrameEntry* successor = nullptr;
    DL_FOREACH(*list, successor)
    {
        if (successor->priority > priority)
            break;
    }
    if (successor)
        DL_PREPEND_ELEM(*list, successor, entry);
    else
        DL_APPEND(*list, entry);
    addPerFrameEntry(list, entry);
}

void Scheduler::addPerFrameEntry(SchedulePerFrameEntry** list, SchedulePerFrameEntry* entry)
{
    auto* record = new UpdateRecord();
    record->list = list;
    record->entry = entry;
    record->target = entry->target;
    HASH_ADD_PTR(_updateTable, target, record);
}

void Scheduler::unscheduleUpdate(void* target)
{
    if (!target)
        return;
    UpdateRecord* record = findUpdate(target);
    if (!record)
        return;
    // The running frame may hold the entry or its neighbour: it is swept at the end of the frame.
    if (_updateTablesLocked)
        record->entry->markedForDeletion = true;
    else
        removeUpdateFromHash(record->entry);
}

void Scheduler::removeUpdateFromHash(SchedulePerFrameEntry* entry)
{
    UpdateRecord* record = findUpdate(entry->target);
    if (!record)
        return;
    HASH_DEL(_updateTable, record);
    DL_DELETE(*record->list, entry);
    delete record;
    // Last, so that whatever the callback's destruction does sees consistent tables.
    delete entry;
}

// Removing everything

void Scheduler::unscheduleAllForTarget(void* target)
{
    if (!target)
        return;

    if (TargetTimers* element = findTimers(target)) {
        if (element->currentTimer && !element->currentTimerSalvaged &&
            element->timers->contains(element->currentTimer)) {
            element->currentTimer->retain();
            element->currentTimerSalvaged = true;
        }
        element->timers->removeAll();
        if (_currentTarget == element)
            _currentTargetSalvaged = true;
        else
            removeHashElement(element);
    }

    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll()
{
    unscheduleAllWithMinPriority(INT_MIN);
}

void Scheduler::unscheduleAllWithMinPriority(int minPriority)
{
    TargetTimers* element = nullptr;
    TargetTimers* nextElement = nullptr;
    HASH_ITER(hh, _timerTable, element, nextElement)
    {
        unscheduleAllForTarget(element->target);
    }

    SchedulePerFrameEntry* entry = nullptr;
    SchedulePerFrameEntry* nextEntry = nullptr;
    if (minPriority < 0) {
        DL_FOREACH_SAFE(_negativeList, entry, nextEntry)
        {
            if (entry->priority >= minPriority)
                unscheduleUpdate(entry->target);
        }
    }
    if (minPriority <= 0) {
        DL_FOREACH_SAFE(_zeroList, entry, nextEntry)
        {
            unscheduleUpdate(entry->target);
        }
    }
    DL_FOREACH_SAFE(_positiveList, entry, nextEntry)
    {
        if (entry->priority >= minPriority)
            unscheduleUpdate(entry->target);
    }
}

// Pausing

void Scheduler::pauseTarget(void* target)
{
    if (!target)
        return;
    if (TargetTimers* element = findTimers(target))
        element->paused = true;
    if (UpdateRecord* record = findUpdate(target))
        record->entry->paused = true;
}

void Scheduler::resumeTarget(void* target)
{
    if (!target)
        return;
    if (TargetTimers* element = findTimers(target))
        element->paused = false;
    if (UpdateRecord* record = findUpdate(target))
        record->entry->paused = false;
}

// Main-thread queue

void Scheduler::performInMainThread(std::function<void()> function)
{
    if (!function)
        return;
    std::lock_guard<std::mutex> lock(_queueMutex);
    _mainThreadQueue.push_back(std::move(function));
}

void Scheduler::runMainThreadQueue()
{
    std::vector<std::function<void()>> queued;
    {
        // Even the emptiness test holds the lock: another thread may be appending right now.
        std::lock_guard<std::mutex> lock(_queueMutex);
        if (_mainThreadQueue.empty())
            return;
        queued.swap(_mainThreadQueue);
        _mainThreadQueue.reserve(kMainThreadQueueReserve);
    }
    // Run without the lock, so queued functions may queue more work (it runs next frame).
    for (std::function<void()>& function : queued)
        function();
}

// The frame

void Scheduler::stepTimers(TargetTimers* element, float dt)
{
    // The array may shrink or grow under a callback: re-read the index and the count on every turn.
    for (element->timerIndex = 0; element->timerIndex < element->timers->count; ++element->timerIndex) {
        element->currentTimer = static_cast<Timer*>(element->timers->data[element->timerIndex]);
        element->currentTimerSalvaged = false;
        element->currentTimer->update(dt);
        if (element->currentTimerSalvaged)
            element->currentTimer->release();
        element->currentTimer = nullptr;
    }
}

void Scheduler::update(float dt)
{
    _updateTablesLocked = true;
    if (_timeScale != 1.0f)
        dt *= _timeScale;

    SchedulePerFrameEntry* entry = nullptr;
    SchedulePerFrameEntry* nextEntry = nullptr;
    // Each head is read when its walk starts: earlier callbacks may have changed it.
    for (SchedulePerFrameEntry** list : {&_negativeList, &_zeroList, &_positiveList}) {
        DL_FOREACH_SAFE(*list, entry, nextEntry)
        {
            if (!entry->paused && !entry->markedForDeletion)
                entry->callback(dt);
        }
    }

    for (TargetTimers* element = _timerTable; element != nullptr;) {
        _currentTarget = element;
        _currentTargetSalvaged = false;
        if (!element->paused)
            stepTimers(element, dt);
        // Read after the step: callbacks may have removed any record but the current one.
        auto* nextElement = static_cast<TargetTimers*>(element->hh.next);
        if (_currentTargetSalvaged && element->timers->count == 0)
            removeHashElement(element);
        element = nextElement;
    }

    for (SchedulePerFrameEntry** list : {&_negativeList, &_zeroList, &_positiveList}) {
        DL_FOREACH_SAFE(*list, entry, nextEntry)
        {
            if (entry->markedForDeletion)
                removeUpdateFromHash(entry);
        }
    }

    _updateTablesLocked = false;
    _currentTarget = nullptr;

    runMainThreadQueue();
}

}  // namespace kite
