/*
 * Draws one source sprite, either whole or cut into nine slices, at any content size. The source
 * is retained in _scale9Image, and the slices live in _protectedChildren while nine-slicing is on.
 * Every image entry point ends in updateWithSprite. That call swaps the retained source and drops
 * the old slices. It then records region, trim offset, rotation, untrimmed size and insets, builds
 * slices when enabled, and resets the content size. Size changes only mark positions dirty;
 * sortAllProtectedChildren, run from visit, places the slices later. Flipping is stored as the
 * sign of the node's scale. Colour, opacity and scene events are passed to the slices and the
 * source by hand.
 */
#include "kite/ui/Scale9Sprite.h"

#include "kite/render/Texture2D.h"
#include "kite/scene/Director.h"
#include "kite/scene/Sprite.h"
#include "kite/scene/SpriteBatchNode.h"
#include "kite/scene/SpriteFrame.h"
#include "kite/scene/SpriteFrameCache.h"
#include "kite/ui/Create.h"

namespace kite::ui {

namespace {

// Negation undoes itself, so the same helper serves both setter and getter. For example, setting 2
// while flipped stores -2, and the getter answers 2.
float mirrored(float scale, bool flipped)
{
    return flipped ? -scale : scale;
}

}  // namespace

Scale9Sprite* Scale9Sprite::create()
{
    return createAutoreleased<Scale9Sprite>();
}

Scale9Sprite::Scale9Sprite()
{
    // Centre anchor by default. Widgets such as the loading bar set their own.
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Scale9Sprite::~Scale9Sprite()
{
    // Slices are removed before the source is released, which gives back the one retain taken in
    // updateWithSprite.
    cleanupSlicedSprites();
    if (_scale9Image)
        _scale9Image->release();
}

bool Scale9Sprite::init()
{
    return init(nullptr, Rect(), Rect());
}

// ---- Sources ----

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets)
{
    // A file that fails to load answers false before anything changes.
    Sprite* sprite = Sprite::create(file);
    if (!sprite)
        return false;
    return init(sprite, rect, capInsets);
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect)
{
    return initWithFile(file, rect, Rect());
}

// Only the insets are given, so the empty rect later selects the whole texture.
bool Scale9Sprite::initWithFile(const Rect& capInsets, const std::string& file)
{
    return initWithFile(file, Rect(), capInsets);
}

bool Scale9Sprite::initWithFile(const std::string& file)
{
    return initWithFile(file, Rect());
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    if (!frame)
        return false;
    // A null frame, or a frame without a texture, answers false. Otherwise the frame's rect,
    // rotation, trim offset and untrimmed size all pass on.
    Texture2D* texture = frame->getTexture();
    if (!texture)
        return false;
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    return init(sprite, frame->getRect(), frame->isRotated(), frame->getOffset(), frame->getOriginalSize(), capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    return initWithSpriteFrame(frame, Rect());
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets)
{
    // Looks the name up in the shared sprite-frame cache.
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame)
        return false;
    return initWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name)
{
    return initWithSpriteFrameName(name, Rect());
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets)
{
    // Without trimming, the offset is zero and the untrimmed size is the rect's size.
    return init(sprite, rect, rotated, Vec2::ZERO, rect.size, capInsets);
}

bool Scale9Sprite::init(Sprite* sprite, const Rect& rect, const Rect& capInsets)
{
    return init(sprite, rect, false, capInsets);
}

bool Scale9Sprite::init(
    Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize, const Rect& capInsets)
{
    if (!sprite)
        return true;
    return updateWithSprite(sprite, rect, rotated, offset, originalSize, capInsets);
}

bool Scale9Sprite::initWithBatchNode(SpriteBatchNode* batchNode, const Rect& rect, bool rotated, const Rect& capInsets)
{
    if (!batchNode)
        return false;
    // The batch node supplies only its texture.
    return init(Sprite::createWithTexture(batchNode->getTexture()), rect, rotated, capInsets);
}

bool Scale9Sprite::initWithBatchNode(SpriteBatchNode* batchNode, const Rect& rect, const Rect& capInsets)
{
    return initWithBatchNode(batchNode, rect, false, capInsets);
}

bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets)
{
    return updateWithSprite(sprite, rect, rotated, Vec2::ZERO, rect.size, capInsets);
}

