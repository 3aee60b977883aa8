// The widget readers on options nodes of packed tree files, and the builder of packed layout trees.

#include "kite/editor/BinaryFileLoader.h"
#include "kite/editor/ButtonReader.h"
#include "kite/editor/CheckBoxReader.h"
#include "kite/editor/GUIReader.h"
#include "kite/editor/ImageViewReader.h"
#include "kite/editor/LayoutReader.h"
#include "kite/editor/LoadingBarReader.h"
#include "kite/editor/ScrollViewReader.h"
#include "kite/editor/SliderReader.h"
#include "kite/editor/TextAtlasReader.h"
#include "kite/editor/TextBMFontReader.h"
#include "kite/editor/TextFieldReader.h"
#include "kite/editor/TextReader.h"
#include "kite/editor/WidgetPropertiesReader0300.h"
#include "kite/scene/Director.h"
#include "kite/ui/Button.h"
#include "kite/ui/CheckBox.h"
#include "kite/ui/ImageView.h"
#include "kite/ui/Layout.h"
#include "kite/ui/LayoutParameter.h"
#include "kite/ui/ListView.h"
#include "kite/ui/LoadingBar.h"
#include "kite/ui/PageView.h"
#include "kite/ui/ScrollView.h"
#include "kite/ui/Slider.h"
#include "kite/ui/Text.h"
#include "kite/ui/TextAtlas.h"
#include "kite/ui/TextBMFont.h"
#include "kite/ui/TextField.h"
#include "tests/editor/LayoutTestSupport.h"
#include "tests/editor/PackedTreeWriter.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kite {
namespace {

using namespace test;
using Members = std::vector<std::pair<std::string, Packed>>;

// A resource member as the editor writes it: path, plist file, resource type.
Packed resource(const std::string& path, const std::string& type = "0")
{
    // The members are written in this order: path, an empty plist name, then the type. The tests
    // use the default type "0" for an ordinary file and pass "1" for a sprite-frame name.
    return Packed::object({ { "path", Packed::text(path) }, { "plistFile", Packed::text("") },
        { "resourceType", Packed::number(type) } });
}

// Fixture for every test below: each test writes option members into a packed file, reads them
// through one widget reader and checks the widget. The files and loaders it makes are held in the
// two vectors, so they last until the test ends.
class PackedReaderTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        // Resource files are resolved against the folder of the layout read last: this test's folder.
        load(layoutText(node("Layout", "{}")));
    }

    // Loads the packed file of the tree; the file stays alive until the test ends.
    const editor::BinaryFileLoader& packed(const Packed& root)
    {
        // file() is called with no argument, so the file is stored, not compressed. Its bytes live
        // in their own heap vector, and the loader reads them from there.
        files.push_back(std::make_unique<std::vector<unsigned char>>(PackedTreeWriter(root).file()));
        // Each loader is a separate heap object. The reference returned below stays valid when
        // later calls make the vector grow.
        loaders.push_back(std::make_unique<editor::BinaryFileLoader>());
        // A failed read adds the loader's failure text to the report but does not stop the test.
        // The loader is returned either way.
        EXPECT_TRUE(loaders.back()->readBinaryBuffer(files.back()->data(), files.back()->size()))
            << loaders.back()->getFailure();
        return *loaders.back();
    }
    // The widget read by the reader from an options node of these members.
    template <class W> W* read(editor::WidgetReader* reader, Members members, W* widget = W::create())
    {
        // The members become the root object itself. So the root node passed below is the options
        // node that the reader sees.
        const editor::BinaryFileLoader& loader = packed(Packed::object(std::move(members)));
        // The reader fills the given widget in place. Because the same pointer is returned, a
        // caller can preset a widget before the read and then check which values the members left
        // untouched.
        reader->setPropsFromBinary(widget, &loader, loader.getRootNode());
        return widget;
    }

    // Byte buffers of the packed files, one per call to packed(), in call order.
    std::vector<std::unique_ptr<std::vector<unsigned char>>> files;
    // Loaders parallel to the files. Each loader reads from the buffer pushed with it.
    std::vector<std::unique_ptr<editor::BinaryFileLoader>> loaders;
};

