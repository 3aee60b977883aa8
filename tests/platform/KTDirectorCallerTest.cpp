/*
 * Tests KTDirectorCaller, the shared driver that schedules a host tick source and draws a director
 * frame every given number of refreshes. It checks how an animation interval in seconds becomes a
 * whole refresh count, that starting twice still leaves one tick source, that stopping and destroy
 * remove it, and that the director draws one frame per interval. Each test ends with destroy, so
 * the next sharedDirectorCaller call gets a fresh caller with an interval of 1 that is not
 * running.
 */
#include "kite/platform/ios/KTDirectorCaller.h"

#include "host/TickSource.h"
#include "kite/scene/Director.h"
#include "kite/scene/GLView.h"
#include "kite/scene/Scene.h"
#include "tests/support/GLTestFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <sys/time.h>

namespace kite {
namespace {

TEST(KTDirectorCallerTest, TheIntervalIsWholeRefreshesOfASixtiethAndAtLeastOne)
{
    // Seconds times 60 are rounded down: 0.05 gives 3, and 0.049 gives 2.94, so 2. Anything under
    // one refresh, including 1/120, zero, negative and NaN, gives 1. 1e12 is clamped to the int32
    // maximum.
    const struct {
        double seconds;
        int32_t refreshes;
    } cases[] = {
        { 1.0 / 60.0, 1 },
        { 1.0 / 30.0, 2 },
        { 0.05, 3 },
        { 0.049, 2 },
        { 1.0 / 120.0, 1 },
        { 0.0, 1 },
        { -1.0, 1 },
        { std::nan(""), 1 },
        { 1e12, std::numeric_limits<int32_t>::max() },
    };
    KTDirectorCaller* caller = KTDirectorCaller::sharedDirectorCaller();
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.seconds);
        caller->setAnimationInterval(expected.seconds);
        EXPECT_EQ(caller->interval(), expected.refreshes);
        // setAnimationInterval also starts the loop, so the caller runs after every case.
        EXPECT_TRUE(caller->isRunning());
    }
    KTDirectorCaller::destroy();
}

TEST(KTDirectorCallerTest, StartingTwiceLeavesOneTickSourceAndDestroyGivesAFreshCaller)
{
    KTDirectorCaller* caller = KTDirectorCaller::sharedDirectorCaller();
    // setInterval takes a count of refreshes directly, not seconds.
    caller->setInterval(4);
    caller->startMainLoop();
    caller->startMainLoop();
    EXPECT_EQ(host::TickSource::scheduledCount(), 1u);
    caller->stopMainLoop();
    EXPECT_FALSE(caller->isRunning());
    EXPECT_EQ(host::TickSource::scheduledCount(), 0u);

    caller->startMainLoop();
    // destroy while running also takes the tick source off the schedule.
    KTDirectorCaller::destroy();
    EXPECT_EQ(host::TickSource::scheduledCount(), 0u);
    // A second destroy must be harmless.
    KTDirectorCaller::destroy(); // nothing left to destroy

    KTDirectorCaller* fresh = KTDirectorCaller::sharedDirectorCaller();
    EXPECT_EQ(fresh->interval(), 1);
    EXPECT_FALSE(fresh->isRunning());
    KTDirectorCaller::destroy();
}

// A GL view with nothing behind it, so the director can draw into the test's context.
class BareGLView : public GLView {
public:
    // The 800x480 frame gives the director a size, and end releases the view itself.
    BareGLView() { setFrameSize(800, 480); }
    void end() override { release(); }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override { }
    void setIMEKeyboardState(bool) override { }
};

using KTDirectorCallerFrameTest = test::GLTestFixture;

TEST_F(KTDirectorCallerFrameTest, TheDirectorDrawsOneFrameEveryIntervalRefreshes)
{
    Director* director = Director::getInstance();
    auto* view = new BareGLView();
    director->setOpenGLView(view);
    view->release();
    // A clock that moves one refresh per reading, so no frame is skipped for a zero frame time.
    timeval now { 1000, 0 };
    // Each reading moves 16667 microseconds and carries whole seconds. For example, usec 983335
    // plus 16667 gives 1000002, which becomes sec+1 and usec 2.
    director->setTimeOfDaySource([&now](timeval* out) {
        now.tv_usec += 16667;
        now.tv_sec += now.tv_usec / 1000000;
        now.tv_usec %= 1000000;
        *out = now;
        return true;
    });
    director->runWithScene(Scene::create());
    host::TickSource::setRefreshRate(0);

    // 1/30 s rounds to 2 refreshes, so the 10 refreshes below give 5 frames.
    KTDirectorCaller::sharedDirectorCaller()->setAnimationInterval(1.0 / 30.0);
    director->startAnimation(); // no application: the caller keeps its interval
    for (int refresh = 0; refresh < 4; ++refresh)
        host::TickSource::runRefresh(); // the zero first frame, then the scene starts running
    ASSERT_NE(director->getRunningScene(), nullptr);

    const uint32_t framesBefore = director->getTotalFrames();
    for (int refresh = 0; refresh < 10; ++refresh)
        host::TickSource::runRefresh();
    EXPECT_EQ(director->getTotalFrames(), framesBefore + 5);

    // Stopping the animation leaves the tick source running but the director draws nothing.
    director->stopAnimation();
    for (int refresh = 0; refresh < 4; ++refresh)
        host::TickSource::runRefresh();
    EXPECT_EQ(director->getTotalFrames(), framesBefore + 5) << "the ticks go on, the frames do not";
    KTDirectorCaller::destroy();
}

} // namespace
} // namespace kite