bool Scale9Sprite::updateWithSprite(
    Sprite* sprite, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize, const Rect& capInsets)
{
    // Read before the old slices go, so the values can be reapplied to the new ones.
    const uint8_t opacity = getOpacity();
    const Color3B color = getColor();

    cleanupSlicedSprites();

    // Passing the current source again, as setCapInsets does, neither releases nor retains it. A
    // null sprite releases the old source and answers false.
    if (sprite != _scale9Image) {
        if (_scale9Image)
            _scale9Image->release();
        _scale9Image = sprite;
        if (!sprite)
            return false;
        sprite->retain();
    }
    // A sprite without a frame stays the source, but nothing is built.
    if (!sprite || !sprite->getSpriteFrame())
        return false;

    Rect region = rect;
    // An empty rect means the whole texture, for example (0, 0, 64, 32) for a 64×32 texture.
    // Without a texture the region is empty.
    if (region.equals(Rect())) {
        const Size textureSize = sprite->getTexture() ? sprite->getTexture()->getContentSize() : Size();
        region = Rect(0.0f, 0.0f, textureSize.width, textureSize.height);
    }
    // A zero untrimmed size falls back to the region's size. A trimmed frame keeps its full
    // original size.
    const Size size = originalSize.equals(Size()) ? region.size : originalSize;

    _capInsets = capInsets;
    _spriteRect = region;
    _offset = offset;
    _spriteFrameRotated = rotated;
    _originalSize = size;
    // Any earlier preferred size is overwritten, and the content size is reset too.
    _preferredSize = size;
    _capInsetsInternal = capInsets;

    // Slices are built only with nine-slicing on. Otherwise visit draws the source sprite.
    if (_scale9Enabled)
        createSlicedSprites();
    setContentSize(size);

    // The first set-up keeps the defaults; later ones carry the current colour to the new slices.
    if (_spritesGenerated) {
        setOpacity(opacity);
        setColor(color);
    }
    _spritesGenerated = true;
    return true;
}

bool Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    if (!frame)
        return false;
    Sprite* sprite = Sprite::createWithTexture(frame->getTexture());
    const bool updated = updateWithSprite(
        sprite, frame->getRect(), frame->isRotated(), frame->getOffset(), frame->getOriginalSize(), capInsets);
    // The right and bottom insets are what remains of the untrimmed size. For example, at 100×100
    // with insets (10, 8, 60, 40), right = 30 and bottom = 52.
    _insetLeft = capInsets.origin.x;
    _insetTop = capInsets.origin.y;
    _insetRight = _originalSize.width - _insetLeft - capInsets.size.width;
    _insetBottom = _originalSize.height - _insetTop - capInsets.size.height;
    return updated;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets)
{
    // Saved because updateWithSprite resets the content size to the untrimmed size. It is restored
    // at the end.
    const Size contentSize = _contentSize;
    if (_scale9Image) {
        updateWithSprite(_scale9Image, _spriteRect, _spriteFrameRotated, _offset, _originalSize, capInsets);
    } else {
        // Nothing to cut yet: the insets wait for the image.
        _capInsets = capInsets;
        _capInsetsInternal = capInsets;
    }
    _insetLeft = capInsets.origin.x;
    _insetTop = capInsets.origin.y;
    _insetRight = _originalSize.width - _insetLeft - capInsets.size.width;
    _insetBottom = _originalSize.height - _insetTop - capInsets.size.height;
    setContentSize(contentSize);
}

void Scale9Sprite::setPreferredSize(const Size& size)
{
    // setContentSize also marks the slice positions dirty.
    setContentSize(size);
    _preferredSize = size;
}

void Scale9Sprite::setScale9Enabled(bool enabled)
{
    if (_scale9Enabled == enabled)
        return;
    _scale9Enabled = enabled;
    // Switching drops the slices. Turning on rebuilds them from the kept source with the stored
    // insets, which also resets the content and preferred sizes to the untrimmed size.
    cleanupSlicedSprites();
    setDirtyFlags();
    if (enabled && _scale9Image)
        updateWithSprite(_scale9Image, _spriteRect, _spriteFrameRotated, _offset, _originalSize, _capInsets);
    _positionsAreDirty = true;
}

// ---- Geometry ----

void Scale9Sprite::setContentSize(const Size& size)
{
    Node::setContentSize(size);
    // Slice layout is deferred to the next visit.
    _positionsAreDirty = true;
}

void Scale9Sprite::setAnchorPoint(const Vec2& anchor)
{
    Node::setAnchorPoint(anchor);
    // Only the source sprite, drawn directly while nine-slicing is off, takes the anchor.
    if (!_scale9Enabled && _scale9Image) {
        _scale9Image->setAnchorPoint(anchor);
        _positionsAreDirty = true;
    }
}

void Scale9Sprite::setFlippedX(bool flippedX)
{
    // The getter answers the unsigned scale, so setting it again after changing the flag stores it
    // with the new sign. For example, 2 becomes stored -2 and still reads as 2.
    const float scale = getScaleX();
    _flippedX = flippedX;
    setScaleX(scale);
}

void Scale9Sprite::setFlippedY(bool flippedY)
{
    const float scale = getScaleY();
    _flippedY = flippedY;
    setScaleY(scale);
}

void Scale9Sprite::setScaleX(float scaleX)
{
    Node::setScaleX(mirrored(scaleX, _flippedX));
}

float Scale9Sprite::getScaleX() const
{
    return mirrored(Node::getScaleX(), _flippedX);
}

void Scale9Sprite::setScaleY(float scaleY)
{
    Node::setScaleY(mirrored(scaleY, _flippedY));
}