TEST_F(PackedReaderTest, CommonNamesActAndTheScratchValuesApplyAtTheEnd)
{
    // The members cover most common names, plus one name the reader does not know. With ignoreSize
    // "0", the width and height members are applied.
    auto* widget = read(editor::WidgetReader::getInstance(),
        { { "ignoreSize", Packed::boolean("0") }, { "name", Packed::text("") }, { "tag", Packed::number("7") },
            { "actiontag", Packed::number("12") }, { "x", Packed::number("10") }, { "y", Packed::number("20") },
            { "width", Packed::number("30") }, { "height", Packed::number("40") }, { "scaleX", Packed::number("2") },
            { "rotation", Packed::number("45") }, { "ZOrder", Packed::number("3") },
            { "visible", Packed::boolean("0") }, { "positionPercentX", Packed::number("0.25") },
            { "sizePercentY", Packed::number("0.5") }, { "colorR", Packed::number("100") },
            { "unknown", Packed::number("1") } },
        ui::Widget::create());
    // An empty "name" member gives "default". The next widget has no "name" member at all and
    // keeps "".
    EXPECT_EQ(widget->getName(), "default") << "an empty name";
    EXPECT_EQ(widget->getTag(), 7);
    EXPECT_EQ(widget->getActionTag(), 12);
    EXPECT_EQ(widget->getPosition(), Vec2(10, 20));
    EXPECT_EQ(widget->getContentSize(), Size(30, 40));
    EXPECT_FLOAT_EQ(widget->getScaleX(), 2.0f);
    // Only scaleX is given, so scaleY keeps its value of 1.
    EXPECT_FLOAT_EQ(widget->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(widget->getRotation(), 45.0f);
    EXPECT_EQ(widget->getLocalZOrder(), 3);
    EXPECT_FALSE(widget->isVisible());
    // Each percentage member sets only its own axis. positionPercentX 0.25 gives (0.25, 0), and
    // sizePercentY 0.5 gives (0, 0.5).
    EXPECT_EQ(widget->getPositionPercent(), Vec2(0.25f, 0));
    EXPECT_EQ(widget->getSizePercent(), Vec2(0, 0.5f));
    EXPECT_EQ(widget->getColor(), Color3B(255, 255, 255)) << "the common reader leaves the colour names alone";

    // The next widget starts from fresh scratch values: no size or percentage carries over.
    auto* next = read(editor::WidgetReader::getInstance(),
        { { "ignoreSize", Packed::boolean("0") }, { "x", Packed::number("5") } }, ui::Widget::create());
    // The width and height of the previous read (30 by 40) do not carry over, so the size stays 0
    // by 0.
    EXPECT_EQ(next->getContentSize(), Size(0, 0));
    EXPECT_EQ(next->getPositionPercent(), Vec2(0, 0));
    EXPECT_EQ(next->getPosition(), Vec2(5, 0));
    EXPECT_EQ(next->getName(), "");

    // A widget whose size follows its image keeps that size.
    auto* following = read(editor::WidgetReader::getInstance(),
        { { "ignoreSize", Packed::boolean("1") }, { "width", Packed::number("30") } }, ui::ImageView::create());
    // The texture is loaded after the read. Its path is built from the GUIReader file path, which
    // SetUp points at this test's folder.
    following->loadTexture(editor::GUIReader::getInstance()->getFilePath() + "square.png");
    EXPECT_TRUE(following->sizeFollowsRenderer());
    // With ignoreSize "1", the width of 30 does not stick. The size follows the 64 by 64 image.
    EXPECT_EQ(following->getContentSize(), Size(64, 64));
}

TEST_F(PackedReaderTest, OnlyTheIntegerOneIsTrue)
{
    const struct {
        const char* text;
        bool touch;
    } cases[] = { { "1", true }, { "true", false }, { "0", false }, { "2", false }, { "", false }, { " 1", true } };
    for (const auto& c : cases) {
        auto* widget = read(
            editor::WidgetReader::getInstance(), { { "touchAble", Packed::boolean(c.text) } }, ui::Widget::create());
        EXPECT_EQ(widget->isTouchEnabled(), c.touch) << '"' << c.text << '"';
    }
    // Numbers far outside the integer range are held at its ends.
    auto* widget = read(
        editor::WidgetReader::getInstance(), { { "tag", Packed::number("99999999999999") } }, ui::Widget::create());
    // 99999999999999 is far above the 32-bit range, and the expected tag is 2147483647, the top of
    // that range.
    EXPECT_EQ(widget->getTag(), 2147483647);
}

TEST_F(PackedReaderTest, LayoutParametersByType)
{
    // Every call writes the same members for both kinds of parameter. Only "type" decides which
    // parameter is made and which of those members count.
    const auto parameterOf = [this](const std::string& type) {
        auto* widget = read(editor::WidgetReader::getInstance(),
            { { "layoutParameter",
                Packed::object({ { "type", Packed::number(type) }, { "gravity", Packed::number("2") },
                    { "relativeName", Packed::text("me") }, { "align", Packed::number("9") },
                    { "marginLeft", Packed::number("5") }, { "marginDown", Packed::number("3") } }) } },
            ui::Widget::create());
        return widget->getLayoutParameter();
    };
    // Type 2 makes a relative parameter, which takes align 9, relativeName "me" and the margins.
    auto* relative = dynamic_cast<ui::RelativeLayoutParameter*>(parameterOf("2"));
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(relative->getAlign(), static_cast<ui::RelativeLayoutParameter::RelativeAlign>(9));
    EXPECT_EQ(relative->getRelativeName(), "me");
    // Margin takes left, top, right, bottom. marginLeft 5 lands as left and marginDown 3 as
    // bottom; the missing top and right stay 0.
    EXPECT_EQ(relative->getMargin(), ui::Margin(5, 0, 0, 3));
    // Type 1 makes a linear parameter, which takes gravity 2 and the same margins.
    auto* linear = dynamic_cast<ui::LinearLayoutParameter*>(parameterOf("1"));
    ASSERT_NE(linear, nullptr);
    EXPECT_EQ(linear->getGravity(), static_cast<ui::LinearLayoutParameter::LinearGravity>(2));
    EXPECT_EQ(linear->getMargin(), ui::Margin(5, 0, 0, 3));
    // Type 0 makes no parameter at all.
    EXPECT_EQ(parameterOf("0"), nullptr);
}

TEST_F(PackedReaderTest, TheColourNamesOfADerivedReader)
{
    auto* base = ui::ImageView::create();
    // The anchor and opacity are preset, so the checks can tell which values the members leave as
    // they were.
    base->setAnchorPoint(Vec2(0.5f, 0.75f));
    base->setOpacity(90);
    auto* image = read<ui::ImageView>(editor::ImageViewReader::getInstance(),
        { { "colorR", Packed::number("100") }, { "anchorPointX", Packed::number("0") },
            { "flipX", Packed::boolean("1") }, { "flipY", Packed::boolean("true") } },
        base);
    // colorR 100 changes only red; green and blue keep 255.
    EXPECT_EQ(image->getColor(), Color3B(100, 255, 255));
    // anchorPointX 0 replaces only x. y keeps the preset 0.75.
    EXPECT_EQ(image->getAnchorPoint(), Vec2(0, 0.75f));
    EXPECT_EQ(image->getOpacity(), 90) << "kept without \"opacity\"";
    EXPECT_TRUE(image->isFlippedX());
    // flipY is "true", not "1", so it reads as false.
    EXPECT_FALSE(image->isFlippedY());

    auto* faded = read<ui::ImageView>(editor::ImageViewReader::getInstance(), { { "opacity", Packed::number("300") } });
    // 300 is cut to its low 8 bits: 300 − 256 = 44.
    EXPECT_EQ(faded->getOpacity(), 44) << "the low 8 bits";
}

TEST_F(PackedReaderTest, PanelNames)
{
    auto* plain = ui::Layout::create();
    // The preset opacity shows that the reader does not touch it when "bgColorOpacity" is absent.
    plain->setBackGroundColorOpacity(77);
    read(editor::LayoutReader::getInstance(), {}, plain);
    EXPECT_EQ(plain->getBackGroundColor(), Color3B(0, 0, 0)) << "no JSON defaults here";
    EXPECT_EQ(plain->getBackGroundEndColor(), Color3B(0, 0, 0));
    EXPECT_EQ(plain->getBackGroundColorVector(), Vec2(0, 0));
    EXPECT_EQ(plain->getBackGroundColorOpacity(), 77) << "kept without \"bgColorOpacity\"";
    EXPECT_EQ(plain->getColor(), Color3B(255, 255, 255));

    // Worked values: bgEndColorB 265 keeps its low 8 bits, 265 − 256 = 9. bgColorOpacity 356 gives
    // 356 − 256 = 100. colorType 2 is GRADIENT and layoutType 3 is RELATIVE.
    auto* panel = read(editor::LayoutReader::getInstance(),
        { { "clipAble", Packed::boolean("1") }, { "colorType", Packed::number("2") },
            { "bgColorR", Packed::number("1") }, { "bgStartColorG", Packed::number("4") },
            { "bgEndColorB", Packed::number("265") }, { "vectorY", Packed::number("1") },
            { "bgColorOpacity", Packed::number("356") }, { "layoutType", Packed::number("3") },
            { "backGroundImageData", resource("square.png") }, { "capInsetsWidth", Packed::number("20") },
            { "colorG", Packed::number("10") }, { "opacity", Packed::number("128") },
            { "width", Packed::number("200") }, { "height", Packed::number("100") } },
        ui::Layout::create());
    EXPECT_TRUE(panel->isClippingEnabled());
    EXPECT_EQ(panel->getBackGroundColorType(), ui::Layout::BackGroundColorType::GRADIENT);
    // Each channel member sets one channel of one colour. The other channels stay 0.
    EXPECT_EQ(panel->getBackGroundColor(), Color3B(1, 0, 0));
    EXPECT_EQ(panel->getBackGroundStartColor(), Color3B(0, 4, 0));
    EXPECT_EQ(panel->getBackGroundEndColor(), Color3B(0, 0, 9));
    EXPECT_EQ(panel->getBackGroundColorVector(), Vec2(0, 1));
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 100);
    EXPECT_EQ(panel->getLayoutType(), ui::Layout::Type::RELATIVE);
    ASSERT_NE(panel->getBackGroundImageRenderer(), nullptr);
    // The background image comes from the resource member, and square.png is 64 by 64.
    EXPECT_EQ(panel->getBackGroundImageTextureSize(), Size(64, 64));
    EXPECT_EQ(panel->getBackGroundImageCapInsets(), Rect()) << "insets only with nine-slicing";
    // colorG sets the green of the node's own colour. That colour is separate from the background
    // colours, so it reads (255, 10, 255).
    EXPECT_EQ(panel->getColor(), Color3B(255, 10, 255));
    EXPECT_EQ(panel->getOpacity(), 128);
    EXPECT_EQ(panel->getContentSize(), Size(200, 100));

    auto* sliced = read(editor::LayoutReader::getInstance(),
        { { "backGroundScale9Enable", Packed::boolean("1") }, { "backGroundImageData", resource("square.png") },
            { "capInsetsX", Packed::number("2") } },
        ui::Layout::create());
    // With nine-slicing on, capInsetsX 2 is applied, and the other sides of the insets stay 0.
    EXPECT_EQ(sliced->getBackGroundImageCapInsets(), Rect(2, 0, 0, 0));

    auto* screen
        = read(editor::LayoutReader::getInstance(), { { "adaptScreen", Packed::boolean("1") } }, ui::Layout::create());
    // adaptScreen makes the panel as large as the window, with no width or height given.
    EXPECT_EQ(screen->getContentSize(), Director::getInstance()->getWinSize());
}

