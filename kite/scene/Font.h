#pragma once

#include "kite/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kite {

class FontAtlas;

// Which letters an atlas is filled with when it is made: none (letters are added as texts need them),
// the two built-in sets, or a caller's own UTF-8 text.
enum class GlyphCollection : int32_t {
    DYNAMIC = 0,
    NEHE = 1,
    ASCII = 2,
    CUSTOM = 3,
};

// Kerning of a text, one entry per UTF-16 letter: entry i holds the kerning of the pair that ends at
// letter i, so entry 0 is always 0.
using KerningArray = std::unique_ptr<int32_t[]>;

// A source of letters that fills a FontAtlas: a TrueType face, a bitmap font or a character map.
class Font : public Ref {
public:
    ~Font() override;

    // A new atlas over this font, with one reference for the caller; null on failure.
    virtual FontAtlas* createFontAtlas() = 0;
    // Null for an empty text; outNumLetters is the text's length.
    virtual KerningArray getHorizontalKerningForTextUTF16(const std::u16string& text, int32_t& outNumLetters) const = 0;
    // The UTF-8 letters to prefill: the custom copy when there is one, else the NEHE or ASCII set for
    // those collections, else null.
    virtual const char* getCurrentGlyphCollection() const;
    virtual int32_t getFontMaxHeight() const { return 0; }

    // NEHE and ASCII keep no custom text; DYNAMIC and CUSTOM keep a copy of customGlyphs when given.
    void setCurrentGlyphCollection(GlyphCollection glyphs, const char* customGlyphs = nullptr);
    GlyphCollection getGlyphCollection() const { return _usedGlyphs; }

protected:
    GlyphCollection _usedGlyphs = GlyphCollection::ASCII;
    std::unique_ptr<std::string> _customGlyphs;
};

}  // namespace kite
