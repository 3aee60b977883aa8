/*
 * Checks how widget readers turn an options JSON object into widget state. This covers the common
 * keys of WidgetReader, the colour step that derived readers add, layout parameters, resource
 * paths, and the panel, scroll, list and page view keys. The fixture parses each text into a
 * single rapidjson document that is reused on every call. The read helper makes a widget of the
 * requested class, looks up a reader by its registered name and applies the options. The
 * expectations show the defaults for absent keys, the cut of out-of-range numbers to 8 bits, and
 * which keys need a particular JSON type.
 */
#include "kite/editor/WidgetReader.h"

#include "kite/editor/GUIReader.h"
#include "kite/editor/LayoutReader.h"
#include "kite/editor/WidgetPropertiesReader.h"
#include "kite/scene/Director.h"
#include "kite/ui/ImageView.h"
#include "kite/ui/Layout.h"
#include "kite/ui/LayoutParameter.h"
#include "kite/ui/ListView.h"
#include "kite/ui/PageView.h"
#include "kite/ui/Scale9Sprite.h"
#include "kite/ui/ScrollView.h"
#include "tests/editor/LayoutTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace kite {
namespace {

using editor::WidgetReader;
using namespace test;

class WidgetReaderTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        // Resource files are resolved against the folder of the layout read last: this test's folder.
        load(layoutText(node("Layout", "{}")));
    }

    // The text parsed as an options object (kept until the next call).
    const rapidjson::Value& options(const std::string& text)
    {
        // The document itself is returned as the Value, so readers see the whole parsed text as
        // the options object; a parse error is reported but the document is still returned.
        document.Parse(text.c_str());
        EXPECT_FALSE(document.HasParseError()) << text;
        return document;
    }
    // A new widget of the class read by the reader of that name.
    template <class W> W* read(const char* readerName, const std::string& text)
    {
        W* widget = W::create();
        // The reader is chosen by name, apart from the widget class W, so one widget class can be
        // read by a named reader.
        editor::WidgetPropertiesReader::createWidgetReaderProtocol(readerName)
            ->setPropsFromJsonDictionary(widget, options(text));
        return widget;
    }

    rapidjson::Document document;
};