float Scale9Sprite::getScaleY() const
{
    return mirrored(Node::getScaleY(), _flippedY);
}

void Scale9Sprite::setScale(float scale)
{
    setScaleX(scale);
    setScaleY(scale);
    // The z scale has no flip, so it is set as given.
    setScaleZ(scale);
}

void Scale9Sprite::setScale(float scaleX, float scaleY)
{
    setScaleX(scaleX);
    setScaleY(scaleY);
}

float Scale9Sprite::getScale() const
{
    // Only the x scale is answered.
    return getScaleX();
}

// ---- Scene events ----

template <class Hook> void Scale9Sprite::forEachSlice(Hook hook)
{
    forEachHeld(_protectedChildren, hook);
}

void Scale9Sprite::onEnter()
{
    Node::onEnter();
    // Slices held in _protectedChildren receive each scene event from here, after the node itself.
    forEachSlice([](Node* slice) { slice->onEnter(); });
}

void Scale9Sprite::onEnterTransitionDidFinish()
{
    Node::onEnterTransitionDidFinish();
    forEachSlice([](Node* slice) { slice->onEnterTransitionDidFinish(); });
}

void Scale9Sprite::onExit()
{
    Node::onExit();
    forEachSlice([](Node* slice) { slice->onExit(); });
}

void Scale9Sprite::onExitTransitionDidStart()
{
    Node::onExitTransitionDidStart();
    forEachSlice([](Node* slice) { slice->onExitTransitionDidStart(); });
}

void Scale9Sprite::cleanup()
{
    Node::cleanup();
    forEachSlice([](Node* slice) { slice->cleanup(); });
}

// ---- Colour and opacity: the source sprite and the slices always take the displayed values ----

void Scale9Sprite::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // The base computes the combined displayed value first. Source and slices then take that value
    // as their parent opacity.
    Node::updateDisplayedOpacity(parentOpacity);
    if (_scale9Image)
        _scale9Image->updateDisplayedOpacity(_displayedOpacity);
    for (Node* slice : _protectedChildren)
        slice->updateDisplayedOpacity(_displayedOpacity);
}

void Scale9Sprite::updateDisplayedColor(const Color3B& parentColor)
{
    Node::updateDisplayedColor(parentColor);
    if (_scale9Image)
        _scale9Image->updateDisplayedColor(_displayedColor);
    for (Node* slice : _protectedChildren)
        slice->updateDisplayedColor(_displayedColor);
}

void Scale9Sprite::disableCascadeColor()
{
    Node::disableCascadeColor();
    // Turning colour cascade off resets the slices and the source to white.
    for (Node* slice : _protectedChildren)
        slice->updateDisplayedColor(Color3B::WHITE);
    if (_scale9Image)
        _scale9Image->updateDisplayedColor(Color3B::WHITE);
}

void Scale9Sprite::disableCascadeOpacity()
{
    Node::disableCascadeOpacity();
    // Only the slices go back to full opacity.
    for (Node* slice : _protectedChildren)
        slice->updateDisplayedOpacity(255);
}

// ---- Drawing ----

void Scale9Sprite::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible)
        return;
    // The transform pushed here is popped at the end, after every node is drawn.
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    Director* director = Director::getInstance();
    director->pushModelView(_modelViewTransform);

    sortAllChildren();
    // Besides sorting, this places the slices after a size change, which must happen before they
    // are drawn.
    sortAllProtectedChildren();

    // With nine-slice mode off the source sprite stands in for the slices.
    Vector<Node*> drawn;
    // A copy, so the source can stand in for the slices without changing the protected list.
    if (_scale9Enabled)
        drawn = _protectedChildren;
    else if (_scale9Image)
        drawn.pushBack(_scale9Image);

    ssize_t ordinary = 0;
    ssize_t sliced = 0;
    // The order is: ordinary children with negative z, then drawn nodes with negative z, then the
    // node itself, then the remaining drawn nodes, then the remaining children. For example,
    // children at z -1 and 2 with slices at z 0 draw as child(-1), self, slices, child(2).
    for (; ordinary < _children.size() && _children.at(ordinary)->getLocalZOrder() < 0; ++ordinary)
        _children.at(ordinary)->visit(renderer, _modelViewTransform, flags);
    for (; sliced < drawn.size() && drawn.at(sliced)->getLocalZOrder() < 0; ++sliced)
        drawn.at(sliced)->visit(renderer, _modelViewTransform, flags);
    if (isVisitableByVisitingCamera())
        draw(renderer, _modelViewTransform, flags);
    for (; sliced < drawn.size(); ++sliced)
        drawn.at(sliced)->visit(renderer, _modelViewTransform, flags);
    for (; ordinary < _children.size(); ++ordinary)
        _children.at(ordinary)->visit(renderer, _modelViewTransform, flags);

    director->popMatrix(Director::MatrixStackType::MODELVIEW);
}

}  // namespace kite::ui
