/*
 * Exercises ScrollView by placing a 200 x 100 view whose lower left corner sits at world (100,
 * 100) over an inner container of a chosen size, and collecting each scroll event it reports in
 * `events`. Each test drives the view with the shared begin, move, end, cancel and frame helpers,
 * or calls scrollContent directly. It then compares the inner container's boundaries, given in the
 * view's own coordinates, and the recorded event order with worked numbers. The view therefore
 * shows world x 100..300 and y 100..200.
 */
#include "kite/ui/ScrollView.h"

#include "kite/ui/Helper.h"
#include "tests/ui/UITestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace kite {
namespace {

using namespace test;
using ui::ScrollView;
using ui::Widget;
using Event = ScrollView::EventType;
using Touch = Widget::TouchEventType;

// Touch points come back from the view's projection a fraction of a point off.
constexpr float kTouchSlack = 0.5f;

class ScrollViewTest : public UITest {
protected:
    // A 200 x 100 view at (100, 100) over content of the given size, recording its events.
    ScrollView* addView(ScrollView::Direction direction, const Size& inner)
    {
        ScrollView* view = ScrollView::create();
        // Turned off before the size is set, so the explicit 200 x 100 below is the size the view
        // keeps rather than one taken from a renderer.
        view->setSizeFollowsRenderer(false);
        view->setContentSize(Size(200, 100));
        view->setPosition(Vec2(100, 100));
        view->setDirection(direction);
        view->setInnerContainerSize(inner);
        // Every test reads this vector, so the callback must be in place before the frame and
        // touches that follow.
        view->setScrollEventCallback([this](Ref*, Event event) { events.push_back(event); });
        scene->addChild(view);
        frame();
        return view;
    }
    // Measured in the view's coordinates: 300-tall content with its top at the view's top has its
    // bottom at 100 - 300 = -200.
    static float bottomOf(ScrollView* view) { return view->getInnerContainer()->bottomBoundary(); }
    static float leftOf(ScrollView* view) { return view->getInnerContainer()->leftBoundary(); }

