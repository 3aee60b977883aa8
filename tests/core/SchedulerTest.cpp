/*
 * Tests the Scheduler: per-frame update entries ordered by priority, selector timers with
 * interval, repeat and delay, time scaling, pausing, removal and rescheduling from inside
 * callbacks, and functions queued with performInMainThread, including from other threads. Probe
 * targets append "name.callback" to a shared Log, record each time value they receive and can run
 * a hook after noting, which tests use to unschedule or reschedule during a frame. The fixture's
 * frame() clears the log, runs one update and returns what ran, so every expectation covers one
 * frame. Many tests run a frame before checking because a timer's first frame only starts its
 * clock.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kite/core/Scheduler.h"

namespace kite {
namespace {

using Log = std::vector<std::string>;

// A target that writes "<name>.<callback>" to a shared log and remembers the times it received.
// A hook runs right after its callback is noted.
class Probe : public Ref {
public:
    // The log is held by reference and must outlive the Probe.
    Probe(std::string name, Log& log) : _name(std::move(name)), _log(log) {}

    void update(float dt) { note("update", dt); }
    void a(float elapsed) { note("a", elapsed); }
    void b(float elapsed) { note("b", elapsed); }
    void c(float elapsed) { note("c", elapsed); }

    std::map<std::string, std::function<void()>> hooks;
    std::vector<float> received;

private:
    // The order is log, then time, then hook, so whatever a hook changes is seen only after this
    // callback has been recorded.
    void note(const std::string& callback, float time)
    {
        _log.push_back(_name + "." + callback);
        received.push_back(time);
        auto hook = hooks.find(callback);
        if (hook != hooks.end())
            hook->second();
    }

    std::string _name;
    Log& _log;
};

// The member functions are cast to ScheduleMemberCallback so they can be passed as selectors that
// the scheduler calls on a Probe target.
const ScheduleMemberCallback kA = static_cast<ScheduleMemberCallback>(&Probe::a);
const ScheduleMemberCallback kB = static_cast<ScheduleMemberCallback>(&Probe::b);
const ScheduleMemberCallback kC = static_cast<ScheduleMemberCallback>(&Probe::c);
constexpr uint32_t kForever = Scheduler::REPEAT_FOREVER;

class SchedulerTest : public ::testing::Test {
protected:
    // What one frame ran.
    Log frame(float dt = 0.25f)
    {
        log.clear();
        scheduler.update(dt);
        return log;
    }

    Log log;
    Scheduler scheduler;
};

TEST_F(SchedulerTest, PerFrameEntriesRunByPriorityThenInSchedulingOrder)
{
    Probe p5("p5", log), n1("n1", log), z("z", log), n1b("n1b", log), min("min", log), z2("z2", log),
        p3("p3", log), p5b("p5b", log);
    scheduler.scheduleUpdate(&p5, 5, false);
    scheduler.scheduleUpdate(&n1, -1, false);
    scheduler.scheduleUpdate(&z, 0, false);
    scheduler.scheduleUpdate(&n1b, -1, false);
    scheduler.scheduleUpdate(&min, INT_MIN, false);
    scheduler.scheduleUpdate(&z2, 0, false);
    scheduler.scheduleUpdate(&p3, 3, false);
    scheduler.scheduleUpdate(&p5b, 5, false);

    // INT_MIN runs first, then priorities ascend; entries with equal priority keep the order in
    // which they were scheduled (n1 before n1b, p5 before p5b).
    EXPECT_EQ(frame(), (Log{"min.update", "n1.update", "n1b.update", "z.update", "z2.update", "p3.update",
                            "p5.update", "p5b.update"}));

    // A new priority outside a frame moves the entry, after the others of that priority.
    scheduler.scheduleUpdate(&n1, 5, false);
    // Scheduling again with the same priority leaves the entry where it is, so z still runs before
    // z2.
    scheduler.scheduleUpdate(&z, 0, false);  // same priority: stays where it is
    EXPECT_EQ(frame(), (Log{"min.update", "n1b.update", "z.update", "z2.update", "p3.update", "p5.update",
                            "p5b.update", "n1.update"}));
}

TEST_F(SchedulerTest, TimeScaleScalesWhatEntriesAndTimersReceive)
{
    Probe probe("p", log);
    scheduler.scheduleUpdate(&probe, 0, false);
    scheduler.scheduleForever(kA, &probe, 0.0f, false);
    scheduler.setTimeScale(0.5f);
    EXPECT_EQ(scheduler.getTimeScale(), 0.5f);

    frame(0.25f);
    frame(0.25f);
    // The log holds only the second frame because frame() clears it; a fires only in that frame
    // because the first frame started its clock.
    EXPECT_EQ(log, (Log{"p.update", "p.a"}));
    // A dt of 0.25 scaled by 0.5 gives 0.125: the update of each frame plus the single timer call.
    EXPECT_EQ(probe.received, (std::vector<float>{0.125f, 0.125f, 0.125f}));
}

// One timer configuration, run for a number of frames of equal dt, and the frames and elapsed
// values in which it should fire.
struct TimerCase {
    const char* name;
    float interval;
    uint32_t repeat;
    float delay;
    float dt;
    int frames;
    std::vector<int> firedInFrames;  // frames count from 1, the first after scheduling
    std::vector<float> elapsedGiven;
};

TEST(SchedulerTimerTest, FiresAtIntervalAfterDelayForRepeatPlusOneTimes)
{
    // Trace of "delay then interval": frame 1 starts the clock, frames 2 and 3 reach the 0.5 delay
    // and fire with 0.5, frames 4–7 add up to 1.0 and fire, frames 8–11 fire again, and repeat 2
    // ends after three calls. For "excess dropped": 0.375 + 0.375 = 0.75 fires in frame 3, then
    // elapsed restarts at 0, so frame 5 fires with 0.75 again.
    const TimerCase cases[] = {
        // The first frame only starts the clock; the callback gets the accumulated time.
        {"every frame", 0.0f, kForever, 0.0f, 0.25f, 5, {2, 3, 4, 5}, {0.25f, 0.25f, 0.25f, 0.25f}},
        {"delay then interval", 1.0f, 2, 0.5f, 0.25f, 16, {3, 7, 11}, {0.5f, 1.0f, 1.0f}},
        {"repeat 0 fires once", 0.5f, 0, 0.0f, 0.25f, 8, {3}, {0.5f}},
        {"repeat 1 fires twice", 0.5f, 1, 0.0f, 0.25f, 8, {3, 5}, {0.5f, 0.5f}},
        {"forever after a delay", 0.5f, kForever, 1.0f, 0.25f, 9, {5, 7, 9}, {1.0f, 0.5f, 0.5f}},
        // The time past the interval is dropped, not carried into the next round.
        {"excess dropped", 0.5f, kForever, 0.0f, 0.375f, 6, {3, 5}, {0.75f, 0.75f}},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        Probe probe("p", log);
        Scheduler scheduler;
        // Each case gets a fresh scheduler and probe, so no timer state carries over between
        // cases.
        scheduler.schedule(kA, &probe, c.interval, c.repeat, c.delay, false);
        std::vector<int> fired;
        for (int frame = 1; frame <= c.frames; ++frame) {
            size_t before = log.size();
            scheduler.update(c.dt);
            // A frame counts as firing when the log grew during it.
            if (log.size() != before)
                fired.push_back(frame);
        }
        EXPECT_EQ(fired, c.firedInFrames);
        EXPECT_EQ(probe.received, c.elapsedGiven);
    }
}

TEST_F(SchedulerTest, FinishedTimerIsRemovedSoTheSameSelectorStartsAfresh)
{
    Probe probe("p", log);
    // Repeat 0 with interval 0 fires once, in the first frame after the clock starts, and then
    // finishes.
    scheduler.schedule(kA, &probe, 0.0f, 0, 0.0f, false);
    frame();
    EXPECT_EQ(frame(), (Log{"p.a"}));
    EXPECT_EQ(frame(), Log{});

    // Were the spent timer still there, this would only change its interval and it would fire at once.
    scheduler.schedule(kA, &probe, 0.0f, 0, 0.0f, false);
    // The new timer starts its clock in this frame and fires in the next one.
    EXPECT_EQ(frame(), Log{});
    EXPECT_EQ(frame(), (Log{"p.a"}));
}

TEST_F(SchedulerTest, SchedulingTheSameSelectorAgainOnlyChangesTheInterval)
{
    Probe probe("p", log);
    scheduler.schedule(kA, &probe, 1.0f, 0, 0.0f, false);
    frame(0.5f);
    // The first frame only started the clock, so elapsed is 0.5 here, still below the interval of
    // 1.0.
    frame(0.5f);
    // The selector already has a timer, so only its interval changes to 0.25; the other arguments
    // are ignored.
    scheduler.schedule(kA, &probe, 0.25f, kForever, 5.0f, true);

    // Elapsed 1.0 reaches the new interval; the repeat count (0), the missing delay and the running
    // state are kept, so it fires once with the time it had accumulated.
    EXPECT_EQ(frame(0.5f), (Log{"p.a"}));
    EXPECT_EQ(probe.received, (std::vector<float>{1.0f}));
    // With repeat 0 kept, the timer finished after its single firing.
    EXPECT_EQ(frame(0.5f), Log{});
}

// One case: which callback's hook unschedules which selector, and the two firing frames expected.
struct RemovalInCallbackCase {
    const char* name;
    const char* hookOn;  // the callback whose hook unschedules
    ScheduleMemberCallback removed;
    Log firstFrame;
    Log secondFrame;
};

TEST(SchedulerTimerTest, UnschedulingFromATimerCallbackKeepsTheOtherTimersInOrder)
{
    // In "the next timer", a removes b before b's turn, so b never runs. In "the previous timer",
    // b removes a, which has already run this frame, so only the second frame loses it. "the first
    // from the last" shows that removing a from c's callback behaves the same way.
    const RemovalInCallbackCase cases[] = {
        {"itself", "b", kB, {"p.a", "p.b", "p.c"}, {"p.a", "p.c"}},
        {"the next timer", "a", kB, {"p.a", "p.c"}, {"p.a", "p.c"}},
        {"the previous timer", "b", kA, {"p.a", "p.b", "p.c"}, {"p.b", "p.c"}},
        {"the first from the last", "c", kA, {"p.a", "p.b", "p.c"}, {"p.b", "p.c"}},
    };
    for (const RemovalInCallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        Probe probe("p", log);
        Scheduler scheduler;
        for (ScheduleMemberCallback selector : {kA, kB, kC})
            scheduler.scheduleForever(selector, &probe, 0.0f, false);
        // The hook captures the removed selector by value and the scheduler and probe by
        // reference.
        probe.hooks[c.hookOn] = [&, removed = c.removed] { scheduler.unscheduleSelector(removed, &probe); };

        // The first update only starts the clocks; the second is the first firing frame, and the
        // log keeps both because it is not cleared in between.
        scheduler.update(0.25f);
        scheduler.update(0.25f);
        EXPECT_EQ(log, c.firstFrame);
        log.clear();
        scheduler.update(0.25f);
        EXPECT_EQ(log, c.secondFrame);
    }
}

TEST_F(SchedulerTest, UnschedulingAllOfATargetFromItsOwnTimerStopsItAndLetsOthersRun)
{
    Probe p("p", log), q("q", log);
    scheduler.scheduleUpdate(&p, 0, false);
    scheduler.scheduleForever(kA, &p, 0.0f, false);
    scheduler.scheduleForever(kB, &p, 0.0f, false);
    scheduler.scheduleForever(kA, &q, 0.0f, false);
    // The hook removes p's update entry and both of its timers from inside a's callback; p.update
    // has already run this frame and b of p is skipped, but q.a still runs.
    p.hooks["a"] = [&] { scheduler.unscheduleAllForTarget(&p); };

    frame();
    EXPECT_EQ(frame(), (Log{"p.update", "p.a", "q.a"}));
    EXPECT_EQ(frame(), (Log{"q.a"}));

    p.hooks.clear();
    // A timer scheduled after the removal is a new one: its clock starts in the next frame and it
    // fires in the frame after that.
    scheduler.scheduleForever(kB, &p, 0.0f, false);
    EXPECT_EQ(frame(), (Log{"q.a"}));
    EXPECT_EQ(frame(), (Log{"q.a", "p.b"}));
}

TEST_F(SchedulerTest, EntryUnscheduledDuringAFrameIsSkippedThenFreedAtItsEnd)
{
    // The ints serve only as target keys, identified by address.
    int first = 0;
    int second = 0;
    auto alive = std::make_shared<int>(0);
    std::weak_ptr<int> watch = alive;
    long useCountDuringFrame = 0;
    scheduler.schedulePerFrame(
        [&](float) {
            log.push_back("first");
            // Unscheduling second from inside the frame marks its entry so it is skipped rather
            // than freed at once.
            scheduler.unscheduleUpdate(&second);
            useCountDuringFrame = watch.use_count();
        },
        &first, -1, false);
    // The second callback holds a copy of alive, so once the local copy is reset, that entry is
    // the only owner and watch shows when the entry is freed.
    scheduler.schedulePerFrame([&log = log, alive](float) { log.push_back("second"); }, &second, 0, false);
    alive.reset();

    EXPECT_EQ(frame(), (Log{"first"}));
    EXPECT_EQ(useCountDuringFrame, 1);  // still held by the marked entry
    EXPECT_TRUE(watch.expired());       // swept when the frame ended
    EXPECT_EQ(frame(), (Log{"first"}));
}

TEST_F(SchedulerTest, RescheduledDuringAFrameAnEntryStaysAndKeepsItsPriority)
{
    Probe p("p", log), q("q", log);
    scheduler.scheduleUpdate(&p, 0, false);
    scheduler.scheduleUpdate(&q, 1, false);
    // Unscheduling q and scheduling it again inside the frame keeps q's entry, priority 1
    // included, so q still runs after p.
    p.hooks["update"] = [&] {
        scheduler.unscheduleUpdate(&q);
        scheduler.scheduleUpdate(&q, -5, false);
    };

    EXPECT_EQ(frame(), (Log{"p.update", "q.update"}));
    EXPECT_EQ(frame(), (Log{"p.update", "q.update"}));

    p.hooks.clear();
    scheduler.scheduleUpdate(&q, -5, false);
    // Outside a frame the same call does move q to priority −5, ahead of p.
    EXPECT_EQ(frame(), (Log{"q.update", "p.update"}));
}

TEST_F(SchedulerTest, PausedTargetsSkipTheirEntryAndTimersUntilResumed)
{
    Probe p("p", log), q("q", log);
    scheduler.scheduleUpdate(&p, 0, false);
    scheduler.scheduleForever(kA, &p, 0.0f, false);
    // q's timer is scheduled paused, so it waits for resumeTarget.
    scheduler.scheduleForever(kA, &q, 0.0f, true);
    // This frame starts the clock of p's timer a.
    frame();

    scheduler.pauseTarget(&p);
    EXPECT_EQ(frame(), Log{});
    // An existing timer record keeps its paused state whatever a later call says.
    scheduler.scheduleForever(kB, &p, 0.0f, false);
    EXPECT_EQ(frame(), Log{});

    scheduler.resumeTarget(&p);
    scheduler.resumeTarget(&q);
    // The timers of q start their clock now; b of p too.
    EXPECT_EQ(frame(), (Log{"p.update", "p.a"}));
    // Per-frame entries run before timers; q.a and p.b fire here, one frame after their clocks
    // started on resume.
    EXPECT_EQ(frame(), (Log{"p.update", "p.a", "p.b", "q.a"}));

    // A per-frame entry scheduled paused waits for a resume as well.
    Probe r("r", log);
    scheduler.scheduleUpdate(&r, 0, true);
    EXPECT_EQ(frame(), (Log{"p.update", "p.a", "p.b", "q.a"}));
    scheduler.resumeTarget(&r);
    // r has the same priority as p and was scheduled later, so it runs after p.
    EXPECT_EQ(frame(), (Log{"p.update", "r.update", "p.a", "p.b", "q.a"}));
}

TEST_F(SchedulerTest, UnscheduleAllWithMinPriorityKeepsOnlyLowerEntries)
{
    Probe min("min", log), neg("neg", log), zero("zero", log), pos("pos", log), timed("timed", log);
    scheduler.scheduleUpdate(&min, INT_MIN, false);
    scheduler.scheduleUpdate(&neg, -1, false);
    scheduler.scheduleUpdate(&zero, 0, false);
    scheduler.scheduleUpdate(&pos, 2, false);
    scheduler.scheduleForever(kA, &timed, 0.0f, false);
    frame();

    // Entries at priority −1 and above are removed, together with the timer; only the INT_MIN
    // entry is left.
    scheduler.unscheduleAllWithMinPriority(-1);
    EXPECT_EQ(frame(), (Log{"min.update"}));
    // unscheduleAll also removes the entry at INT_MIN.
    scheduler.unscheduleAll();
    EXPECT_EQ(frame(), Log{});
}

TEST_F(SchedulerTest, NullTargetsAndEmptyCallbacksAreIgnored)
{
    Probe probe("p", log);
    // Each call has a null target or an empty callback; none of them adds work, and resuming a
    // target that has nothing scheduled has no effect.
    scheduler.schedule(kA, nullptr, 0.0f, kForever, 0.0f, false);
    scheduler.schedule(nullptr, &probe, 0.0f, kForever, 0.0f, false);
    scheduler.schedulePerFrame(Scheduler::UpdateCallback(), &probe, 0, false);
    scheduler.schedulePerFrame([&](float) { log.push_back("null target"); }, nullptr, 0, false);
    scheduler.performInMainThread(std::function<void()>());
    scheduler.unscheduleSelector(kA, nullptr);
    scheduler.unscheduleSelector(nullptr, &probe);
    scheduler.unscheduleSelector(kA, &probe);
    scheduler.unscheduleUpdate(nullptr);
    scheduler.unscheduleAllForTarget(nullptr);
    scheduler.pauseTarget(nullptr);
    scheduler.resumeTarget(&probe);

    // The first frame would only start timer clocks, so the empty second frame is what shows no
    // timer was added.
    frame();
    EXPECT_EQ(frame(), Log{});
}

TEST_F(SchedulerTest, QueuedFunctionsRunAfterTimersAndWorkTheyQueueWaitsAFrame)
{
    Probe probe("p", log);
    scheduler.scheduleForever(kA, &probe, 0.0f, false);
    frame();
    // Queued functions run after the timers in the frame, in the order queued; a function queued
    // while the queue runs waits for the next frame.
    scheduler.performInMainThread([&] {
        log.push_back("queued");
        scheduler.performInMainThread([&] { log.push_back("queued by queued"); });
    });
    scheduler.performInMainThread([&] { log.push_back("queued second"); });

    EXPECT_EQ(frame(), (Log{"p.a", "queued", "queued second"}));
    EXPECT_EQ(frame(), (Log{"p.a", "queued by queued"}));
    EXPECT_EQ(frame(), (Log{"p.a"}));
}

TEST_F(SchedulerTest, WorkQueuedFromOtherThreadsRunsOnTheTickingThreadInOrder)
{
    // Four producer threads queue 2000 functions each while the main thread keeps updating.
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    std::vector<std::vector<int>> ran(kThreads);  // touched on the ticking thread only
    const std::thread::id ticking = std::this_thread::get_id();
    bool allOnTickingThread = true;

    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                scheduler.performInMainThread([&, t, i] {
                    ran[t].push_back(i);
                    // This records whether any queued function ran on a thread other than the one
                    // calling update.
                    allOnTickingThread = allOnTickingThread && std::this_thread::get_id() == ticking;
                });
            }
        });
    }
    // Tick while the producers append.
    for (int i = 0; i < 200; ++i)
        scheduler.update(0.0f);
    for (std::thread& producer : producers)
        producer.join();
    // After all producers have joined, one more update runs whatever is still queued.
    scheduler.update(0.0f);

    EXPECT_TRUE(allOnTickingThread);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(ran[t].size(), size_t(kPerThread)) << "thread " << t;
        // The functions of each thread must have run in the order that thread queued them, so
        // ran[t][i] equals i.
        for (int i = 0; i < kPerThread; ++i)
            ASSERT_EQ(ran[t][i], i) << "thread " << t;
    }
}

}  // namespace
}  // namespace kite
