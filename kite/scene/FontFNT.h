#pragma once

#include "kite/core/math/Vec2.h"
#include "kite/scene/Font.h"

#include <string>

namespace kite {

class BMFontConfiguration;

// A bitmap font: a parsed description and its page pictures. Its atlas defines every character up
// front, each over its own page.
class FontFNT : public Font {
public:
    // Autoreleased; null (said once) when the description cannot be read, names no page, or a page
    // names no file or its picture cannot be loaded.
    // imageOffset (pixels) moves every character's rectangle in the page.
    static FontFNT* create(const std::string& fntFilePath, const Vec2& imageOffset = Vec2::ZERO);

    ~FontFNT() override;

    // Null (said once) when the description has a line height of 0, no character that 16-bit text can
    // show on a page it names, or a page is gone. Characters above U+FFFF or on pages the description
    // does not name are left out, said once.
    FontAtlas* createFontAtlas() override;
    KerningArray getHorizontalKerningForTextUTF16(const std::u16string& text, int32_t& outNumLetters) const override;
    int32_t getHorizontalKerningForChars(char16_t firstChar, char16_t secondChar) const;

    BMFontConfiguration* getConfiguration() const { return _configuration; }

private:
    FontFNT(BMFontConfiguration* configuration, const std::string& fntFilePath, const Vec2& imageOffset);

    BMFontConfiguration* _configuration;
    // As given, for messages.
    std::string _fntFilePath;
    // Points.
    Vec2 _imageOffset;
};

}  // namespace kite