    std::vector<Event> events;
};

TEST_F(ScrollViewTest, ContentStartsAtTheTopAndIsAtLeastTheViewsSize)
{
    ScrollView* view = addView(ScrollView::Direction::VERTICAL, Size(200, 300));
    EXPECT_EQ(view->getInnerContainerSize(), Size(200, 300));
    // The content's top edge lines up with the view's top at y 100, so the bottom is at -200.
    EXPECT_FLOAT_EQ(view->getInnerContainer()->topBoundary(), 100.0f);

    // Smaller than the view: the view's size, the content filling it.
    view->setInnerContainerSize(Size(50, 60));
    // A container asked to be 50 x 60 is raised to the view's own 200 x 100, so it exactly fills
    // the view.
    EXPECT_EQ(view->getInnerContainerSize(), Size(200, 100));
    EXPECT_NEAR(bottomOf(view), 0.0f, kTouchSlack);

    // Growing keeps the top edge at the view's top.
    view->setInnerContainerSize(Size(200, 400));
    // Grown to 400 tall with the top kept at 100, the bottom moves to 100 - 400 = -300.
    EXPECT_NEAR(bottomOf(view), -300.0f, kTouchSlack);

    // The view growing beyond its content takes the content with it.
    view->setContentSize(Size(300, 500));
    // The content grows to match the larger view, and because the two heights are equal its bottom
    // returns to 0.
    EXPECT_EQ(view->getInnerContainerSize(), Size(300, 500));
    EXPECT_NEAR(bottomOf(view), 0.0f, kTouchSlack);
}

TEST_F(ScrollViewTest, DraggingStopsAtTheEndsAndReportsThem)
{
    ScrollView* view = addView(ScrollView::Direction::VERTICAL, Size(200, 300));
    // Dragging 10 points down from the start would push the top edge below the view's top, so the
    // content does not move.
    begin(200, 150);
    move(200, 140);
    EXPECT_NEAR(bottomOf(view), -200.0f, kTouchSlack) << "the top end holds";
    // Even a step that is fully clamped reports SCROLLING, and then the end it was held at.
    EXPECT_EQ(events, (std::vector<Event> { Event::SCROLLING, Event::REACHED_TOP }));

    events.clear();
    // From y 140 to 170 the finger moves 30 points up, so the bottom goes from -200 to -170.
    move(200, 170);
    EXPECT_NEAR(bottomOf(view), -170.0f, kTouchSlack);
    EXPECT_EQ(events, (std::vector<Event> { Event::SCROLLING }));

    events.clear();
    // A further 230 points would put the bottom at +60. It is held at 0 instead, and each clamped
    // move reports SCROLLING and then REACHED_BOTTOM again.
    move(200, 400);
    EXPECT_NEAR(bottomOf(view), 0.0f, kTouchSlack) << "the bottom end holds";
    move(200, 420);
    EXPECT_NEAR(bottomOf(view), 0.0f, kTouchSlack);
    EXPECT_EQ(events,
        (std::vector<Event> { Event::SCROLLING, Event::REACHED_BOTTOM, Event::SCROLLING, Event::REACHED_BOTTOM }));
    end(200, 420);
}

TEST_F(ScrollViewTest, AHorizontalViewIgnoresVerticalMovement)
{
    ScrollView* view = addView(ScrollView::Direction::HORIZONTAL, Size(600, 100));
    begin(250, 150);
    // A purely vertical move of 30 points leaves both boundaries where they were.
    move(250, 180);
    EXPECT_NEAR(leftOf(view), 0.0f, kTouchSlack);
    EXPECT_NEAR(bottomOf(view), 0.0f, kTouchSlack);
    // Of the move (-50, -60) only the x part applies: the left edge goes to -50 and the bottom
    // stays at 0.
    move(200, 120);
    EXPECT_NEAR(leftOf(view), -50.0f, kTouchSlack);
    EXPECT_NEAR(bottomOf(view), 0.0f, kTouchSlack);
    // A move of 200 points right from -50 would reach 150, so the left edge is held at 0.
    move(400, 120);
    EXPECT_NEAR(leftOf(view), 0.0f, kTouchSlack) << "the left end holds";
    EXPECT_EQ(events.back(), Event::REACHED_LEFT);
    end(400, 120);
}

TEST_F(ScrollViewTest, WithBounceTheContentOverscrollsAThirdAndSpringsBackIn02Seconds)
{
    ScrollView* view = addView(ScrollView::Direction::VERTICAL, Size(200, 300));
    view->setBounceEnabled(true);
    begin(200, 110);
    // The 390-point drag would lift the bottom to 190. With bounce on, the overscroll stops at a
    // third of the view's height, 100 / 3.
    move(200, 500);
    EXPECT_NEAR(bottomOf(view), 100.0f / 3.0f, 1e-3f) << "a third of the view above its bottom";
    end(200, 500);
    // The release adds one more REACHED_BOTTOM, because the content is still beyond its end at
    // that moment.
    EXPECT_EQ(events, (std::vector<Event> { Event::SCROLLING, Event::REACHED_BOTTOM, Event::REACHED_BOTTOM }))
        << "found over-scrolled at the release";

    events.clear();
    int frames = 0;
    // Frames are counted until the first event. The cap of 30 makes a bounce that never finishes
    // fail the check instead of looping forever.
    while (events.empty() && frames < 30) {
        frame();
        ++frames;
    }
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 13) << "0.2 s at 60 frames a second";
    EXPECT_EQ(events, (std::vector<Event> { Event::BOUNCED_BOTTOM }));
    EXPECT_NEAR(bottomOf(view), 0.0f, 1e-3f);
    frame();
    EXPECT_NEAR(bottomOf(view), 0.0f, 1e-3f) << "the bounce is over";
}

TEST_F(ScrollViewTest, AFlickIsCappedAt1000PointsASecondAndSlowsToAStop)
{
    // Content 3000 tall starts with its bottom at 100 - 3000 = -2900.
    ScrollView* view = addView(ScrollView::Direction::VERTICAL, Size(200, 3000));
    begin(200, 110);
    // Six frames at 60 frames a second put 0.1 s between the press and the move.
    for (int i = 0; i < 6; ++i)
        frame();
    move(200, 410);
    end(200, 410);
    const float released = bottomOf(view);
    EXPECT_NEAR(released, -2900.0f + 300.0f, kTouchSlack);

    // 300 points in 0.1 s asks for 3000 points a second; from 1000 at -1000 per second squared
    // the content travels 500 points at most.
    for (int i = 0; i < 90; ++i)
        frame();
    const float travelled = bottomOf(view) - released;
    EXPECT_GT(travelled, 490.0f);
    EXPECT_LE(travelled, 500.0f);
    frame();
    EXPECT_FLOAT_EQ(bottomOf(view) - released, travelled) << "stopped";

    // A cancelled drag flicks from where the finger was when it was cancelled.
    const float beforeCancel = bottomOf(view);
    // The finger is held for 0.1 s, then moved 30 points down before the touch is cancelled.
    begin(200, 190);
    for (int i = 0; i < 6; ++i)
        frame();
    move(200, 160);
    cancel(200, 160);
    frame();
    // The drag alone accounts for 30 points down, so going beyond that shows the flick carried on
    // after the cancel.
    EXPECT_LT(bottomOf(view), beforeCancel - 30.0f) << "the content slides on downwards";

    // A release within 0.016 s of the press is no flick.
    const float before = bottomOf(view);
    // No frame runs between this press and its release, so the drag moves the content only by the
    // 50 points the finger travelled.
    begin(200, 110);
    move(200, 160);
    end(200, 160);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_NEAR(bottomOf(view), before + 50.0f, kTouchSlack);
}

