/*
 * Checks how GLView fits a design resolution onto its frame, converts viewport and scissor rects
 * from design points to whole pixels, and turns raw platform touches into dispatched touch events.
 * BareGLView fills the platform hooks with no-ops so the view runs on the fixture's GL context.
 * Its create sets the frame size first because fitting needs a frame. The touch tests attach a
 * 1600x960 view to the director and record every event through a listener at fixed priority -1.
 * They feed the handleTouches methods parallel arrays of platform ids and frame coordinates.
 */
#include "kite/scene/GLView.h"

#include "kite/core/EventListenerTouch.h"
#include "kite/core/EventTouch.h"
#include "kite/core/Touch.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"
#include "tests/support/GLTestFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kite {
namespace {

using Code = EventTouch::EventCode;

// The platform operations of a view without a platform.
class BareGLView : public GLView {
public:
    // Sets the frame before anything else so that setDesignResolutionSize has something to fit;
    // the autorelease hands the one reference to the pool, so tests that use create never release
    // the view.
    static BareGLView* create(float frameWidth, float frameHeight)
    {
        auto* view = new BareGLView();
        view->setFrameSize(frameWidth, frameHeight);
        view->autorelease();
        return view;
    }
    // Ending drops the view's own reference; the other hooks have no platform to act on.
    void end() override { release(); }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override { }
    void setIMEKeyboardState(bool) override { }
};

class GLViewTest : public test::GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        // The director is one shared instance, so its window size can carry over between tests;
        // checks against it use sizes the test set or captured itself.
        director = Director::getInstance();
    }

    Director* director = nullptr;
};

// --- Resolution policies ---

struct PolicyCase {
    ResolutionPolicy policy;
    float scaleX, scaleY;
    Rect viewPort;
    Size designSize;
    Size visibleSize;
    Vec2 visibleOrigin;
};

TEST_F(GLViewTest, EachPolicyFitsTheDesignResolutionToTheFrameAndTellsTheDirector)
{
    // A 1024x768 frame with an 800x480 design: 1.28 across, 1.6 down before the policy.
    const PolicyCase cases[] = {
        { ResolutionPolicy::EXACT_FIT, 1.28f, 1.6f, Rect(0, 0, 1024, 768), Size(800, 480), Size(800, 480), Vec2(0, 0) },
        { ResolutionPolicy::SHOW_ALL, 1.28f, 1.28f, Rect(0, 76.8f, 1024, 614.4f), Size(800, 480), Size(800, 480),
            Vec2(0, 0) },
        { ResolutionPolicy::NO_BORDER, 1.6f, 1.6f, Rect(-128, 0, 1280, 768), Size(800, 480), Size(640, 480),
            Vec2(80, 0) },
        { ResolutionPolicy::FIXED_HEIGHT, 1.6f, 1.6f, Rect(0, 0, 1024, 768), Size(640, 480), Size(640, 480),
            Vec2(0, 0) },
        { ResolutionPolicy::FIXED_WIDTH, 1.28f, 1.28f, Rect(0, 0, 1024, 768), Size(800, 600), Size(800, 600),
            Vec2(0, 0) },
    };
    // With scales of 1.28 and 1.6, SHOW_ALL takes the smaller on both axes, so the viewport is
    // 614.4 high and centred at (768 - 614.4) / 2 = 76.8. NO_BORDER takes the larger, so the
    // viewport is 1280 wide at x = -128 and only 1024 / 1.6 = 640 points show, from x = 80.
    // FIXED_HEIGHT keeps 1.6 and narrows the design to 1024 / 1.6 = 640. FIXED_WIDTH keeps 1.28
    // and raises the design height to 768 / 1.28 = 600.
    for (const PolicyCase& expected : cases) {
        // All five cases share these assertions, so the trace tags each failure with the policy's
        // integer value.
        SCOPED_TRACE(static_cast<int>(expected.policy));
        BareGLView* view = BareGLView::create(1024, 768);
        view->setDesignResolutionSize(800, 480, expected.policy);

        EXPECT_EQ(view->getResolutionPolicy(), expected.policy);
        EXPECT_FLOAT_EQ(view->getScaleX(), expected.scaleX);
        EXPECT_FLOAT_EQ(view->getScaleY(), expected.scaleY);
        const Rect& viewPort = view->getViewPortRect();
        // Tolerances are needed because 76.8 and 614.4 have no exact float form.
        EXPECT_NEAR(viewPort.origin.x, expected.viewPort.origin.x, 1e-3);
        EXPECT_NEAR(viewPort.origin.y, expected.viewPort.origin.y, 1e-3);
        EXPECT_NEAR(viewPort.size.width, expected.viewPort.size.width, 1e-3);
        EXPECT_NEAR(viewPort.size.height, expected.viewPort.size.height, 1e-3);
        EXPECT_EQ(view->getDesignResolutionSize(), expected.designSize);
        EXPECT_TRUE(view->getVisibleSize().equals(expected.visibleSize));
        EXPECT_EQ(view->getVisibleOrigin(), expected.visibleOrigin);
        EXPECT_EQ(view->getVisibleRect(), Rect(expected.visibleOrigin, view->getVisibleSize()));
        // This is the design size after the policy, so FIXED_HEIGHT reports 640x480 here, not the
        // requested 800x480.
        EXPECT_EQ(director->getWinSize(), expected.designSize) << "the window size is the design size";
    }
}