TEST_F(WidgetReaderTest, AnEmptyOptionsObjectGivesTheCommonDefaults)
{
    // Visibility, opacity, colour and anchor are set to non-defaults first, so the checks can tell
    // a key that was left alone from one reset to its default.
    ui::Widget* widget = ui::Widget::create();
    widget->setVisible(false);
    widget->setOpacity(100);
    widget->setColor(Color3B(1, 2, 3));
    widget->setAnchorPoint(Vec2(0.25f, 0.75f));
    WidgetReader::getInstance()->setPropsFromJsonDictionary(widget, options("{}"));
    // An absent name reads as "default", and absent width and height give a 0 by 0 size.
    EXPECT_EQ(widget->getName(), "default");
    EXPECT_EQ(widget->getTag(), 0);
    EXPECT_EQ(widget->getActionTag(), 0);
    EXPECT_EQ(widget->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(widget->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(widget->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(widget->getRotation(), 0.0f);
    EXPECT_EQ(widget->getLocalZOrder(), 0);
    EXPECT_EQ(widget->getContentSize(), Size(0, 0));
    EXPECT_FALSE(widget->isTouchEnabled());
    EXPECT_FALSE(widget->isVisible()) << "visibility is left alone without the key";
    EXPECT_EQ(widget->getLayoutParameter(), nullptr);
    // The base reader has no colour step.
    EXPECT_EQ(widget->getOpacity(), 100);
    EXPECT_EQ(widget->getColor(), Color3B(1, 2, 3));

    // A derived reader's colour step makes it white and leaves opacity and anchor alone.
    ui::ImageView* image = ui::ImageView::create();
    image->setOpacity(100);
    image->setAnchorPoint(Vec2(0.25f, 0.75f));
    editor::WidgetPropertiesReader::createWidgetReaderProtocol("ImageViewReader")
        ->setPropsFromJsonDictionary(image, options("{}"));
    EXPECT_EQ(image->getColor(), Color3B(255, 255, 255));
    EXPECT_EQ(image->getOpacity(), 100);
    EXPECT_EQ(image->getAnchorPoint(), Vec2(0.25f, 0.75f));

    // With "adaptScreen" the size is the window's.
    WidgetReader::getInstance()->setPropsFromJsonDictionary(
        widget, options(R"({"adaptScreen": true, "width": 10, "height": 10})"));
    EXPECT_EQ(widget->getContentSize(), director->getWinSize());
}

TEST_F(WidgetReaderTest, CommonKeysReachTheirSetters)
{
    // Every common key is set here, together with an out-of-range opacity, only one colour channel
    // and only one anchor coordinate, to show how partial values are filled.
    auto* widget = read<ui::ImageView>("ImageViewReader", R"({"name": "hero", "tag": 7, "actiontag": 12,
        "touchAble": true, "x": 30, "y": 40, "scaleX": 2, "scaleY": 0.5, "rotation": 45, "ZOrder": 3,
        "width": 120, "height": 60, "sizeType": 1, "sizePercentX": 0.5, "sizePercentY": 0.25,
        "positionType": 1, "positionPercentX": 0.1, "positionPercentY": 0.2, "ignoreSize": false,
        "flipX": true, "opacity": 300, "anchorPointX": 0, "colorR": 100})");
    EXPECT_EQ(widget->getName(), "hero");
    EXPECT_EQ(widget->getTag(), 7);
    EXPECT_EQ(widget->getActionTag(), 12);
    EXPECT_TRUE(widget->isTouchEnabled());
    EXPECT_FLOAT_EQ(widget->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(widget->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(widget->getRotation(), 45.0f);
    EXPECT_EQ(widget->getLocalZOrder(), 3);
    EXPECT_EQ(widget->getSizeType(), ui::Widget::SizeType::PERCENT);
    // sizeType 1 and positionType 1 both select PERCENT, which lets the percent pairs apply.
    EXPECT_EQ(widget->getSizePercent(), Vec2(0.5f, 0.25f));
    EXPECT_EQ(widget->getPositionType(), ui::Widget::PositionType::PERCENT);
    EXPECT_EQ(widget->getPositionPercent(), Vec2(0.1f, 0.2f));
    EXPECT_TRUE(widget->isFlippedX());
    EXPECT_FALSE(widget->isFlippedY());
    EXPECT_EQ(widget->getOpacity(), 44) << "the low 8 bits of 300";
    // Only colorR is given; the absent G and B channels read as 255.
    EXPECT_EQ(widget->getColor(), Color3B(100, 255, 255));
    EXPECT_EQ(widget->getAnchorPoint(), Vec2(0, 0.5f)) << "y keeps the image view's own anchor";
}

TEST_F(WidgetReaderTest, BooleansMustBeLiteral)
{
    // Only the JSON literal true turns visibility on; the number 1 and the string "true" both
    // count as false.
    const struct {
        const char* text;
        bool visible;
    } cases[] = {
        { R"({"visible": 1})", false }, { R"({"visible": "true"})", false }, { R"({"visible": true})", true },
        { R"({"visible": false})", false },
        { R"({"visible": null})", false },  // present: the default of the key, false
        { "{}", true },  // absent: unchanged
    };
    for (const auto& c : cases) {
        auto* widget = read<ui::ImageView>("ImageViewReader", c.text);
        EXPECT_EQ(widget->isVisible(), c.visible) << c.text;
    }
    // touchAble follows the same rule, so 1 leaves touch off.
    EXPECT_FALSE(read<ui::ImageView>("ImageViewReader", R"({"touchAble": 1})")->isTouchEnabled());
}

TEST_F(WidgetReaderTest, LayoutParametersByType)
{
    // Type 2 gives a relative parameter, where align 9 is PARENT_RIGHT_BOTTOM; the margins that
    // are not given default to 0.
    auto* relative = read<ui::ImageView>("ImageViewReader", R"({"layoutParameter": {"type": 2, "align": 9,
        "relativeName": "me", "relativeToName": "other", "marginLeft": 5}})");
    auto* parameter = dynamic_cast<ui::RelativeLayoutParameter*>(relative->getLayoutParameter());
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(parameter->getAlign(), ui::RelativeLayoutParameter::RelativeAlign::PARENT_RIGHT_BOTTOM);
    EXPECT_EQ(parameter->getRelativeName(), "me");
    EXPECT_EQ(parameter->getRelativeToWidgetName(), "other");
    EXPECT_EQ(parameter->getMargin(), ui::Margin(5, 0, 0, 0));

    // Type 1 gives a linear parameter. The bottom margin comes from "marginDown", and the Margin
    // fields are in the order left, top, right, bottom.
    auto* linear = read<ui::ImageView>("ImageViewReader", R"({"layoutParameter": {"type": 1, "gravity": 3,
        "marginLeft": 1, "marginTop": 2, "marginRight": 3, "marginDown": 4}})");
    auto* linearParameter = dynamic_cast<ui::LinearLayoutParameter*>(linear->getLayoutParameter());
    ASSERT_NE(linearParameter, nullptr);
    EXPECT_EQ(linearParameter->getGravity(), ui::LinearLayoutParameter::LinearGravity::RIGHT);
    EXPECT_EQ(linearParameter->getMargin(), ui::Margin(1, 2, 3, 4));

    // Type 0, a missing type and a parameter that is not an object all leave the widget without a
    // layout parameter.
    for (const char* text :
        { R"({"layoutParameter": {"type": 0}})", R"({"layoutParameter": {}})", R"({"layoutParameter": 5})" })
        EXPECT_EQ(read<ui::ImageView>("ImageViewReader", text)->getLayoutParameter(), nullptr) << text;
}

