/*
 * Tests the host text rasterizer through its static calls: resolveFontFile turns a font name into
 * a file, measure and bitmapSize report sizes, and render fills a TextBitmap with rows of RGBA
 * pixels. Most tests draw a solid block glyph and find it with inkOf, which returns the box of
 * pixels whose alpha is at least 128. That lets the tests compare placement, alignment, stroke
 * width and size caps between two renders. Other tests compare the output with FreeType's own
 * raster of a glyph, capture standard error to check the one-time font fallback message, and
 * measure peak resident memory around a render at a huge size.
 */
#include "host/TextRasterizer.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/ScratchFolder.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace host {
namespace {

// U+2588 FULL BLOCK draws a solid box, so where the text lies in the bitmap is plain to see.
const char* const kBlock = "\u2588";

// The inclusive pixel bounds of the ink. When no pixel reaches the threshold, all four fields stay
// at -1, which is what inkOf returns for a clear bitmap.
struct Ink {
    int left = -1;
    int top = -1;
    int right = -1;
    int bottom = -1;
};

// The box of pixels with alpha above half.
Ink inkOf(const TextBitmap& bitmap)
{
    Ink ink;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // Alpha is byte 3 of each 4-byte pixel, and rows are width pixels with no padding (a
            // later test checks that rgba.size() equals width * height * 4). So pixel (x, y)
            // starts at (y * width + x) * 4, and the product is computed in size_t so that large
            // bitmaps do not overflow int.
            if (bitmap.rgba[(static_cast<size_t>(y) * bitmap.width + x) * 4 + 3] < 128)
                continue;
            if (ink.left < 0 || x < ink.left)
                ink.left = x;
            // Rows are scanned from the top, so the first inked row sets top and every later inked
            // row moves bottom down. Left and right need a minimum and a maximum because the ink
            // in each row can start and end anywhere.
            if (ink.top < 0)
                ink.top = y;
            ink.right = std::max(ink.right, x);
            ink.bottom = y;
        }
    }
    return ink;
}

// Builds a style of the given pixel size in a fixed family and leaves every other field at
// TextStyle's defaults, so a test changes only what it checks.
TextStyle sans(int size)
{
    TextStyle style;
    style.fontName = "DejaVu Sans";
    style.fontSize = size;
    return style;
}

TEST(TextRasterizerTest, FontNamesResolveToFilesFamiliesOrTheDefaultSans)
{
    // A known family must resolve to a non-empty path. That path then serves as the reference for
    // the path-shaped names below, and even an unknown family must yield some fallback file.
    const std::string dejaVu = TextRasterizer::resolveFontFile("DejaVu Sans");
    ASSERT_FALSE(dejaVu.empty());
    EXPECT_EQ(TextRasterizer::resolveFontFile(dejaVu), dejaVu) << "an existing file is used as it is";
    EXPECT_EQ(TextRasterizer::resolveFontFile("fonts/DejaVu Sans.ttf"), dejaVu) << "folder and extension dropped";
    EXPECT_FALSE(TextRasterizer::resolveFontFile("No Such Family Anywhere").empty());
}