// EXACT_FIT picks neither the smaller nor the larger scale: 1136 / 800 = 1.42 and 640 / 480 =
// 1.3333334 stay apart, the viewport fills the frame and the whole design stays visible.
TEST_F(GLViewTest, ExactFitOnAWideFrameStretchesEachAxisOnItsOwn)
{
    BareGLView* view = BareGLView::create(1136, 640);
    view->setDesignResolutionSize(800, 480, ResolutionPolicy::EXACT_FIT);
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.42f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 1.3333334f);
    EXPECT_EQ(view->getViewPortRect(), Rect(0, 0, 1136, 640));
    EXPECT_EQ(view->getVisibleSize(), Size(800, 480));
    EXPECT_EQ(view->getVisibleOrigin(), Vec2::ZERO);
}

TEST_F(GLViewTest, ANonPositiveDesignSizeIsIgnored)
{
    BareGLView* view = BareGLView::create(1024, 768);
    view->setDesignResolutionSize(800, 480, ResolutionPolicy::SHOW_ALL);
    // Zero and negative values are tried on each axis separately; every one must leave the
    // SHOW_ALL fit and the director's window exactly as they were.
    for (const Size& refused : { Size(0, 480), Size(800, 0), Size(-800, 480), Size(800, -480) }) {
        view->setDesignResolutionSize(refused.width, refused.height, ResolutionPolicy::EXACT_FIT);
        EXPECT_EQ(view->getDesignResolutionSize(), Size(800, 480));
        EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::SHOW_ALL);
        EXPECT_FLOAT_EQ(view->getScaleY(), 1.28f);
        EXPECT_EQ(director->getWinSize(), Size(800, 480));
    }
}

TEST_F(GLViewTest, WithoutAFrameSizeTheDesignSizeIsKeptButNothingIsComputed)
{
    const Size windowBefore = director->getWinSize();
    // Made with new rather than create, so there is no frame size and the test owns the one
    // reference it releases at the end.
    auto* view = new BareGLView();
    view->setDesignResolutionSize(640, 360, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(640, 360));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::SHOW_ALL);
    // Scales stay at 1 and the viewport at zero because there is no frame to fit against.
    EXPECT_EQ(view->getScaleX(), 1.0f);
    EXPECT_EQ(view->getScaleY(), 1.0f);
    EXPECT_EQ(view->getViewPortRect(), Rect::ZERO);
    EXPECT_EQ(director->getWinSize(), windowBefore) << "the director is not told";
    view->release();
}

TEST_F(GLViewTest, SettingTheFrameSizeAloneKeepsScalesAndViewport)
{
    BareGLView* view = BareGLView::create(1024, 768);
    view->setDesignResolutionSize(800, 480, ResolutionPolicy::SHOW_ALL);
    // The new frame becomes the design size, yet scale and viewport keep their values from the
    // last fit; only another setDesignResolutionSize refits them, as the centred-viewport touch
    // test does.
    view->setFrameSize(2048, 1536);
    EXPECT_EQ(view->getFrameSize(), Size(2048, 1536));
    EXPECT_EQ(view->getDesignResolutionSize(), Size(2048, 1536)) << "the design size follows the frame";
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.28f);
    EXPECT_NEAR(view->getViewPortRect().origin.y, 76.8f, 1e-3);
}

// --- Viewport and scissor in design points ---

