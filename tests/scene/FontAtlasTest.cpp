/*
 * Checks that FontAtlasCache builds keys and shares atlases by count, and that FontAtlas places
 * letters into fixed-size texture pages. Further tests cover how it uploads new rows, starts new
 * pages, drops glyphs no page can hold, and adds distance-field margins. FontAtlasTest takes the
 * font path from test::FontTest. Its letter helper requires a lookup to succeed, and
 * expectInsidePages checks that each drawn box fits its page. FontAtlasDrawTest renders a glyph
 * page through a Sprite on a Director scene and reads back pixels.
 */
#include "kite/scene/FontAtlas.h"
#include "kite/render/Texture2D.h"
#include "kite/scene/Director.h"
#include "kite/scene/FontAtlasCache.h"
#include "kite/scene/FontFreeType.h"
#include "kite/scene/LayerColor.h"
#include "kite/scene/Scene.h"
#include "kite/scene/Sprite.h"
#include "kite/scene/UnicodeUtils.h"
#include "tests/support/DirectorTestSupport.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/TestFonts.h"

#include <gtest/gtest.h>

#include <string>

namespace kite {
namespace {

class FontAtlasTest : public test::FontTest {
protected:
    // The lookup must succeed; the definition is returned even when it is invalid, so callers
    // check validDefinition themselves.
    static FontLetterDefinition letter(FontAtlas* atlas, char16_t code)
    {
        FontLetterDefinition definition;
        EXPECT_TRUE(atlas->getLetterDefinitionForChar(code, definition)) << int(code);
        return definition;
    }

    // Every drawn letter's box lies inside its page.
    static void expectInsidePages(FontAtlas* atlas, const std::u16string& text)
    {
        for (char16_t code : text) {
            FontLetterDefinition d;
            // Letters without a definition, and zero-width ones such as a space, have no box to
            // check.
            if (!atlas->getLetterDefinitionForChar(code, d) || d.width == 0.0f)
                continue;
            EXPECT_GE(d.U, 0.0f);
            EXPECT_GE(d.V, 0.0f);
            // U, V, width and height are in page pixels, compared against CacheTextureWidth and
            // CacheTextureHeight rather than against 1.
            EXPECT_LE(d.U + d.width, FontAtlas::CacheTextureWidth) << int(code);
            EXPECT_LE(d.V + d.height, FontAtlas::CacheTextureHeight) << int(code);
            EXPECT_NE(atlas->getTexture(d.textureID), nullptr);
        }
    }
};

TEST_F(FontAtlasTest, KeysNameFileCollectionFieldAndSize)
{
    struct Case {
        GlyphCollection glyphs;
        bool distanceField;
        int32_t size;
        const char* key;
    };
    // The key is the file, then the collection name, then the size, with "df" before the size for
    // a distance field: ASCII, true, 25 gives "a.ttf_ASCII_df25".
    const Case cases[] = {
        { GlyphCollection::DYNAMIC, false, 24, "a.ttf_DYNAMIC_24" },
        { GlyphCollection::NEHE, false, 12, "a.ttf_NEHE_12" },
        { GlyphCollection::ASCII, true, 25, "a.ttf_ASCII_df25" },
        { GlyphCollection::CUSTOM, false, 0, "a.ttf_CUSTOM_0" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontAtlasCache::generateFontName("a.ttf", c.size, c.glyphs, c.distanceField), c.key);
}

TEST_F(FontAtlasTest, TheCacheSharesAtlasesByKeyAndCountsItsHolders)
{
    FontAtlas* first = FontAtlasCache::getFontAtlasTTF(TTFConfig(path, 24));
    ASSERT_NE(first, nullptr);
    // The collection is not part of the key.
    FontAtlas* second = FontAtlasCache::getFontAtlasTTF(TTFConfig(path, 24, GlyphCollection::ASCII));
    EXPECT_EQ(second, first);
    // One count per getFontAtlasTTF call that returned this atlas.
    EXPECT_EQ(first->getReferenceCount(), 2u);
    FontAtlas* outlined
        = FontAtlasCache::getFontAtlasTTF(TTFConfig(path, 24, GlyphCollection::DYNAMIC, nullptr, false, 2));
    ASSERT_NE(outlined, nullptr);
    EXPECT_NE(outlined, first);

    // Count trace: 2, then 1 after this release, then 2 again after the next get, then 0 after two
    // more releases; at 0 the entry is gone, so the third release of first returns false.
    EXPECT_TRUE(FontAtlasCache::releaseFontAtlas(second));
    EXPECT_EQ(FontAtlasCache::getFontAtlasTTF(TTFConfig(path, 24)), first) << "one holder left keeps the entry";
    EXPECT_TRUE(FontAtlasCache::releaseFontAtlas(first));
    EXPECT_TRUE(FontAtlasCache::releaseFontAtlas(first));
    EXPECT_FALSE(FontAtlasCache::releaseFontAtlas(first)) << "the last release removed the entry";
    EXPECT_FALSE(FontAtlasCache::releaseFontAtlas(nullptr));
    EXPECT_TRUE(FontAtlasCache::releaseFontAtlas(outlined));

    // A file that does not exist yields no atlas.
    EXPECT_EQ(FontAtlasCache::getFontAtlasTTF(TTFConfig("/no/such.ttf", 24)), nullptr);
}

TEST_F(FontAtlasTest, DistanceFieldsUseOneSizeAndGiveWayToAnOutline)
{
    Texture2D::setContentScaleFactor(2.0f);
    // Both sizes become 50 / 2 = 25 points: one atlas.
    FontAtlas* small = FontAtlasCache::getFontAtlasTTF(TTFConfig(path, 12, GlyphCollection::DYNAMIC, nullptr, true));
    FontAtlas* large = FontAtlasCache::getFontAtlasTTF(TTFConfig(path, 40, GlyphCollection::DYNAMIC, nullptr, true));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small, large);
    auto* font = dynamic_cast<FontFreeType*>(small->getFont());
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->isDistanceFieldEnabled());
    // The distance-field page has one byte per pixel (A8).
    EXPECT_EQ(small->getTexture(0)->getPixelFormat(), Texture2D::PixelFormat::A8);

