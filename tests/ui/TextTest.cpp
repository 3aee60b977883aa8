/*
 * Checks the three text widgets in a running scene: the character-map text, the bitmap-font text,
 * and the text that takes TrueType files or system font names. Each test builds a widget, adds it
 * to the fixture's scene and runs a frame. It then reads back pixels, or the sizes and settings of
 * the label the widget draws through. The pixel checks rely on the fixture's one-point-per-pixel
 * view and on the colour of each digit cell in the shared test files. The last test presses
 * through the fixture's touch helpers and reads the renderer's scale.
 */
#include "kite/ui/Text.h"

#include "kite/scene/Label.h"
#include "kite/ui/TextAtlas.h"
#include "kite/ui/TextBMFont.h"
#include "tests/ui/UITestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace kite {
namespace {

using namespace test;
using ui::Text;
using ui::TextAtlas;
using ui::TextBMFont;

// A TrueType font every Debian machine with the test dependencies has.
const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

using TextTest = UITest;

TEST_F(TextTest, ACharacterMapTextDrawsItsCells)
{
    TextAtlas* atlas = TextAtlas::create();
    // Three characters in 16 x 24 cells sit side by side, so the content is 3 x 16 = 48 wide and
    // 24 high.
    atlas->setProperty("123", kUIFiles + "digits.png", 16, 24, "0");
    EXPECT_EQ(atlas->getContentSize(), Size(48, 24));
    // With a zero anchor the atlas covers x 100..148 and y 100..124, so the samples at y 112 fall
    // mid-row and x 108, 124 and 140 fall in the first, second and third cells.
    atlas->setAnchorPoint(Vec2::ZERO);
    atlas->setPosition(Vec2(100, 100));
    scene->addChild(atlas);
    frame();
    // Cells 1, 2 and 3 of the map: green, blue, white.
    EXPECT_EQ(readPixel(108, 112), kGreen);
    EXPECT_EQ(readPixel(124, 112), kBlue);
    EXPECT_EQ(readPixel(140, 112), kWhite);
    // x 150 lies past the right edge at 148, so the background shows there.
    EXPECT_EQ(readPixel(150, 112), kBlack);

    // Two characters shrink the content to 32 x 24, and the first two sample points now read the
    // cells for the new characters.
    atlas->setString("40");
    EXPECT_EQ(atlas->getContentSize(), Size(32, 24));
    frame();
    EXPECT_EQ(readPixel(108, 112), kYellow);
    EXPECT_EQ(readPixel(124, 112), kRed);
}

TEST_F(TextTest, ACharacterMapOfEmptyCellsOnlyKeepsItsValues)
{
    TextAtlas* atlas = TextAtlas::create();
    // A cell width of 0 draws nothing, but the string must still be kept and carried into a clone.
    atlas->setProperty("12", kUIFiles + "digits.png", 0, 24, "0");
    scene->addChild(atlas);
    frame();
    EXPECT_EQ(atlas->getString(), "12");
    auto* copy = dynamic_cast<TextAtlas*>(atlas->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getString(), "12");
}

TEST_F(TextTest, ABitmapFontTextShowsItsTextOnceTheFontIsSet)
{
    TextBMFont* text = TextBMFont::create();
    // Until a font file is set, the string has no size to lay out.
    text->setString("12");
    EXPECT_EQ(text->getContentSize(), Size());
    // Setting the font lays out the string already held: two 16 x 24 digits give 32 x 24.
    text->setFntFile(kUIFiles + "digits.fnt");
    EXPECT_EQ(text->getContentSize(), Size(32, 24));
    text->setAnchorPoint(Vec2::ZERO);
    text->setPosition(Vec2(100, 100));
    scene->addChild(text);
    frame();
    EXPECT_EQ(readPixel(108, 112), kGreen);
    EXPECT_EQ(readPixel(124, 112), kBlue);
    EXPECT_EQ(text->getDescription(), "TextBMFont");
}

TEST_F(TextTest, ATextTakesTrueTypeFilesAndSystemFonts)
{
    Text* text = Text::create();
    EXPECT_EQ(text->getDescription(), "Label");
    // A new Text starts with a system font at size 10, and a string measured in it still has
    // width.
    EXPECT_EQ(text->getFontName(), "Thonburi");
    EXPECT_EQ(text->getFontSize(), 10);
    text->setString("Hello");
    const Size systemSize = text->getContentSize();
    EXPECT_GT(systemSize.width, 0.0f);

    // A name that is a font file switches the label to TrueType and carries the current size of 10
    // into its config.
    text->setFontName(kFont);
    EXPECT_EQ(text->getFontName(), kFont);
    auto* label = dynamic_cast<Label*>(text->getRendererNode());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTTFConfig().fontFilePath, kFont);
    EXPECT_EQ(label->getTTFConfig().fontSize, 10);
    text->setFontSize(24);
    EXPECT_EQ(label->getTTFConfig().fontFilePath, kFont) << "the file stays";
    EXPECT_EQ(label->getTTFConfig().fontSize, 24);
    EXPECT_EQ(text->getContentSize(), label->getContentSize());

    // A name that is not a file reaches the label as a system font name.
    text->setFontName("Arial");
    EXPECT_EQ(label->getSystemFontName(), "Arial");

    // The text area size is expected in whole points: 100.7 x 20.2 comes back as 100 x 20.
    text->setTextAreaSize(Size(100.7f, 20.2f));
    EXPECT_EQ(text->getTextAreaSize(), Size(100, 20));
}

TEST_F(TextTest, TheLargestFontSizeReachesTheFontAsItIs)
{
    // On its way the size passes through a float, in which the largest int rounds up past the range
    // of int: converted back as it was, it came out as the smallest int and drew nothing.
    const int32_t largest = std::numeric_limits<int32_t>::max();
    Text* system = Text::create("a", "Arial", largest);
    auto* label = dynamic_cast<Label*>(system->getRendererNode());
    ASSERT_NE(label, nullptr);
    EXPECT_GT(system->getContentSize().width, 0.0f) << "drawn at the largest size FreeType takes, cut";
    // The system font definition must hold the full int32 maximum, not a wrapped value.
    EXPECT_EQ(label->getFontDefinition()._fontSize, largest);

    // No TrueType face can be set to that size (FreeType's sizes stop at 65,535): the label has no font.
    Text* trueType = Text::create("a", kFont, 24);
    auto* trueTypeLabel = dynamic_cast<Label*>(trueType->getRendererNode());
    ASSERT_NE(trueTypeLabel->getFontAtlas(), nullptr);
    // After asking for the int32 maximum, the TrueType label is expected to drop its atlas.
    trueType->setFontSize(largest);
    EXPECT_EQ(trueTypeLabel->getFontAtlas(), nullptr);
}

TEST_F(TextTest, APressedTextGrowsWhenAskedTo)
{
    Text* text = Text::create("Tap", kFont, 20);
    text->setTouchEnabled(true);
    text->setTouchScaleChangeEnabled(true);
    // A widget anchors at its centre by default, so the press at 200, 200 lands inside the text.
    text->setPosition(Vec2(200, 200));
    scene->addChild(text);
    frame();
    Node* label = text->getRendererNode();
    // With scale-on-touch on, a press is expected to scale the renderer to 1.5, and the release to
    // bring it back to 1.0.
    begin(200, 200);
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.5f);
    end(200, 200);
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.0f);
}

}  // namespace
}  // namespace kite