TEST_F(GLViewTest, ViewportInPointsIsScaledOffsetAndTruncatedTowardZero)
{
    BareGLView* view = BareGLView::create(1024, 768);
    view->setDesignResolutionSize(800, 480, ResolutionPolicy::NO_BORDER);
    // Each coordinate is multiplied by its axis scale, offset by the viewport origin and truncated
    // toward zero, so -127.2 becomes -127 where flooring would give -128; 800 by 480 points become
    // 1280 by 768 pixels.
    view->setViewPortInPoints(0.5f, 0.9f, 800, 480);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], -127) << "0.5 × 1.6 - 128 = -127.2";
    EXPECT_EQ(viewport[1], 1) << "0.9 × 1.6 = 1.44";
    EXPECT_EQ(viewport[2], 1280);
    EXPECT_EQ(viewport[3], 768);
}

TEST_F(GLViewTest, AScissorRectComesBackUpToTheTruncationToWholePixels)
{
    BareGLView* view = BareGLView::create(1024, 768);
    view->setDesignResolutionSize(800, 480, ResolutionPolicy::SHOW_ALL);
    // isScissorEnabled follows the GL capability switched on here directly, with no call on the
    // view.
    glEnable(GL_SCISSOR_TEST);
    EXPECT_TRUE(view->isScissorEnabled());

    // With SHOW_ALL the scale is 1.28 on both axes, and only y gets the 76.8 viewport offset.
    view->setScissorInPoints(10.5f, 20.25f, 100.3f, 50.7f);
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 13); // 13.44
    EXPECT_EQ(box[1], 102); // 25.92 + 76.8
    EXPECT_EQ(box[2], 128); // 128.384
    EXPECT_EQ(box[3], 64); // 64.896

    // Converting the whole-pixel box back to points can land up to one pixel, 1/1.28 of a point,
    // from what was asked.
    const Rect back = view->getScissorRect();
    const float pixel = 1.0f / 1.28f;
    EXPECT_NEAR(back.origin.x, 10.5f, pixel);
    EXPECT_NEAR(back.origin.y, 20.25f, pixel);
    EXPECT_NEAR(back.size.width, 100.3f, pixel);
    EXPECT_NEAR(back.size.height, 50.7f, pixel);

    glDisable(GL_SCISSOR_TEST);
    EXPECT_FALSE(view->isScissorEnabled());
}

// --- Touch intake ---

struct Delivered {
    Code code;
    // The index the view assigned to each touch, not the platform id that was sent.
    std::vector<int32_t> ids;
    std::vector<Vec2> points; // in view design coordinates
    std::vector<Vec2> locations;  // in GL coordinates
    // Also in GL coordinates, taken from the same touch's earlier position.
    std::vector<Vec2> previousLocations;
};

// A view of frame 1600x960 for a design of 800x480 (two pixels per point) attached to the director,
// and a listener before all others that records every touch event.
class GLViewTouchTest : public GLViewTest {
protected:
    void SetUp() override
    {
        GLViewTest::SetUp();
        // The frame is twice the design on each axis, so EXACT_FIT gives a scale of 2 and frame
        // coordinates halve into design points.
        view = BareGLView::create(1600, 960);
        view->setDesignResolutionSize(800, 480, ResolutionPolicy::EXACT_FIT);
        // Attached so that its touch events reach the listener added to the director's dispatcher
        // below.
        director->setOpenGLView(view);

        auto* listener = EventListenerTouchAllAtOnce::create();
        // Builds one callback per phase that captures its event code, so every recorded entry
        // tells which phase delivered it.
        auto record = [this](Code code) {
            return [this, code](const std::vector<Touch*>& touches, Event*) {
                Delivered event { code, {}, {}, {}, {} };
                for (Touch* touch : touches) {
                    event.ids.push_back(touch->getId());
                    event.points.push_back(touch->getLocationInView());
                    event.locations.push_back(touch->getLocation());
                    event.previousLocations.push_back(touch->getPreviousLocation());
                }
                delivered.push_back(event);
            };
        };
        listener->onTouchesBegan = record(Code::BEGAN);
        listener->onTouchesMoved = record(Code::MOVED);
        listener->onTouchesEnded = record(Code::ENDED);
        listener->onTouchesCancelled = record(Code::CANCELLED);
        // Priority -1 also puts this recorder ahead of the keeper added at priority 1 in the
        // release test.
        director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
    }