TEST_F(ScrollViewTest, BothWaysTheBounceBringsACornerBack)
{
    // The 400 x 300 content starts with its left edge at 0 and its top at 100.
    ScrollView* view = addView(ScrollView::Direction::BOTH, Size(400, 300));
    view->setBounceEnabled(true);
    begin(200, 150);
    // Here the finger moves 50 points right and 40 down. The left edge reaches 50, under the 200 /
    // 3 limit. The top would drop to 60, but stops a third of the view's height below 100, at 200
    // / 3.
    move(250, 110);
    // Right by 50 (short of the bounce limit, a third of the width); down until the top edge is a
    // third of the height below the view's top.
    EXPECT_NEAR(leftOf(view), 50.0f, kTouchSlack);
    EXPECT_NEAR(view->getInnerContainer()->topBoundary(), 200.0f / 3.0f, 1e-3f);
    EXPECT_EQ(events, (std::vector<Event> { Event::SCROLLING, Event::REACHED_TOP }));

    events.clear();
    end(250, 110);
    // The release reports the top first, then the left. Within 14 frames, about 0.23 s, the left
    // bounce finishes before the top one.
    EXPECT_EQ(events, (std::vector<Event> { Event::REACHED_TOP, Event::REACHED_LEFT }));
    events.clear();
    for (int i = 0; i < 14; ++i)
        frame();
    EXPECT_EQ(events, (std::vector<Event> { Event::BOUNCED_LEFT, Event::BOUNCED_TOP }));
    EXPECT_NEAR(leftOf(view), 0.0f, 1e-2f);
    EXPECT_NEAR(view->getInnerContainer()->topBoundary(), 100.0f, 1e-2f);
}

TEST_F(ScrollViewTest, AStillStepAtTheTopStillReportsTheTop)
{
    ScrollView* view = addView(ScrollView::Direction::VERTICAL, Size(200, 300));
    // It returns false because nothing moved, yet the view at its top end still reports SCROLLING
    // and REACHED_TOP.
    EXPECT_FALSE(view->scrollContent(0, 0));
    EXPECT_EQ(events, (std::vector<Event> { Event::SCROLLING, Event::REACHED_TOP }));
}

TEST_F(ScrollViewTest, AChildKeepsATouchMoved4PointsAndLosesOneMoved6)
{
    ScrollView* view = addView(ScrollView::Direction::VERTICAL, Size(200, 300));
    Widget* child = Widget::create();
    child->setSizeFollowsRenderer(false);
    child->setContentSize(Size(100, 50));
    child->setAnchorPoint(Vec2::ZERO);
    child->setPosition(Vec2(0, 200));  // (100..200, 100..150) in the world
    child->setTouchEnabled(true);
    std::vector<Touch> touches;
    child->addTouchEventListener([&touches](Ref*, Touch type) { touches.push_back(type); });
    view->addChild(child);
    frame();

    // A 4-point drag stays with the child: the child gets MOVED and ENDED, and the view does not
    // scroll.
    begin(150, 120);
    move(150, 124);
    end(150, 124);
    EXPECT_EQ(touches, (std::vector<Touch> { Touch::BEGAN, Touch::MOVED, Touch::ENDED }));
    EXPECT_NEAR(bottomOf(view), -200.0f, kTouchSlack) << "the view did not scroll";

    touches.clear();
    begin(150, 120);
    // A 6-point drag is taken by the view, whose bottom rises from -200 to -194. The child then
    // sees its touch end as CANCELED.
    move(150, 126);
    EXPECT_NEAR(bottomOf(view), -194.0f, kTouchSlack) << "the view took the drag";
    end(150, 126);
    EXPECT_EQ(touches, (std::vector<Touch> { Touch::BEGAN, Touch::MOVED, Touch::CANCELED }));
}