TEST_F(WidgetReaderTest, ResourcePathsByType)
{
    // Reading a layout from a subfolder makes that folder the base for relative resource paths.
    const std::string path = folder.write("ui/x.ExportJson", layoutText(node("Layout", "{}")));
    ASSERT_NE(editor::GUIReader::getInstance()->widgetFromJsonFile(path.c_str()), nullptr);
    // The directory keeps its trailing slash, so appending a file name gives a full path.
    const std::string directory = path.substr(0, path.rfind('/') + 1);
    const struct {
        const char* resource;
        std::string resolved;
    } cases[] = {
        { R"({"resourceType": 0, "path": "a.png"})", directory + "a.png" },
        { R"({"path": "a.png"})", directory + "a.png" },
        { R"({"resourceType": 1, "path": "a.png"})", "a.png" },
        { R"({"resourceType": 2, "path": "a.png"})", "" },
        { R"({"resourceType": 0})", "" },
        { R"({"resourceType": 1, "path": 7})", "" },
        { "null", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WidgetReader::getInstance()->getResourcePath(options(c.resource)), c.resolved) << c.resource;
}

TEST_F(WidgetReaderTest, APanelWithoutContainerKeysGetsItsDefaults)
{
    // With no container keys, the panel gets the default colour set: a solid colour type, a light
    // blue single and end colour, a white start colour, opacity 100, and a vector of (0, -0.5).
    auto* panel = read<ui::Layout>("LayoutReader", "{}");
    EXPECT_FALSE(panel->isClippingEnabled());
    EXPECT_EQ(panel->getBackGroundColorType(), ui::Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(panel->getBackGroundColor(), Color3B(150, 200, 255));
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 100);
    EXPECT_EQ(panel->getBackGroundStartColor(), Color3B(255, 255, 255));
    EXPECT_EQ(panel->getBackGroundEndColor(), Color3B(150, 200, 255));
    EXPECT_EQ(panel->getBackGroundColorVector(), Vec2(0, -0.5f));
    EXPECT_EQ(panel->getBackGroundImageRenderer(), nullptr);
    EXPECT_EQ(panel->getLayoutType(), ui::Layout::Type::ABSOLUTE);
    EXPECT_FALSE(panel->isBackGroundImageScale9Enabled());
    EXPECT_EQ(panel->getColor(), Color3B(255, 255, 255));
}

TEST_F(WidgetReaderTest, PanelKeysReachTheirSetters)
{
    // bgColorOpacity 356 keeps its low 8 bits (356 − 256 = 100). bgStartColorR alone fills G and B
    // with 255, and bgEndColorB alone keeps the default 150 and 200 for R and G. layoutType 3 is
    // RELATIVE.
    auto* panel = read<ui::Layout>("LayoutReader", R"({"clipAble": true, "colorType": 2, "bgColorOpacity": 356,
        "bgColorR": 1, "bgColorG": 2, "bgColorB": 3, "bgStartColorR": 4, "bgEndColorB": 9, "vectorX": 1,
        "vectorY": 0, "layoutType": 3, "width": 200, "height": 100, "capInsetsWidth": 20,
        "backGroundImageData": {"path": "square.png"}, "colorR": 10, "opacity": 128})");
    EXPECT_TRUE(panel->isClippingEnabled());
    EXPECT_EQ(panel->getBackGroundColorType(), ui::Layout::BackGroundColorType::GRADIENT);
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 100) << "the low 8 bits of 356";
    EXPECT_EQ(panel->getBackGroundColor(), Color3B(1, 2, 3));
    EXPECT_EQ(panel->getBackGroundStartColor(), Color3B(4, 255, 255));
    EXPECT_EQ(panel->getBackGroundEndColor(), Color3B(150, 200, 9));
    EXPECT_EQ(panel->getBackGroundColorVector(), Vec2(1, 0));
    EXPECT_EQ(panel->getLayoutType(), ui::Layout::Type::RELATIVE);
    EXPECT_EQ(panel->getContentSize(), Size(200, 100));
    ASSERT_NE(panel->getBackGroundImageRenderer(), nullptr);
    EXPECT_EQ(panel->getBackGroundImageTextureSize(), Size(64, 64));
    // capInsetsWidth 20 is ignored because nine-slicing is off here.
    EXPECT_EQ(panel->getBackGroundImageCapInsets(), Rect()) << "insets only with nine-slicing";
    EXPECT_EQ(panel->getColor(), Color3B(10, 255, 255));
    EXPECT_EQ(panel->getOpacity(), 128);

    // Nine-sliced without insets: (0, 0, 1, 1).
    auto* sliced = read<ui::Layout>(
        "LayoutReader", R"({"backGroundScale9Enable": true, "backGroundImageData": {"path": "square.png"}})");
    EXPECT_TRUE(sliced->isBackGroundImageScale9Enabled());
    EXPECT_EQ(sliced->getBackGroundImageCapInsets(), Rect(0, 0, 1, 1));
}

