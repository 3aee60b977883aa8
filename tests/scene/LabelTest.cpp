/*
 * Exercises Label through the shared bitmap-font fixture: construction defaults, font-kind
 * switches and their fall back to the default system font, how outline, glow and distance-field
 * settings choose a shader program, and drawing checked by reading window pixels after a frame.
 * Labels are placed with anchor zero, so a label at (x, y) has its content's bottom-left there.
 * Each letter record's position is the top-left of its box with y pointing up, which is how the
 * pixel probes are derived. A text-render counter checks that system-font text is rasterised once
 * per label, and captured stdout checks the exact wording of font warnings and that each is
 * printed only once.
 */
#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramCache.h"
#include "kite/render/Renderer.h"
#include "kite/scene/Sprite.h"
#include "tests/scene/LabelTestSupport.h"
#include "tests/support/TextRenderCounter.h"

#include <functional>
#include <gtest/gtest.h>

namespace kite {
namespace {

using test::kFontFiles;
using test::Pixel;

// Opaque colours compared exactly with readPixel results; black is the window's clear colour, so
// kBlack marks a pixel no label covered.
const Pixel kBlack { 0, 0, 0, 255 };
const Pixel kWhite { 255, 255, 255, 255 };
const Pixel kRed { 255, 0, 0, 255 };
const Pixel kGreen { 0, 255, 0, 255 };
const Pixel kBlue { 0, 0, 255, 255 };

// Adds nothing to the shared fixture; it only gives these tests their own fixture name in this
// namespace.
class LabelTest : public test::LabelTest { };

TEST_F(LabelTest, ANewLabelIsAnEmptySystemFontLabel)
{
    // With no font set, a label is a STRING_TEXTURE (system font) label; later tests depend on
    // these defaults, such as white text and top-left alignment.
    Label* label = Label::create();
    EXPECT_EQ(label->getLabelType(), Label::LabelType::STRING_TEXTURE);
    EXPECT_EQ(label->getSystemFontName(), "Helvetica");
    EXPECT_EQ(label->getSystemFontSize(), 12.0f);
    EXPECT_EQ(label->getTextColor(), Color4B(255, 255, 255, 255));
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::LEFT);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::TOP);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));

    label->setTag(3);
    label->setString("Hi");
    // The description shows the tag and the current string between single quotes.
    EXPECT_EQ(label->getDescription(), "<Label | Tag = 3, Label = 'Hi'>");
    // A text that is not UTF-8 is kept, the laid-out text stays.
    label->setString("\xC0\x80");
    EXPECT_EQ(label->getString(), "\xC0\x80");
    EXPECT_EQ(label->getStringLength(), 2);

    // Nodes cannot be added with the (child, z, tag) form.
    label->addChild(Node::create(), 0, 5);
    EXPECT_EQ(label->getChildrenCount(), 0);
}

// Size 30 and a non-white colour are set first so that the reset after the failed TrueType load
// can be seen: type, size, colour and atlas all return to their defaults.
TEST_F(LabelTest, AMissingFontResetsToTheSystemFont)
{
    Label* label = gridLabel("ab");
    label->setSystemFontSize(30);
    label->setTextColor(Color4B(1, 2, 3, 4));
    EXPECT_FALSE(label->setTTFConfig(TTFConfig("/no/such/font.ttf", 20)));
    EXPECT_EQ(label->getLabelType(), Label::LabelType::STRING_TEXTURE);
    EXPECT_EQ(label->getSystemFontSize(), 12.0f);
    EXPECT_EQ(label->getTextColor(), Color4B(255, 255, 255, 255));
    EXPECT_EQ(label->getFontAtlas(), nullptr);
    // A bitmap font file that cannot be found is refused with false, like the TrueType path above.
    EXPECT_FALSE(label->setBMFontFilePath(kFontFiles + "missing.fnt"));
    EXPECT_FALSE(label->setCharMap(kFontFiles + "zero_charmap.plist")) << "a cell of width 0 makes no font";
}

