/*
 * Builds and recolours the quads of a character-map text node. initWithString sizes the atlas node
 * for the first text and stores the first code of the map. It then calls setString, which grows
 * the atlas when needed, rebuilds one quad per byte through updateAtlasValues and sets the content
 * size to one cell per byte. updateColor later rewrites only the colours of quads that are already
 * built.
 */
#include "kite/scene/LabelAtlas.h"

#include "kite/render/Texture2D.h"
#include "kite/render/TextureAtlas.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace kite {

LabelAtlas* LabelAtlas::create()
{
    // Nothrow new yields null when allocation fails, and then nothing is autoreleased.
    auto* label = new (std::nothrow) LabelAtlas();
    if (label)
        label->autorelease();
    return label;
}

LabelAtlas::~LabelAtlas()
{
    _string.clear();
}

bool LabelAtlas::initWithString(
    const std::string& string, Texture2D* texture, int32_t itemWidth, int32_t itemHeight, int32_t startCharMap)
{
    // The atlas starts with room for one quad per byte of the first text.
    if (!AtlasNode::initWithTexture(texture, itemWidth, itemHeight, static_cast<int32_t>(string.size())))
        return false;
    // Set before setString, because updateAtlasValues subtracts it from every byte.
    _mapStartChar = startCharMap;
    setString(string);
    return true;
}

std::string LabelAtlas::getDescription() const
{
    char text[100];
    std::snprintf(text, sizeof(text), "<LabelAtlas | Tag = %d, Label = '", getTag());
    // snprintf cuts only the prefix at 100 bytes; the text is appended as a std::string, so its
    // length is not limited.
    return text + _string + "'>";
}

void LabelAtlas::setString(const std::string& label)
{
    const auto length = static_cast<int64_t>(label.size());
    // The atlas only grows; a shorter text keeps the room it has, and _quadsToDraw limits what is
    // drawn.
    if (_textureAtlas && length > _textureAtlas->getTotalQuads())
        _textureAtlas->resizeCapacity(length);
    _string = label;
    updateAtlasValues();
    // One cell per byte: 5 bytes with 16-point cells give a width of 80 points.
    setContentSize(Size(static_cast<float>(length * _itemWidth), static_cast<float>(_itemHeight)));
    _quadsToDraw = length;
}

void LabelAtlas::updateAtlasValues()
{
    // With no grid or atlas yet there is nothing to lay out, and cell / _itemsPerRow would divide
    // by zero.
    if (_itemsPerRow == 0 || !_textureAtlas)
        return;
    Texture2D* texture = _textureAtlas->getTexture();
    const auto textureWide = static_cast<float>(texture->getPixelsWide());
    const auto textureHigh = static_cast<float>(texture->getPixelsHigh());
    // Texture coordinates need pixels, so the cell size in points is scaled. At factor 2, 16-point
    // cells are 32 pixels wide, and in a 256-pixel texture column 3 spans 96/256 to 128/256.
    const float scale = _ignoreContentScaleFactor ? 1.0f : Texture2D::getContentScaleFactor();
    const float cellWidth = static_cast<float>(_itemWidth) * scale;
    const float cellHeight = static_cast<float>(_itemHeight) * scale;

    const Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    for (size_t i = 0; i < _string.size(); ++i) {
        // Bytes outside the map wrap; past the grid they point below the image.
        const int32_t cell = (static_cast<uint8_t>(_string[i]) - _mapStartChar) & 0xFF;
        // With start code 48 and 10 cells per row, byte 61 gives cell 13, which is row 1, column
        // 3.
        const int32_t row = cell / _itemsPerRow;
        const int32_t column = cell % _itemsPerRow;
        const float left = cellWidth * static_cast<float>(column) / textureWide;
        const float right = left + cellWidth / textureWide;
        const float top = cellHeight * static_cast<float>(row) / textureHigh;
        const float bottom = top + cellHeight / textureHigh;
        // Positions are in points, each quad one cell right of the one before. The top texture row
        // goes to the top vertices at y = item height.
        const auto x0 = static_cast<float>(_itemWidth) * static_cast<float>(i);
        const auto x1 = x0 + static_cast<float>(_itemWidth);
        const auto y1 = static_cast<float>(_itemHeight);

        TexturedQuad quad;
        quad.tl = { Vec3(x0, y1, 0.0f), color, { left, top } };
        quad.tr = { Vec3(x1, y1, 0.0f), color, { right, top } };
        quad.bl = { Vec3(x0, 0.0f, 0.0f), color, { left, bottom } };
        quad.br = { Vec3(x1, 0.0f, 0.0f), color, { right, bottom } };
        // Also counts the quad in use and marks the atlas for upload.
        _textureAtlas->updateQuad(quad, static_cast<int64_t>(i));
    }
}

void LabelAtlas::updateColor()
{
    if (!_textureAtlas)
        return;
    const Color4B color = quadColor(_displayedColor, _displayedOpacity, _isOpacityModifyRGB);
    // Clamped so a text longer than the atlas's quads is not read past the end.
    const int64_t count = std::min<int64_t>(static_cast<int64_t>(_string.size()), _textureAtlas->getTotalQuads());
    TexturedQuad* quads = _textureAtlas->getQuads();
    for (int64_t i = 0; i < count; ++i) {
        // Each quad is copied, given the colour, and written back through updateQuad so the atlas
        // registers the change.
        TexturedQuad quad = quads[i];
        quad.tl.color = quad.tr.color = quad.bl.color = quad.br.color = color;
        _textureAtlas->updateQuad(quad, i);
    }
}

}  // namespace kite