TEST(TextRasterizerTest, ABitmapOnlyFaceWithoutTheSizeAskedDrawsWithTheDefaultFont)
{
    // No outlines, one colour strike at 16 pixels: FreeType cannot set it to 20.
    const std::string colour = std::string(KITE_TEST_FILES_DIR) + "fonts/colour_bitmap.ttf";
    // With a null config, fontconfig adds the file to its current configuration, so the face's
    // family name can be resolved on the next line.
    ASSERT_TRUE(FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(colour.c_str())));
    ASSERT_EQ(TextRasterizer::resolveFontFile("Kite Colour Bitmap"), colour);

    // What an unknown name draws with.
    const std::string defaultFont = TextRasterizer::resolveFontFile("No Such Family Anywhere");
    TextStyle unknown = sans(20);
    unknown.fontName = "No Such Family Anywhere";
    TextBitmap expected;
    // The reference render uses whatever font an unknown name falls back to. The bitmap-only face
    // at 20 pixels must match it in width and in every pixel byte.
    ASSERT_TRUE(TextRasterizer::render(kBlock, unknown, expected));
    for (const std::string& name : { colour, std::string("Kite Colour Bitmap") }) {
        TextStyle style = sans(20);
        style.fontName = name;
        TextBitmap bitmap;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(TextRasterizer::render(kBlock, style, bitmap)) << name;
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(bitmap.width, expected.width) << name;
        EXPECT_EQ(bitmap.rgba, expected.rgba) << name;
        // A name given as a path appears in the message as it is. A family name appears quoted,
        // followed by the file it resolved to in parentheses.
        const std::string font = name == colour ? colour : "\"" + name + "\" (" + colour + ")";
        EXPECT_EQ(message,
            "host: TextRasterizer: the font " + font + " cannot be used at 20 pixels; using " + defaultFont + "\n");

        // Said once: measuring and drawing the font at that size again say nothing.
        int width = 0;
        int height = 0;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(TextRasterizer::measure(kBlock, style, width, height));
        EXPECT_TRUE(TextRasterizer::render(kBlock, style, bitmap));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << name;
    }

    // At the size of its strike the face itself serves.
    TextStyle own = sans(16);
    own.fontName = colour;
    TextBitmap bitmap;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(TextRasterizer::render("A", own, bitmap));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(TextRasterizerTest, TheBitmapIsTheTextAlignedInItsBox)
{
    TextBitmap text;
    ASSERT_TRUE(TextRasterizer::render(kBlock, sans(20), text));
    const Ink tight = inkOf(text);
    // A width above 5 rules out an empty render, and a height below 50 leaves freeY positive, so
    // every alignment has room to move the ink down.
    ASSERT_GT(text.width, 5);
    ASSERT_LT(text.height, 50);

    struct Case {
        int alignment;
        int dx;
        int dy;
    };
    // This is the room left around the tight render inside the 100 by 50 box. For example, a 30 by
    // 24 text gives freeX 70 and freeY 26, so the 0x33 case expects the ink 35 pixels right and 13
    // pixels down of its tight position.
    const int freeX = 100 - text.width;
    const int freeY = 50 - text.height;
    // Each alignment value is paired with the ink shift this test expects: none, half the vertical
    // room, all of both rooms, or half of both.
    const Case cases[] = {
        { 0x11, 0, 0 },
        { 0x31, 0, freeY / 2 },  // centred vertically, left
        { 0x22, freeX, freeY },
        { 0x33, freeX / 2, freeY / 2 },
    };
    for (const Case& c : cases) {
        TextStyle style = sans(20);
        style.boxWidth = 100;
        style.boxHeight = 50;
        style.alignment = c.alignment;
        TextBitmap boxed;
        ASSERT_TRUE(TextRasterizer::render(kBlock, style, boxed));
        EXPECT_EQ(boxed.width, 100);
        EXPECT_EQ(boxed.height, 50);
        const Ink ink = inkOf(boxed);
        EXPECT_EQ(ink.left, tight.left + c.dx) << std::hex << c.alignment;
        EXPECT_EQ(ink.top, tight.top + c.dy) << std::hex << c.alignment;
    }
}

