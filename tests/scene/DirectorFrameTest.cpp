/*
 * Tests how the director turns clock readings into frame times and drives each frame. A counter
 * node scheduled for per-frame updates records how often the scheduler ran it and with what step.
 * The fixture starts the animation and uses up its first zero-length frame, so every test begins
 * with a running animation and no updates counted. The tests advance the fixture's clock through
 * frame(), mainLoop() and drawScene(). They then check the delta time, the frame count, the order
 * of director events and actions, pause and resume, restarts, work put off to the frame end and
 * the display link's refresh count.
 */
#include "kite/core/AutoreleasePool.h"
#include "kite/core/EventCustom.h"
#include "kite/core/FrameEnd.h"
#include "kite/core/Scheduler.h"
#include "kite/platform/ios/Application.h"
#include "kite/platform/ios/KTDirectorCaller.h"
#include "kite/scene/ActionInstant.h"
#include "kite/scene/ActionManager.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/Node.h"
#include "tests/support/DirectorTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kite;
using kite::test::DirectorTest;
using kite::test::JournalScene;

namespace {

// Counts its per-frame updates and remembers the last frame time.
class UpdateCounter : public Node {
public:
    // Hands back an autoreleased node, which the fixture retains so that it outlives pool drains.
    static UpdateCounter* create()
    {
        auto* node = new UpdateCounter();
        node->autorelease();
        return node;
    }
    // Runs once for each frame the director does not skip, with dt in seconds: a 20000 µs step
    // arrives as 0.02.
    void update(float dt) override
    {
        ++updates;
        lastDt = dt;
    }
    int updates = 0;
    float lastDt = 0.0f;
};

class DirectorFrameTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        counter = UpdateCounter::create();
        counter->retain();
        // Priority 0 and not paused, so update runs on every frame that is not skipped.
        director->getScheduler()->scheduleUpdate(counter, 0, false);
        director->startAnimation();
        frame(); // the zero frame every start begins with
        ASSERT_EQ(counter->updates, 0);
    }
    void TearDown() override
    {
        director->getScheduler()->unscheduleUpdate(counter);
        counter->release();
    }

    UpdateCounter* counter = nullptr;
};

TEST_F(DirectorFrameTest, FrameTimeIsTheClockStepAndAZeroOrNegativeStepSkipsTheWholeFrame)
{
    // frame(n) moves the clock n microseconds: 20000 µs gives 0.02 s to both the node and
    // getDeltaTime, and counts the first frame.
    frame(20000);
    EXPECT_EQ(counter->updates, 1);
    EXPECT_FLOAT_EQ(counter->lastDt, 0.02f);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.02f);
    EXPECT_EQ(director->getTotalFrames(), 1u);

    frame(0);
    EXPECT_EQ(counter->updates, 1) << "below the single-precision epsilon nothing runs";
    EXPECT_EQ(director->getTotalFrames(), 1u);

    // A step of −5000 µs clamps the delta time to 0 and, like the zero step, neither updates nor
    // counts a frame.
    frame(-5000);
    EXPECT_EQ(director->getDeltaTime(), 0.0f) << "a clock that went back gives no negative time";
    EXPECT_EQ(director->getTotalFrames(), 1u);

    // 1e-6 s is larger than the float epsilon of about 1.19e-7, so even the smallest whole step
    // runs.
    frame(1);
    EXPECT_EQ(counter->updates, 2) << "one microsecond is above the epsilon";
    EXPECT_FLOAT_EQ(counter->lastDt, 1e-6f);
    EXPECT_EQ(director->getTotalFrames(), 2u);
}

TEST_F(DirectorFrameTest, AClockThatCannotBeReadSkipsTheFrame)
{
    // While the clock cannot be read, frame() skips the frame without counting it.
    clock.setFailing(true);
    frame();
    EXPECT_EQ(counter->updates, 0);
    EXPECT_EQ(director->getTotalFrames(), 0u);

    clock.setFailing(false);
    frame(30000);
    EXPECT_EQ(counter->updates, 1);
    // The last good reading stays the reference: both steps count.
    EXPECT_NEAR(counter->lastDt, 0.016667f + 0.03f, 1e-6f);
}

