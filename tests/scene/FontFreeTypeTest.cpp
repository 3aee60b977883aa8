/*
 * Checks FontFreeType on its own. The tests cover failed creation, cached font bytes shared
 * between faces of one file, and sizes in scaled points. They also cover glyph bitmaps for normal,
 * space, missing and zero-width codes, two-channel outline bitmaps, kerning arrays, shutting the
 * library down while faces remain, and clipping in renderCharAt. make builds a DYNAMIC face from
 * the fixture's path. glyph returns every output of getGlyphBitmap in a Glyph whose sentinel
 * defaults show which fields were written.
 */
#include "kite/scene/FontFreeType.h"
#include "kite/render/Texture2D.h"
#include "kite/scene/FontAtlas.h"
#include "tests/support/GLTestFixture.h"
#include "tests/support/TestFonts.h"

#include <gtest/gtest.h>

#include <string>

namespace kite {
namespace {

class FontFreeTypeTest : public test::FontTest {
protected:
    // A DYNAMIC collection needs no custom glyph string, hence the null.
    FontFreeType* make(int32_t size, bool distanceField = false, int32_t outline = 0)
    {
        return FontFreeType::create(path, size, GlyphCollection::DYNAMIC, nullptr, distanceField, outline);
    }

    // The defaults of -1 and a 1 x 1 rect are sentinels, so a field that getGlyphBitmap resets
    // (for example the rect of a missing code becoming zero) is visible.
    struct Glyph {
        const unsigned char* pixels = nullptr;
        int32_t width = -1;
        int32_t height = -1;
        Rect rect { 1, 1, 1, 1 };
        int32_t advance = -1;
    };
    static Glyph glyph(FontFreeType* font, char16_t code)
    {
        Glyph g;
        g.pixels = font->getGlyphBitmap(code, g.width, g.height, g.rect, g.advance);
        return g;
    }
};

TEST_F(FontFreeTypeTest, UnreadableFilesMakeNoFontAndLeaveNoCachedBytes)
{
    // The PNG exists but is not a font. Neither it nor the missing path may leave a cache entry
    // for its name.
    const std::string notAFont = std::string(KITE_TEST_FILES_DIR) + "sprites/quadrants.png";
    for (const std::string& name : { std::string("/no/such/font.ttf"), notAFont }) {
        EXPECT_EQ(FontFreeType::create(name, 12, GlyphCollection::DYNAMIC, nullptr), nullptr) << name;
        EXPECT_EQ(FontFreeType::getCachedFontData(name), nullptr) << name;
    }
}

TEST_F(FontFreeTypeTest, FacesOfOneFileShareItsBytesUntilTheLastGoes)
{
    FontFreeType* first = make(12);
    FontFreeType* second = make(30);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(FontFreeType::getCachedFontData(path), nullptr);
    // The count is one per live face of the file; it drops with each release, and the entry is
    // removed at zero.
    EXPECT_EQ(FontFreeType::getCachedFontData(path)->referenceCount, 2u);
    first->release();
    ASSERT_NE(FontFreeType::getCachedFontData(path), nullptr);
    EXPECT_EQ(FontFreeType::getCachedFontData(path)->referenceCount, 1u);
    second->release();
    EXPECT_EQ(FontFreeType::getCachedFontData(path), nullptr);
}

TEST_F(FontFreeTypeTest, SizesAreInPointsTimesTheContentScaleFactor)
{
    FontFreeType* large = make(40);
    // The scale is set after large is built, so scaled gets 20 points x 2 = 40 pixels and matches
    // large at scale 1.
    Texture2D::setContentScaleFactor(2.0f);
    FontFreeType* scaled = make(20);
    ASSERT_NE(large, nullptr);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->getFontMaxHeight(), large->getFontMaxHeight());
    EXPECT_EQ(scaled->getFontAscender(), large->getFontAscender());
    EXPECT_GT(large->getFontMaxHeight(), large->getFontAscender());
    EXPECT_GT(large->getFontAscender(), 30);
    large->release();
    scaled->release();
}

TEST_F(FontFreeTypeTest, GlyphsSpacesAndMissingCodes)
{
    FontFreeType* font = make(24);
    ASSERT_NE(font, nullptr);

    const Glyph a = glyph(font, u'A');
    ASSERT_NE(a.pixels, nullptr);
    EXPECT_GT(a.width, 10);
    EXPECT_GT(a.height, 10);
    EXPECT_LT(a.rect.origin.y, 0.0f) << "the bearing points up, so the box's top is above the baseline";
    EXPECT_GT(a.advance, 10);

    const Glyph space = glyph(font, u' ');
    EXPECT_EQ(space.pixels, nullptr);
    EXPECT_GT(space.advance, 0);

    // A code the face lacks yields no pixels and no advance, and the rect is zeroed.
    const Glyph missing = glyph(font, char16_t(0xFFFF));
    EXPECT_EQ(missing.pixels, nullptr);
    EXPECT_EQ(missing.advance, 0);
    EXPECT_EQ(missing.rect.size, Size::ZERO);
    font->release();
}

TEST_F(FontFreeTypeTest, OutlineWidensGlyphsAndBlendsBothCoverages)
{
    FontFreeType* plain = make(24);
    FontFreeType* outlined = make(24, false, 2);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(outlined, nullptr);
    EXPECT_EQ(outlined->getOutlineSize(), 2.0f);

    const Glyph p = glyph(plain, u'O');
    const int32_t plainWidth = p.width;
    const int32_t plainHeight = p.height;
    const Glyph o = glyph(outlined, u'O');
    ASSERT_NE(o.pixels, nullptr);
    // An outline of 2 adds 2 pixels of advance on each side, so 4 in all.
    EXPECT_EQ(o.advance, p.advance + 4);
    EXPECT_GE(o.width, plainWidth + 3) << "the stroke reaches 2 pixels past each side";
    EXPECT_GE(o.height, plainHeight + 3);
    EXPECT_EQ(o.rect.size, Size(o.width, o.height));

    // The middle of the ring: the glyph's own coverage is the second byte; the outline's border
    // covers the glyph's outer edge, so the leftmost column is outline only.
    int outlineOnly = 0;
    int glyphCovered = 0;
    for (int32_t y = 0; y < o.height; ++y) {
        for (int32_t x = 0; x < o.width; ++x) {
            // Outline bitmaps have two bytes per pixel in row order: byte 0 is outline coverage
            // and byte 1 is glyph coverage; 200 marks near-full coverage.
            const unsigned char* pixel = o.pixels + 2 * (y * o.width + x);
            outlineOnly += (pixel[0] > 200 && pixel[1] == 0) ? 1 : 0;
            glyphCovered += pixel[1] > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(outlineOnly, 0);
    EXPECT_GT(glyphCovered, 0);

    const Glyph space = glyph(outlined, u' ');
    EXPECT_EQ(space.pixels, nullptr);
    EXPECT_GT(space.advance, 0) << "an outlined space still advances";
    plain->release();
    outlined->release();
}

TEST_F(FontFreeTypeTest, AGlyphRenderedZeroWideWithoutPixelsDrawsNothingButAdvances)
{
    // Its B is a contour of zero width: FreeType renders it 0 pixels wide, with rows and no buffer.
    const std::string damaged = std::string(KITE_TEST_FILES_DIR) + "fonts/zero_width_glyph.ttf";
    struct Style {
        bool distanceField;
        int32_t outline;
    };
    // Plain, outlined and distance-field faces must all handle the zero-width glyph.
    for (const Style style : { Style { false, 0 }, Style { false, 2 }, Style { true, 0 } }) {
        FontFreeType* font = FontFreeType::create(
            damaged, 20, GlyphCollection::DYNAMIC, nullptr, style.distanceField, style.outline);
        ASSERT_NE(font, nullptr);
        const Glyph empty = glyph(font, u'B');
        EXPECT_EQ(empty.pixels, nullptr) << style.outline;
        EXPECT_GT(empty.advance, 0) << style.outline;
        EXPECT_NE(glyph(font, u'A').pixels, nullptr) << "the font's sound glyph still draws";
        font->release();
    }
}

TEST_F(FontFreeTypeTest, KerningEntriesBelongToThePairEndingAtEachLetter)
{
    FontFreeType* font = make(48);
    ASSERT_NE(font, nullptr);
    int32_t count = -1;
    // count becomes the number of letters, and entry i holds the kerning of the pair that ends at
    // letter i, so entry 0 is 0 for both "AV" and "A".
    KerningArray kernings = font->getHorizontalKerningForTextUTF16(u"AV", count);
    ASSERT_NE(kernings, nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(kernings[0], 0);
    EXPECT_EQ(kernings[1], font->getHorizontalKerningForChars(u'A', u'V'));
    EXPECT_LT(kernings[1], 0) << "DejaVu Sans tightens A V";
    // A pair with a missing code kerns by 0.
    EXPECT_EQ(font->getHorizontalKerningForChars(u'A', char16_t(0xFFFF)), 0);

    kernings = font->getHorizontalKerningForTextUTF16(u"A", count);
    ASSERT_NE(kernings, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(kernings[0], 0);
    // Empty text yields no array.
    EXPECT_EQ(font->getHorizontalKerningForTextUTF16(u"", count), nullptr);
    font->release();
}

TEST_F(FontFreeTypeTest, ShutdownWaitsForTheLastFaceAndStroker)
{
    FontFreeType* font = make(24, false, 1);
    ASSERT_NE(font, nullptr);
    // Called while a face with a stroker (outline 1) is still alive.
    FontFreeType::shutdownFreeType();
    // The face and stroker still work (a use after free here fails under ASan).
    EXPECT_NE(glyph(font, u'B').pixels, nullptr);
    font->release();

    // A later font starts the library again.
    FontFreeType* again = make(12);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(glyph(again, u'B').pixels, nullptr);
    again->release();
    // Shuts the library down again, now with no face left.
    FontFreeType::shutdownFreeType();
}

TEST_F(FontFreeTypeTest, RenderCharAtCutsWhatFallsOutsideThePage)
{
    FontFreeType* font = make(24);
    ASSERT_NE(font, nullptr);
    const Glyph m = glyph(font, u'M');
    ASSERT_NE(m.pixels, nullptr);
    // A page-sized buffer with one byte per pixel, all zero so written bytes can be counted.
    std::vector<unsigned char> page(FontAtlas::CacheTextureWidth * FontAtlas::CacheTextureHeight, 0);
    // Every corner of the page, overlapping its edges (ASan reports any write past the buffer).
    for (int32_t x : { -5, FontAtlas::CacheTextureWidth - 5 })
        for (int32_t y : { -5, FontAtlas::CacheTextureHeight - 5 })
            font->renderCharAt(page.data(), x, y, m.pixels, m.width, m.height);
    int written = 0;
    for (unsigned char byte : page)
        written += byte ? 1 : 0;
    // Clipping must still keep the parts of the glyph that lie inside the page.
    EXPECT_GT(written, 0);
    font->release();
}

}  // namespace
}  // namespace kite
