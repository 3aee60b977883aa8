/*
 * Checks how layout text in the older format becomes widgets. Each test builds JSON text with
 * legacyText and the shared fixture's node helper, loads it, and inspects the resulting tree by
 * child name. The cases cover old class names mapped to current widget types, keys common to every
 * widget, the panel's background defaults, image lookup beside the layout file or in a merged
 * sprite sheet, scroll views without direction keys, and character maps missing a key.
 */
#include "kite/editor/GUIReader.h"
#include "kite/scene/SpriteFrameCache.h"
#include "kite/ui/Button.h"
#include "kite/ui/CheckBox.h"
#include "kite/ui/ImageView.h"
#include "kite/ui/Layout.h"
#include "kite/ui/ScrollView.h"
#include "kite/ui/Text.h"
#include "kite/ui/TextAtlas.h"
#include "kite/ui/TextField.h"
#include "tests/editor/LayoutTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace kite {
namespace {

using namespace test;

// A layout file of the older format: no version, images as plain names.
std::string legacyText(const std::string& widgetTree, const std::string& textures = "")
{
    // The textures argument is pasted into the array as it stands, so callers must pass quoted
    // JSON strings such as "\"nine_sheet.plist\"", and with none the array stays empty. The fixed
    // 800 by 480 design size is what an empty root panel takes on.
    return R"({"textures": [)" + textures + R"(], "designWidth": 800, "designHeight": 480, "widgetTree": )" + widgetTree
        + "}";
}

class LegacyLayoutTest : public LayoutTest { };

TEST_F(LegacyLayoutTest, OldClassNamesMakeTheirWidgetsAndUnknownOnesAreSkipped)
{
    // Seven children under old class names; the page view carries a child of its own, so the test
    // can show the child is dropped along with its parent.
    ui::Widget* root = load(legacyText(node("Panel", R"({"name": "root", "width": 300, "height": 200})",
        node("TextButton", R"({"name": "button"})") + "," + node("Label", R"({"name": "label", "text": "hi"})") + ","
            + node("TextArea", R"({"name": "area"})") + "," + node("DragPanel", R"({"name": "drag"})") + ","
            + node("PageView", R"({"name": "pages"})", node("Label", R"({"name": "lost"})")) + ","
            + node("CheckBox", R"({"name": "box", "selectedState": true})") + ","
            + node(
                "TextField", R"({"name": "field", "maxLengthEnable": true, "maxLength": 3, "placeHolder": "type"})"))));
    ASSERT_NE(dynamic_cast<ui::Layout*>(root), nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), Size(300, 200));
    // TextButton makes a Button, Label and TextArea both make Text, and DragPanel makes a
    // ScrollView.
    EXPECT_NE(dynamic_cast<ui::Button*>(root->getChildByName("button")), nullptr);
    auto* label = dynamic_cast<ui::Text*>(root->getChildByName("label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "hi");
    EXPECT_NE(dynamic_cast<ui::Text*>(root->getChildByName("area")), nullptr);
    EXPECT_NE(dynamic_cast<ui::ScrollView*>(root->getChildByName("drag")), nullptr);
    EXPECT_EQ(root->getChildByName("pages"), nullptr) << "this format has no page views";
    // The page view's child is not reached through any other parent either.
    EXPECT_EQ(root->getChildByName("lost"), nullptr);
    auto* box = dynamic_cast<ui::CheckBox*>(root->getChildByName("box"));
    ASSERT_NE(box, nullptr);
    // The older key selectedState sets the check box's state.
    EXPECT_TRUE(box->isSelected());
    auto* field = dynamic_cast<ui::TextField*>(root->getChildByName("field"));
    ASSERT_NE(field, nullptr);
    // maxLengthEnable, maxLength and placeHolder all carry over to the text field.
    EXPECT_TRUE(field->isMaxLengthEnabled());
    EXPECT_EQ(field->getMaxLength(), 3);
    EXPECT_EQ(field->getPlaceHolder(), "type");
}

TEST_F(LegacyLayoutTest, CommonKeysAndTheBlackPanelDefaults)
{
    // Only colorR is given, so green and blue keep 255 and the color reads 100, 255, 255; no name,
    // size, visibility or background key is given.
    ui::Widget* root = load(legacyText(node("Panel", R"({"x": 10, "y": 20, "tag": 4, "actiontag": 9, "touchAble": true,
        "ZOrder": 2, "colorR": 100, "anchorPointX": 0.5})")));
    auto* panel = dynamic_cast<ui::Layout*>(root);
    ASSERT_NE(panel, nullptr);
    // A panel without a "name" key is named "default".
    EXPECT_EQ(panel->getName(), "default");
    EXPECT_EQ(panel->getPosition(), Vec2(10, 20));
    EXPECT_EQ(panel->getTag(), 4);
    EXPECT_EQ(panel->getActionTag(), 9);
    EXPECT_TRUE(panel->isTouchEnabled());
    EXPECT_EQ(panel->getLocalZOrder(), 2);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getColor(), Color3B(100, 255, 255));
    EXPECT_FLOAT_EQ(panel->getAnchorPoint().x, 0.5f);
    // With no background keys the panel has type none, black colors, opacity 0 and a zero vector.
    EXPECT_EQ(panel->getBackGroundColorType(), ui::Layout::BackGroundColorType::NONE);
    EXPECT_EQ(panel->getBackGroundColor(), Color3B(0, 0, 0));
    EXPECT_EQ(panel->getBackGroundEndColor(), Color3B(0, 0, 0));
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 0);
    EXPECT_EQ(panel->getBackGroundColorVector(), Vec2(0, 0));
    EXPECT_EQ(panel->getContentSize(), Size(800, 480)) << "an empty root panel takes the design size";
}

TEST_F(LegacyLayoutTest, ImagesComeFromTheLayoutsFolderOrTheMergedSheet)
{
    // The second argument names the layout file, whose folder is where plain image names are
    // looked for; the texture list names the sheet that holds the frame "nine".
    ui::Widget* root = load(
        legacyText(
            node("Panel", "{}",
                node("Button", R"({"name": "file", "normal": "normal.png"})") + ","
                    + node("Button", R"({"name": "frame", "normal": "nine", "useMergedTexture": true})") + ","
                    + node("Button", R"({"name": "missing", "normal": "normal.png", "useMergedTexture": true})")),
            "\"nine_sheet.plist\""),
        "old.ExportJson");
    ASSERT_NE(root, nullptr);
    // Casts without checking, so each named child must exist and be a Button.
    const auto normalSize
        = [&](const char* name) { return static_cast<ui::Button*>(root->getChildByName(name))->getNormalSize(); };
    EXPECT_GT(normalSize("file").width, 0.0f) << "beside the layout file";
    EXPECT_GT(normalSize("frame").width, 0.0f) << "the sprite frame \"nine\"";
    // The same file name as "file", but with useMergedTexture it is taken as a frame name, which
    // the sheet lacks, so the button gets no image size.
    EXPECT_EQ(normalSize("missing").width, 0.0f) << "a merged image is a frame name, not a file";
    // Destroying the shared frame cache drops the frames the sheet added, rather than leaving them
    // for later tests.
    SpriteFrameCache::destroyInstance();
}

TEST_F(LegacyLayoutTest, AScrollViewWithoutKeysHasNoDirection)
{
    // bounceEnable is the only scroll key given besides the size; there is no direction key.
    ui::Widget* root = load(legacyText(node("ScrollView", R"({"width": 100, "height": 50, "bounceEnable": true})",
        node("Label", R"({"name": "inside"})"))));
    auto* scroll = dynamic_cast<ui::ScrollView*>(root);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getDirection(), ui::ScrollView::Direction::NONE);
    // No inner size key is given, so the inner container matches the 100 by 50 view.
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(100, 50)) << "no smaller than the view";
    EXPECT_TRUE(scroll->isBounceEnabled());
    EXPECT_NE(scroll->getChildByName("inside"), nullptr) << "children are added as they are";
}

TEST_F(LegacyLayoutTest, ACharacterMapNeedsAllItsKeys)
{
    // Keys both atlases share; only "full" adds startCharMap.
    const std::string keys = R"("stringValue": "42", "charMapFile": "digits.png", "itemWidth": 16, "itemHeight": 24)";
    ui::Widget* root = load(legacyText(node("Panel", "{}",
        node("LabelAtlas", R"({"name": "full", )" + keys + R"(, "startCharMap": "0"})") + ","
            + node("LabelAtlas", R"({"name": "short", )" + keys + "}"))));
    ASSERT_NE(root, nullptr);
    // The casts assume both children exist and that LabelAtlas makes a TextAtlas.
    EXPECT_EQ(static_cast<ui::TextAtlas*>(root->getChildByName("full"))->getString(), "42");
    EXPECT_EQ(static_cast<ui::TextAtlas*>(root->getChildByName("short"))->getString(), "")
        << "without \"startCharMap\" nothing is set";
}

}  // namespace
}  // namespace kite
