/*
 * Creates sprites, sets their texture and region, and keeps one textured quad of four coloured
 * vertices that is drawn through a QuadCommand when the sprite is not batched. setTextureRect is
 * the hub: from the region, the rotated and flip flags, the untrimmed size and the frame offset it
 * recomputes the texture coordinates, the draw offset and the vertex positions. A sprite in a
 * batch only marks itself dirty. The texture must be set before the region, because texture
 * coordinates divide by the texture's pixel size.
 */
#include "kite/scene/Sprite.h"

#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramState.h"
#include "kite/render/Image.h"
#include "kite/render/Renderer.h"
#include "kite/render/Texture2D.h"
#include "kite/render/TextureAtlas.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/Animation.h"
#include "kite/scene/AnimationCache.h"
#include "kite/scene/Director.h"
#include "kite/scene/SpriteFrame.h"
#include "kite/scene/SpriteFrameCache.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

namespace kite {

namespace {

// The cache key of the texture that stands in when a sprite has none.
const char* const kWhiteTextureKey = "/kt_2x2_white_image";

// Null when there is no director, and every caller then treats the texture as missing.
TextureCache* textureCache()
{
    Director* director = Director::getInstance();
    return director ? director->getTextureCache() : nullptr;
}

// Returns the cached white texture, building a 2×2 RGBA image of all-0xFF bytes (4 pixels × 4
// bytes = 16) and adding it under the key the first time. It returns null when there is no cache,
// the image cannot be allocated or initialisation fails.
Texture2D* whiteTexture()
{
    TextureCache* cache = textureCache();
    if (!cache)
        return nullptr;
    if (Texture2D* texture = cache->getTextureForKey(kWhiteTextureKey))
        return texture;
    unsigned char pixels[16];
    std::memset(pixels, 0xFF, sizeof(pixels));
    auto* image = new (std::nothrow) Image();
    if (!image)
        return nullptr;
    Texture2D* texture = nullptr;
    if (image->initWithRawRGBA(pixels, sizeof(pixels), 2, 2, 8, false))
        texture = cache->addImage(image, kWhiteTextureKey);
    image->release();
    return texture;
}

// Shared factory: on a successful init the sprite is autoreleased and returned; on a failed init
// it is deleted and null is returned.
template <class Init> Sprite* createSprite(Init init)
{
    auto* sprite = new (std::nothrow) Sprite();
    if (sprite && init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

// Multiplies every component. For example, (10, 20, 30, 40) with factor 2 gives (20, 40, 60, 80).
Rect scaled(const Rect& rect, float factor)
{
    return Rect(rect.origin.x * factor, rect.origin.y * factor, rect.size.width * factor, rect.size.height * factor);
}

} // namespace

// ---- Creation ----

Sprite* Sprite::create()
{
    return createSprite([](Sprite* sprite) { return sprite->init(); });
}

Sprite* Sprite::create(const std::string& filename)
{
    return createSprite([&](Sprite* sprite) { return sprite->initWithFile(filename); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    return createSprite([&](Sprite* sprite) { return sprite->initWithTexture(texture); });
}

Sprite* Sprite::createWithTextureRect(Texture2D* texture, const Rect& rect, bool rotated)
{
    return createSprite([&](Sprite* sprite) { return sprite->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame)
{
    if (!spriteFrame)
        return nullptr;
    return createSprite([&](Sprite* sprite) { return sprite->initWithSpriteFrame(spriteFrame); });
}

// Balances the retain taken by setTexture.
Sprite::~Sprite()
{
    if (_texture)
        _texture->release();
}

std::string Sprite::getDescription() const
{
    // A batched sprite reports the atlas's texture, not its own.
    Texture2D* texture = _batchNode && _textureAtlas ? _textureAtlas->getTexture() : _texture;
    char text[96];
    std::snprintf(text, sizeof(text), "<Sprite | Tag = %d, TextureID = %d>", _tag,
        texture ? static_cast<int>(texture->getName()) : 0);
    return text;
}

// ---- Initialisers ----

bool Sprite::init()
{
    // With no texture, setTexture falls back to the white texture and the region is empty.
    return initWithTexture(nullptr, Rect());
}

bool Sprite::initWithTexture(Texture2D* texture)
{
    Rect rect;
    if (texture)
        rect.size = texture->getContentSize();
    return initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect)
{
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    // If Node::init fails, the setup below is skipped, but the sprite is still marked dirty and
    // the failure is returned.
    const bool initialised = Node::init();
    if (initialised) {
        // Cleared first because setTexture does nothing while _batchNode is set.
        _batchNode = nullptr;
        _vertexDataDirtyPassedOn = false;
        setDirty(false);
        _opacityModifyRGB = true;
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
        _flippedX = false;
        _flippedY = false;
        setAnchorPoint(Vec2(0.5f, 0.5f));
        _offsetPosition = Vec2();
        _quad = TexturedQuad();
        const Color4B white(255, 255, 255, 255);
        _quad.bl.color = white;
        _quad.br.color = white;
        _quad.tl.color = white;
        _quad.tr.color = white;
        setGLProgramState(
            GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
        // The texture must come before the region, because setTextureCoords reads its pixel size.
        setTexture(texture);
        setTextureRect(rect, rotated, rect.size);
        setBatchNode(nullptr);
    }
    _vertexDataDirtyPassedOn = true;
    setDirty(true);
    return initialised;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame)
{
    if (!spriteFrame)
        return false;
    // The frame's texture and rect set the sprite up; setSpriteFrame then applies the frame's
    // offset, rotation and original size. It runs even if init failed.
    const bool initialised = initWithTexture(spriteFrame->getTexture(), spriteFrame->getRect());
    setSpriteFrame(spriteFrame);
    return initialised;
}

bool Sprite::initWithSpriteFrameName(const std::string& spriteFrameName)
{
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    return initWithSpriteFrame(frames ? frames->getSpriteFrameByName(spriteFrameName) : nullptr);
}

bool Sprite::initWithFile(const std::string& filename)
{
    TextureCache* cache = textureCache();
    Texture2D* texture = cache ? cache->addImage(filename) : nullptr;
    if (!texture)
        return false;
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect)
{
    TextureCache* cache = textureCache();
    Texture2D* texture = cache ? cache->addImage(filename) : nullptr;
    if (!texture)
        return false;
    return initWithTexture(texture, rect);
}

// ---- Texture and region ----

void Sprite::setTexture(const std::string& filename)
{
    TextureCache* cache = textureCache();
    Texture2D* texture = cache ? cache->addImage(filename) : nullptr;
    // If the load fails, setTexture falls back to the white texture while the region becomes
    // empty.
    setTexture(texture);
    setTextureRect(Rect(Vec2(), texture ? texture->getContentSize() : Size()));
}

void Sprite::setTexture(Texture2D* texture)
{
    if (!texture)
        texture = whiteTexture();
    // A batched sprite keeps drawing with the atlas texture; setting the same texture again does
    // nothing.
    if (_batchNode || texture == _texture)
        return;
    // The new texture is retained before the old one is released.
    if (texture)
        texture->retain();
    if (_texture)
        _texture->release();
    _texture = texture;
    updateBlendFunc();
}

void Sprite::updateBlendFunc()
{
    // Premultiplied textures get the premultiplied blend and have opacity scale the RGB values;
    // all other textures get the plain alpha blend.
    if (_texture && _texture->hasPremultipliedAlpha()) {
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
        setOpacityModifyRGB(true);
    } else {
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
        setOpacityModifyRGB(false);
    }
}

void Sprite::setTextureRect(const Rect& rect)
{
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    _rectRotated = rotated;
    // The content size is the untrimmed size, which may be larger than the trimmed region drawn
    // from the texture.
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);

    Vec2 relativeOffset = _unflippedOffsetPositionFromCenter;
    if (_flippedX)
        relativeOffset.x = -relativeOffset.x;
    if (_flippedY)
        relativeOffset.y = -relativeOffset.y;
    // Centres the trimmed region in the content, then shifts it by the frame offset. Example:
    // content 100×80, region 60×40 and offset (5, 0) give (25, 20); with X flipped they give (15,
    // 20).
    _offsetPosition.x = relativeOffset.x + (_contentSize.width - _rect.size.width) / 2;
    _offsetPosition.y = relativeOffset.y + (_contentSize.height - _rect.size.height) / 2;

    // Batched sprites only mark themselves dirty instead of writing own-space vertex positions.
    if (_batchNode)
        setDirty(true);
    else
        setQuadPositionsInOwnSpace();
}

void Sprite::setVertexRect(const Rect& rect)
{
    _rect = rect;
}

void Sprite::setQuadPositionsInOwnSpace()
{
    // The corners are laid out in the node's own space, starting at the offset and spanning the
    // region's size.
    const float x1 = _offsetPosition.x;
    const float y1 = _offsetPosition.y;
    const float x2 = x1 + _rect.size.width;
    const float y2 = y1 + _rect.size.height;
    _quad.bl.position = Vec3(x1, y1, 0.0f);
    _quad.br.position = Vec3(x2, y1, 0.0f);
    _quad.tl.position = Vec3(x1, y2, 0.0f);
    _quad.tr.position = Vec3(x2, y2, 0.0f);
}

void Sprite::setTextureCoords(const Rect& rectInPoints)
{
    // Points are converted to pixels by the content scale factor and then divided by the pixel
    // size to give 0–1 coordinates. Example: x 32, width 64, a 256-pixel-wide texture and factor 1
    // give left 0.125 and right 0.375.
    const Rect rect = scaled(rectInPoints, Texture2D::getContentScaleFactor());
    Texture2D* texture = _batchNode && _textureAtlas ? _textureAtlas->getTexture() : _texture;
    // Without a texture, the old coordinates stay in place.
    if (!texture)
        return;
    const float width = static_cast<float>(texture->getPixelsWide());
    const float height = static_cast<float>(texture->getPixelsHigh());

    if (_rectRotated) {
        // Stored turned: the region's width runs down the texture and its height across.
        float left = rect.origin.x / width;
        float right = (rect.origin.x + rect.size.height) / width;
        float top = rect.origin.y / height;
        float bottom = (rect.origin.y + rect.size.width) / height;
        if (_flippedX)
            std::swap(top, bottom);
        if (_flippedY)
            std::swap(left, right);
        _quad.bl.texCoords = { left, top };
        _quad.br.texCoords = { left, bottom };
        _quad.tl.texCoords = { right, top };
        _quad.tr.texCoords = { right, bottom };
        return;
    }
    float left = rect.origin.x / width;
    float right = (rect.origin.x + rect.size.width) / width;
    float top = rect.origin.y / height;
    float bottom = (rect.origin.y + rect.size.height) / height;
    if (_flippedX)
        std::swap(left, right);
    if (_flippedY)
        std::swap(top, bottom);
    // Unrotated: the bottom-left vertex takes the left edge and the bottom row of the region.
    _quad.bl.texCoords = { left, bottom };
    _quad.br.texCoords = { right, bottom };
    _quad.tl.texCoords = { left, top };
    _quad.tr.texCoords = { right, top };
}

void Sprite::setFlippedX(bool flippedX)
{
    // Unchanged flags do no work; otherwise the whole region is recomputed from the current rect,
    // rotation and content size.
    if (_flippedX == flippedX)
        return;
    _flippedX = flippedX;
    setTextureRect(_rect, _rectRotated, _contentSize);
}

void Sprite::setFlippedY(bool flippedY)
{
    if (_flippedY == flippedY)
        return;
    _flippedY = flippedY;
    setTextureRect(_rect, _rectRotated, _contentSize);
}

// ---- Sprite frames ----

void Sprite::setSpriteFrame(const std::string& spriteFrameName)
{
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    setSpriteFrame(frames ? frames->getSpriteFrameByName(spriteFrameName) : nullptr);
}

void Sprite::setSpriteFrame(SpriteFrame* spriteFrame)
{
    // A null frame leaves the sprite unchanged.
    if (!spriteFrame)
        return;
    _unflippedOffsetPositionFromCenter = spriteFrame->getOffset();
    Texture2D* texture = spriteFrame->getTexture();
    if (texture != _texture)
        setTexture(texture);
    _rectRotated = spriteFrame->isRotated();
    // The frame's original size becomes the content size, so trimmed frames keep their full
    // extent.
    setTextureRect(spriteFrame->getRect(), _rectRotated, spriteFrame->getOriginalSize());
}

void Sprite::setDisplayFrame(SpriteFrame* spriteFrame)
{
    setSpriteFrame(spriteFrame);
}

// True when the frame's rect, texture GL name and offset match the sprite's; a missing texture on
// either side counts as name 0.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const
{
    if (!frame)
        return false;
    Texture2D* frameTexture = frame->getTexture();
    const GLuint frameName = frameTexture ? frameTexture->getName() : 0;
    const GLuint ownName = _texture ? _texture->getName() : 0;
    return frame->getRect().equals(_rect) && frameName == ownName
        && frame->getOffset().equals(_unflippedOffsetPositionFromCenter);
}

SpriteFrame* Sprite::getSpriteFrame() const
{
    const float factor = Texture2D::getContentScaleFactor();
    // Returns a new frame with the rect, offset and size multiplied by the content scale factor.
    return SpriteFrame::create(_texture, scaled(_rect, factor), _rectRotated,
        Vec2(_unflippedOffsetPositionFromCenter.x * factor, _unflippedOffsetPositionFromCenter.y * factor),
        Size(_contentSize.width * factor, _contentSize.height * factor));
}

SpriteFrame* Sprite::getDisplayFrame() const
{
    return getSpriteFrame();
}

SpriteFrame* Sprite::displayFrame() const
{
    return getSpriteFrame();
}

void Sprite::setDisplayFrameWithAnimationName(const std::string& animationName, int64_t frameIndex)
{
    AnimationCache* animations = AnimationCache::getInstance();
    Animation* animation = animations ? animations->getAnimation(animationName) : nullptr;
    // A missing animation or an index outside [0, frame count) leaves the sprite unchanged.
    if (!animation || frameIndex < 0 || frameIndex >= animation->getFrames().size())
        return;
    setSpriteFrame(animation->getFrames().at(frameIndex)->getSpriteFrame());
}

// ---- Colour ----

void Sprite::setOpacityModifyRGB(bool modify)
{
    if (_opacityModifyRGB == modify)
        return;
    _opacityModifyRGB = modify;
    updateColor();
}

void Sprite::updateColor()
{
    // With opacityModifyRGB the colour is premultiplied. Example: red 200 at opacity 128 gives 200
    // × 0.502 ≈ 100.
    Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    if (_opacityModifyRGB) {
        const float opacity = _displayedOpacity / 255.0f;
        color.r = static_cast<uint8_t>(color.r * opacity);
        color.g = static_cast<uint8_t>(color.g * opacity);
        color.b = static_cast<uint8_t>(color.b * opacity);
    }
    _quad.bl.color = color;
    _quad.br.color = color;
    _quad.tl.color = color;
    _quad.tr.color = color;

    if (!_batchNode)
        return;
    // A batched sprite with an atlas slot writes its quad straight into the atlas; without one it
    // only marks itself dirty.
    if (_atlasIndex != INDEX_NOT_INITIALIZED && _textureAtlas)
        _textureAtlas->updateQuad(_quad, _atlasIndex);
    else
        setDirty(true);
}

// ---- Drawing on its own ----

QuadCommand& Sprite::quadCommand()
{
    // Created on first use and then reused for every draw.
    if (!_quadCommand)
        _quadCommand = std::make_unique<QuadCommand>();
    return *_quadCommand;
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    // The answer only changes with the transform.
    if (flags & FLAGS_TRANSFORM_DIRTY)
        _insideBounds = renderer->checkVisibility(transform, _contentSize);
    if (!_insideBounds || !_texture)
        return;
    QuadCommand& command = quadCommand();
    // The command is given the address of _quad with a count of 1, so it reads the sprite's
    // current quad.
    command.init(_globalZOrder, _texture->getName(), getGLProgramState(), _blendFunc, &_quad, 1, transform);
    renderer->addCommand(&command);
}

} // namespace kite