TEST_F(DirectorFrameTest, SetNextDeltaTimeZeroSkipsExactlyOneFrame)
{
    // The flag zeroes only the next step, which is then skipped; the frame after it updates
    // normally.
    director->setNextDeltaTimeZero(true);
    frame();
    EXPECT_EQ(counter->updates, 0);
    frame();
    EXPECT_EQ(counter->updates, 1);
}

TEST_F(DirectorFrameTest, DirectorEventsFireInFrameOrderAndCarryTheDirector)
{
    std::vector<std::string> order;
    EventDispatcher* dispatcher = director->getEventDispatcher();
    // No view is attached, and without one the dispatcher stays disabled, so it is switched on by
    // hand for the listeners to hear anything.
    dispatcher->setEnabled(true);
    for (const char* name : { Director::EVENT_AFTER_DRAW, Director::EVENT_AFTER_VISIT, Director::EVENT_AFTER_UPDATE,
             Director::EVENT_PROJECTION_CHANGED }) {
        dispatcher->addCustomEventListener(name, [&order, this](EventCustom* event) {
            EXPECT_EQ(event->getUserData(), director);
            order.push_back(event->getEventName());
        });
    }
    counter->updates = 0;
    // The counter's update is swapped for a callback on the same target, so the scheduler's step
    // lands in the same list as the events.
    director->getScheduler()->unscheduleUpdate(counter);
    director->getScheduler()->schedulePerFrame([&order](float) { order.push_back("update"); }, counter, 0, false);

    frame();
    EXPECT_EQ(order, (std::vector<std::string> { "update", "director_after_update", "director_after_draw" }))
        << "no running scene: nothing visited";

    std::vector<std::string> journal;
    // runWithScene restarts the animation, so the next frame is a skipped zero frame; only the
    // frame after it is recorded.
    director->runWithScene(JournalScene::create(&journal, "s"));
    frame();
    order.clear();
    frame();
    EXPECT_EQ(order,
        (std::vector<std::string> {
            "update", "director_after_update", "director_after_visit", "director_after_draw" }));

    order.clear();
    // Setting a projection announces the change at once, outside any frame.
    director->setProjection(Director::Projection::_2D);
    EXPECT_EQ(order, (std::vector<std::string> { "director_projection_changed" }));
}

TEST_F(DirectorFrameTest, PauseStopsTheSchedulerButNotTheFramesAndResumeSkipsOneFrame)
{
    const double interval = director->getAnimationInterval();
    EXPECT_DOUBLE_EQ(interval, 1.0 / 60.0) << "from the configuration's default of 60";

    // Pausing drops the interval to 0.25 s, four frames a second; a second pause keeps the
    // interval saved by the first, as the resume below shows.
    director->pause();
    EXPECT_TRUE(director->isPaused());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.25);
    director->pause();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.25);

    frame(); // pausing restarts the animation: its zero frame
    // One paused interval of 250000 µs: the frame draws and counts, but the paused scheduler runs
    // no update.
    frame(250000);
    EXPECT_EQ(counter->updates, 0);
    EXPECT_EQ(director->getTotalFrames(), 1u) << "paused frames still draw";

    // Resume restores the saved interval and zeroes the delta time, so the next frame is skipped.
    director->resume();
    EXPECT_FALSE(director->isPaused());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), interval) << "the interval from before the first pause";
    EXPECT_EQ(director->getDeltaTime(), 0.0f);

    frame(5000000);
    EXPECT_EQ(counter->updates, 0) << "the time spent paused is not handed on";
    // Only the default step of about 16667 µs reaches the node.
    frame();
    EXPECT_EQ(counter->updates, 1);
    EXPECT_NEAR(counter->lastDt, 0.016667f, 1e-6f);

    director->resume();
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), interval) << "resuming while running changes nothing";
}

TEST_F(DirectorFrameTest, ActionsStepBeforeAnyNodeUpdate)
{
    std::vector<std::string> order;
    Scheduler* scheduler = director->getScheduler();
    scheduler->unscheduleUpdate(counter);
    // Even with a very low priority value, the node callback still runs after the action.
    scheduler->schedulePerFrame([&order](float) { order.push_back("node"); }, counter, -1000000, false);
    director->getActionManager()->addAction(CallFunc::create([&order] { order.push_back("action"); }), counter, false);
    frame();
    EXPECT_EQ(order, (std::vector<std::string> { "action", "node" }));
}

