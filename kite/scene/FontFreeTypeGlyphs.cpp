#include "kite/scene/FontFreeType.h"

#include "kite/scene/DistanceField.h"
#include "kite/scene/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cstring>

namespace kite {

namespace {

// Copies FreeType's rows into tightly packed 8-bit coverage. Rows are read by the bitmap's pitch
// (which may pad them, or run upwards when negative); one-bit bitmaps become 0 or 255. A bitmap
// without pixels (a space, or a damaged glyph FreeType renders 0 wide with rows but no buffer) gives
// empty coverage.
bool copyCoverage(const FT_Bitmap& bitmap, std::vector<unsigned char>& out)
{
    const int32_t width = static_cast<int32_t>(bitmap.width);
    const int32_t rows = static_cast<int32_t>(bitmap.rows);
    if (width == 0 || rows == 0 || !bitmap.buffer) {
        out.clear();
        return true;
    }
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return false;
    out.assign(static_cast<size_t>(width) * static_cast<size_t>(rows), 0);
    const int32_t pitch = bitmap.pitch;
    for (int32_t y = 0; y < rows; ++y) {
        const unsigned char* src = pitch >= 0 ? bitmap.buffer + static_cast<ptrdiff_t>(y) * pitch
                                              : bitmap.buffer + static_cast<ptrdiff_t>(rows - 1 - y) * -pitch;
        unsigned char* dst = out.data() + static_cast<size_t>(y) * width;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::memcpy(dst, src, static_cast<size_t>(width));
            continue;
        }
        for (int32_t x = 0; x < width; ++x)
            dst[x] = (src[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
    }
    return true;
}

// Copies a width x height block of pixels of bytesPerPixel bytes to (x, y) of an atlas page, cutting
// whatever falls outside the page.
void copyIntoPage(unsigned char* page, int32_t bytesPerPixel, int32_t x, int32_t y, const unsigned char* pixels,
    int32_t width, int32_t height)
{
    const int32_t firstColumn = std::max(0, -x);
    const int32_t lastColumn = std::min(width, FontAtlas::CacheTextureWidth - x);
    if (firstColumn >= lastColumn)
        return;
    for (int32_t row = std::max(0, -y); row < height && y + row < FontAtlas::CacheTextureHeight; ++row) {
        const size_t pageOffset = (static_cast<size_t>(y + row) * FontAtlas::CacheTextureWidth + x + firstColumn);
        const size_t pixelOffset = static_cast<size_t>(row) * width + firstColumn;
        std::memcpy(page + pageOffset * bytesPerPixel, pixels + pixelOffset * bytesPerPixel,
            static_cast<size_t>(lastColumn - firstColumn) * bytesPerPixel);
    }
}

// Writes a w x h coverage block into one byte of each two-byte pixel of a blendWidth-wide buffer,
// centred in a blendWidth x blendHeight area.
void placeCentred(std::vector<unsigned char>& blend, int32_t blendWidth, int32_t blendHeight, int32_t byte,
    const unsigned char* coverage, int32_t w, int32_t h)
{
    const int32_t left = (blendWidth - w) / 2;
    const int32_t top = (blendHeight - h) / 2;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x)
            blend[2 * (static_cast<size_t>(top + y) * blendWidth + left + x) + byte] = coverage[y * w + x];
    }
}

// Whether a glyph raster of width x rows pixels fits an atlas page: no larger one is ever placed.
bool fitsAtlasPage(FT_Pos width, FT_Pos rows)
{
    return width <= FontAtlas::CacheTextureWidth && rows <= FontAtlas::CacheTextureHeight;
}

// The size of the raster the loaded glyph renders to, from its outline (FreeType's own figure for it
// is cut to 32 bits); a bitmap glyph is its own raster.
bool loadedGlyphFitsAtlasPage(const FT_GlyphSlot slot)
{
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return fitsAtlasPage(slot->bitmap.width, slot->bitmap.rows);
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    return fitsAtlasPage(((box.xMax + 63) >> 6) - (box.xMin >> 6), ((box.yMax + 63) >> 6) - (box.yMin >> 6));
}

}  // namespace

