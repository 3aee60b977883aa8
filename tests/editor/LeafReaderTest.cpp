/*
 * Tests each leaf widget reader by parsing an options JSON and applying it to a freshly created
 * widget. The checks cover which keys are read, what the defaults are, and how sizes and
 * nine-slicing follow from the keys. The fixture's SetUp loads an empty layout first so resource
 * paths in the options resolve to its folder; read then runs the chosen reader on a new widget.
 * Some tests add the widget to the scene and read pixels. One test loads a whole layout and counts
 * how often texts are rendered.
 */
#include "kite/editor/ButtonReader.h"

#include "kite/editor/CheckBoxReader.h"
#include "kite/editor/ImageViewReader.h"
#include "kite/editor/LoadingBarReader.h"
#include "kite/editor/SliderReader.h"
#include "kite/editor/TextAtlasReader.h"
#include "kite/editor/TextBMFontReader.h"
#include "kite/editor/TextFieldReader.h"
#include "kite/editor/TextReader.h"
#include "kite/scene/Label.h"
#include "kite/scene/Sprite.h"
#include "kite/ui/Button.h"
#include "kite/ui/CheckBox.h"
#include "kite/ui/ImageView.h"
#include "kite/ui/LoadingBar.h"
#include "kite/ui/Slider.h"
#include "kite/ui/Text.h"
#include "kite/ui/TextAtlas.h"
#include "kite/ui/TextBMFont.h"
#include "kite/ui/TextField.h"
#include "tests/editor/LayoutTestSupport.h"
#include "tests/support/TextRenderCounter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kite {
namespace {

using namespace test;

class LeafReaderTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        // Resource files are resolved against the folder of the layout read last: this test's folder.
        load(layoutText(node("Layout", "{}")));
    }
    // A new widget of class W read by reader from the options text.
    template <class W> W* read(editor::WidgetReader* reader, const std::string& text)
    {
        // The document is reused, and each Parse replaces its content. A parse error fails the
        // test but does not stop the reader from running.
        document.Parse(text.c_str());
        EXPECT_FALSE(document.HasParseError()) << text;
        // The widget comes from its class's own create, so the reader only changes properties of a
        // default widget.
        W* widget = W::create();
        reader->setPropsFromJsonDictionary(widget, document);
        return widget;
    }

    rapidjson::Document document;
};

TEST_F(LeafReaderTest, EmptyOptionsGiveEachReadersDefaults)
{
    auto* button = read<ui::Button>(editor::ButtonReader::getInstance(), "{}");
    EXPECT_FALSE(button->isScale9Enabled());
    EXPECT_EQ(button->getTitleText(), "");
    EXPECT_EQ(button->getTitleColor(), Color3B(255, 255, 255));
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 14.0f);
    EXPECT_EQ(button->getTitleFontName(), "");
    // With no image path the button has nothing to size itself from.
    EXPECT_EQ(button->getNormalSize(), Size(0, 0)) << "no image";

    auto* text = read<ui::Text>(editor::TextReader::getInstance(), "{}");
    EXPECT_EQ(text->getString(), "Text Label");
    EXPECT_EQ(text->getFontSize(), 20);
    EXPECT_EQ(text->getFontName(), "");
    EXPECT_FALSE(text->isTouchScaleChangeEnabled());

    auto* bar = read<ui::LoadingBar>(editor::LoadingBarReader::getInstance(), "{}");
    EXPECT_EQ(bar->getContentSize(), Size(0, 0));
    EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::LEFT);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100.0f);
    EXPECT_FALSE(bar->isScale9Enabled());

    auto* image = read<ui::ImageView>(editor::ImageViewReader::getInstance(), "{}");
    EXPECT_FALSE(image->isScale9Enabled());
    EXPECT_EQ(image->getContentSize(), Size(0, 0));

    // Given a character-map file and no stringValue, the atlas shows 12345678.
    auto* atlas
        = read<ui::TextAtlas>(editor::TextAtlasReader::getInstance(), R"({"charMapFileData": {"path": "digits.png"}})");
    EXPECT_EQ(atlas->getString(), "12345678");

    auto* bmFont = read<ui::TextBMFont>(editor::TextBMFontReader::getInstance(), "{}");
    EXPECT_EQ(bmFont->getString(), "Text Label");

    auto* slider = read<ui::Slider>(editor::SliderReader::getInstance(), "{}");
    EXPECT_EQ(slider->getPercent(), 0);
    EXPECT_FALSE(slider->isScale9Enabled());

    auto* box = read<ui::CheckBox>(editor::CheckBoxReader::getInstance(), "{}");
    EXPECT_FALSE(box->isSelected());
    EXPECT_EQ(box->getRendererSize(), Size(0, 0)) << "no image";
}

