// Feeds arbitrary bytes as a font file, through a file as fonts arrive, to both font paths: the
// TrueType labels' glyphs (plain, outlined and as distance fields, written into an atlas page) and
// the system-font rasteriser, whose measured size and bitmap size told without drawing must be those
// of the bitmap it draws.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "host/TextRasterizer.h"
#include "kite/scene/FontAtlas.h"
#include "kite/scene/FontFreeType.h"

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Letters, a space, a code past the Latin ones and one no font maps.
const char16_t kCodes[] = { u'A', u'g', u' ', u'.', u'\u00e9', u'\u2588', 0xFFFF };

void drawGlyphs(const std::string& path, bool distanceField, int32_t outline)
{
    kite::FontFreeType* font
        = kite::FontFreeType::create(path, 20, kite::GlyphCollection::DYNAMIC, nullptr, distanceField, outline);
    if (!font)
        return;
    std::vector<unsigned char> page(
        size_t(kite::FontAtlas::CacheTextureWidth) * kite::FontAtlas::CacheTextureHeight * (outline > 0 ? 2 : 1));
    for (char16_t code : kCodes) {
        int32_t width = 0;
        int32_t height = 0;
        kite::Rect rect;
        int32_t advance = 0;
        if (const unsigned char* pixels = font->getGlyphBitmap(code, width, height, rect, advance))
            font->renderCharAt(page.data(), 10, 10, pixels, width, height);
    }
    int32_t count = 0;
    font->getHorizontalKerningForTextUTF16(u"AVA", count);
    font->release();
}

// Free, and in a box with a stroke: the size told without drawing is the size drawn.
void rasterise(const std::string& path, bool boxed)
{
    host::TextStyle style;
    style.fontName = path;
    style.fontSize = 20;
    if (boxed) {
        style.boxWidth = 30.0f;
        style.boxHeight = 10.0f;
        style.stroke = true;
        style.strokeSize = 1.5f;
    }
    const char* text = "Ag \u00e9\n\u2588.";
    int width = 0;
    int height = 0;
    const bool measured = host::TextRasterizer::measure(text, style, width, height);
    int bitmapWidth = -1;
    int bitmapHeight = -1;
    const bool sized = host::TextRasterizer::bitmapSize(text, style, bitmapWidth, bitmapHeight);
    host::TextBitmap bitmap;
    const bool drawn = host::TextRasterizer::render(text, style, bitmap);
    require(measured || !drawn);
    require(sized == drawn);
    if (drawn) {
        require(bitmap.width == bitmapWidth && bitmap.height == bitmapHeight);
        if (!boxed) {
            require(bitmap.width == std::min(width, host::TextRasterizer::kMaxBitmapSide));
            require(bitmap.height == std::min(height, host::TextRasterizer::kMaxBitmapSide));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScratchFolder folder("truetype");
    const fuzz::InputFile font(folder, "fuzz.ttf", data, size);
    if (!font.written())
        return 0;

    drawGlyphs(font.path(), false, 0);
    drawGlyphs(font.path(), false, 2);
    drawGlyphs(font.path(), true, 0);
    rasterise(font.path(), false);
    rasterise(font.path(), true);
    return 0;
}