TEST_F(PackedReaderTest, ScrollAndListNames)
{
    // innerWidth is 300 and there is no innerHeight. The inner height stays at the view's height
    // of 100.
    auto* scroll = read(editor::ScrollViewReader::getInstance(),
        { { "width", Packed::number("100") }, { "height", Packed::number("100") },
            { "innerWidth", Packed::number("300") }, { "direction", Packed::number("3") },
            { "bounceEnable", Packed::boolean("1") } },
        ui::ScrollView::create());
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(300, 100)) << "a missing side keeps its length";
    // Direction 3 is BOTH.
    EXPECT_EQ(scroll->getDirection(), ui::ScrollView::Direction::BOTH);
    EXPECT_TRUE(scroll->isBounceEnabled());

    auto* odd = read(
        editor::ScrollViewReader::getInstance(), { { "direction", Packed::number("9") } }, ui::ScrollView::create());
    // Direction 9 names no direction, so the view keeps the direction a fresh ScrollView starts
    // with.
    EXPECT_EQ(odd->getDirection(), ui::ScrollView::create()->getDirection()) << "a number that names no direction";

    auto* list = read(editor::ListViewReader::getInstance(),
        { { "direction", Packed::number("1") }, { "gravity", Packed::number("2") },
            { "itemMargin", Packed::number("6") } },
        ui::ListView::create());
    // For a list, direction 1 is VERTICAL. gravity 2 and itemMargin 6 are also read by this
    // reader.
    EXPECT_EQ(list->getDirection(), ui::ScrollView::Direction::VERTICAL);
    EXPECT_EQ(list->getGravity(), static_cast<ui::ListView::Gravity>(2));
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 6.0f);
}