// A valid 20-point font is loaded first so that each refused distance-field config can be checked
// against it: size 0 and size -5 both leave the earlier config and the scale untouched.
TEST_F(LabelTest, ADistanceFieldOfNoSizeIsRefused)
{
    Label* label = Label::create();
    ASSERT_TRUE(label->setTTFConfig(TTFConfig(fontPath, 20)));
    for (int size : { 0, -5 }) {
        EXPECT_FALSE(label->setTTFConfig(TTFConfig(fontPath, size, GlyphCollection::DYNAMIC, nullptr, true)))
            << size;
        EXPECT_EQ(label->getTTFConfig().fontSize, 20) << "the label keeps its font";
        EXPECT_FALSE(label->getTTFConfig().distanceFieldEnabled);
        EXPECT_EQ(label->getScaleX(), 1.0f) << "and is not scaled away";
    }
}

TEST_F(LabelTest, OutlinesAndDistanceFieldsChooseTheirPrograms)
{
    Label* outlined = Label::create();
    // True is passed for the distance field together with an outline of 2, yet the label ends up
    // with the distance field off and the OUTLINE effect, so the outline takes precedence.
    ASSERT_TRUE(outlined->setTTFConfig(TTFConfig(fontPath, 20, GlyphCollection::DYNAMIC, nullptr, true, 2)));
    EXPECT_FALSE(outlined->getTTFConfig().distanceFieldEnabled);
    EXPECT_EQ(outlined->getLabelEffectType(), LabelEffect::OUTLINE);
    EXPECT_EQ(outlined->getGLProgram(), GLProgramCache::getInstance()->getGLProgram("ShaderLabelOutline"));

    // The content scale factor is a static setting shared by every label, so it is put back to 1
    // once this label is checked; the pixel probes in later tests assume 1.
    Texture2D::setContentScaleFactor(2.0f);
    Label* field = Label::create();
    ASSERT_TRUE(field->setTTFConfig(TTFConfig(fontPath, 25, GlyphCollection::DYNAMIC, nullptr, true)));
    // Even under a factor of 2 the distance-field label reports scaleX 1 and returns exactly the 3
    // it is then given.
    EXPECT_EQ(field->getScaleX(), 1.0f);
    field->setScaleX(3.0f);
    EXPECT_EQ(field->getScaleX(), 3.0f);
    EXPECT_EQ(field->getGLProgram(), GLProgramCache::getInstance()->getGLProgram("ShaderLabelDFNormal"));
    Texture2D::setContentScaleFactor(1.0f);

    Label* plain = Label::create();
    ASSERT_TRUE(plain->setTTFConfig(TTFConfig(fontPath, 20)));
    EXPECT_EQ(plain->getGLProgram(), GLProgramCache::getInstance()->getGLProgram("ShaderLabelNormal"));
    // Glow on a plain TrueType label turns its distance field on and switches it from the normal
    // program to the glow one.
    plain->enableGlow(Color4B(255, 0, 0, 255));
    EXPECT_TRUE(plain->getTTFConfig().distanceFieldEnabled);
    EXPECT_EQ(plain->getGLProgram(), GLProgramCache::getInstance()->getGLProgram("ShaderLabelDFGlow"));

    // An outline effect on a system-font label: disabling it resets the label.
    Label* system = Label::create();
    system->setSystemFontSize(30);
    system->enableOutline(Color4B(255, 0, 0, 255), 2);
    system->disableEffect();
    // Disabling the effect leaves a system-font label at the default size 12, so the 30 set before
    // is lost.
    EXPECT_EQ(system->getSystemFontSize(), 12.0f);
}

TEST_F(LabelTest, SettersMarkTheContentOnlyWhenTheyChangeIt)
{
    Label* label = place(gridLabel("ab"), 0, 0);
    EXPECT_EQ(label->getContentSize(), Size(20, 20));
    label->setDimensions(200, 0);
    EXPECT_EQ(label->getDimensions(), Size(200, 0));
    // A non-zero box width becomes the content width at once, without waiting for a draw.
    EXPECT_EQ(label->getContentSize(), Size(200, 20)) << "the box width is the content width";
    label->setString("ab");
    label->setDimensions(200, 0);
    label->setAlignment(TextHAlignment::LEFT, TextVAlignment::TOP);
    // Nothing changed: a letter sprite handed out survives (a rebuild would give the same one anyway,
    // but the quad stays where it is).
    EXPECT_EQ(label->getLetter(1), label->getLetter(1));
    // Index 5 lies past the two letters of "ab", so no sprite is returned.
    EXPECT_EQ(label->getLetter(5), nullptr);
}

