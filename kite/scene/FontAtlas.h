#pragma once

#include "kite/core/Ref.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kite {

class Font;
class Texture2D;

// Where one letter's image lies in an atlas page and how it sits on the pen. The box (U, V, width,
// height) is in points; offsets, advance and clipBottom are in pixels.
struct FontLetterDefinition {
    char16_t letterCharUTF16 = 0;
    float U = 0.0f;
    float V = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // From the pen to the box's left edge.
    float offsetX = 0.0f;
    // From the top of the line down to the box's top edge.
    float offsetY = 0.0f;
    int32_t textureID = 0;
    // False for letters that neither draw nor advance.
    bool validDefinition = false;
    int32_t xAdvance = 0;
    // Between the box's bottom and the bottom of the line.
    int32_t clipBottom = 0;
};

// The pages of letter images of one font at one size and style, and the definition of every letter
// placed in them. Pages are 512 x 512 pixels: A8 (coverage or distance field), or AI88 for outlined
// fonts (outline coverage in the first byte, glyph coverage in the second). TrueType letters are
// rendered into the current page on demand; the other font kinds define all letters up front.
// Main thread only.
class FontAtlas : public Ref {
public:
    static constexpr int CacheTextureWidth = 512;
    static constexpr int CacheTextureHeight = 512;

    // Retains the font. A TrueType font also gets its first, empty page here.
    explicit FontAtlas(Font& font);
    ~FontAtlas() override;

    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Replaces any earlier definition of the same letter.
    void addLetterDefinition(const FontLetterDefinition& letterDefinition);
    // False when the letter has no definition; then only the out definition's validDefinition is set
    // (to false).
    bool getLetterDefinitionForChar(char16_t letterCharUTF16, FontLetterDefinition& letterDefinition) const;
    // Renders the letters of the text that have no definition yet and uploads the page rows they
    // touched. False when the font is not a TrueType font.
    bool prepareLetterDefinitions(const std::u16string& utf16String);
    // Whether the letter was left undrawn because its image is larger than a page (the font has it).
    bool isLetterLargerThanPage(char16_t letterCharUTF16) const
    {
        return _lettersLargerThanPage.count(letterCharUTF16);
    }

    // Retains the texture.
    void addTexture(Texture2D* texture, int32_t slot);
    // Null for an index without a page.
    Texture2D* getTexture(int32_t slot) const;
    const std::map<int32_t, Texture2D*>& getTextures() const { return _atlasTextures; }
    // Releases every page.
    void releaseTextures();

    void setCommonLineHeight(float newHeight) { _commonLineHeight = newHeight; }
    float getCommonLineHeight() const { return _commonLineHeight; }
    Font* getFont() const { return _font; }

private:
    // The rows of the current page touched since its last upload.
    struct PagePass {
        int32_t startY;
        int32_t bottom;
    };

    // Renders one letter into the page buffer at the pen, starting a new page first when the letter
    // would run past the bottom; returns its definition.
    FontLetterDefinition placeLetter(char16_t code, PagePass& pass);
    // Sends the page buffer's rows [fromY, fromY + rows) to the current page texture.
    void uploadRows(int32_t fromY, int32_t rows);
    bool startNewPage();
    // Keeps the letter undrawn for want of a page large enough, and says so once per font and size.
    void refuseLetterLargerThanPage(char16_t code);
    Texture2D* makePageTexture();

    std::map<int32_t, Texture2D*> _atlasTextures;
    std::unordered_map<char16_t, FontLetterDefinition> _fontLetterDefinitions;
    std::unordered_set<char16_t> _lettersLargerThanPage;
    float _commonLineHeight = 0.0f;
    Font* _font;
    int32_t _currentPage = 0;
    std::vector<unsigned char> _currentPageData;
    float _currentPageOrigX = 0.0f;
    float _currentPageOrigY = 0.0f;
    float _letterPadding = 0.0f;
    int32_t _fontAscender = 0;
    bool _outlinedPages = false;
};

}  // namespace kite