TEST_F(PackedReaderTest, ButtonNames)
{
    // textColorR 300 keeps its low 8 bits, giving 44. G is 0, and B has no member, so it stays
    // 255.
    auto* button = read<ui::Button>(editor::ButtonReader::getInstance(),
        { { "width", Packed::number("100") }, { "height", Packed::number("40") },
            { "normalData", resource("normal.png") }, { "pressedData", resource("pressed.png") },
            { "disabledData", resource("xy") }, { "text", Packed::text("Go") }, { "textColorR", Packed::number("300") },
            { "textColorG", Packed::number("0") }, { "fontSize", Packed::number("18") },
            { "fontName", Packed::text("DejaVu Sans") } });
    // Nine-slicing is off, so the normal size is the width and height of 100 by 40.
    EXPECT_EQ(button->getNormalSize(), Size(100, 40));
    EXPECT_EQ(button->getTitleText(), "Go");
    EXPECT_EQ(button->getTitleColor(), Color3B(44, 0, 255));
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 18.0f);
    EXPECT_EQ(button->getTitleFontName(), "DejaVu Sans");
    EXPECT_FALSE(button->isScale9Enabled());

    // Nine-sliced without insets or size: both are zero, set after the end step.
    auto* sliced = read<ui::Button>(editor::ButtonReader::getInstance(),
        { { "normalData", resource("normal.png") }, { "width", Packed::number("50") },
            { "height", Packed::number("50") }, { "scale9Enable", Packed::boolean("1") } });
    EXPECT_TRUE(sliced->isScale9Enabled());
    EXPECT_EQ(sliced->getCapInsetsNormalRenderer(), Rect());
    // With nine-slicing on, the width and height of 50 by 50 do not stick. With no scale9 size,
    // the size ends at 0 by 0.
    EXPECT_EQ(sliced->getContentSize(), Size(0, 0));
    auto* sized = read<ui::Button>(editor::ButtonReader::getInstance(),
        { { "scale9Enable", Packed::boolean("1") }, { "normalData", resource("normal.png") },
            { "scale9Width", Packed::number("200") }, { "capInsetsX", Packed::number("10") } });
    // scale9Width 200 without scale9Height gives 200 by 0. capInsetsX 10 is applied because
    // nine-slicing is on.
    EXPECT_EQ(sized->getContentSize(), Size(200, 0));
    EXPECT_EQ(sized->getCapInsetsNormalRenderer(), Rect(10, 0, 0, 0));

    auto* textual
        = read<ui::Button>(editor::ButtonReader::getInstance(), { { "scale9Enable", Packed::boolean("true") } });
    EXPECT_FALSE(textual->isScale9Enabled()) << "only \"1\" is true";
}