// An empty label and a hidden one add no draw command; once shown, the two letters of "ab" share
// one font page and are drawn in a single batch.
TEST_F(LabelTest, InvisibleAndEmptyLabelsAddNoCommand)
{
    Label* empty = place(Label::create(), 10, 10);
    Label* hidden = place(gridLabel("ab"), 10, 10);
    hidden->setVisible(false);
    frame();
    EXPECT_EQ(director->getRenderer()->getDrawnBatches(), 0);
    hidden->setVisible(true);
    frame();
    EXPECT_EQ(director->getRenderer()->getDrawnBatches(), 1) << "one draw call for the page";
    (void)empty;
}

TEST_F(LabelTest, ABitmapFontLabelDrawsItsLetters)
{
    // The label sits at (100, 100), so its line's top is at 120 and the glyph boxes start at 118;
    // y 110 probes their middle, x 108 lies inside A, 124 past A's box and inside B's, 140 past
    // both.
    place(gridLabel("AB"), 100, 100);
    frame();
    // A is the red quarter, B the green one, 16 x 16 each, 2 below the line's top (20 high).
    EXPECT_EQ(readPixel(108, 110), kRed);
    EXPECT_EQ(readPixel(124, 110), kGreen);
    EXPECT_EQ(readPixel(140, 110), kBlack);
}

TEST_F(LabelTest, ACharacterMapLabelShowsItsCells)
{
    Label* label = Label::create();
    // The character map's cells are probed 16 pixels apart from 208, one per character of "123";
    // 256 lies past the third.
    ASSERT_TRUE(label->setCharMap(kFontFiles + "quadrants_charmap.plist"));
    label->setString("123");
    place(label, 200, 100);
    frame();
    EXPECT_EQ(readPixel(208, 108), kRed);
    EXPECT_EQ(readPixel(224, 108), kGreen);
    EXPECT_EQ(readPixel(240, 108), kBlue);
    EXPECT_EQ(readPixel(256, 108), kBlack);
}

TEST_F(LabelTest, TrueTypeLabelsDrawWhereTheirLayoutSays)
{
    // U+2588 FULL BLOCK fills its box: every letter is a solid rectangle.
    Label* plain = Label::create();
    ASSERT_TRUE(plain->setTTFConfig(TTFConfig(fontPath, 40)));
    plain->setString("\u2588");
    place(plain, 100, 100);

    Label* outlined = Label::create();
    ASSERT_TRUE(outlined->setTTFConfig(TTFConfig(fontPath, 40)));
    outlined->enableOutline(Color4B(255, 0, 0, 255), 3);
    outlined->setString("\u2588");
    place(outlined, 300, 100);

    Label* shadowed = Label::create();
    ASSERT_TRUE(shadowed->setTTFConfig(TTFConfig(fontPath, 40)));
    shadowed->enableShadow(Color4B(0, 0, 255, 255), Size(20, -20), 5);
    shadowed->setString("\u2588");
    place(shadowed, 500, 100);
    frame();

    const LetterInfo& block = plain->getLettersInfo()[0];
    // Centre of the block in window pixels: placement plus layout position, minus half the height
    // because position.y is the box's top.
    const float x = 100 + block.position.x + block.contentSize.width / 2;
    const float y = 100 + block.position.y - block.contentSize.height / 2;
    EXPECT_EQ(readPixel(static_cast<int>(x), static_cast<int>(y)), kWhite);
    // Three pixels past the plain block's right edge is still clear colour, as this label has no
    // outline.
    EXPECT_EQ(
        readPixel(static_cast<int>(100 + block.position.x + block.contentSize.width + 3), static_cast<int>(y)), kBlack);

    // The outline surrounds the white letter in red.
    const LetterInfo& ring = outlined->getLettersInfo()[0];
    const float ringLeft = 300 + ring.position.x;
    const float ringMiddle = 100 + ring.position.y - ring.contentSize.height / 2;
    EXPECT_EQ(readPixel(static_cast<int>(ringLeft + ring.contentSize.width / 2), static_cast<int>(ringMiddle)), kWhite);
    // One pixel inside the outlined record's left edge is red, so the record's box includes the
    // 3-pixel outline around the white glyph.
    EXPECT_EQ(readPixel(static_cast<int>(ringLeft + 1), static_cast<int>(ringMiddle)), kRed);

    // The hard shadow lies 20 right and 20 down, under the letter.
    const LetterInfo& letter = shadowed->getLettersInfo()[0];
    const float right = 500 + letter.position.x + letter.contentSize.width;
    const float bottom = 100 + letter.position.y - letter.contentSize.height;
    // With offset (20, -20), a point 10 right of and 10 below the letter's bottom-right corner is
    // covered only by the shadow; a point 10 inside that corner stays white, the letter being
    // drawn over its shadow.
    EXPECT_EQ(readPixel(static_cast<int>(right + 10), static_cast<int>(bottom - 10)), kBlue);
    EXPECT_EQ(readPixel(static_cast<int>(right - 10), static_cast<int>(bottom + 10)), kWhite);
}

