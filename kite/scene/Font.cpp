/*
 * Records which glyph collection a font uses and answers the UTF-8 letters to prefill, either
 * built in or copied from the caller's text.
 */
#include "kite/scene/Font.h"

namespace kite {

namespace {

// '!' to '~' in code order, then the space.
const char kGlyphsNEHE[]
    = "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~ ";

// '"', '!', then '#' to '~', then U+00A1 to U+00FE (two bytes each), then the space.
const char kGlyphsASCII[]
    = "\"!#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
      "¡¢£¤¥¦§¨©ª«¬\u00AD®¯°±²³´µ¶·¸¹º»¼½¾¿ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþ ";

}  // namespace

Font::~Font() = default;

void Font::setCurrentGlyphCollection(GlyphCollection glyphs, const char* customGlyphs)
{
    // Reset first, so switching to NEHE or ASCII drops an earlier custom copy. CUSTOM or DYNAMIC
    // with a null text keeps no copy, and getCurrentGlyphCollection then answers null.
    _customGlyphs.reset();
    if ((glyphs == GlyphCollection::DYNAMIC || glyphs == GlyphCollection::CUSTOM) && customGlyphs)
        _customGlyphs = std::make_unique<std::string>(customGlyphs);
    _usedGlyphs = glyphs;
}

const char* Font::getCurrentGlyphCollection() const
{
    if (_customGlyphs)
        return _customGlyphs->c_str();
    switch (_usedGlyphs) {
    case GlyphCollection::NEHE:
        return kGlyphsNEHE;
    case GlyphCollection::ASCII:
        return kGlyphsASCII;
    default:
        return nullptr;
    }
}

}  // namespace kite
