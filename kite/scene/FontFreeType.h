#pragma once

#include "kite/core/Data.h"
#include "kite/core/math/Geometry.h"
#include "kite/scene/Font.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// FreeType's handles, without its headers.
struct FT_FaceRec_;
struct FT_StrokerRec_;

namespace kite {

// The bytes of one font file, shared by every face made from it.
struct FontDataRef {
    Data data;
    uint32_t referenceCount = 0;
};

// A TrueType font read through FreeType: renders single glyphs on demand (plain, outlined by a stroker,
// or as 8-bit distance fields) into the pages of its FontAtlas, and answers metrics and pair kerning.
// Main thread only.
class FontFreeType : public Font {
public:
    // Margin in pixels around a distance-field glyph.
    static constexpr int DistanceMapSpread = 3;

    // A font with its creation reference (not autoreleased: createFontAtlas consumes it), or null when
    // the file cannot be read or FreeType refuses the face or the size. outline is in points.
    static FontFreeType* create(const std::string& fontName, int32_t fontSize, GlyphCollection glyphs,
        const char* customGlyphs, bool distanceFieldEnabled = false, int32_t outline = 0);
    // Destroys the FreeType library once no face or stroker is alive: at once when none is, else when
    // the last one goes.
    static void shutdownFreeType();
    // The cached bytes of a font file, or null when no face uses that file.
    static const FontDataRef* getCachedFontData(const std::string& fontName);

    ~FontFreeType() override;

    // The atlas over this font (prefilled unless the collection is DYNAMIC), which becomes the font's
    // only owner; null when it cannot be made.
    FontAtlas* createFontAtlas() override;
    KerningArray getHorizontalKerningForTextUTF16(const std::u16string& text, int32_t& outNumLetters) const override;
    int32_t getHorizontalKerningForChars(char16_t firstChar, char16_t secondChar) const;

    // Whole pixels at the face's size.
    int32_t getFontMaxHeight() const override;
    virtual int32_t getFontAscender() const;

    bool isDistanceFieldEnabled() const { return _distanceFieldEnabled; }
    // Outline width in pixels; 0 without an outline.
    float getOutlineSize() const { return _outlineSize; }
    const std::string& getFontName() const { return _fontName; }
    // The size the face was made at, in points.
    int32_t getFontSize() const { return _fontSize; }

    // The glyph's pixels, tightly packed rows of outWidth bytes (two bytes a pixel with an outline:
    // outline coverage, then glyph coverage), valid until the next call; null for a glyph without
    // pixels (a space keeps its advance), or on failure or for a glyph (or its outline) larger than an
    // atlas page, which is not rendered (zero rect size and advance; *largerThanPage tells this last
    // case apart). outRect's origin is the bearing (x right, y up negated), its size the glyph box in
    // pixels.
    unsigned char* getGlyphBitmap(char16_t code, int32_t& outWidth, int32_t& outHeight, Rect& outRect,
        int32_t& xAdvance, bool* largerThanPage = nullptr);
    // The stroked outside border of the glyph as tightly packed 8-bit coverage of outWidth x
    // outHeight; empty on failure or when it is larger than an atlas page (then *largerThanPage is set).
    std::vector<unsigned char> getGlyphBitmapWithOutline(
        char16_t code, int32_t& outWidth, int32_t& outHeight, bool* largerThanPage = nullptr);
    // Writes one glyph of getGlyphBitmap with its top-left at (x, y) into a page buffer of
    // FontAtlas::CacheTextureWidth x CacheTextureHeight pixels; whatever falls outside the page is cut.
    void renderCharAt(unsigned char* page, int32_t x, int32_t y, const unsigned char* bitmap, int32_t bitmapWidth,
        int32_t bitmapHeight) const;

protected:
    FontFreeType(bool distanceFieldEnabled, int32_t outline);
    bool createFontObject(const std::string& fontName, int32_t fontSize);

private:
    unsigned char* blendWithOutline(
        char16_t code, int32_t& outWidth, int32_t& outHeight, Rect& outRect, int32_t& xAdvance, bool* largerThanPage);

    FT_FaceRec_* _fontRef = nullptr;
    FT_StrokerRec_* _stroker = nullptr;
    std::string _fontName;
    int32_t _fontSize = 0;
    bool _distanceFieldEnabled = false;
    float _outlineSize = 0.0f;
    // Holds the pixels handed out by getGlyphBitmap when FreeType's own rows cannot be used as they are.
    std::vector<unsigned char> _glyphPixels;
};

}  // namespace kite