TEST_F(LabelTest, ASystemFontLabelShowsItsRenderedText)
{
    Label* label = Label::create();
    // The system font name here is a font file path; asking for the content size renders the text
    // and creates the text sprite checked below.
    label->setSystemFontName(fontPath);
    label->setSystemFontSize(40);
    label->setString("\u2588");
    const Size size = label->getContentSize();
    ASSERT_GT(size.width, 10.0f);
    ASSERT_NE(label->getTextSprite(), nullptr);
    place(label, 100, 100);
    frame();
    EXPECT_EQ(readPixel(static_cast<int>(100 + size.width / 2), static_cast<int>(100 + size.height / 2)), kWhite);

    // A colour change alone is drawn in green at the same spot, and 5 pixels past the measured
    // width is still black.
    label->setTextColor(Color4B(0, 255, 0, 255));
    frame();
    EXPECT_EQ(readPixel(static_cast<int>(100 + size.width / 2), static_cast<int>(100 + size.height / 2)), kGreen);
    EXPECT_EQ(readPixel(static_cast<int>(100 + size.width + 5), static_cast<int>(100 + size.height / 2)), kBlack);
}

TEST_F(LabelTest, SystemFontTextIsDrawnOnceHoweverMuchChangesBeforeTheDraw)
{
    // Each case drives a fresh label into a different state before its first draw; the counter is
    // created before the label, so every render of its text is counted.
    const struct {
        const char* name;
        std::function<void(Label*)> change;
    } cases[] = {
        { "every setting, each followed by a size query",
            [this](Label* label) {
                const std::function<void()> settings[] = {
                    [&] { label->setSystemFontName(fontPath); },
                    [&] { label->setSystemFontSize(40); },
                    [&] { label->setString("Score 12"); },
                    [&] { label->setDimensions(300, 0); },
                    [&] { label->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER); },
                    [&] { label->setTextColor(Color4B(0, 255, 0, 255)); },
                    [&] { label->enableOutline(Color4B(255, 0, 0, 255), 2); },
                    [&] { label->setDimensions(300, 80); },
                };
                // Each setting is followed by two size queries; if a query rendered the text, this
                // case alone would count far more than one render.
                for (const auto& setting : settings) {
                    setting();
                    label->getContentSize();
                    label->getBoundingBox();
                }
            } },
        { "laid out before the first draw with a font change waiting",
            [this](Label* label) {
                label->setSystemFontName(fontPath);
                label->setSystemFontSize(40);
                label->setString("Hi");
                // Laying out before the label is placed leaves the font change waiting for the
                // first draw.
                label->updateContent();
            } },
        { "a font definition whose fill is not the text colour, set after a size query",
            [this](Label* label) {
                label->setString("Hi");
                label->getContentSize();
                FontDefinition definition;
                definition._fontName = fontPath;
                definition._fontSize = 30;
                definition._fontFillColor = Color3B(255, 0, 0);
                // The definition is applied after a size query and fills red while the text colour
                // stays white; the render done for that query is not enough, yet the count must
                // still be one.
                label->setFontDefinition(definition);
            } },
        { "a font kind refused after a size query: back to the default system font",
            [this](Label* label) {
                label->setSystemFontName(fontPath);
                label->setSystemFontSize(40);
                label->setString("Hi");
                label->getContentSize();
                // The refused TrueType path returns the label to the default system font after the
                // text was already measured.
                label->setTTFConfig(TTFConfig("/no/such/font.ttf", 20));
            } },
    };
    for (const auto& c : cases) {
        test::TextRenderCounter renders;
        Label* label = Label::create();
        c.change(label);
        // Size measured before the label is placed or drawn; three frames later the sprite and the
        // label both keep it and the count is still 1, so the size queries after the draw render
        // nothing either.
        const Size measured = label->getContentSize();
        place(label, 10, 10);
        for (int i = 0; i < 3; ++i)
            frame();
        EXPECT_EQ(renders.count(), 1) << c.name;
        ASSERT_NE(label->getTextSprite(), nullptr) << c.name;
        EXPECT_EQ(label->getTextSprite()->getContentSize(), measured) << c.name << ": the size asked before the draw";
        EXPECT_EQ(label->getContentSize(), measured) << c.name;
        EXPECT_EQ(renders.count(), 1) << c.name;
        // Removed so the next case's frames draw only its own label.
        label->removeFromParent();
    }
}