TEST(TextRasterizerTest, FillIsPremultipliedAndTheStrokeWidensEverySide)
{
    TextStyle style = sans(20);
    style.fill[0] = 255;
    style.fill[1] = 0;
    style.fill[2] = 0;
    TextBitmap plain;
    ASSERT_TRUE(TextRasterizer::render(kBlock, style, plain));
    const Ink ink = inkOf(plain);
    // This is the byte index of the pixel at the centre of the ink box, which lies inside the
    // solid block and so has full coverage.
    const size_t middle
        = (static_cast<size_t>((ink.top + ink.bottom) / 2) * plain.width + (ink.left + ink.right) / 2) * 4;
    // At full coverage, premultiplying leaves the fill's red at 255 and its green at 0, with alpha
    // 255.
    EXPECT_EQ(plain.rgba[middle + 0], 255);
    EXPECT_EQ(plain.rgba[middle + 1], 0);
    EXPECT_EQ(plain.rgba[middle + 3], 255);
    TextBitmap dot;
    ASSERT_TRUE(TextRasterizer::render(".", style, dot));
    EXPECT_EQ(dot.rgba[3], 0) << "the top-left corner, away from the full stop, is clear";

    style.stroke = true;
    style.strokeSize = 1.5f;
    style.strokeColor[2] = 255;
    TextBitmap stroked;
    ASSERT_TRUE(TextRasterizer::render(kBlock, style, stroked));
    // A stroke of 1.5 is expected to grow the bitmap by 4 pixels along each axis, that is 2 pixels
    // on every side.
    EXPECT_EQ(stroked.width, plain.width + 4);
    EXPECT_EQ(stroked.height, plain.height + 4);
    // Just outside the fill's left edge lies the stroke's blue.
    const size_t edge = (static_cast<size_t>((ink.top + ink.bottom) / 2 + 2) * stroked.width + ink.left + 2 - 1) * 4;
    EXPECT_GT(stroked.rgba[edge + 2], 100);
}

TEST(TextRasterizerTest, LinesBreakAtNewlinesAndWrapAtTheBoxWidth)
{
    TextBitmap one;
    ASSERT_TRUE(TextRasterizer::render("ab", sans(20), one));
    TextBitmap two;
    ASSERT_TRUE(TextRasterizer::render("ab\nab", sans(20), two));
    // A newline exactly doubles the height, so lines stack at the single line's bitmap height with
    // no extra gap, and the width stays that of the widest line.
    EXPECT_EQ(two.height, 2 * one.height);
    EXPECT_EQ(two.width, one.width);

    TextStyle narrow = sans(20);
    // A box 2 pixels wider than one "ab" holds one word per line. "ab ab ab" therefore wraps into
    // three lines, and the bitmap takes the box's width.
    narrow.boxWidth = static_cast<float>(one.width + 2);
    TextBitmap wrapped;
    ASSERT_TRUE(TextRasterizer::render("ab ab ab", narrow, wrapped));
    EXPECT_EQ(wrapped.height, 3 * one.height);
    EXPECT_EQ(wrapped.width, one.width + 2);

    TextBitmap untouched;
    // Width 7 marks the bitmap. Each failing call (empty text, null text, size 0) must return
    // false and leave the bitmap as it was.
    untouched.width = 7;
    EXPECT_FALSE(TextRasterizer::render("", sans(20), untouched));
    EXPECT_FALSE(TextRasterizer::render(nullptr, sans(20), untouched));
    EXPECT_FALSE(TextRasterizer::render("a", sans(0), untouched));
    EXPECT_EQ(untouched.width, 7);
}

