#pragma once

#include "kite/core/math/Vec2.h"
#include "kite/scene/Font.h"

#include <string>

namespace kite {

class BMFontConfiguration;

// A bitmap font: a parsed description and its one page image. Its atlas defines every character up
// front over that page.
class FontFNT : public Font {
public:
    // Autoreleased; null when the description cannot be read or its page image cannot be loaded.
    // imageOffset (pixels) moves every character's rectangle in the page.
    static FontFNT* create(const std::string& fntFilePath, const Vec2& imageOffset = Vec2::ZERO);

    ~FontFNT() override;

    // Null when the description has no characters or a line height of 0, or the page is gone.
    FontAtlas* createFontAtlas() override;
    KerningArray getHorizontalKerningForTextUTF16(const std::u16string& text, int32_t& outNumLetters) const override;
    int32_t getHorizontalKerningForChars(char16_t firstChar, char16_t secondChar) const;

    BMFontConfiguration* getConfiguration() const { return _configuration; }

private:
    FontFNT(BMFontConfiguration* configuration, const Vec2& imageOffset);

    BMFontConfiguration* _configuration;
    // Points.
    Vec2 _imageOffset;
};

}  // namespace kite