TEST_F(WidgetReaderTest, ScrollListAndPageViewsTakeTheirOwnDefaults)
{
    // Each container reader fills in its own background colours on an empty options object; only
    // the start colour is white in every case.
    const struct {
        const char* readerName;
        ui::Layout* widget;
        Color3B single;
        Color3B end;
    } cases[] = {
        { "ScrollViewReader", ui::ScrollView::create(), Color3B(255, 150, 100), Color3B(255, 150, 100) },
        { "ListViewReader", ui::ListView::create(), Color3B(150, 150, 255), Color3B(150, 150, 255) },
        { "PageViewReader", ui::PageView::create(), Color3B(150, 150, 100), Color3B(255, 150, 100) },
    };
    for (const auto& c : cases) {
        editor::WidgetPropertiesReader::createWidgetReaderProtocol(c.readerName)
            ->setPropsFromJsonDictionary(c.widget, options("{}"));
        EXPECT_EQ(c.widget->getBackGroundColor(), c.single) << c.readerName;
        EXPECT_EQ(c.widget->getBackGroundStartColor(), Color3B(255, 255, 255)) << c.readerName;
        EXPECT_EQ(c.widget->getBackGroundEndColor(), c.end) << c.readerName;
    }

    auto* scroll = static_cast<ui::ScrollView*>(cases[0].widget);
    EXPECT_EQ(scroll->getDirection(), ui::ScrollView::Direction::VERTICAL);
    EXPECT_FALSE(scroll->isBounceEnabled());
    // The scroll view defaults to vertical with no bounce, and its inner container is at least 200
    // wide.
    EXPECT_GE(scroll->getInnerContainerSize().width, 200.0f);
    auto* list = static_cast<ui::ListView*>(cases[1].widget);
    // The list view, unlike the scroll view, defaults to horizontal, with gravity 3.
    EXPECT_EQ(list->getDirection(), ui::ScrollView::Direction::HORIZONTAL);
    EXPECT_EQ(list->getGravity(), static_cast<ui::ListView::Gravity>(3));
}

TEST_F(WidgetReaderTest, ScrollAndListKeys)
{
    // direction 3 is BOTH, and the inner size of 300 by 400 is kept even though the view itself is
    // only 100 by 100.
    auto* scroll = read<ui::ScrollView>("ScrollViewReader", R"({"width": 100, "height": 100, "innerWidth": 300,
        "innerHeight": 400, "direction": 3, "bounceEnable": true})");
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(300, 400));
    EXPECT_EQ(scroll->getDirection(), ui::ScrollView::Direction::BOTH);
    EXPECT_TRUE(scroll->isBounceEnabled());

    // For the list view, direction 1 is VERTICAL, and itemMargin sets the gap between items.
    auto* list = read<ui::ListView>("ListViewReader", R"({"direction": 1, "gravity": 1, "itemMargin": 6})");
    EXPECT_EQ(list->getDirection(), ui::ScrollView::Direction::VERTICAL);
    EXPECT_EQ(list->getGravity(), static_cast<ui::ListView::Gravity>(1));
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 6.0f);

    // A direction no integer can hold, or that names none, gives the default.
    for (const char* text : { R"({"direction": 1e30})", R"({"direction": -7})", R"({"direction": 9})" })
        EXPECT_EQ(read<ui::ScrollView>("ScrollViewReader", text)->getDirection(), ui::ScrollView::Direction::VERTICAL)
            << text;
}

}  // namespace
}  // namespace kite