TEST(TextRasterizerTest, BitmapsStopAtTheSizeCapWhateverTheBoxOrTextAsks)
{
    const int cap = TextRasterizer::kMaxBitmapSide;
    struct Case {
        float boxWidth;
        float boxHeight;
        std::string text;
        int width;  // -1: the text's own width, below the cap
        int height;
    };
    // Each case pairs a box with the size it should produce. A huge box is cut to the cap on both
    // sides, a wide but short box keeps the text's height, a negative or zero box falls back to
    // the text's own size, and 3,000 W's outgrow the cap in width only.
    const Case cases[] = {
        { 1e9f, 1e9f, "a", cap, cap },
        { 5000.0f, 10.0f, "a", cap, -1 },
        { -3.0f, 0.0f, "a", -1, -1 },
        { 0.0f, 0.0f, std::string(3000, 'W'), cap, -1 },
    };
    TextBitmap letter;
    ASSERT_TRUE(TextRasterizer::render("a", sans(20), letter));
    for (const Case& c : cases) {
        TextStyle style = sans(20);
        style.boxWidth = c.boxWidth;
        style.boxHeight = c.boxHeight;
        TextBitmap bitmap;
        ASSERT_TRUE(TextRasterizer::render(c.text.c_str(), style, bitmap)) << c.boxWidth;
        EXPECT_EQ(bitmap.width, c.width < 0 ? letter.width : c.width) << c.boxWidth;
        EXPECT_EQ(bitmap.height, c.height < 0 ? letter.height : c.height) << c.boxWidth;
        // In every case the pixel buffer must match the reported size, four bytes per pixel, even
        // when the bitmap is cut.
        EXPECT_EQ(bitmap.rgba.size(), static_cast<size_t>(bitmap.width) * bitmap.height * 4);
    }

    // Far more lines than fit: the bitmap stops at the cap and the rest is not drawn.
    std::string lines;
    for (int i = 0; i < 1000; ++i)
        lines += "\u2588\n";
    TextBitmap tall;
    ASSERT_TRUE(TextRasterizer::render(lines.c_str(), sans(20), tall));
    EXPECT_EQ(tall.height, cap);
    // lowestInk is the last row with any alpha in the middle column. With 1,000 block lines, far
    // more than fit, ink within 40 rows of the bottom shows that drawing continues up to the cut.
    int lowestInk = -1;
    for (int y = 0; y < tall.height; ++y) {
        if (tall.rgba[(static_cast<size_t>(y) * tall.width + tall.width / 2) * 4 + 3] > 0)
            lowestInk = y;
    }
    EXPECT_GT(lowestInk, cap - 40) << "lines are drawn down to the cut";
}