TEST_F(LeafReaderTest, CheckBoxImagesAndSliderKeys)
{
    // The box's renderer size of 100 by 40 is checked; selectedState is present in the options but
    // ignored.
    auto* box = read<ui::CheckBox>(editor::CheckBoxReader::getInstance(), R"({"x": 100, "y": 100,
        "backGroundBoxData": {"path": "normal.png"}, "backGroundBoxSelectedData": {"path": "pressed.png"},
        "frontCrossData": {"path": "square.png"}, "backGroundBoxDisabledData": {"path": "disabled.png"},
        "frontCrossDisabledData": {"path": "square.png"}, "selectedState": true})");
    EXPECT_EQ(box->getRendererSize(), Size(100, 40));
    EXPECT_FALSE(box->isSelected()) << "the file's selected state is not read";
    scene->addChild(box);
    frame();
    // Unselected, the background colour shows at the box's centre; once selected, the cross is
    // drawn over it.
    EXPECT_EQ(readPixel(100, 100), kRed);
    box->setSelected(true);
    frame();
    EXPECT_EQ(readPixel(100, 100), kYellow) << "the cross";

    // The percentage is set before the images; nine-sliced, "length" (290 when absent) is the width and
    // the height stays.
    const std::string images = R"("barFileNameData": {"path": "bar.png"}, "ballNormalData": {"path": "square.png"},
        "progressBarData": {"path": "bar.png"}, "percent": 30)";
    // Without nine-slicing the slider keeps the bar image's 200 by 20 whatever length says, and
    // the percent is 30 either way.
    auto* plain = read<ui::Slider>(editor::SliderReader::getInstance(), "{" + images + R"(, "length": 500})");
    EXPECT_EQ(plain->getPercent(), 30);
    EXPECT_EQ(plain->getContentSize(), Size(200, 20)) << "without nine-slicing the length does nothing";
    auto* sliced = read<ui::Slider>(
        editor::SliderReader::getInstance(), "{" + images + R"(, "scale9Enable": true, "height": 20})");
    EXPECT_TRUE(sliced->isScale9Enabled());
    // Nine-sliced with no length, the width defaults to 290, while the height of 20 comes from the
    // height key.
    EXPECT_EQ(sliced->getContentSize(), Size(290, 20));
    auto* longer = read<ui::Slider>(
        editor::SliderReader::getInstance(), "{" + images + R"(, "scale9Enable": true, "height": 20, "length": 400})");
    EXPECT_EQ(longer->getContentSize(), Size(400, 20));
}

TEST_F(LeafReaderTest, ButtonKeys)
{
    // textColorB is absent and stays 255. textColorR 300 keeps only its low 8 bits: 300 − 256 =
    // 44.
    auto* button = read<ui::Button>(editor::ButtonReader::getInstance(), R"({"width": 100, "height": 40,
        "normalData": {"path": "normal.png"}, "pressedData": {"path": "pressed.png"},
        "disabledData": {"path": "disabled.png"}, "text": "Go", "textColorR": 300, "textColorG": 0,
        "fontSize": 18, "fontName": "DejaVu Sans"})");
    EXPECT_EQ(button->getNormalSize(), Size(100, 40));
    EXPECT_EQ(button->getTitleText(), "Go");
    EXPECT_EQ(button->getTitleColor(), Color3B(44, 0, 255));
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 18.0f);
    EXPECT_EQ(button->getTitleFontName(), "DejaVu Sans");

    // A title that is no text is not set.
    EXPECT_EQ(read<ui::Button>(editor::ButtonReader::getInstance(), R"({"text": 5})")->getTitleText(), "");

    // Nine-sliced: the size needs both "scale9Width" and "scale9Height".
    const std::string sliced = R"({"scale9Enable": true, "width": 50, "height": 50,
        "normalData": {"path": "normal.png"}, "capInsetsX": 10, "capInsetsY": 5, "capInsetsWidth": 20,
        "capInsetsHeight": 10, "scale9Width": 200)";
    // With scale9Width alone the size stays at width and height, 50 by 50, although the cap insets
    // are still read.
    auto* widthOnly = read<ui::Button>(editor::ButtonReader::getInstance(), sliced + "}");
    EXPECT_TRUE(widthOnly->isScale9Enabled());
    EXPECT_EQ(widthOnly->getContentSize(), Size(50, 50));
    EXPECT_EQ(widthOnly->getCapInsetsNormalRenderer(), Rect(10, 5, 20, 10));
    // Adding scale9Height makes the scale9 pair the size, 200 by 70.
    auto* both = read<ui::Button>(editor::ButtonReader::getInstance(), sliced + R"(, "scale9Height": 70})");
    EXPECT_EQ(both->getContentSize(), Size(200, 70));
}

