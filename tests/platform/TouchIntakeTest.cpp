/*
 * Tests the path of a touch from SDL mouse and finger events to a scene listener. The fixture
 * builds the view, an exact-fit 400x240 design and a stepping clock. It adds a scene with one node
 * whose one-by-one listener logs each phase as "phase #id x,y" in view design points and keeps the
 * last GL-space location, then runs three refreshes. Tests push events through SDLEventPusher and
 * pump them, or call the view's touch methods directly. TearDown ends the director and runs a
 * refresh, after which no tick source may remain scheduled.
 */
#include "host/InputEvents.h"
#include "host/TickSource.h"
#include "kite/core/EventListenerTouch.h"
#include "kite/core/Touch.h"
#include "kite/platform/ios/GLViewImpl.h"
#include "kite/platform/ios/KTDirectorCaller.h"
#include "kite/platform/ios/KTEAGLView.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/Node.h"
#include "kite/scene/Scene.h"
#include "tests/support/GLTestFixture.h"
#include "tests/support/SDLEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/time.h>
#include <vector>

namespace kite {
namespace {

// The whole way of a touch on the host: an SDL event on the view's window, the view, the GL view's
// touch intake, the director's event dispatcher, a listener of a node in the running scene. The
// view is 800x480 pixels with a design of 400x240, so design points are half the pixels.
class TouchIntakeTest : public test::GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        // The view's context is current from here on, before the director makes any GL object.
        view = KTEAGLView::viewWithFrame(Rect(0, 0, 800, 480), kEAGLColorFormatRGBA8, 0x88F0);
        ASSERT_NE(view, nullptr);
        // Events from push are addressed to this view's window.
        push.setWindow(view->windowId());
        GLViewImpl* glView = GLViewImpl::createWithEAGLView(view);
        ASSERT_NE(glView, nullptr);
        // EXACT_FIT on the 800x480 frame scales each axis by 2, so pixel (300,120) is design point
        // (150,60).
        glView->setDesignResolutionSize(400, 240, ResolutionPolicy::EXACT_FIT);

        director = Director::getInstance();
        director->setOpenGLView(glView);
        // Moves 16667 microseconds per reading with a carry into seconds, so no frame gets a zero
        // frame time.
        director->setTimeOfDaySource([this](timeval* out) {
            clock.tv_usec += 16667;
            clock.tv_sec += clock.tv_usec / 1000000;
            clock.tv_usec %= 1000000;
            *out = clock;
            return true;
        });

        Scene* scene = Scene::create();
        Node* target = Node::create();
        scene->addChild(target);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch* touch, Event*) {
            note("began", touch);
            // Returning true claims the touch, so its moved, ended and cancelled phases come to
            // this listener.
            return true;
        };
        listener->onTouchMoved = [this](Touch* touch, Event*) { note("moved", touch); };
        listener->onTouchEnded = [this](Touch* touch, Event*) { note("ended", touch); };
        listener->onTouchCancelled = [this](Touch* touch, Event*) { note("cancelled", touch); };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, target);
        director->runWithScene(scene);

        host::TickSource::setRefreshRate(0);
        KTDirectorCaller::sharedDirectorCaller()->startMainLoop();
        // The refreshes let the scene passed to runWithScene become the running scene, which is
        // checked below.
        for (int refresh = 0; refresh < 3; ++refresh)
            host::TickSource::runRefresh();
        ASSERT_EQ(director->getRunningScene(), scene);
        host::InputEvents::pump(); // whatever the window system said about the new window
    }

    void TearDown() override
    {
        // The director's end, as a program's last tick: the GL view ends, the driver stops.
        director->end();
        host::TickSource::runRefresh();
        EXPECT_EQ(host::TickSource::scheduledCount(), 0u);
    }

    void note(const char* phase, Touch* touch)
    {
        // The view location is in design points from the top left. getLocation goes through the
        // projection into GL space from the bottom, so a view y of 60 becomes 240-60=180.
        const Vec2& point = touch->getLocationInView();
        journal.push_back(std::string(phase) + " #" + std::to_string(touch->getId()) + " "
            + std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y)));
        lastLocation = touch->getLocation();
    }

    Director* director = nullptr;
    KTEAGLView* view = nullptr;
    test::SDLEventPusher push;
    timeval clock { 1000, 0 };
    std::vector<std::string> journal;
    Vec2 lastLocation;
};

