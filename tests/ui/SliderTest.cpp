/*
 * Exercises Slider by building a 200 x 20 slider from bar, progress and ball images at world (100,
 * 100). Four receivers, a touch target, a slider target, a slider callback and a widget listener,
 * all write into one Journal. Tests press, drag and release with the shared touch helpers, then
 * compare the stored percentage, the ball's position, the colours drawn and the journal's order.
 * The ball sits at local x = 2 × percent, so world x = 100 + 2 × percent.
 */
#include "kite/ui/Slider.h"

#include "kite/ui/Scale9Sprite.h"
#include "tests/ui/UITestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kite {
namespace {

using namespace test;
using ui::Scale9Sprite;
using ui::Slider;
using ui::Widget;

class Journal : public Ref {
public:
    // Records the touch type as its integer value, so entries can be compared as plain strings.
    void onTouch(Ref*, Widget::TouchEventType type) { entries.push_back("touch " + std::to_string(int(type))); }
    void onSlider(Ref* sender, Slider::EventType)
    {
        // Records the percentage the slider holds at the moment the event is sent.
        entries.push_back("target " + std::to_string(static_cast<Slider*>(sender)->getPercent()));
    }
    std::vector<std::string> entries;
};

class SliderTest : public UITest {
protected:
    // The 200 x 20 striped bar (red, green, blue, white) from (100, 100), a cyan progress image of
    // half its size, a 10 x 10 magenta ball and an orange pressed ball. The ball's centre is at
    // x = 100 + 2 x percent, y = 110.
    Slider* addSlider()
    {
        Slider* slider = Slider::create();
        slider->loadBarTexture(kUIFiles + "bar.png");
        slider->loadProgressBarTexture(kUIFiles + "progress.png");
        slider->loadBallTextures(kUIFiles + "ball.png", kUIFiles + "ball_pressed.png", "");
        slider->setAnchorPoint(Vec2::ZERO);
        slider->setPosition(Vec2(100, 100));
        // The touch target, the slider target, the callback and the widget listener all write to
        // the same journal, so the order of entries shows the order of delivery.
        slider->setTouchEventTarget(&journal, &Journal::onTouch);
        slider->setSliderEventTarget(&journal, &Journal::onSlider);
        slider->setSliderEventCallback([this](Ref* sender, Slider::EventType) {
            journal.entries.push_back("own " + std::to_string(static_cast<Slider*>(sender)->getPercent()));
        });
        slider->addWidgetEventListener(
            [this](Ref*, int code) { journal.entries.push_back("widget " + std::to_string(code)); });
        scene->addChild(slider);
        frame();
        return slider;
    }

