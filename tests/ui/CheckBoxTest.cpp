/*
 * Tests a check box's toggling, the order in which it reports a tap on every receiver, the looks
 * of its background and cross, stretching, reloading and cloning. addBox wires all five receivers
 * into one Journal owned by the fixture. Each receiver appends a tagged string, so a test compares
 * the whole sequence at once. Event enums are written as their integer values.
 */
#include "kite/ui/CheckBox.h"

#include "kite/scene/Sprite.h"
#include "tests/ui/UITestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kite {
namespace {

using namespace test;
using ui::CheckBox;
using ui::Widget;

// Writes every event a check box sends, whichever receiver it reaches.
class Journal : public Ref {
public:
    // Touch types are logged as integers. The tests expect 0 when a touch begins, 1 when it moves,
    // 2 when it ends inside and 3 when it is cancelled or released outside.
    void onTouch(Ref*, Widget::TouchEventType type) { entries.push_back("touch " + std::to_string(int(type))); }
    // Check box events are logged as integers: 0 after selecting, 1 after unselecting.
    void onCheckBox(Ref*, CheckBox::EventType type) { entries.push_back("target " + std::to_string(int(type))); }
    std::vector<std::string> entries;
};

class CheckBoxTest : public UITest {
protected:
    // A 100 x 40 box centred at (200, 200): red normal, green pressed and blue disabled backgrounds,
    // a white 20 x 20 cross and a grey disabled one.
    CheckBox* addBox()
    {
        CheckBox* box = CheckBox::create(kUIFiles + "normal.png", kUIFiles + "pressed.png", kUIFiles + "cross.png",
            kUIFiles + "disabled.png", kUIFiles + "cross_disabled.png");
        box->setPosition(Vec2(200, 200));
        // The receivers hold &journal, and the lambdas capture this, so the journal must outlive
        // the box. Both belong to the fixture.
        box->setTouchEventTarget(&journal, &Journal::onTouch);
        box->setCheckBoxEventTarget(&journal, &Journal::onCheckBox);
        box->setCheckBoxEventCallback(
            [this](Ref*, CheckBox::EventType type) { journal.entries.push_back("own " + std::to_string(int(type))); });
        box->addWidgetEventListener(
            [this](Ref*, int code) { journal.entries.push_back("widget " + std::to_string(code)); });
        box->addClickEventListener([this](Ref*) { journal.entries.push_back("click"); });
        scene->addChild(box);
        return box;
    }
    // The pixels of the background (away from the cross) and of the cross's place.
    static Pixel background() { return readPixel(160, 200); }
    // The box spans 150 to 250 by 180 to 220 and the 20 x 20 cross sits at 190 to 210. So (160,
    // 200) shows only background and (200, 200) shows the cross when it is drawn.
    static Pixel cross() { return readPixel(200, 200); }

    Journal journal;
};

TEST_F(CheckBoxTest, ATapTogglesAndReportsAfterTheTouchEvents)
{
    CheckBox* box = addBox();
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(box->getContentSize(), Size(100, 40)) << "the size follows the background";

    tap(200, 200);
    EXPECT_TRUE(box->isSelected());
    // Touch events come first, then the click, then the box's own callback, then the widget
    // listener, then the target selector.
    EXPECT_EQ(
        journal.entries, (std::vector<std::string> { "touch 0", "touch 2", "click", "own 0", "widget 0", "target 0" }));

    journal.entries.clear();
    // (240, 210) is still inside the 100 x 40 box, so any point in it toggles the box.
    tap(240, 210);
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(
        journal.entries, (std::vector<std::string> { "touch 0", "touch 2", "click", "own 1", "widget 1", "target 1" }));
}

TEST_F(CheckBoxTest, ReleasingOutsideOrACancelLeavesTheStateAlone)
{
    CheckBox* box = addBox();
    begin(200, 200);
    move(400, 400);
    end(400, 400);
    EXPECT_FALSE(box->isSelected());
    // A release after moving out ends with type 3 and no click or check box events, so the
    // selection stays.
    EXPECT_EQ(journal.entries, (std::vector<std::string> { "touch 0", "touch 1", "touch 3" }));

    journal.entries.clear();
    begin(200, 200);
    cancel(200, 200);
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(journal.entries, (std::vector<std::string> { "touch 0", "touch 3" }));
}

TEST_F(CheckBoxTest, EachLookShowsItsBackgroundAndCross)
{
    CheckBox* box = addBox();
    frame();
    EXPECT_EQ(background(), kRed);
    EXPECT_EQ(cross(), kRed) << "no cross while unselected";

    box->setSelected(true);
    // Only touches report events. setSelected fires no receiver.
    EXPECT_TRUE(journal.entries.empty()) << "selecting in code fires nothing";
    frame();
    EXPECT_EQ(background(), kRed);
    EXPECT_EQ(cross(), kWhite);

    begin(200, 200);
    frame();
    EXPECT_EQ(background(), kGreen) << "pressed";
    EXPECT_EQ(cross(), kWhite) << "the cross stays while pressed";
    cancel(200, 200);

    box->setBright(false);
    frame();
    EXPECT_EQ(background(), kBlue);
    EXPECT_EQ(cross(), kGrey) << "the disabled cross";

    box->setSelected(false);
    box->setBright(true);
    frame();
    EXPECT_EQ(background(), kRed);
    EXPECT_EQ(cross(), kRed);
}

TEST_F(CheckBoxTest, ImagesStretchToASetSizeAndReloadOnlyWhenChanged)
{
    CheckBox* box = addBox();
    box->setSelected(true);
    box->setSizeFollowsRenderer(false);
    box->setContentSize(Size(200, 80));
    frame();
    // The 100 x 40 background doubled, the 20 x 20 cross stretched to the same box.
    EXPECT_EQ(readPixel(110, 170), kWhite) << "the cross fills the box too";
    EXPECT_FLOAT_EQ(box->getBackGroundRenderer()->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(box->getFrontCrossRenderer()->getScaleX(), 10.0f);

    // A missing image and an empty name leave the background as it was.
    box->loadTextureBackGround(kUIFiles + "missing.png");
    // Neither the missing file nor the empty name replaces the loaded 100 x 40 background.
    box->loadTextureBackGround("");
    EXPECT_EQ(box->getBackGroundRenderer()->getContentSize(), Size(100, 40));
}

TEST_F(CheckBoxTest, AClonePicksUpImagesStateAndReceivers)
{
    CheckBox* box = addBox();
    box->setSelected(true);
    auto* copy = dynamic_cast<CheckBox*>(box->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isSelected());
    EXPECT_EQ(copy->getContentSize(), Size(100, 40));
    copy->setPosition(Vec2(500, 200));
    scene->addChild(copy);
    frame();
    // The copy sits at x = 500, so 460 is its background and 500 its cross, which is white because
    // the copy is selected.
    EXPECT_EQ(readPixel(460, 200), kRed);
    EXPECT_EQ(readPixel(500, 200), kWhite);

    tap(500, 200);
    EXPECT_FALSE(copy->isSelected());
    // The tap on the copy reaches the same journal, so the clone shares the original's receivers.
    EXPECT_EQ(
        journal.entries, (std::vector<std::string> { "touch 0", "touch 2", "click", "own 1", "widget 1", "target 1" }));
}

}  // namespace
}  // namespace kite