TEST_F(TouchIntakeTest, AMousePressReachesASceneListenerAsATouchInDesignPoints)
{
    push.mouseButton(SDL_MOUSEBUTTONDOWN, 300, 120);
    host::InputEvents::pump();
    ASSERT_EQ(journal, std::vector<std::string> { "began #0 150,60" });
    // Through the director's projection, so only near the exact point.
    EXPECT_NEAR(lastLocation.x, 150.0f, 0.25f);
    EXPECT_NEAR(lastLocation.y, 180.0f, 0.25f) << "GL coordinates count from the bottom of the 240-point design";

    host::TickSource::runRefresh();
    push.mouseMotion(310, 130);
    push.mouseButton(SDL_MOUSEBUTTONUP, 320, 140);
    host::InputEvents::pump();
    // The pixels are halved: (310,130) becomes (155,65) and (320,140) becomes (160,70).
    EXPECT_EQ(journal, (std::vector<std::string> { "began #0 150,60", "moved #0 155,65", "ended #0 160,70" }));
}

TEST_F(TouchIntakeTest, TheViewTakesOneTouchAtATimeUnlessMultipleTouchIsEnabled)
{
    // With multiple touch off, finger 7 is dropped, both down and up, because the mouse touch
    // holds the view. Finger 8 comes after the mouse is up and gets index 0 again. Finger
    // positions are window fractions: 0.5 of 800x480 is (400,240) pixels, which is design
    // (200,120).
    push.mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);
    push.finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    push.finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    push.mouseButton(SDL_MOUSEBUTTONUP, 100, 100);
    push.finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f);
    host::InputEvents::pump();
    EXPECT_EQ(journal, (std::vector<std::string> { "began #0 50,50", "ended #0 50,50", "began #0 200,120" }));

    journal.clear();
    view->setMultipleTouchEnabled(true);
    // 0.25 gives (200,120) pixels, which is (100,60) in design points. The id is 1 because finger
    // 8 still holds index 0.
    push.finger(SDL_FINGERDOWN, 9, 0.25f, 0.25f);
    host::InputEvents::pump();
    EXPECT_EQ(journal, std::vector<std::string> { "began #1 100,60" });
}

TEST_F(TouchIntakeTest, OneNoticeHandsOnAtMostTenTouches)
{
    view->setMultipleTouchEnabled(true);
    std::vector<host::TouchPoint> eleven;
    // Touch x is 2*id pixels, so touch 9 sits at 18 pixels, which is 9 design points.
    for (int64_t id = 0; id < 11; ++id)
        eleven.push_back(host::TouchPoint { id, 2.0f * id, 0.0f });
    view->touchesBegan(eleven);
    // Only the first ten are passed on, with ids 0 to 9.
    ASSERT_EQ(journal.size(), 10u);
    EXPECT_EQ(journal.back(), "began #9 9,0");

    journal.clear();
    view->touchesEnded(eleven);
    EXPECT_EQ(journal.size(), 10u) << "the eleventh was never passed on";
}

TEST_F(TouchIntakeTest, PositionsAreScaledByTheViewsContentScale)
{
    // Event positions are doubled into pixels, then halved into design points.
    view->setContentScaleFactor(2.0f);
    push.mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50);
    host::InputEvents::pump();
    EXPECT_EQ(journal, std::vector<std::string> { "began #0 100,50" }) << "(100, 50) points are (200, 100) pixels";
}

TEST_F(TouchIntakeTest, MinimisingTheWindowCancelsTheTouchThatIsDownAndFreesItsIndex)
{
    push.mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);
    // Minimising cancels the touch that is down, so the later button-up has nothing to end. Index
    // 0 is free again, so finger 3 at (0,0) gets #0.
    push.windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    push.mouseButton(SDL_MOUSEBUTTONUP, 100, 100);
    push.windowEvent(SDL_WINDOWEVENT_RESTORED);
    push.finger(SDL_FINGERDOWN, 3, 0.0f, 0.0f);
    host::InputEvents::pump();
    EXPECT_EQ(journal, (std::vector<std::string> { "began #0 50,50", "cancelled #0 50,50", "began #0 0,0" }));
}

// The 800x480 window made 1000x300: the frame follows, the 400x240 design is fitted again by its
// policy, and a touch right after the size change lands on the design point under it.
struct ResizeCase {
    // The policy refits the design on a 1000x300 frame. design and viewport are the expected fit,
    // touch is the pressed pixel, and landing is the first journal entry expected.
    ResolutionPolicy policy;
    Size design;
    Rect viewport;
    Vec2 touch;
    std::string landing;
};