    FontAtlas* outlined
        = FontAtlasCache::getFontAtlasTTF(TTFConfig(path, 12, GlyphCollection::DYNAMIC, nullptr, true, 1));
    ASSERT_NE(outlined, nullptr);
    // An outline turns the distance field off even when it is asked for, and the page becomes
    // two-channel AI88.
    EXPECT_FALSE(dynamic_cast<FontFreeType*>(outlined->getFont())->isDistanceFieldEnabled());
    EXPECT_EQ(outlined->getTexture(0)->getPixelFormat(), Texture2D::PixelFormat::AI88);
    EXPECT_EQ(outlined->getTexture(0)->getPixelsWide(), FontAtlas::CacheTextureWidth);

    // One release per get: small and large are the same atlas, fetched twice.
    for (FontAtlas* atlas : { small, large, outlined })
        FontAtlasCache::releaseFontAtlas(atlas);
}

TEST_F(FontAtlasTest, LettersAreRenderedOnceAndOnlyNewRowsAreUploaded)
{
    FontAtlas* atlas = FontAtlasCache::getFontAtlasTTF(TTFConfig(path, 20));
    ASSERT_NE(atlas, nullptr);
    FontLetterDefinition before;
    // Sentinel values show that a miss before any preparation clears validDefinition but leaves
    // xAdvance unchanged.
    before.validDefinition = true;
    before.xAdvance = 77;
    EXPECT_FALSE(atlas->getLetterDefinitionForChar(u'a', before));
    EXPECT_FALSE(before.validDefinition);
    EXPECT_EQ(before.xAdvance, 77) << "a failed lookup leaves the other fields";

    // Counts the GL calls made from here on.
    test::GLCallCounter counter;
    EXPECT_TRUE(atlas->prepareLetterDefinitions(u"aab"));
    // The duplicate a is rendered once; a and b share one upload covering the new rows.
    EXPECT_EQ(counter.count("glTexSubImage2D"), 1);
    const FontLetterDefinition a = letter(atlas, u'a');
    const FontLetterDefinition b = letter(atlas, u'b');
    EXPECT_TRUE(a.validDefinition);
    EXPECT_EQ(a.letterCharUTF16, u'a');
    // The first letter of a fresh atlas starts at the page's left edge, on page 0.
    EXPECT_EQ(a.U, 0.0f);
    EXPECT_GT(b.U, a.U + a.width) << "one pixel of gap between letters";
    EXPECT_EQ(a.textureID, 0);

    counter.reset();
    EXPECT_TRUE(atlas->prepareLetterDefinitions(u"ab"));
    // Letters that are already defined cause no further upload.
    EXPECT_EQ(counter.count("glTexSubImage2D"), 0);

    // A space advances without a box; a code the face lacks neither draws nor advances.
    EXPECT_TRUE(atlas->prepareLetterDefinitions(std::u16string(u" ") + char16_t(0xFFFF)));
    const FontLetterDefinition space = letter(atlas, u' ');
    EXPECT_TRUE(space.validDefinition);
    EXPECT_EQ(space.width, 0.0f);
    EXPECT_GT(space.xAdvance, 0);
    const FontLetterDefinition missing = letter(atlas, char16_t(0xFFFF));
    EXPECT_FALSE(missing.validDefinition);
    EXPECT_EQ(missing.xAdvance, 0);
    FontAtlasCache::releaseFontAtlas(atlas);
}

TEST_F(FontAtlasTest, ARowPastThePageStartsTheNextPage)
{
    // At 90 points these 66 characters overflow one page, as the page-count check below requires.
    FontAtlas* atlas = FontAtlasCache::getFontAtlasTTF(TTFConfig(path, 90));
    ASSERT_NE(atlas, nullptr);
    const float lineHeight = atlas->getCommonLineHeight();
    const std::u16string text = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@#%&";
    EXPECT_TRUE(atlas->prepareLetterDefinitions(text));
    EXPECT_GE(atlas->getTextures().size(), 2u);
    expectInsidePages(atlas, text);

    // Letters on page 1 start from its top; the rows of page 0 stop a line before its bottom.
    bool sawSecondPage = false;
    for (char16_t code : text) {
        const FontLetterDefinition d = letter(atlas, code);
        // On page 0 every letter's top plus a full line height stays above the page bottom, so a
        // row that would not fit moves to the next page.
        if (d.textureID == 0)
            EXPECT_LT(d.V + lineHeight, FontAtlas::CacheTextureHeight);
        // The first letter found on page 1 sits at its origin.
        if (d.textureID == 1 && !sawSecondPage) {
            EXPECT_EQ(d.U, 0.0f);
            EXPECT_EQ(d.V, 0.0f);
            sawSecondPage = true;
        }
    }
    EXPECT_TRUE(sawSecondPage);
    FontAtlasCache::releaseFontAtlas(atlas);
}

TEST_F(FontAtlasTest, GlyphsLargerThanAPageAreLeftOutInsteadOfWrittenPastIt)
{
    // Runs with no outline and with an outline of 3; at 600 points W is wider than a page, while
    // '.' still fits.
    for (int32_t outline : { 0, 3 }) {
        FontAtlas* atlas
            = FontAtlasCache::getFontAtlasTTF(TTFConfig(path, 600, GlyphCollection::DYNAMIC, nullptr, false, outline));
        ASSERT_NE(atlas, nullptr);
        const std::u16string text = u"W.i|";
        EXPECT_TRUE(atlas->prepareLetterDefinitions(text));
        expectInsidePages(atlas, text);
        EXPECT_FALSE(letter(atlas, u'W').validDefinition) << "wider than a page";
        EXPECT_TRUE(letter(atlas, u'.').validDefinition);
        FontAtlasCache::releaseFontAtlas(atlas);
    }
}

TEST_F(FontAtlasTest, GlyphsNoPageCanHoldAreNotRenderedWhateverTheSize)
{
    // Rendered whole, an a at 47,892 pixels would take some 600 MB, and a border 10,000 pixels wide
    // around a 20-pixel one 400 MB, for a glyph no page can hold.
    const struct {
        int32_t size;
        int32_t outline;
    } cases[] = { { 47892, 0 }, { 47892, 3 }, { 20, 10000 } };
    // Peak resident memory in kilobytes before the oversized cases; the peak may rise by less than
    // 32 MB (32 * 1024 KB) across all three.
    const long before = test::peakResidentKilobytes();
    for (const auto& c : cases) {
        FontAtlas* atlas = FontAtlasCache::getFontAtlasTTF(
            TTFConfig(path, c.size, GlyphCollection::DYNAMIC, nullptr, false, c.outline));
        ASSERT_NE(atlas, nullptr);
        EXPECT_TRUE(atlas->prepareLetterDefinitions(u"a"));
        const FontLetterDefinition a = letter(atlas, u'a');
        // A glyph that is too big is left undefined and has no advance.
        EXPECT_FALSE(a.validDefinition) << c.size;
        EXPECT_EQ(a.xAdvance, 0) << c.size;
        FontAtlasCache::releaseFontAtlas(atlas);
    }
    EXPECT_LT(test::peakResidentKilobytes() - before, 32 * 1024) << "kilobytes";
}

TEST_F(FontAtlasTest, DistanceFieldBoxesCarryTheirMargin)
{
    FontAtlas* atlas = FontAtlasCache::getFontAtlasTTF(TTFConfig(path, 50, GlyphCollection::DYNAMIC, nullptr, true));
    ASSERT_NE(atlas, nullptr);
    auto* font = static_cast<FontFreeType*>(atlas->getFont());
    EXPECT_TRUE(atlas->prepareLetterDefinitions(u"Ag"));
    for (char16_t code : { u'A', u'g' }) {
        int32_t width = 0;
        int32_t height = 0;
        Rect rect;
        int32_t advance = 0;
        // The raw glyph box comes from the font, to compare with the atlas entry.
        ASSERT_NE(font->getGlyphBitmap(code, width, height, rect, advance), nullptr);
        const FontLetterDefinition d = letter(atlas, code);
        // The atlas box adds a 3-pixel margin on each side: a raw width of 30 becomes 36, offsetX
        // moves left by 3, and offsetY is the ascender plus the raw top minus 3.
        EXPECT_EQ(d.width, rect.size.width + 6);
        EXPECT_EQ(d.height, rect.size.height + 6);
        EXPECT_EQ(d.offsetX, rect.origin.x + 3);
        EXPECT_EQ(d.offsetY, font->getFontAscender() + rect.origin.y - 3);
        EXPECT_EQ(d.xAdvance, advance);
    }
    expectInsidePages(atlas, u"Ag");
    FontAtlasCache::releaseFontAtlas(atlas);
}

TEST_F(FontAtlasTest, PrefilledCollectionsDefineTheirLetters)
{
    FontFreeType* font = FontFreeType::create(path, 16, GlyphCollection::ASCII, nullptr);
    ASSERT_NE(font, nullptr);
    std::u16string ascii;
    // 189 UTF-16 units against 283 UTF-8 bytes shows that the ASCII collection includes non-ASCII
    // letters, such as 0xFE below.
    ASSERT_TRUE(StringUtils::UTF8ToUTF16(font->getCurrentGlyphCollection(), ascii));
    EXPECT_EQ(ascii.size(), 189u);
    EXPECT_EQ(std::string(font->getCurrentGlyphCollection()).size(), 283u);
    // Built directly from the font, not through the cache, so it is freed with release rather than
    // releaseFontAtlas.
    FontAtlas* atlas = font->createFontAtlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getFont()->getReferenceCount(), 1u) << "the atlas is the font's only owner";
    // A prefilled collection defines its letters without any call to prepareLetterDefinitions.
    for (char16_t code : { u'"', u'~', char16_t(0xFE), u' ' })
        EXPECT_TRUE(letter(atlas, code).validDefinition) << int(code);
    atlas->release();