unsigned char* FontFreeType::getGlyphBitmap(
    char16_t code, int32_t& outWidth, int32_t& outHeight, Rect& outRect, int32_t& xAdvance, bool* largerThanPage)
{
    const auto fail = [&]() -> unsigned char* {
        outRect.size = Size::ZERO;
        xAdvance = 0;
        return nullptr;
    };
    if (!_fontRef)
        return fail();
    const FT_UInt index = FT_Get_Char_Index(_fontRef, code);
    if (!index)
        return fail();
    FT_Int32 flags = FT_LOAD_NO_AUTOHINT;
    if (_distanceFieldEnabled)
        flags |= FT_LOAD_NO_HINTING;
    if (FT_Load_Glyph(_fontRef, index, flags) != 0)
        return fail();
    const FT_GlyphSlot slot = _fontRef->glyph;
    // Rendered whole, a glyph at a huge size would take a raster of gigabytes for nothing: the atlas
    // has no page it fits.
    if (!loadedGlyphFitsAtlasPage(slot)) {
        if (largerThanPage)
            *largerThanPage = true;
        return fail();
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return fail();

    const FT_Glyph_Metrics& metrics = slot->metrics;
    outRect.origin.x = static_cast<float>(metrics.horiBearingX >> 6);
    outRect.origin.y = static_cast<float>(-(metrics.horiBearingY >> 6));
    outRect.size.width = static_cast<float>(metrics.width >> 6);
    outRect.size.height = static_cast<float>(metrics.height >> 6);
    xAdvance = static_cast<int32_t>(metrics.horiAdvance >> 6);
    outWidth = static_cast<int32_t>(slot->bitmap.width);
    outHeight = static_cast<int32_t>(slot->bitmap.rows);

    if (!copyCoverage(slot->bitmap, _glyphPixels))
        return fail();
    // An empty glyph such as the space has no pixels but keeps its advance, outlined or not.
    if (_glyphPixels.empty())
        return nullptr;
    if (_outlineSize > 0.0f)
        return blendWithOutline(code, outWidth, outHeight, outRect, xAdvance, largerThanPage);
    return _glyphPixels.data();
}

unsigned char* FontFreeType::blendWithOutline(
    char16_t code, int32_t& outWidth, int32_t& outHeight, Rect& outRect, int32_t& xAdvance, bool* largerThanPage)
{
    const std::vector<unsigned char> glyph = std::move(_glyphPixels);
    const int32_t glyphWidth = outWidth;
    const int32_t glyphHeight = outHeight;
    int32_t outlineWidth = 0;
    int32_t outlineHeight = 0;
    const std::vector<unsigned char> outline
        = getGlyphBitmapWithOutline(code, outlineWidth, outlineHeight, largerThanPage);
    if (outline.empty()) {
        outRect.size = Size::ZERO;
        xAdvance = 0;
        return nullptr;
    }

    const int32_t blendWidth = std::max(outlineWidth, glyphWidth);
    const int32_t blendHeight = std::max(outlineHeight, glyphHeight);
    _glyphPixels.assign(static_cast<size_t>(blendWidth) * static_cast<size_t>(blendHeight) * 2, 0);
    placeCentred(_glyphPixels, blendWidth, blendHeight, 0, outline.data(), outlineWidth, outlineHeight);
    placeCentred(_glyphPixels, blendWidth, blendHeight, 1, glyph.data(), glyphWidth, glyphHeight);

    xAdvance = static_cast<int32_t>(static_cast<float>(xAdvance) + 2.0f * _outlineSize);
    outRect.size = Size(static_cast<float>(blendWidth), static_cast<float>(blendHeight));
    outWidth = blendWidth;
    outHeight = blendHeight;
    return _glyphPixels.data();
}

std::vector<unsigned char> FontFreeType::getGlyphBitmapWithOutline(
    char16_t code, int32_t& outWidth, int32_t& outHeight, bool* largerThanPage)
{
    std::vector<unsigned char> result;
    const FT_UInt index = _fontRef ? FT_Get_Char_Index(_fontRef, code) : 0;
    if (!index || !_stroker || FT_Load_Glyph(_fontRef, index, FT_LOAD_NO_BITMAP) != 0)
        return result;
    if (_fontRef->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return result;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(_fontRef->glyph, &glyph) != 0)
        return result;

    if (FT_Glyph_StrokeBorder(&glyph, _stroker, 0, 1) == 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline* outline = &reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
        FT_BBox box;
        FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_GRIDFIT, &box);
        const FT_Pos width = (box.xMax - box.xMin) >> 6;
        const FT_Pos rows = (box.yMax - box.yMin) >> 6;
        // A border no atlas page can hold (a huge outline width) is not drawn.
        const bool fits = fitsAtlasPage(width, rows);
        if (!fits && largerThanPage)
            *largerThanPage = true;
        if (width > 0 && rows > 0 && fits) {
            result.assign(static_cast<size_t>(width) * static_cast<size_t>(rows), 0);
            FT_Bitmap bitmap;
            FT_Bitmap_Init(&bitmap);
            bitmap.width = static_cast<unsigned int>(width);
            bitmap.rows = static_cast<unsigned int>(rows);
            bitmap.pitch = width;
            bitmap.num_grays = 256;
            bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
            bitmap.buffer = result.data();
            FT_Outline_Translate(outline, -box.xMin, -box.yMin);
            if (FT_Outline_Get_Bitmap(_fontRef->glyph->library, outline, &bitmap) == 0) {
                outWidth = static_cast<int32_t>(width);
                outHeight = static_cast<int32_t>(rows);
            } else {
                result.clear();
            }
        }
    }
    FT_Done_Glyph(glyph);
    return result;
}

void FontFreeType::renderCharAt(unsigned char* page, int32_t x, int32_t y, const unsigned char* bitmap,
    int32_t bitmapWidth, int32_t bitmapHeight) const
{
    if (_distanceFieldEnabled) {
        const std::vector<unsigned char> field = makeDistanceMap(bitmap, bitmapWidth, bitmapHeight);
        copyIntoPage(
            page, 1, x, y, field.data(), bitmapWidth + 2 * DistanceMapSpread, bitmapHeight + 2 * DistanceMapSpread);
    } else if (_outlineSize > 0.0f) {
        copyIntoPage(page, 2, x, y, bitmap, bitmapWidth, bitmapHeight);
    } else {
        copyIntoPage(page, 1, x, y, bitmap, bitmapWidth, bitmapHeight);
    }
}

}  // namespace kite