TEST_F(PackedReaderTest, ResourcesOfOddShapes)
{
    // A path shorter than 3 characters, a member with only its path, one without children, and a
    // sprite-frame name (type 1) that no sheet holds: none loads, none fails.
    const Packed shortPath = resource("a");
    const Packed pathOnly = Packed::object({ { "path", Packed::text("square.png") } });
    const Packed empty = Packed::object({});
    // The loop walks the three shapes by address, so the check inside can tell which one is the
    // path-only member.
    for (const Packed* image : { &shortPath, &pathOnly, &empty }) {
        auto* view = read<ui::ImageView>(editor::ImageViewReader::getInstance(),
            { { "ignoreSize", Packed::boolean("1") }, { "fileNameData", *image } });
        // Only the path-only member loads. It gives the 64 by 64 size of square.png under
        // ignoreSize; the other two leave 0 by 0.
        EXPECT_EQ(view->getContentSize(), image == &pathOnly ? Size(64, 64) : Size(0, 0));
    }
    auto* framed = read<ui::ImageView>(editor::ImageViewReader::getInstance(),
        { { "ignoreSize", Packed::boolean("1") }, { "fileNameData", resource("nothing.png", "1") } });
    // Type "1" asks for a sprite frame that no sheet holds. Nothing loads, and the size stays 0.
    EXPECT_EQ(framed->getContentSize(), Size(0, 0));
}