    font = FontFreeType::create(path, 16, GlyphCollection::CUSTOM, "xy");
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->getCurrentGlyphCollection(), "xy");
    // Switching the collection replaces the custom string: NEHE gives a 95-byte set, and DYNAMIC
    // gives no string.
    font->setCurrentGlyphCollection(GlyphCollection::NEHE);
    EXPECT_EQ(std::string(font->getCurrentGlyphCollection()).size(), 95u);
    font->setCurrentGlyphCollection(GlyphCollection::DYNAMIC);
    EXPECT_EQ(font->getCurrentGlyphCollection(), nullptr);
    font->release();
}

class FontAtlasDrawTest : public test::DirectorTest {
protected:
    // Puts the content scale factor back to 1 after each draw test.
    void TearDown() override { Texture2D::setContentScaleFactor(1.0f); }
};

TEST_F(FontAtlasDrawTest, AGlyphPageDrawsItsLetterThroughASprite)
{
    // An 800 x 480 view whose scene has a white layer behind everything.
    director->setOpenGLView(test::TestGLView::create(800.0f, 480.0f));
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::createWithColor(Color4B(255, 255, 255, 255)));
    director->runWithScene(scene);

    FontAtlas* atlas = FontAtlasCache::getFontAtlasTTF(TTFConfig(test::dejaVuFontPath(), 40));
    ASSERT_NE(atlas, nullptr);
    // U+2588 FULL BLOCK fills its whole box.
    ASSERT_TRUE(atlas->prepareLetterDefinitions(u"\u2588"));
    FontLetterDefinition block;
    ASSERT_TRUE(atlas->getLetterDefinitionForChar(u'\u2588', block));
    ASSERT_TRUE(block.validDefinition);
    // The sprite shows exactly the block's box on its page.
    Sprite* sprite = Sprite::createWithTextureRect(
        atlas->getTexture(block.textureID), Rect(block.U, block.V, block.width, block.height));
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(400, 240);
    scene->addChild(sprite);
    // Two frames are rendered before the framebuffer is read back.
    frame();
    frame();

    // The A8 page's coverage is the sprite's alpha: black letter pixels on the white layer.
    EXPECT_EQ(readPixel(400, 240), (std::array<uint8_t, 4> { 0, 0, 0, 255 }));
    // The sprite is centred at x 400 and is block.width wide, so a point a full width to the right
    // is outside it and shows the white layer.
    EXPECT_EQ(readPixel(400 + static_cast<int>(block.width), 240), (std::array<uint8_t, 4> { 255, 255, 255, 255 }));
    FontAtlasCache::releaseFontAtlas(atlas);
}

}  // namespace
}  // namespace kite