    // Every id in one call shares the same position, which is the origin unless given.
    void begin(std::vector<int64_t> ids, float x = 0, float y = 0) { send(&GLView::handleTouchesBegin, ids, x, y); }
    void move(std::vector<int64_t> ids, float x = 0, float y = 0) { send(&GLView::handleTouchesMove, ids, x, y); }
    void end(std::vector<int64_t> ids, float x = 0, float y = 0) { send(&GLView::handleTouchesEnd, ids, x, y); }
    void cancel(std::vector<int64_t> ids, float x = 0, float y = 0) { send(&GLView::handleTouchesCancel, ids, x, y); }

    using Handler = void (GLView::*)(int32_t, const int64_t[], const float[], const float[]);
    // Builds x and y arrays as long as the id list and calls the chosen handler through a member
    // pointer, so all four phases go through one path.
    void send(Handler handler, const std::vector<int64_t>& ids, float x, float y)
    {
        const std::vector<float> xs(ids.size(), x), ys(ids.size(), y);
        (view->*handler)(static_cast<int32_t>(ids.size()), ids.data(), xs.data(), ys.data());
    }

    BareGLView* view = nullptr;
    std::vector<Delivered> delivered;
};

// Ids 1001 to 1003 take indices 0, 1 and 2. Ending 1002 frees 1, which the next new id 2001 takes
// instead of 3. A move lists indices in the order its ids were sent.
TEST_F(GLViewTouchTest, NewTouchesTakeTheLowestFreeIndexAndAFreedIndexIsReusedAtOnce)
{
    begin({ 1001, 1002, 1003 });
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].code, Code::BEGAN);
    EXPECT_EQ(delivered[0].ids, (std::vector<int32_t> { 0, 1, 2 }));

    end({ 1002 });
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].code, Code::ENDED);
    EXPECT_EQ(delivered[1].ids, std::vector<int32_t> { 1 });

    begin({ 2001 });
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_EQ(delivered[2].ids, std::vector<int32_t> { 1 });

    move({ 1003, 2001 });
    ASSERT_EQ(delivered.size(), 4u);
    EXPECT_EQ(delivered[3].code, Code::MOVED);
    EXPECT_EQ(delivered[3].ids, (std::vector<int32_t> { 2, 1 })) << "an index stays with its touch";
}

TEST_F(GLViewTouchTest, TouchesBeyondFifteenAreIgnoredInEveryPhase)
{
    // Ids 500 to 515, one more than the 15 indices the view hands out.
    std::vector<int64_t> ids;
    for (int64_t id = 0; id < 16; ++id)
        ids.push_back(500 + id);
    begin(ids);
    ASSERT_EQ(delivered.size(), 1u);
    ASSERT_EQ(delivered[0].ids.size(), 15u);
    EXPECT_EQ(delivered[0].ids.back(), 14);

    const int64_t sixteenth = 515;
    move({ sixteenth });
    end({ sixteenth });
    cancel({ sixteenth });
    EXPECT_EQ(delivered.size(), 1u) << "the 16th was never recorded, so its later phases go nowhere";

    // Ending 507 frees index 7, so 515, which was dropped before, now begins on it.
    end({ 507 });
    begin({ sixteenth });
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_EQ(delivered[2].ids, std::vector<int32_t> { 7 }) << "once an index is free, the id is new again";
}

TEST_F(GLViewTouchTest, RepeatedBeginsAndUnknownOrMissingEntriesDeliverNothing)
{
    // Id 42 takes index 0 and stays down for the rest of the test.
    begin({ 42 });
    ASSERT_EQ(delivered.size(), 1u);
    begin({ 42 });
    EXPECT_EQ(delivered.size(), 1u) << "a touch already down makes no second touch";

    move({ 7 });
    end({ 7 });
    cancel({ 7 });
    EXPECT_EQ(delivered.size(), 1u);

    const int64_t id = 42;
    const float x = 1.0f;
    // Each call has a count of zero or below, or a null id or x array, and none of them delivers
    // anything even though 42 is down.
    view->handleTouchesEnd(0, &id, &x, &x);
    view->handleTouchesEnd(-3, &id, &x, &x);
    view->handleTouchesEnd(1, nullptr, &x, &x);
    view->handleTouchesEnd(1, &id, nullptr, &x);
    EXPECT_EQ(delivered.size(), 1u);

    end({ 42, 42 });
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].ids, std::vector<int32_t> { 0 }) << "an id listed twice ends once";
}

