/*
 * Keeps a texture atlas of equal-sized items and draws a prefix of its quads with one quad
 * command. initWithTexture sets item size and blending, builds the atlas, computes the item grid
 * and picks the shader. With opacity modifying colour, setColor stores the colour premultiplied by
 * displayed opacity, and setOpacity reapplies it. Changing the texture recomputes the blend
 * function and this mode.
 */
#include "kite/scene/AtlasNode.h"

#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramState.h"
#include "kite/render/Renderer.h"
#include "kite/render/Texture2D.h"
#include "kite/render/TextureAtlas.h"

#include <algorithm>
#include <new>

namespace kite {

AtlasNode::~AtlasNode()
{
    if (_textureAtlas)
        _textureAtlas->release();
}

bool AtlasNode::initWithTexture(Texture2D* texture, int32_t tileWidth, int32_t tileHeight, int32_t itemsToRender)
{
    _itemWidth = tileWidth;
    _itemHeight = tileHeight;
    _colorUnmodified = Color3B::WHITE;
    _isOpacityModifyRGB = true;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;

    // On failure, init returns false with the item size and blending already set.
    if (!TextureAtlas::replaceHeld(_textureAtlas, texture, itemsToRender))
        return false;

    updateBlendFunc();
    Texture2D* atlasTexture = getTexture();
    // This runs after updateBlendFunc and sets the flag straight from the texture, without
    // reapplying the colour.
    _isOpacityModifyRGB = atlasTexture && atlasTexture->hasPremultipliedAlpha();
    calculateMaxItems();
    _quadsToDraw = itemsToRender;
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    return true;
}

void AtlasNode::calculateMaxItems()
{
    Texture2D* texture = getTexture();
    if (!texture || _itemWidth <= 0 || _itemHeight <= 0) {
        // No grid to fit: a zero-sized item would divide by zero.
        _itemsPerRow = 0;
        _itemsPerColumn = 0;
        return;
    }
    const Size size = _ignoreContentScaleFactor ? texture->getContentSizeInPixels() : texture->getContentSize();
    // Whole items only: a 256 x 100 texture with 16 x 16 items gives 16 per row and 6 per column.
    _itemsPerColumn = static_cast<int32_t>(size.height / static_cast<float>(_itemHeight));
    _itemsPerRow = static_cast<int32_t>(size.width / static_cast<float>(_itemWidth));
}

void AtlasNode::draw(Renderer* renderer, const Mat4& transform, uint32_t)
{
    if (!_textureAtlas)
        return;
    // Never more quads than the atlas holds: the command reads them straight from its array.
    const int64_t count = std::min(_quadsToDraw, _textureAtlas->getCapacity());
    if (count <= 0)
        return;
    Texture2D* texture = getTexture();
    _quadCommand.init(_globalZOrder, texture ? texture->getName() : 0, getGLProgramState(), _blendFunc,
        _textureAtlas->getQuads(), count, transform);
    renderer->addCommand(&_quadCommand);
}

// ---- Colour ----

const Color3B& AtlasNode::getColor() const
{
    return _isOpacityModifyRGB ? _colorUnmodified : Node::getColor();
}

void AtlasNode::setColor(const Color3B& color)
{
    _colorUnmodified = color;
    Color3B stored = color;
    if (_isOpacityModifyRGB) {
        // Example: red 200 at displayed opacity 128 is stored as 200 * 128 / 255 = 100.
        stored.r = static_cast<uint8_t>(stored.r * _displayedOpacity / 255);
        stored.g = static_cast<uint8_t>(stored.g * _displayedOpacity / 255);
        stored.b = static_cast<uint8_t>(stored.b * _displayedOpacity / 255);
    }
    Node::setColor(stored);
}

void AtlasNode::setOpacity(uint8_t opacity)
{
    Node::setOpacity(opacity);
    // The colour as set is premultiplied again by the new opacity.
    if (_isOpacityModifyRGB)
        setColor(_colorUnmodified);
}

void AtlasNode::setOpacityModifyRGB(bool modify)
{
    // The colour is read before the flag changes, so the colour as the user set it is reapplied
    // under the new mode.
    const Color3B color = getColor();
    _isOpacityModifyRGB = modify;
    setColor(color);
}

// ---- Texture and blending ----

Texture2D* AtlasNode::getTexture() const
{
    return _textureAtlas ? _textureAtlas->getTexture() : nullptr;
}

void AtlasNode::setTexture(Texture2D* texture)
{
    if (!_textureAtlas)
        return;
    _textureAtlas->setTexture(texture);
    // The blend function and the opacity mode follow the new texture.
    updateBlendFunc();
    _isOpacityModifyRGB = texture && texture->hasPremultipliedAlpha();
}

void AtlasNode::updateBlendFunc()
{
    const TextureBlending blending = blendingForTexture(getTexture());
    _blendFunc = blending.blendFunc;
    setOpacityModifyRGB(blending.opacityModifiesRGB);
}

}  // namespace kite