TEST(TextRasterizerTest, TheBitmapSizeIsToldWithoutDrawing)
{
    struct Case {
        const char* text;
        int fontSize;
        float boxWidth;
        float boxHeight;
        float stroke;  // 0: none
    };
    // For each case, bitmapSize must agree with render: the same success flag, and either the same
    // dimensions or, on failure, both outputs left at -1.
    const Case cases[] = {
        { "Score 12", 20, 0, 0, 0 },
        { "Score 12", 20, 300, 80, 0 },
        { "Score 12\nwraps here", 20, 60, 0, 1.5f },
        { "Score 12", 5000, 0, 0, 0 },  // past the cap
        { "", 20, 0, 0, 0 },  // nothing drawn
        { "a", 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        TextStyle style = sans(c.fontSize);
        style.boxWidth = c.boxWidth;
        style.boxHeight = c.boxHeight;
        style.stroke = c.stroke > 0;
        style.strokeSize = c.stroke;
        int width = -1;
        int height = -1;
        const bool sized = TextRasterizer::bitmapSize(c.text, style, width, height);
        TextBitmap bitmap;
        const bool drawn = TextRasterizer::render(c.text, style, bitmap);
        EXPECT_EQ(sized, drawn) << c.text << " at " << c.fontSize;
        EXPECT_EQ(width, drawn ? bitmap.width : -1) << c.text << " at " << c.fontSize;
        EXPECT_EQ(height, drawn ? bitmap.height : -1) << c.text << " at " << c.fontSize;
    }
}

TEST(TextRasterizerTest, AFontFileRewrittenAtItsPathIsReadAgain)
{
    // Faces stay open between texts; one whose file changed must not be used for the new font.
    const kite::test::ScratchFolder folder("rewritten-font");
    const std::string path = (folder.path() / "font.ttf").string();
    // Measures four narrow letters in the given font. A monospaced font gives a different width,
    // and that difference is how the test tells which file was drawn.
    const auto widthWith = [](const std::string& font) {
        TextStyle style = sans(20);
        style.fontName = font;
        int width = 0;
        int height = 0;
        EXPECT_TRUE(TextRasterizer::measure("iiii", style, width, height)) << font;
        return width;
    };
    const std::string sansFile = TextRasterizer::resolveFontFile("DejaVu Sans");
    const std::string monoFile = TextRasterizer::resolveFontFile("DejaVu Sans Mono");
    ASSERT_NE(widthWith(sansFile), widthWith(monoFile)) << "narrow i against a monospaced one";
    // Copying sans, then mono, then sans again over the same path changes the file under an
    // unchanged name at each step. The measured width must follow the file's current contents.
    for (const std::string& font : { sansFile, monoFile, sansFile }) {
        std::filesystem::copy_file(font, path, std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(widthWith(path), widthWith(font)) << font;
    }
}

TEST(TextRasterizerTest, AGlyphLargerThanTheBitmapKeepsThePixelsOfItsWholeRender)
{
    // At 6,000 pixels a W is wider and taller than the bitmap's cap: only its top-left part is drawn,
    // with its top edge and the slants of its first stroke.
    const int size = 6000;
    TextBitmap bitmap;
    ASSERT_TRUE(TextRasterizer::render("W", sans(size), bitmap));
    ASSERT_EQ(bitmap.height, TextRasterizer::kMaxBitmapSide);

    // FreeType's render of the whole glyph, with its pen on the first line's baseline at the left.
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, TextRasterizer::resolveFontFile("DejaVu Sans").c_str(), 0, &face), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, size), 0);
    ASSERT_EQ(FT_Load_Char(face, 'W', FT_LOAD_RENDER), 0);
    const FT_Bitmap& whole = face->glyph->bitmap;
    ASSERT_GT(static_cast<int>(whole.rows), bitmap.height);
    ASSERT_GT(static_cast<int>(whole.width), bitmap.width);
    const int left = face->glyph->bitmap_left;
    // This is the glyph raster's top in bitmap rows. The first baseline lies ascender pixels down
    // (the 26.6 fixed-point ascender shifted right by 6), and bitmap_top counts rows up from the
    // baseline.
    const int top = static_cast<int>(face->size->metrics.ascender >> 6) - face->glyph->bitmap_top;
    int differences = 0;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const int column = x - left;
            const int row = y - top;
            const bool inside = column >= 0 && column < static_cast<int>(whole.width) && row >= 0
                && row < static_cast<int>(whole.rows);
            // Outside the glyph's raster the expected alpha is 0. Inside it, the expected alpha is
            // FreeType's 8-bit coverage byte, and the two must be equal.
            const int expected = inside ? whole.buffer[row * whole.pitch + column] : 0;
            differences += bitmap.rgba[(static_cast<size_t>(y) * bitmap.width + x) * 4 + 3] != expected;
        }
    }
    EXPECT_EQ(differences, 0);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST(TextRasterizerTest, AHugeFontSizeDrawsWhatTheBitmapShowsForNoMoreThanTheBitmap)
{
    TextBitmap small;
    ASSERT_TRUE(TextRasterizer::render("a", sans(20), small));  // fontconfig's setup is not the call's
    const long before = kite::test::peakResidentKilobytes();
    // Cut at the cap, the bitmap shows the top-left corner of the line: part of the diaeresis over
    // the I, whose whole raster FreeType refuses to make at this size. The a's would take 600 MB.
    TextBitmap bitmap;
    ASSERT_TRUE(TextRasterizer::render("\u00cfa", sans(47892), bitmap));
    // This is the growth of peak resident memory across the huge render, which is bounded below
    // against the bitmap's own size.
    const long grown = kite::test::peakResidentKilobytes() - before;
    EXPECT_EQ(bitmap.width, TextRasterizer::kMaxBitmapSide);
    EXPECT_EQ(bitmap.height, TextRasterizer::kMaxBitmapSide);
    EXPECT_GE(inkOf(bitmap).top, 0) << "the visible part is drawn";
    // The bitmap itself is 64 MB, with 16 MB of coverage beside it while it is drawn.
    EXPECT_LT(grown, kite::test::kResidentBytesPerTouchedByte * static_cast<long>(2 * bitmap.rgba.size() / 1024))
        << "kilobytes";
}

}  // namespace
}  // namespace host
