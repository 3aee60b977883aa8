#pragma once

#include "kite/scene/Font.h"

#include <string>

namespace kite {

class Texture2D;

// A character map: one image cut into a grid of equal cells holding consecutive codes row by row from
// a first code. Its atlas has one letter per cell.
class FontCharMap : public Font {
public:
    // Each form answers an autoreleased font, or null when the image cannot be loaded or a cell would
    // be 0 points wide or high. The property list names "textureFilename" (beside the list),
    // "itemWidth" and "itemHeight" (pixels) and "firstChar"; the other forms take the cell size in
    // points.
    static FontCharMap* create(const std::string& plistFile);
    static FontCharMap* create(
        const std::string& charMapFile, int32_t itemWidth, int32_t itemHeight, int32_t startCharMap);
    static FontCharMap* create(Texture2D* texture, int32_t itemWidth, int32_t itemHeight, int32_t startCharMap);

    ~FontCharMap() override;

    FontAtlas* createFontAtlas() override;
    // As many zeros as letters; null for an empty text.
    KerningArray getHorizontalKerningForTextUTF16(const std::u16string& text, int32_t& outNumLetters) const override;

private:
    FontCharMap(Texture2D* texture, int32_t itemWidth, int32_t itemHeight, int32_t startCharMap);

    Texture2D* _texture;  // retained
    int32_t _mapStartChar;
    // Points.
    int32_t _itemWidth;
    int32_t _itemHeight;
};

}  // namespace kite
