/*
 * Makes character-map fonts from a property list, an image file or a loaded texture. The first two
 * forms end in the texture form, which checks the cell size and keeps the texture retained.
 * createFontAtlas cuts the texture's content size into whole cells and defines one letter per cell
 * on page 0, counting codes row by row from the first code. Kerning is all zeros.
 */
#include "kite/scene/FontCharMap.h"

#include "kite/core/FileUtils.h"
#include "kite/core/Utils.h"
#include "kite/core/Value.h"
#include "kite/render/Texture2D.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/Director.h"
#include "kite/scene/FontAtlas.h"

#include <cstdint>
#include <new>

namespace kite {

FontCharMap* FontCharMap::create(const std::string& plistFile)
{
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(plistFile);
    // The directory keeps its trailing slash. A path without a slash gives npos + 1 = 0, and so an
    // empty directory.
    const std::string directory = fullPath.substr(0, fullPath.rfind('/') + 1);
    const ValueMap dictionary = files->getValueMapFromFile(plistFile);
    // A missing key reads as a default Value; nothing is ever added to the const map.
    const auto read = [&dictionary](const char* key) {
        const auto found = dictionary.find(key);
        return found == dictionary.end() ? Value() : found->second;
    };

    const float scale = Texture2D::getContentScaleFactor();
    // Converts pixels to points, truncated: 32 at scale 2 gives 16, and at scale 3 gives 10. A
    // size below the scale gives 0, which the texture form refuses.
    const int32_t width = utils::truncatedToInt(read("itemWidth").asInt() / scale);
    const int32_t height = utils::truncatedToInt(read("itemHeight").asInt() / scale);
    return create(directory + read("textureFilename").asString(), width, height, read("firstChar").asInt());
}

FontCharMap* FontCharMap::create(
    const std::string& charMapFile, int32_t itemWidth, int32_t itemHeight, int32_t startCharMap)
{
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(charMapFile);
    return texture ? create(texture, itemWidth, itemHeight, startCharMap) : nullptr;
}

FontCharMap* FontCharMap::create(Texture2D* texture, int32_t itemWidth, int32_t itemHeight, int32_t startCharMap)
{
    // A cell without size would divide the grid by zero.
    if (!texture || itemWidth <= 0 || itemHeight <= 0)
        return nullptr;
    auto* font = new (std::nothrow) FontCharMap(texture, itemWidth, itemHeight, startCharMap);
    if (font)
        font->autorelease();
    return font;
}

FontCharMap::FontCharMap(Texture2D* texture, int32_t itemWidth, int32_t itemHeight, int32_t startCharMap)
    : _texture(texture), _mapStartChar(startCharMap), _itemWidth(itemWidth), _itemHeight(itemHeight)
{
    _texture->retain();
}

FontCharMap::~FontCharMap()
{
    _texture->release();
}

FontAtlas* FontCharMap::createFontAtlas()
{
    auto* atlas = new (std::nothrow) FontAtlas(*this);
    if (!atlas)
        return nullptr;
    const Size content = _texture->getContentSize();
    // Truncated, so partial cells at the right or bottom edge get no letter. A 100 x 64 content
    // cut into 16 x 16 cells gives 6 columns, 4 rows and 24 letters.
    const auto rows = static_cast<int32_t>(content.height / static_cast<float>(_itemHeight));
    const auto columns = static_cast<int32_t>(content.width / static_cast<float>(_itemWidth));
    atlas->setCommonLineHeight(static_cast<float>(_itemHeight));

    FontLetterDefinition letter;
    letter.width = static_cast<float>(_itemWidth);
    letter.height = static_cast<float>(_itemHeight);
    letter.validDefinition = true;
    // xAdvance is in pixels while the cell is in points: 16 points at scale 2 advance 32.
    letter.xAdvance = utils::truncatedToInt(static_cast<float>(_itemWidth) * Texture2D::getContentScaleFactor());
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            // Counted wide: a map may start anywhere, and only the low 16 bits name the letter.
            const int64_t code = int64_t(_mapStartChar) + row * columns + column;
            // For example, a first code of 65 with 16 columns gives row 1, column 2 the code 65 +
            // 18 = 83. A code past 0xFFFF wraps, and the later cell then replaces the earlier
            // definition with the same low bits.
            letter.letterCharUTF16 = static_cast<char16_t>(code & 0xFFFF);
            letter.U = static_cast<float>(_itemWidth * column);
            letter.V = static_cast<float>(_itemHeight * row);
            atlas->addLetterDefinition(letter);
        }
    }
    // Every letter keeps textureID 0, which is the slot the map's texture goes into.
    atlas->addTexture(_texture, 0);
    return atlas;
}

KerningArray FontCharMap::getHorizontalKerningForTextUTF16(const std::u16string& text, int32_t& outNumLetters) const
{
    outNumLetters = static_cast<int32_t>(text.size());
    if (text.empty())
        return nullptr;
    // The trailing () zero-fills the array.
    return KerningArray(new (std::nothrow) int32_t[text.size()]());
}

}  // namespace kite