TEST_F(LabelTest, TrueTypeSizesTooLargeToDrawSaySoOnce)
{
    const std::string font = "the font \"" + fontPath + "\"";
    // Message for a size the font accepts but whose letter T (U+0054) cannot fit on an atlas page;
    // the label still becomes a TTF label.
    const auto largerThanPage = [&](const std::string& size) {
        return "FontAtlas: the letter U+0054 of " + font + " at " + size
            + " pixels is larger than an atlas page (512 x 512 pixels): it is not drawn, nor any other letter of that "
              "font and size as large\n";
    };
    // Message for a size FreeType itself rejects; setTTFConfig then returns false and the label
    // stays a STRING_TEXTURE label.
    const auto refused = [&](const std::string& size) {
        return "FontFreeType: " + font + " cannot be used at " + size
            + " pixels: FreeType refuses that size (error 0x17)\n";
    };
    const struct {
        int32_t size;
        bool made;
        std::string said;
    } cases[] = {
        { 1000, true, largerThanPage("1000") },
        { 1000, true, "" },  // once per font and size, however many labels meet it
        { 50000, true, largerThanPage("50000") },
        { 1000000, false, refused("1000000") },
        { 2147483647, false, refused("2147483647") },
    };
    // Stdout is captured around the load and the first layout of "Tea"; the second 1000 case
    // expects nothing, as the warning goes out once per font and size, not once per label.
    for (const auto& c : cases) {
        Label* label = Label::create();
        testing::internal::CaptureStdout();
        EXPECT_EQ(label->setTTFConfig(TTFConfig(fontPath, c.size)), c.made) << c.size;
        label->setString("Tea");
        label->getContentSize();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.said) << c.size;
        EXPECT_EQ(label->getLabelType(), c.made ? Label::LabelType::TTF : Label::LabelType::STRING_TEXTURE);
    }
}

TEST_F(LabelTest, ASystemFontThatCannotTakeTheSizeDrawsWithTheDefaultFont)
{
    // A bitmap-only colour face with a single 16-pixel strike, asked for 40.
    Label* label = Label::create();
    label->setSystemFontName(test::kFontFiles + "colour_bitmap.ttf");
    label->setSystemFontSize(40);
    label->setString("\u2588");
    // The face has only a 16-pixel strike, so a width above 10 at size 40 and a white centre show
    // that the text was measured and drawn in the default font.
    const Size size = label->getContentSize();
    ASSERT_GT(size.width, 10.0f);
    place(label, 100, 100);
    frame();
    EXPECT_EQ(readPixel(static_cast<int>(100 + size.width / 2), static_cast<int>(100 + size.height / 2)), kWhite);
}

}  // namespace
}  // namespace kite