TEST_F(PackedReaderTest, ImageViewCheckBoxAndLoadingBarNames)
{
    // Nine-sliced, the common size of the end step is the image's size.
    auto* image = read<ui::ImageView>(editor::ImageViewReader::getInstance(),
        { { "fileNameData", resource("square.png") }, { "scale9Width", Packed::number("120") },
            { "scale9Enable", Packed::boolean("1") }, { "capInsetsWidth", Packed::number("4") },
            { "width", Packed::number("150") }, { "height", Packed::number("60") } });
    EXPECT_TRUE(image->isScale9Enabled());
    EXPECT_EQ(image->getContentSize(), Size(150, 60));
    EXPECT_EQ(image->getCapInsets(), Rect(0, 0, 4, 0));

    auto* box = read<ui::CheckBox>(editor::CheckBoxReader::getInstance(),
        { { "backGroundBoxData", resource("normal.png") }, { "frontCrossData", resource("square.png") } });
    // The renderer size is the 100 by 40 of normal.png, the background box. It is not the 64 by 64
    // of the cross image.
    EXPECT_EQ(box->getRendererSize(), Size(100, 40));

    auto* bar = read<ui::LoadingBar>(editor::LoadingBarReader::getInstance(),
        { { "percent", Packed::number("30") }, { "textureData", resource("bar.png") },
            { "direction", Packed::number("1") }, { "capInsetsWidth", Packed::number("30") } });
    EXPECT_FLOAT_EQ(bar->getPercent(), 30.0f);
    // Direction 1 is RIGHT.
    EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::RIGHT);
    EXPECT_EQ(bar->getCapInsets(), Rect()) << "insets only with nine-slicing";

    auto* kept = ui::LoadingBar::create();
    kept->setPercent(65.7f);
    read<ui::LoadingBar>(editor::LoadingBarReader::getInstance(), {}, kept);
    // 65.7 becomes 65. The bar's own percent is kept but cut to a whole number.
    EXPECT_FLOAT_EQ(kept->getPercent(), 65.0f) << "a bar without \"percent\" keeps its own, cut to an integer";
}

TEST_F(PackedReaderTest, SliderPercentComesAfterItsImages)
{
    // "percent" comes before the images in member order. The checks still expect 30, so the
    // percent takes effect after the images are loaded.
    const Members images = { { "percent", Packed::number("30") }, { "barFileNameData", resource("bar.png") },
        { "ballNormalData", resource("square.png") }, { "progressBarData", resource("bar.png") } };
    auto* slider = read<ui::Slider>(editor::SliderReader::getInstance(), images);
    EXPECT_EQ(slider->getPercent(), 30);

    Members sliced = images;
    sliced.emplace_back("scale9Enable", Packed::boolean("1"));
    sliced.emplace_back("length", Packed::number("400"));
    // Nine-slicing and a length of 400 are added on top of the same members. The percent still
    // ends at 30.
    auto* nineSliced = read<ui::Slider>(editor::SliderReader::getInstance(), sliced);
    EXPECT_TRUE(nineSliced->isScale9Enabled());
    EXPECT_EQ(nineSliced->getPercent(), 30);

    auto* kept = ui::Slider::create();
    kept->setPercent(70);
    read<ui::Slider>(editor::SliderReader::getInstance(), {}, kept);
    // There is no "percent" member, so the slider keeps its own 70.
    EXPECT_EQ(kept->getPercent(), 70);
}