    Journal journal;
};

TEST_F(SliderTest, DraggingTheBallSetsTheTruncatedPercentage)
{
    Slider* slider = addSlider();
    EXPECT_EQ(slider->getContentSize(), Size(200, 20));

    // The press lands on the ball's centre at 0 percent.
    begin(100, 110);
    EXPECT_EQ(slider->getPercent(), 0);
    // Worked case: (198.5 - 100) / 2 = 49.25, which is stored as 49.
    move(198.5f, 110);
    EXPECT_EQ(slider->getPercent(), 49) << "truncated toward zero";
    // A drag past the bar's right end, even well above it, is held at 100.
    move(400, 300);
    EXPECT_EQ(slider->getPercent(), 100) << "past the right end";
    end(400, 300);
    // The target hears first; the drag sends no MOVED touch events; the release stays inside.
    EXPECT_EQ(journal.entries,
        (std::vector<std::string> { "touch 0", "target 0", "own 0", "widget 0", "target 49", "own 49", "widget 0",
            "target 100", "own 100", "widget 0", "touch 2" }));

    journal.entries.clear();
    // x 20 lies 80 points left of the bar, where there is no ball, so no receiver hears anything.
    tap(20, 110);
    EXPECT_TRUE(journal.entries.empty()) << "left of the bar";
}

TEST_F(SliderTest, OnlyTheBallTakesTouches)
{
    Slider* slider = addSlider();
    // At 20 percent the ball's centre is at 140, so its 10 x 10 image spans x 135..145.
    slider->setPercent(20);
    begin(250, 110);
    end(250, 110);
    EXPECT_TRUE(journal.entries.empty()) << "the bar away from the ball";
    EXPECT_EQ(slider->getPercent(), 20);

    // The drag percentage is (144 - 100) / 2 = 22.
    begin(144, 114);
    EXPECT_EQ(slider->getPercent(), 22) << "the ball's edge, 4 points right of its centre";
}

TEST_F(SliderTest, TheBarShowsProgressUpToTheBall)
{
    Slider* slider = addSlider();
    // At 0 nothing covers the first stripe, red over 100..150, while the ball spans x 95..105.
    EXPECT_EQ(readPixel(125, 110), kRed) << "no progress at 0";
    EXPECT_EQ(readPixel(100, 110), kMagenta) << "the ball";

    slider->setPercent(50);
    EXPECT_TRUE(journal.entries.empty()) << "setting in code fires nothing";
    frame();
    EXPECT_EQ(readPixel(110, 110), kCyan);
    EXPECT_EQ(readPixel(190, 110), kCyan);
    // At 50 the progress image is cyan up to 200, and the ball spans 195..205.
    EXPECT_EQ(readPixel(198, 110), kMagenta);
    EXPECT_EQ(readPixel(225, 110), kBlue) << "the bar beyond the progress";
    EXPECT_EQ(readPixel(275, 110), kWhite);

    begin(200, 110);
    frame();
    EXPECT_EQ(readPixel(198, 110), kOrange) << "the pressed ball";
    end(200, 110);
    // The empty third name given to loadBallTextures leaves no disabled image, so a slider that is
    // not bright shows no ball.
    slider->setBright(false);
    frame();
    EXPECT_EQ(readPixel(198, 110), kCyan) << "no disabled ball image: no ball";

    struct Case {
        int asked;
        int stored;
        float ballX;
    };
    // ballX is in the slider's local coordinates, 2 × the stored percentage. Values above 100 are
    // held at 100 and values below 0 at 0.
    for (const Case& c : { Case { 150, 100, 200 }, Case { -3, 0, 0 }, Case { 75, 75, 150 } }) {
        slider->setPercent(c.asked);
        EXPECT_EQ(slider->getPercent(), c.stored);
        EXPECT_FLOAT_EQ(slider->getBallRenderer()->getPositionX(), c.ballX) << c.asked;
    }
}

TEST_F(SliderTest, NineSlicedBarsStretchToTheSize)
{
    Slider* slider = addSlider();
    // Nine-slice mode turns off size-follows-renderer and refuses to turn it back on, but
    // remembers the request for when the mode is switched off.
    slider->setScale9Enabled(true);
    EXPECT_FALSE(slider->sizeFollowsRenderer());
    slider->setSizeFollowsRenderer(true);
    EXPECT_FALSE(slider->sizeFollowsRenderer()) << "refused while nine-sliced";
    slider->setContentSize(Size(300, 20));
    slider->setPercent(40);
    frame();
    // 40 percent of 300 is 120, which sets both the progress width and the ball's x.
    EXPECT_EQ(slider->getProgressBarRenderer()->getPreferredSize(), Size(120, 20));
    EXPECT_EQ(slider->getBarRenderer()->getPreferredSize(), Size(300, 20));
    EXPECT_FLOAT_EQ(slider->getBallRenderer()->getPositionX(), 120.0f);
    // World x 150 is local 50, inside the progress. World x 300 is local 200, past it.
    EXPECT_EQ(readPixel(150, 110), kCyan);
    EXPECT_NE(readPixel(300, 110), kCyan) << "the bar beyond 120 points";

    slider->setScale9Enabled(false);
    EXPECT_TRUE(slider->sizeFollowsRenderer()) << "the flag asked for meanwhile is back";
}

// Layout files set the percentage before any image; a bar without length takes no percentage.
TEST_F(SliderTest, MissingImagesAndAZeroLengthBarAreHarmless)
{
    // A slider with no images at all still keeps the percentage it is given, and it draws without
    // failing.
    Slider* bare = Slider::create();
    bare->setPercent(30);
    EXPECT_EQ(bare->getPercent(), 30);
    scene->addChild(bare);
    frame();

    // A bar only: the progress bar has no image to stretch and keeps scale 1.
    Slider* barOnly = Slider::create();
    barOnly->loadBarTexture(kUIFiles + "bar.png");
    scene->addChild(barOnly);
    frame();
    // With no progress image, the progress renderer keeps scale 1 in both directions.
    EXPECT_FLOAT_EQ(barOnly->getProgressBarRenderer()->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(barOnly->getProgressBarRenderer()->getScaleY(), 1.0f);

    // A ball without a bar: the touch is claimed but leaves the percentage alone, with no event.
    Slider* ballOnly = Slider::create();
    ballOnly->loadBallTextureNormal(kUIFiles + "ball.png");
    ballOnly->setPosition(Vec2(600, 300));
    ballOnly->setPercent(30);
    ballOnly->setTouchEventTarget(&journal, &Journal::onTouch);
    ballOnly->setSliderEventTarget(&journal, &Journal::onSlider);
    scene->addChild(ballOnly);
    frame();
    // The press lands on the ball, which sits at the node's position.
    begin(600, 300);
    move(650, 300);
    end(650, 300);
    EXPECT_EQ(ballOnly->getPercent(), 30);
    // Only the touch began and ended entries appear. No slider event is sent and no MOVED touch is
    // recorded.
    EXPECT_EQ(journal.entries, (std::vector<std::string> { "touch 0", "touch 2" }));
}

TEST_F(SliderTest, AClonePicksUpImagesPercentageAndReceivers)
{
    Slider* slider = addSlider();
    slider->setPercent(50);
    // The clone copies the images, the percentage and the receivers, so it draws the same and
    // writes to the same journal.
    auto* copy = dynamic_cast<Slider*>(slider->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getPercent(), 50);
    copy->setPosition(Vec2(100, 300));
    scene->addChild(copy);
    frame();
    EXPECT_EQ(readPixel(150, 310), kCyan);
    EXPECT_EQ(readPixel(198, 310), kMagenta);

    // Pressing the copy's ball at 50 percent, world x 200, reports through all four receivers.
    begin(200, 310);
    EXPECT_EQ(journal.entries, (std::vector<std::string> { "touch 0", "target 50", "own 50", "widget 0" }));
}

}  // namespace
}  // namespace kite