TEST_F(LeafReaderTest, ImageViewAndLoadingBarKeys)
{
    auto* image = read<ui::ImageView>(
        editor::ImageViewReader::getInstance(), R"({"ignoreSize": true, "fileNameData": {"path": "square.png"}})");
    // ignoreSize keeps the image's own 64 by 64.
    EXPECT_EQ(image->getContentSize(), Size(64, 64));

    auto* sliced = read<ui::ImageView>(
        editor::ImageViewReader::getInstance(), R"({"scale9Enable": true, "fileNameData": {"path": "square.png"}})");
    EXPECT_TRUE(sliced->isScale9Enabled());
    EXPECT_EQ(sliced->getContentSize(), Size(80, 80));
    EXPECT_EQ(sliced->getCapInsets(), Rect(0, 0, 1, 1));

    // direction 1 selects RIGHT. capInsetsWidth is dropped because scale9Enable is absent.
    auto* bar = read<ui::LoadingBar>(editor::LoadingBarReader::getInstance(), R"({"textureData": {"path": "bar.png"},
        "width": 200, "height": 20, "direction": 1, "percent": 40, "capInsetsWidth": 30})");
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
    EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::RIGHT);
    EXPECT_FLOAT_EQ(bar->getPercent(), 40.0f);
    EXPECT_EQ(bar->getCapInsets(), Rect()) << "insets only with nine-slicing";
}

TEST_F(LeafReaderTest, TextKeys)
{
    // A font file beside the layout is used from there; another name is passed on as written.
    folder.write("local.ttf", "not really a font");
    // This is the folder of the layout loaded in SetUp, the same folder write put the font into.
    const std::string directory = editor::GUIReader::getInstance()->getFilePath();
    auto* local = read<ui::Text>(editor::TextReader::getInstance(), R"({"fontName": "local.ttf", "text": "Hi",
        "fontSize": 30, "touchScaleEnable": true, "hAlignment": 2, "vAlignment": 1})");
    // hAlignment 2 maps to RIGHT and vAlignment 1 maps to CENTER.
    EXPECT_EQ(local->getFontName(), directory + "local.ttf");
    EXPECT_EQ(local->getString(), "Hi");
    EXPECT_EQ(local->getFontSize(), 30);
    EXPECT_TRUE(local->isTouchScaleChangeEnabled());
    EXPECT_EQ(local->getTextHorizontalAlignment(), TextHAlignment::RIGHT);
    EXPECT_EQ(local->getTextVerticalAlignment(), TextVAlignment::CENTER);
    auto* system = read<ui::Text>(editor::TextReader::getInstance(), R"({"fontName": "Marker Felt"})");
    EXPECT_EQ(system->getFontName(), "Marker Felt");

    // The text area needs both keys.
    auto* area = read<ui::Text>(editor::TextReader::getInstance(), R"({"areaWidth": 100, "areaHeight": 50})");
    EXPECT_EQ(area->getTextAreaSize(), Size(100, 50));
    // With areaHeight missing, the area stays at zero.
    auto* half = read<ui::Text>(editor::TextReader::getInstance(), R"({"areaWidth": 100})");
    EXPECT_EQ(half->getTextAreaSize(), Size(0, 0));
}

TEST_F(LeafReaderTest, TextsOfALayoutAreDrawnOnceAtTheSizeTheyWereReadAt)
{
    // A column of texts placed by a vertical layout: two as large as their text, one stretched to a
    // size of its own (its label wraps in that box and is scaled to it).
    const auto text = [](const std::string& name, const std::string& own) {
        return node("Label",
            R"({"name": ")" + name + R"(", "text": "Score 1234", "fontName": "DejaVu Sans",
            "hAlignment": 1, "vAlignment": 1, "layoutParameter": {"type": 1}, )"
                + own + "}");
    };
    const std::string tree = node("Panel", R"({"name": "column", "layoutType": 1, "width": 400, "height": 300})",
        text("a", R"("ignoreSize": true, "fontSize": 30)") + ","
            + text("b", R"("ignoreSize": false, "width": 120, "height": 60, "fontSize": 30)") + ","
            + text("c", R"("ignoreSize": true, "fontSize": 14)"));

    // Created before loading so that any drawing done while the layout is built is counted.
    test::TextRenderCounter renders;
    ui::Widget* column = load(layoutText(tree));
    ASSERT_NE(column, nullptr);
    std::vector<ui::Text*> texts;
    std::vector<Size> readSizes;
    for (const char* name : { "a", "b", "c" }) {
        texts.push_back(dynamic_cast<ui::Text*>(column->getChildByName(name)));
        ASSERT_NE(texts.back(), nullptr) << name;
        readSizes.push_back(texts.back()->getContentSize());
    }
    EXPECT_EQ(renders.count(), 0) << "nothing is drawn while the layout loads";
    scene->addChild(column);
    // The second frame shows that a drawing, once done, is not repeated.
    frame();
    frame();
    EXPECT_EQ(renders.count(), 3) << "one drawing per text";

    // The vertical layout stacks from the column's top, so each text's top must meet the previous
    // text's bottom.
    float previousBottom = column->getContentSize().height;
    for (size_t i = 0; i < texts.size(); ++i) {
        Label* label = dynamic_cast<Label*>(texts[i]->getRendererNode());
        ASSERT_NE(label, nullptr);
        ASSERT_NE(label->getTextSprite(), nullptr);
        const Size drawn = label->getTextSprite()->getContentSize();
        EXPECT_EQ(texts[i]->getContentSize(), readSizes[i]) << i;
        // Text b has its own 120 by 60 size. Its label is scaled so that scale times drawn size
        // equals that size.
        if (i == 1) {
            EXPECT_EQ(readSizes[i], Size(120, 60));
            EXPECT_FLOAT_EQ(label->getScaleX() * drawn.width, 120.0f) << "the drawn text fills the own size";
            EXPECT_FLOAT_EQ(label->getScaleY() * drawn.height, 60.0f);
        } else {
            EXPECT_EQ(readSizes[i], drawn) << i << ": the size read is the size drawn";
        }
        const Rect box = texts[i]->getBoundingBox();
        EXPECT_FLOAT_EQ(box.getMaxY(), previousBottom) << i << ": the column stacks the drawn sizes";
        previousBottom = box.getMinY();
    }
    // The checks themselves trigger no further drawing.
    EXPECT_EQ(renders.count(), 3);
}

