/*
 * Describes one region of a texture in both pixels and points, together with its trim offset, its
 * untrimmed size and whether it is rotated. The frame either holds the texture directly with one
 * retained reference, or names it by file and looks it up in the director's texture cache on each
 * getTexture call. setGeometry derives the point values by dividing the pixel values by the
 * content scale factor.
 */
#include "kite/scene/SpriteFrame.h"

#include "kite/render/Texture2D.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/Director.h"

#include <new>

namespace kite {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
    const Size& originalSizeInPixels)
{
    auto* frame = new (std::nothrow) SpriteFrame();
    if (!frame)
        return nullptr;
    // Both initialisers always answer true, so create fails only on allocation.
    frame->initWithTexture(texture, rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    frame->autorelease();
    return frame;
}

SpriteFrame::~SpriteFrame()
{
    if (_texture)
        _texture->release();
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
    const Vec2& offsetInPixels, const Size& originalSizeInPixels)
{
    setTexture(texture);
    setGeometry(rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    return true;
}

bool SpriteFrame::initWithTextureFilename(const std::string& filename, const Rect& rectInPixels, bool rotated,
    const Vec2& offsetInPixels, const Size& originalSizeInPixels)
{
    setTexture(nullptr);
    _textureFilename = filename;
    setGeometry(rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    return true;
}

void SpriteFrame::setGeometry(
    const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels, const Size& originalSizeInPixels)
{
    // Example: with a scale factor of 2, the pixel rect (10, 20, 64, 32) gives the point rect (5,
    // 10, 32, 16).
    const float scale = Texture2D::getContentScaleFactor();
    _rectInPixels = rectInPixels;
    _rect = Rect(rectInPixels.origin.x / scale, rectInPixels.origin.y / scale, rectInPixels.size.width / scale,
        rectInPixels.size.height / scale);
    _offsetInPixels = offsetInPixels;
    _offset = Vec2(offsetInPixels.x / scale, offsetInPixels.y / scale);
    _originalSizeInPixels = originalSizeInPixels;
    _originalSize = Size(originalSizeInPixels.width / scale, originalSizeInPixels.height / scale);
    _rotated = rotated;
}

Texture2D* SpriteFrame::getTexture() const
{
    if (_texture)
        return _texture;
    if (_textureFilename.empty())
        return nullptr;
    Director* director = Director::getInstance();
    TextureCache* cache = director ? director->getTextureCache() : nullptr;
    // The loaded texture is not stored in _texture, so each call asks the cache again.
    return cache ? cache->addImage(_textureFilename) : nullptr;
}

void SpriteFrame::setTexture(Texture2D* texture)
{
    if (texture == _texture)
        return;
    // The new texture is retained before the old one is released. Passing the texture already held
    // returns early and changes nothing.
    if (texture)
        texture->retain();
    if (_texture)
        _texture->release();
    _texture = texture;
}

SpriteFrame* SpriteFrame::clone() const
{
    auto* copy = new (std::nothrow) SpriteFrame();
    if (!copy)
        return nullptr;
    // The copy takes the file name and pixel geometry, then retains the same texture, so both
    // frames share it.
    copy->initWithTextureFilename(_textureFilename, _rectInPixels, _rotated, _offsetInPixels, _originalSizeInPixels);
    copy->setTexture(_texture);
    copy->autorelease();
    return copy;
}

} // namespace kite