TEST_F(DirectorFrameTest, StoppedAnimationDrawsNothingAndTheMainLoopStillDrainsThePool)
{
    director->stopAnimation();
    // 16667 µs is about one 60 Hz interval; mainLoop is called directly here instead of through
    // frame().
    clock.advanceMicroseconds(16667);
    director->mainLoop();
    EXPECT_EQ(counter->updates, 0) << "stopped: the display tick does nothing";

    director->startAnimation();
    // Node::create leaves one pool reference and the retain makes two; the drain brings the count
    // to 1.
    Ref* object = Node::create();
    object->retain();
    clock.advanceMicroseconds(16667);
    director->mainLoop(); // the start's zero frame: skipped, but the pool is drained
    EXPECT_EQ(counter->updates, 0);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    object->release();

    clock.advanceMicroseconds(16667);
    director->mainLoop();
    EXPECT_EQ(counter->updates, 1);
}

TEST_F(DirectorFrameTest, ChangingTheIntervalWhileRunningRestartsTheAnimation)
{
    director->setAnimationInterval(1.0 / 30.0);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 30.0);
    frame();
    EXPECT_EQ(counter->updates, 0) << "a restart begins with a zero frame";

    director->stopAnimation();
    // While stopped, a new interval is stored without starting the animation again.
    director->setAnimationInterval(1.0 / 60.0);
    director->mainLoop();
    EXPECT_EQ(counter->updates, 0) << "a stopped animation stays stopped";
}

TEST_F(DirectorFrameTest, WorkPutOffToTheFrameEndRunsAfterTheDisplayTickAndWhenTheAnimationStops)
{
    int runs = 0;
    // runAtFrameEnd reports whether the work was queued; it is queued here because the animation
    // runs.
    ASSERT_TRUE(runAtFrameEnd([&runs] { ++runs; }));
    clock.advanceMicroseconds(16667);
    director->drawScene(); // a drawing of its own, as the view's layout asks for, ends no frame
    EXPECT_EQ(runs, 0);
    clock.advanceMicroseconds(16667);
    // The display tick through mainLoop ends the frame and runs the queued work once.
    director->mainLoop();
    EXPECT_EQ(runs, 1);

    ASSERT_TRUE(runAtFrameEnd([&runs] { ++runs; }));
    // Stopping runs the queued work at once.
    director->stopAnimation();
    EXPECT_EQ(runs, 2) << "no frame ends while the animation is stopped";
    EXPECT_FALSE(runAtFrameEnd([] { })) << "and nothing waits for one";
    director->startAnimation();
    EXPECT_TRUE(runAtFrameEnd([&runs] { ++runs; }));
}

} // namespace

namespace {

// The game's side of the application: nothing to launch here.
class TestApplication : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { }
    void applicationWillEnterForeground() override { }
};

TEST_F(DirectorFrameTest, TheDisplayLinkRunsAtLeastOneRefreshPerFrame)
{
    TestApplication application;
    KTDirectorCaller* caller = KTDirectorCaller::sharedDirectorCaller();
    ASSERT_NE(caller, nullptr);

    director->setAnimationInterval(1.0 / 30.0);
    // interval() counts display refreshes per frame. The values fit a 60 Hz display: 1/30 s gives
    // 2, and pause's 0.25 s gives 15.
    EXPECT_EQ(caller->interval(), 2);
    director->pause();
    EXPECT_EQ(caller->interval(), 15) << "4 frames a second";
    director->resume();
    EXPECT_EQ(caller->interval(), 2);

    director->setAnimationInterval(1.0 / 120.0);
    // 1/120 s would be half a refresh; the count is held at 1.
    EXPECT_EQ(caller->interval(), 1) << "faster than the display still draws every refresh, never 0";
    EXPECT_TRUE(caller->isRunning());

    KTDirectorCaller::destroy();
}

} // namespace