TEST_F(PackedReaderTest, TextAndTextFieldNamesActWhenMet)
{
    // The font file is written into the test folder, so "local.ttf" names a file in the folder the
    // reader resolves against. The check compares only the resulting name.
    folder.write("local.ttf", "not really a font");
    auto* text = read<ui::Text>(editor::TextReader::getInstance(),
        { { "text", Packed::text("first") }, { "text", Packed::text("second") },
            { "fontName", Packed::text("local.ttf") }, { "fontSize", Packed::number("30") },
            { "areaWidth", Packed::number("100") }, { "hAlignment", Packed::number("2") },
            { "touchScaleEnable", Packed::boolean("1") } });
    EXPECT_EQ(text->getString(), "second") << "a name given twice applies twice";
    // The bare file name comes back prefixed with the GUIReader file path.
    EXPECT_EQ(text->getFontName(), editor::GUIReader::getInstance()->getFilePath() + "local.ttf");
    EXPECT_EQ(text->getFontSize(), 30);
    EXPECT_EQ(text->getTextAreaSize(), Size(100, 0)) << "one side at a time";
    // hAlignment 2 is RIGHT.
    EXPECT_EQ(text->getTextHorizontalAlignment(), TextHAlignment::RIGHT);
    EXPECT_TRUE(text->isTouchScaleChangeEnabled());
    EXPECT_EQ(read<ui::Text>(editor::TextReader::getInstance(), {})->getString(), "") << "no JSON default text";

    auto* field = read<ui::TextField>(editor::TextFieldReader::getInstance(),
        { { "maxLengthEnable", Packed::boolean("0") }, { "maxLength", Packed::number("5") },
            { "passwordStyleText", Packed::text("#") }, { "placeHolder", Packed::text("name") },
            { "text", Packed::text("abc") }, { "touchSizeHeight", Packed::number("30") } });
    EXPECT_FALSE(field->isMaxLengthEnabled());
    EXPECT_EQ(field->getMaxLength(), 5) << "applied with the switch off";
    EXPECT_EQ(field->getPasswordStyleText(), "#");
    EXPECT_EQ(field->getPlaceHolder(), "name");
    EXPECT_EQ(field->getString(), "abc");
    // touchSizeHeight 30 sets only the height of the touch size.
    EXPECT_EQ(field->getTouchSize().height, 30.0f);
}

TEST_F(PackedReaderTest, CharacterMapsAndBitmapFonts)
{
    // Worked size: "042" has three cells, each 16 wide and 24 high, so the size is 48 by 24.
    auto* atlas = read<ui::TextAtlas>(editor::TextAtlasReader::getInstance(),
        { { "charMapFileData", resource("digits.png") }, { "stringValue", Packed::text("042") },
            { "itemWidth", Packed::number("16") }, { "itemHeight", Packed::number("24") },
            { "startCharMap", Packed::text("0") } });
    EXPECT_EQ(atlas->getString(), "042");
    EXPECT_EQ(atlas->getContentSize(), Size(48, 24));

    // A missing cell side is the JSON form's: 24 wide, 32 high.
    auto* noWidth = read<ui::TextAtlas>(editor::TextAtlasReader::getInstance(),
        { { "charMapFileData", resource("digits.png") }, { "stringValue", Packed::text("04") },
            { "itemHeight", Packed::number("24") }, { "startCharMap", Packed::text("0") } });
    // "04" has two cells at the default width of 24, which gives 48, with the given height of 24.
    EXPECT_EQ(noWidth->getContentSize(), Size(48, 24));
    auto* noHeight = read<ui::TextAtlas>(editor::TextAtlasReader::getInstance(),
        { { "charMapFileData", resource("digits.png") }, { "stringValue", Packed::text("04") },
            { "itemWidth", Packed::number("16") }, { "startCharMap", Packed::text("0") } });
    // With itemHeight missing, the height is the default of 32.
    EXPECT_EQ(noHeight->getContentSize().height, 32.0f);

    auto* framed = read<ui::TextAtlas>(editor::TextAtlasReader::getInstance(),
        { { "charMapFileData", resource("digits.png", "1") }, { "stringValue", Packed::text("042") } });
    EXPECT_EQ(framed->getString(), "") << "a sprite-frame map sets nothing";

    auto* font = read<ui::TextBMFont>(editor::TextBMFontReader::getInstance(),
        { { "fileNameData", resource("digits.fnt") }, { "text", Packed::text("123") },
            { "ignoreSize", Packed::boolean("1") } });
    // Under ignoreSize, the size follows "123" as drawn in digits.fnt, which is 48 by 24.
    EXPECT_EQ(font->getContentSize(), Size(48, 24));
    auto* unfonted = read<ui::TextBMFont>(editor::TextBMFontReader::getInstance(),
        { { "fileNameData", resource("digits.fnt", "1") }, { "text", Packed::text("123") } });
    // A sprite-frame font still sets the text. Only the font is skipped, so the renderer size
    // stays 0 by 0.
    EXPECT_EQ(unfonted->getString(), "123");
    EXPECT_EQ(unfonted->getRendererSize(), Size(0, 0)) << "a sprite-frame font sets no font";
}

// A node of a packed widget tree.
Packed packedNode(const std::string& className, Members options, std::vector<Packed> children = {})
{
    // Each node is an object with three members: classname, options and children.
    return Packed::object({ { "classname", Packed::text(className) }, { "options", Packed::object(std::move(options)) },
        { "children", Packed::array(std::move(children)) } });
}

