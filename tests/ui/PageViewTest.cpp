/*
 * Checks how a page view lays pages side by side, turns or slides back after a drag, holds its end
 * pages at its edges, takes a sideways drag from a widget on a page, and drops removed pages. The
 * fixture's addView builds a 400 x 200 view of three pages whose callback counts turns.
 * framesUntilTurned runs frames until that count changes, so a test can wait out a scroll
 * animation and count its frames.
 */
#include "kite/ui/PageView.h"

#include "tests/ui/UITestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace kite {
namespace {

using namespace test;
using ui::Layout;
using ui::PageView;
using ui::Widget;
using Touch = Widget::TouchEventType;

// Touch points come back from the view's projection a fraction of a point off.
constexpr float kTouchSlack = 0.5f;

class PageViewTest : public UITest {
protected:
    // A 400 x 200 view at (100, 100) with three pages.
    PageView* addView()
    {
        PageView* view = PageView::create();
        view->setSizeFollowsRenderer(false);
        view->setContentSize(Size(400, 200));
        view->setPosition(Vec2(100, 100));
        // The pages are added bare, and a check below expects them to take the view's 400 x 200
        // size.
        for (int i = 0; i < 3; ++i)
            view->addPage(Layout::create());
        view->setPageEventCallback([this](Ref*, PageView::EventType) { ++turns; });
        scene->addChild(view);
        frame();
        return view;
    }
    static std::vector<float> positionsOf(PageView* view)
    {
        std::vector<float> xs;
        for (Layout* page : view->getPages())
            xs.push_back(page->getPositionX());
        return xs;
    }
    // Frames until a turn is reported (at most 30); answers how many.
    int framesUntilTurned()
    {
        const int before = turns;
        int frames = 0;
        // The 30-frame limit ends the wait when no turn comes, in which case the answer is 30.
        while (turns == before && frames < 30) {
            frame();
            ++frames;
        }
        return frames;
    }

    int turns = 0;
};

TEST_F(PageViewTest, PagesSitSideBySideFromTheCurrentOne)
{
    PageView* view = addView();
    // Pages sit one view width apart, starting from the current page at 0.
    EXPECT_EQ(positionsOf(view), (std::vector<float> { 0, 400, 800 }));
    EXPECT_EQ(view->getPages().at(2)->getContentSize(), Size(400, 200));

    // Adding a page already in the view, or a null page, changes nothing.
    view->addPage(view->getPages().at(1));
    view->addPage(nullptr);
    EXPECT_EQ(view->getPages().size(), 3) << "a page is added once";
}

TEST_F(PageViewTest, ADragPastHalfAPageTurnsAShortOneSlidesBack)
{
    PageView* view = addView();
    begin(400, 200);
    move(150, 200);
    // The drag moves 400 - 150 = 250 points left, and the first page follows it to -250.
    EXPECT_NEAR(view->getPages().at(0)->getPositionX(), -250.0f, kTouchSlack);
    end(150, 200);
    // 250 points is past half of a 400-point page, so the view turns to page 1. The frame count
    // bounds how long the animation runs.
    const int frames = framesUntilTurned();
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 13) << "0.2 s at 60 frames a second";
    EXPECT_EQ(view->getCurPageIndex(), 1);
    EXPECT_NEAR(view->getPages().at(1)->getPositionX(), 0.0f, 1e-3f);
    EXPECT_NEAR(view->getPages().at(0)->getPositionX(), -400.0f, 1e-3f);

    begin(400, 200);
    // A 150-point drag is under half a page, so the view slides back to page 1 and still calls the
    // callback.
    move(250, 200);
    end(250, 200);
    framesUntilTurned();
    EXPECT_EQ(turns, 2) << "sliding back is reported too";
    EXPECT_EQ(view->getCurPageIndex(), 1);
    EXPECT_NEAR(view->getPages().at(1)->getPositionX(), 0.0f, 1e-3f);
}