TEST_F(ScrollViewTest, TheViewShowsTheDraggedPartOfItsContentOnly)
{
    ScrollView* view = addView(ScrollView::Direction::VERTICAL, Size(200, 300));
    // The vertical layout stacks the bands from the top of the inner container down.
    view->setLayoutType(ui::Layout::Type::VERTICAL);
    // Three 200 x 100 bands stacked from the top: red, green, blue.
    for (const Color3B& colour : { Color3B::RED, Color3B::GREEN, Color3B::BLUE }) {
        ui::Layout* band = ui::Layout::create();
        band->setContentSize(Size(200, 100));
        band->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
        band->setBackGroundColor(colour);
        view->addChild(band);
    }
    frame();
    // Only world y 100..200 is drawn, and at the start the red band fills it.
    EXPECT_EQ(readPixel(200, 150), kRed);
    EXPECT_EQ(readPixel(200, 250), kBlack) << "the rest of the content is clipped";
    EXPECT_EQ(readPixel(200, 50), kBlack);

    begin(200, 110);
    // After the drag the content is 150 points higher. The bands sit at red 250..350, green
    // 150..250 and blue 50..150, seen only where they overlap 100..200.
    move(200, 260);
    end(200, 260);
    frame();
    // 150 points up: the lower half of the green band and the upper half of the blue one.
    EXPECT_EQ(readPixel(200, 170), kGreen);
    EXPECT_EQ(readPixel(200, 130), kBlue);
    EXPECT_EQ(readPixel(200, 90), kBlack);
    EXPECT_EQ(readPixel(200, 210), kBlack);
}

TEST_F(ScrollViewTest, ChildrenLiveInTheInnerContainer)
{
    ScrollView* view = addView(ScrollView::Direction::VERTICAL, Size(200, 300));
    Widget* child = Widget::create();
    child->setName("child");
    child->setTag(7);
    view->addChild(child);
    // The view hands children to its inner container, and its counts and lookups by tag and name
    // reach them there.
    EXPECT_EQ(child->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getChildrenCount(), 1);
    EXPECT_EQ(view->getChildByTag(7), child);
    EXPECT_EQ(view->getChildByName("child"), child);
    EXPECT_EQ(ui::Helper::seekWidgetByName(view, "child"), child);
    // Clearing the view's children also empties the inner container.
    view->removeAllChildren();
    EXPECT_EQ(view->getChildrenCount(), 0);
    EXPECT_EQ(view->getInnerContainer()->getChildrenCount(), 0);
}

class Target : public Ref {
public:
    void onScroll(Ref*, Event event) { log.push_back("target " + std::to_string(int(event))); }
    std::vector<std::string> log;
};

TEST_F(ScrollViewTest, EventsReachTheTargetThenTheCallbacksAndClonesKeepThem)
{
    // The target is on the stack and handed over as a raw pointer, so the view and its clone must
    // not outlive this test.
    Target target;
    ScrollView* view = addView(ScrollView::Direction::VERTICAL, Size(200, 300));
    view->setScrollEventTarget(&target, &Target::onScroll);
    view->setScrollEventCallback(
        [&target](Ref*, Event event) { target.log.push_back("own " + std::to_string(int(event))); });
    view->addWidgetEventListener([&target](Ref*, int code) { target.log.push_back("widget " + std::to_string(code)); });
    view->scrollContent(0, 10);
    // Receivers are told in this order: the target, then the view's own callback, then the widget
    // listener. All three get the same integer value of the event, 4 here.
    EXPECT_EQ(target.log, (std::vector<std::string> { "target 4", "own 4", "widget 4" }));

    view->setBounceEnabled(true);
    // Besides the size, direction, bounce and clipping, the clone also keeps all three receivers,
    // as the log below shows.
    auto* copy = dynamic_cast<ScrollView*>(view->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getInnerContainerSize(), Size(200, 300));
    EXPECT_EQ(copy->getDirection(), ScrollView::Direction::VERTICAL);
    EXPECT_TRUE(copy->isBounceEnabled());
    EXPECT_TRUE(copy->isClippingEnabled());
    target.log.clear();
    copy->scrollContent(0, 10);
    EXPECT_EQ(target.log, (std::vector<std::string> { "target 4", "own 4", "widget 4" }));
}

}  // namespace
}  // namespace kite