TEST_F(PackedReaderTest, APackedLayoutFileBuildsItsWidgetTree)
{
    // The root Panel holds three children. A Button has a Label child. A ListView holds an
    // ImageView, a DragPanel and a bare string. A PageView holds one Layout.
    const Packed tree = packedNode("Panel", { { "name", Packed::text("root") } },
        { packedNode("Button",
              { { "name", Packed::text("go") }, { "x", Packed::number("10") }, { "y", Packed::number("20") },
                  { "normalData", resource("normal.png") }, { "ignoreSize", Packed::boolean("1") } },
              { packedNode("Label", { { "name", Packed::text("title") }, { "text", Packed::text("Go") } }) }),
            packedNode("ListView", { { "name", Packed::text("list") } },
                { packedNode("ImageView", { { "name", Packed::text("item") } }),
                    packedNode("DragPanel", { { "name", Packed::text("unknown") } }), Packed::text("not a node") }),
            packedNode("PageView", { { "name", Packed::text("pages") } },
                { packedNode("Layout", { { "name", Packed::text("page") } }) }) });
    // The design size may follow the tree.
    const editor::BinaryFileLoader& loader = packed(Packed::object({ { "textures", Packed::array({}) },
        { "widgetTree", tree }, { "designWidth", Packed::number("640") }, { "designHeight", Packed::number("360") } }));

    // One builder is made with new and used through its WidgetPropertiesReader base. It is
    // released once the tree is built.
    Ref* builder = new editor::WidgetPropertiesReader0300();
    // "packed.csb" is the name under which the GUIReader records the design size checked below.
    auto* root = static_cast<editor::WidgetPropertiesReader*>(builder)->createWidgetFromBinary(
        &loader, loader.getRootNode(), "packed.csb");
    builder->release();
    ASSERT_NE(dynamic_cast<ui::Layout*>(root), nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), Size(640, 360)) << "an empty root panel takes the design size";
    EXPECT_EQ(editor::GUIReader::getInstance()->getFileDesignSize("packed.csb"), Size(640, 360));

    auto* button = dynamic_cast<ui::Button*>(root->getChildByName("go"));
    ASSERT_NE(button, nullptr);
    // With ignoreSize, the button takes the 100 by 40 of normal.png.
    EXPECT_EQ(button->getContentSize(), Size(100, 40));
    auto* title = dynamic_cast<ui::Text*>(button->getChildByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Go");
    // The Label has no x or y. Its (50, 20) is half of the button's 100 by 40.
    EXPECT_EQ(title->getPosition(), Vec2(50, 20)) << "placed in the button's anchor frame";

    auto* list = dynamic_cast<ui::ListView*>(root->getChildByName("list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 1u) << "an unknown class and a scalar element are skipped";
    EXPECT_EQ(list->getItems().at(0)->getName(), "item");
    auto* pages = dynamic_cast<ui::PageView*>(root->getChildByName("pages"));
    ASSERT_NE(pages, nullptr);
    // The PageView takes its Layout child as its only page.
    ASSERT_EQ(pages->getPages().size(), 1u);
    EXPECT_EQ(pages->getPages().at(0)->getName(), "page");
}

TEST_F(PackedReaderTest, TreesWithoutAWidget)
{
    // One builder is shared by all four trees and released after the loop.
    Ref* builder = new editor::WidgetPropertiesReader0300();
    auto* reader = static_cast<editor::WidgetPropertiesReader*>(builder);
    // The four shapes are: no widgetTree member, a widgetTree that is an array, a node with an
    // empty classname, and a node of class "Widget".
    const Packed trees[] = {
        Packed::object({ { "designWidth", Packed::number("640") } }),
        Packed::object({ { "widgetTree", Packed::array({}) } }),
        Packed::object({ { "widgetTree", packedNode("", {}) } }),
        Packed::object({ { "widgetTree", packedNode("Widget", {}) } }),
    };
    for (const Packed& tree : trees) {
        const editor::BinaryFileLoader& loader = packed(tree);
        // Each shape is expected to give no widget.
        EXPECT_EQ(reader->createWidgetFromBinary(&loader, loader.getRootNode(), "empty.csb"), nullptr);
    }
    builder->release();
}

}  // namespace
}  // namespace kite
