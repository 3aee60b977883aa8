/*
 * Loads a complete screen file holding several widget kinds through the LayoutTest fixture and
 * adds it to the running scene. The test checks a drawn pixel for each widget, then finds the
 * button by name and drives a touch on it.
 */
#include "kite/editor/GUIReader.h"

#include "kite/ui/Button.h"
#include "kite/ui/Helper.h"
#include "tests/editor/LayoutTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace kite {
namespace {

using namespace test;

class LayoutScreenTest : public LayoutTest { };

// A screen like the game's: a root panel with a coloured nested panel holding an image, a button, a
// half-full loading bar, a character-map number and an image from a sprite sheet.
const char* const kScreen = R"({
  "version": "1.6.0.0", "textures": ["nine_sheet.plist"], "designWidth": 800, "designHeight": 480,
  "widgetTree": {"classname": "Panel", "options": {"name": "root", "colorType": 0}, "children": [
    {"classname": "Panel", "options": {"name": "inner", "x": 400, "y": 0, "width": 400, "height": 240,
      "colorType": 1, "bgColorR": 0, "bgColorG": 0, "bgColorB": 255, "bgColorOpacity": 255},
     "children": [
      {"classname": "ImageView", "options": {"name": "picture", "x": 200, "y": 120, "ignoreSize": true,
        "fileNameData": {"resourceType": 0, "path": "square.png"}}, "children": []}]},
    {"classname": "Button", "options": {"name": "start", "x": 100, "y": 400, "touchAble": true,
      "normalData": {"path": "normal.png"}, "pressedData": {"path": "pressed.png"},
      "disabledData": {"path": "disabled.png"}}, "children": []},
    {"classname": "LoadingBar", "options": {"name": "hp", "x": 100, "y": 300, "width": 200, "height": 20,
      "anchorPointX": 0, "anchorPointY": 0, "percent": 50, "textureData": {"path": "bar.png"}}, "children": []},
    {"classname": "LabelAtlas", "options": {"name": "score", "x": 600, "y": 400, "anchorPointX": 0,
      "anchorPointY": 0, "charMapFileData": {"path": "digits.png"}, "stringValue": "12", "itemWidth": 16,
      "itemHeight": 24, "startCharMap": "0"}, "children": []},
    {"classname": "ImageView", "options": {"name": "framed", "x": 300, "y": 100, "ignoreSize": true,
      "fileNameData": {"resourceType": 1, "path": "nine"}}, "children": []}
  ]},
  "animation": {"actionlist": []}
})";

TEST_F(LayoutScreenTest, AScreenFromAFileDrawsItsWidgets)
{
    // The root panel takes the file's 800 by 480 design size.
    ui::Widget* root = load(kScreen);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContentSize(), Size(800, 480));
    scene->addChild(root);
    // One frame draws the scene so its pixels can be read.
    frame();

    // (500, 50) lies inside the inner panel, which spans x 400..800 and y 0..240.
    EXPECT_EQ(readPixel(500, 50), kBlue) << "the nested panel's background";
    EXPECT_EQ(readPixel(200, 50), kBlack) << "the root panel has none";
    // The picture sits at (200, 120) inside a panel placed at (400, 0), so it lands at (600, 120).
    EXPECT_EQ(readPixel(600, 120), kYellow) << "the image inside the nested panel";
    EXPECT_EQ(readPixel(100, 400), kRed) << "the button's normal look";
    // The bar runs from x 100 to 300 with a zero anchor. At 50 percent only 100..200 is drawn, so
    // x 225 stays black.
    EXPECT_EQ(readPixel(125, 310), kRed) << "the bar's first stripe";
    EXPECT_EQ(readPixel(175, 310), kGreen);
    EXPECT_EQ(readPixel(225, 310), kBlack) << "half the bar";
    // Digits are 16 by 24 starting at (600, 400). So x 608 and x 624 are the centres of the first
    // and second digits, and y 412 is their middle.
    EXPECT_EQ(readPixel(608, 412), kGreen) << "the digit 1";
    EXPECT_EQ(readPixel(624, 412), kBlue) << "the digit 2";
    // framed uses resourceType 1, a frame of the sprite sheet listed under textures.
    EXPECT_EQ(readPixel(300, 100), kGrey) << "the centre of the sheet's frame";

    // The game finds the button by name and gets its touches.
    auto* button = dynamic_cast<ui::Button*>(ui::Helper::seekWidgetByName(root, "start"));
    ASSERT_NE(button, nullptr);
    int ended = 0;
    button->addTouchEventListener([&ended](Ref*, ui::Widget::TouchEventType type) {
        if (type == ui::Widget::TouchEventType::ENDED)
            ++ended;
    });
    // Holding a touch shows the pressed image; releasing it must fire ENDED exactly once.
    begin(100, 400);
    frame();
    EXPECT_EQ(readPixel(100, 400), kGreen) << "pressed";
    end(100, 400);
    EXPECT_EQ(ended, 1);
}

}  // namespace
}  // namespace kite