// At a scale of 2 each frame position halves, so 800,100 becomes 400,50; the cancel still reports
// its position before its index is freed.
TEST_F(GLViewTouchTest, PositionsArriveInDesignPointsWithThePreviousOneKept)
{
    begin({ 9 }, 800, 100);
    move({ 9 }, 810, 120);
    cancel({ 9 }, 820, 140);
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_EQ(delivered[0].points[0], Vec2(400, 50));
    EXPECT_EQ(delivered[1].points[0], Vec2(405, 60));
    EXPECT_EQ(delivered[2].code, Code::CANCELLED);
    EXPECT_EQ(delivered[2].points[0], Vec2(410, 70));

    begin({ 10 });
    EXPECT_EQ(delivered.back().ids, std::vector<int32_t> { 0 }) << "a cancel frees the index too";
}

// Compares each component within 1e-3, for positions that pass through float projection maths.
void expectNear(const Vec2& actual, const Vec2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(GLViewTouchTest, TheViewConvertsEachPositionToGLCoordinatesOnceAtIntake)
{
    // The orthographic projection maps view points to GL points exactly.
    director->setProjection(Director::Projection::_2D);
    // The frame point 200,60 is 100,30 in view points, and with the 480-point design height GL y
    // is 480 - 30 = 450. Likewise 240,800 gives 120,400 and 480 - 400 = 80.
    begin({ 9 }, 200, 60);
    move({ 9 }, 240, 800);
    ASSERT_EQ(delivered.size(), 2u);
    // The view's origin is at the top left, GL's at the bottom left.
    expectNear(delivered[0].locations[0], Vec2(100, 450));
    expectNear(delivered[1].locations[0], Vec2(120, 80));
    // The previous location is the converted begin position, so conversion happens when the touch
    // is stored, not when it is read.
    expectNear(delivered[1].previousLocations[0], Vec2(100, 450));
}

TEST_F(GLViewTouchTest, PositionsAreTakenRelativeToACentredViewport)
{
    // 1136x640 with SHOW_ALL: one scale of 4/3 and a viewport starting at x = 34.67.
    view->setFrameSize(1136, 640);
    view->setDesignResolutionSize(800, 480, ResolutionPolicy::SHOW_ALL);
    ASSERT_NEAR(view->getViewPortRect().origin.x, 34.6667f, 1e-3);
    // The frame centre maps to the design centre: (568 - 34.67) / (4/3) = 400 and 320 / (4/3) =
    // 240.
    begin({ 1 }, 568, 320);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_NEAR(delivered[0].points[0].x, 400.0f, 1e-3);
    EXPECT_NEAR(delivered[0].points[0].y, 240.0f, 1e-3);

    // Refitting with EXACT_FIT moves the viewport back to 0, so 568 / 1.42 = 400 and 320 / (4/3) =
    // 240, and the frame corner 1136,0 lands on 800,0.
    view->setDesignResolutionSize(800, 480, ResolutionPolicy::EXACT_FIT);
    move({ 1 }, 568, 320);
    EXPECT_NEAR(delivered[1].points[0].x, 400.0f, 1e-3);
    EXPECT_NEAR(delivered[1].points[0].y, 240.0f, 1e-3);
    move({ 1 }, 1136, 0);
    EXPECT_NEAR(delivered[2].points[0].x, 800.0f, 1e-3);
    EXPECT_NEAR(delivered[2].points[0].y, 0.0f, 1e-3);
}

// The keeper at priority 1 runs after the recorder and takes a reference of its own during the
// ENDED dispatch.
TEST_F(GLViewTouchTest, EndedTouchesAreReleasedAfterDispatchUnlessAListenerKeepsThem)
{
    Touch* kept = nullptr;
    uint32_t countInCallback = 0;
    auto* keeper = EventListenerTouchAllAtOnce::create();
    keeper->onTouchesEnded = [&](const std::vector<Touch*>& touches, Event*) {
        kept = touches[0];
        countInCallback = kept->getReferenceCount();
        kept->retain();
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(keeper, 1);

    begin({ 5 }, 100, 100);
    // The touch ends at 200,200 frame pixels, which is 100,100 in design points at a scale of 2.
    end({ 5 }, 200, 200);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(countInCallback, 1u) << "only the slot holds the touch during the dispatch";
    EXPECT_EQ(kept->getReferenceCount(), 1u) << "the slot's reference is gone, the listener's stays";
    EXPECT_EQ(kept->getLocationInView(), Vec2(100, 100));
    // Drops the reference taken in the callback, which is the last one left.
    kept->release();
}

} // namespace
} // namespace kite