TEST_F(LeafReaderTest, CharacterMapsAndBitmapFontsComeOnlyFromFiles)
{
    auto* atlas = read<ui::TextAtlas>(editor::TextAtlasReader::getInstance(), R"({"charMapFileData":
        {"path": "digits.png"}, "stringValue": "042", "itemWidth": 16, "itemHeight": 24, "startCharMap": "0"})");
    EXPECT_EQ(atlas->getString(), "042");
    // Three characters of 16 by 24 give 48 by 24.
    EXPECT_EQ(atlas->getContentSize(), Size(48, 24));

    // A sprite-frame character map leaves the widget's own defaults: only the common keys apply.
    auto* framed = read<ui::TextAtlas>(editor::TextAtlasReader::getInstance(), R"({"name": "framed",
        "charMapFileData": {"resourceType": 1, "path": "digits.png"}, "stringValue": "042"})");
    EXPECT_EQ(framed->getName(), "framed");
    EXPECT_EQ(framed->getString(), "");

    // The bitmap font comes from digits.fnt beside the layout; with ignoreSize the widget takes
    // the label's own size.
    auto* font = read<ui::TextBMFont>(editor::TextBMFontReader::getInstance(),
        R"({"fileNameData": {"path": "digits.fnt"}, "text": "123", "ignoreSize": true})");
    EXPECT_EQ(font->getString(), "123");
    EXPECT_EQ(font->getContentSize(), Size(48, 24));
}

TEST_F(LeafReaderTest, TextFieldKeys)
{
    auto* plain = read<ui::TextField>(editor::TextFieldReader::getInstance(), "{}");
    EXPECT_EQ(plain->getString(), "Text Tield");
    EXPECT_EQ(plain->getFontSize(), 20);
    EXPECT_FALSE(plain->isMaxLengthEnabled());
    EXPECT_FALSE(plain->isPasswordEnabled());
    const std::string placeholder = plain->getPlaceHolder();

    auto* unlimited = read<ui::TextField>(
        editor::TextFieldReader::getInstance(), R"({"maxLengthEnable": false, "maxLength": 5, "placeHolder": null})");
    EXPECT_FALSE(unlimited->isMaxLengthEnabled());
    EXPECT_EQ(unlimited->getMaxLength(), plain->getMaxLength()) << "the length is left alone";
    EXPECT_EQ(unlimited->getPlaceHolder(), "input words here");

    // passwordEnable turns on password mode with * as its style text. touchSizeWidth and
    // touchSizeHeight give the touch size.
    auto* field = read<ui::TextField>(editor::TextFieldReader::getInstance(), R"({"text": "abc",
        "placeHolder": "name", "fontSize": 12, "maxLengthEnable": true, "maxLength": 5, "passwordEnable": true,
        "touchSizeWidth": 80, "touchSizeHeight": 30})");
    EXPECT_EQ(field->getPlaceHolder(), "name");
    EXPECT_EQ(field->getFontSize(), 12);
    EXPECT_TRUE(field->isMaxLengthEnabled());
    EXPECT_EQ(field->getMaxLength(), 5);
    EXPECT_TRUE(field->isPasswordEnabled());
    EXPECT_EQ(field->getPasswordStyleText(), "*");
    EXPECT_EQ(field->getTouchSize(), Size(80, 30));
}

}  // namespace
}  // namespace kite