TEST_F(TouchIntakeTest, AResizedWindowRefitsTheDesignByItsPolicyAndTouchesLandByTheNewSize)
{
    // SHOW_ALL scales by min(2.5,1.25)=1.25, giving a viewport 500 wide at x (1000-500)/2=250, so
    // pixel 375 becomes (375-250)/1.25=100. NO_BORDER scales by 2.5, giving a height of 600 at y
    // -150, so pixel y 150 becomes (150+150)/2.5=120. FIXED_HEIGHT keeps 240 and widens to
    // 1000/1.25=800. FIXED_WIDTH keeps 400 and gives 300/2.5=120.
    const ResizeCase cases[] = {
        { ResolutionPolicy::EXACT_FIT, Size(400, 240), Rect(0, 0, 1000, 300), Vec2(500, 150), "began #0 200,120" },
        { ResolutionPolicy::SHOW_ALL, Size(400, 240), Rect(250, 0, 500, 300), Vec2(375, 150), "began #0 100,120" },
        { ResolutionPolicy::NO_BORDER, Size(400, 240), Rect(0, -150, 1000, 600), Vec2(500, 150), "began #0 200,120" },
        { ResolutionPolicy::FIXED_HEIGHT, Size(800, 240), Rect(0, 0, 1000, 300), Vec2(500, 150), "began #0 400,120" },
        { ResolutionPolicy::FIXED_WIDTH, Size(400, 120), Rect(0, 0, 1000, 300), Vec2(500, 150), "began #0 200,60" },
    };
    GLView* glView = director->getOpenGLView();
    for (const ResizeCase& resize : cases) {
        SCOPED_TRACE(static_cast<int>(resize.policy));
        // Each case starts again from 800x480 and sets the design afresh, because the fixed
        // policies change the design size.
        SDL_SetWindowSize(view->context()->window(), 800, 480);
        host::InputEvents::pump();
        glView->setDesignResolutionSize(400, 240, resize.policy);
        journal.clear();

        // There is no pump after the resize, so the size change and the touch are handled in one
        // pump, in order.
        SDL_SetWindowSize(view->context()->window(), 1000, 300);
        push.mouseButton(SDL_MOUSEBUTTONDOWN, static_cast<int>(resize.touch.x), static_cast<int>(resize.touch.y));
        push.mouseButton(SDL_MOUSEBUTTONUP, static_cast<int>(resize.touch.x), static_cast<int>(resize.touch.y));
        host::InputEvents::pump();

        EXPECT_EQ(glView->getFrameSize(), Size(1000, 300));
        EXPECT_EQ(glView->getResolutionPolicy(), resize.policy);
        EXPECT_EQ(glView->getDesignResolutionSize(), resize.design);
        EXPECT_EQ(director->getWinSize(), resize.design);
        EXPECT_EQ(glView->getViewPortRect(), resize.viewport);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(Rect(viewport[0], viewport[1], viewport[2], viewport[3]), resize.viewport)
            << "the director's projection is set again";
        ASSERT_FALSE(journal.empty());
        EXPECT_EQ(journal.front(), resize.landing);
    }
}

TEST_F(TouchIntakeTest, AFullScreenWindowStretchesTheDesignOverTheScreen)
{
    SDL_ShowWindow(view->context()->window());
    // The frame becomes the screen, and EXACT_FIT keeps 400x240 over it. A press at (w/2, h/4)
    // lands at (200,60).
    ASSERT_EQ(SDL_SetWindowFullscreen(view->context()->window(), SDL_WINDOW_FULLSCREEN_DESKTOP), 0);
    SDL_DisplayMode screen {};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &screen), 0);
    push.mouseButton(SDL_MOUSEBUTTONDOWN, screen.w / 2, screen.h / 4);
    host::InputEvents::pump();

    GLView* glView = director->getOpenGLView();
    EXPECT_EQ(glView->getFrameSize(), Size(static_cast<float>(screen.w), static_cast<float>(screen.h)));
    EXPECT_EQ(glView->getDesignResolutionSize(), Size(400, 240));
    EXPECT_EQ(glView->getViewPortRect(), Rect(0, 0, static_cast<float>(screen.w), static_cast<float>(screen.h)));
    EXPECT_EQ(journal, std::vector<std::string> { "began #0 200,60" });
}

TEST_F(TouchIntakeTest, TouchesOnAnotherWindowAreNotThisViewsOnes)
{
    // Addressed to the fixture's own display window, not the view's window.
    test::SDLEventPusher(SDL_GetWindowID(display()->window())).mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0);
    host::InputEvents::pump();
    EXPECT_TRUE(journal.empty());
}

} // namespace
} // namespace kite