TEST_F(PageViewTest, TheEndPagesStopAtTheViewsEdges)
{
    PageView* view = addView();
    begin(200, 200);
    // Dragging right would move the first page past the left edge, so it is held at 0 and stays
    // current.
    move(350, 200);
    EXPECT_FLOAT_EQ(view->getPages().at(0)->getPositionX(), 0.0f) << "the first page cannot leave the left edge";
    end(350, 200);
    framesUntilTurned();
    EXPECT_EQ(view->getCurPageIndex(), 0);

    view->scrollToPage(2);
    framesUntilTurned();
    EXPECT_NEAR(view->getPages().at(2)->getPositionX(), 0.0f, 1e-3f);
    begin(400, 200);
    move(150, 200);
    // On the last page, a leftward drag is held so that its right edge stays at the view's width,
    // 400.
    EXPECT_NEAR(view->getPages().at(2)->rightBoundary(), 400.0f, 1e-3f) << "nor the last the right edge";
    end(150, 200);
    framesUntilTurned();
    EXPECT_EQ(view->getCurPageIndex(), 2);
}

TEST_F(PageViewTest, AWidgetOnAPageKeepsATapAndLosesASidewaysDrag)
{
    PageView* view = addView();
    Widget* button = Widget::create();
    button->setSizeFollowsRenderer(false);
    button->setContentSize(Size(100, 50));
    button->setAnchorPoint(Vec2::ZERO);
    button->setPosition(Vec2(100, 100));  // (200..300, 200..250) in the world
    button->setTouchEnabled(true);
    std::vector<Touch> touches;
    button->addTouchEventListener([&touches](Ref*, Touch type) { touches.push_back(type); });
    view->getPages().at(0)->addChild(button);
    frame();

    // A tap without movement reaches the button as BEGAN and then ENDED.
    tap(250, 225);
    EXPECT_EQ(touches, (std::vector<Touch> { Touch::BEGAN, Touch::ENDED }));
    // Runs frames until a turn is reported or 30 frames pass, before the drag starts.
    framesUntilTurned();

    touches.clear();
    begin(250, 225);
    move(244, 225);
    // A 6-point sideways move is enough for the view to take the touch. The pages move, and the
    // button gets CANCELED instead of ENDED.
    EXPECT_NEAR(view->getPages().at(0)->getPositionX(), -6.0f, kTouchSlack) << "the pages follow the finger";
    end(244, 225);
    EXPECT_EQ(touches, (std::vector<Touch> { Touch::BEGAN, Touch::MOVED, Touch::CANCELED }));
}

TEST_F(PageViewTest, RemovingAPageChildDropsItFromThePages)
{
    PageView* view = addView();
    Layout* middle = view->getPages().at(1);
    view->removeChild(middle);
    EXPECT_EQ(view->getPages().size(), 2);
    frame();
    // The two remaining pages are placed side by side again, at 0 and 400.
    EXPECT_EQ(positionsOf(view), (std::vector<float> { 0, 400 }));

    view->removeAllChildren();
    EXPECT_TRUE(view->getPages().empty());
    frame();
    // With no pages, a drag changes nothing and the index stays 0.
    begin(300, 200);
    move(100, 200);
    end(100, 200);
    frame();
    EXPECT_EQ(view->getCurPageIndex(), 0);
}

TEST_F(PageViewTest, ACloneHoldsClonedPages)
{
    PageView* view = addView();
    auto* copy = dynamic_cast<PageView*>(view->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getPages().size(), 3);
    EXPECT_NE(copy->getPages().at(0), view->getPages().at(0));
    // The copy keeps clipping on and the fixture's counting callback, so a turn on the copy adds
    // one.
    EXPECT_TRUE(copy->isClippingEnabled());
    scene->addChild(copy);
    frame();
    EXPECT_EQ(positionsOf(copy), (std::vector<float> { 0, 400, 800 }));
    copy->scrollToPage(1);
    framesUntilTurned();
    EXPECT_EQ(turns, 1) << "the callback came along";
}

}  // namespace
}  // namespace kite
