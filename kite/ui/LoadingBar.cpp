/*
 * Shows part of a horizontal bar image through a Scale9Sprite held as a protected child.
 * loadTexture loads the image and records its natural size. It then applies direction, insets,
 * colour, fitting and the percentage cut, in that order. fitBar sets _totalLength, the full bar
 * length, from either the content width or the image width, and puts the renderer at the left or
 * right end. redrawForPercent then shows _percent of that length, either as a nine-slice preferred
 * width or as a narrower texture rect. Size changes only set a dirty flag, and adaptRenderers
 * refits the bar later.
 */
#include "kite/ui/LoadingBar.h"

#include "kite/scene/Sprite.h"
#include "kite/ui/Create.h"
#include "kite/ui/Scale9Sprite.h"

#include <algorithm>

namespace kite::ui {

namespace {

const ClassNameRegistration<LoadingBar> registration("LoadingBar");

}  // namespace

LoadingBar* LoadingBar::create()
{
    return createAutoreleased<LoadingBar>();
}

LoadingBar::LoadingBar() = default;
LoadingBar::~LoadingBar() = default;

std::string LoadingBar::getDescription() const
{
    return "LoadingBar";
}

void LoadingBar::initRenderer()
{
    // The renderer starts with nine-slicing off, so it draws the source sprite at its own size.
    // The anchor at the left middle makes a LEFT bar grow from x = 0.
    _barRenderer = Scale9Sprite::create();
    _barRenderer->setScale9Enabled(false);
    addProtectedChild(_barRenderer, -1, -1);
    _barRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
}

void LoadingBar::loadTexture(const std::string& fileName, TextureResType type)
{
    // An empty name keeps the current image and all settings.
    if (fileName.empty())
        return;
    _renderBarTexType = type;
    _textureFile = fileName;
    // If the load fails, the renderer keeps its previous image, and the size read below is that
    // image's size.
    if (type == TextureResType::LOCAL)
        _barRenderer->initWithFile(fileName);
    else if (type == TextureResType::PLIST)
        _barRenderer->initWithSpriteFrameName(fileName);
    _barRendererTextureSize = _barRenderer->getContentSize();
    applyDirection();
    _barRenderer->setCapInsets(_capInsets);
    refreshColorAndOpacity();
    fitBar();
    updateSizeFromRenderer(_barRendererTextureSize);
    // Asks the next adaptRenderers pass to fit again, against the content size left by the size
    // update above.
    _barRendererAdaptDirty = true;
    // A new image shows in full: cut it to the percentage already set.
    redrawForPercent();
}

void LoadingBar::applyDirection()
{
    const bool right = _direction == Direction::RIGHT;
    if (_direction != Direction::LEFT && !right)
        return;
    // For RIGHT the bar is anchored at its right end and the image is mirrored. The left part,
    // which the texture-rect cut keeps, then shows at the right edge.
    _barRenderer->setAnchorPoint(Vec2(right ? 1.0f : 0.0f, 0.5f));
    if (!_scale9Enabled) {
        if (Sprite* image = _barRenderer->getSprite())
            image->setFlippedX(right);
    }
}

void LoadingBar::setPercent(float percent)
{
    // For example, 150 becomes 100 and -5 becomes 0. A value equal to the current one skips the
    // redraw.
    percent = std::clamp(percent, 0.0f, 100.0f);
    if (percent == _percent)
        return;
    _percent = percent;
    redrawForPercent();
}

void LoadingBar::redrawForPercent()
{
    // _totalLength stays 0 until a fit runs, or while the content width is 0.
    if (_totalLength <= 0.0f)
        return;
    const float fraction = _percent / 100.0f;
    if (_scale9Enabled) {
        // For example, 40% of length 200 gives a preferred size 80 wide at the content height.
        _barRenderer->setPreferredSize(Size(fraction * _totalLength, _contentSize.height));
        return;
    }
    // A bar with no image yet has nothing to cut.
    Sprite* image = _barRenderer->getSprite();
    if (!image)
        return;
    // The origin and height are kept and only the width shrinks, so the left part of the image
    // stays. For example, 40% of a 120-pixel image is 48 pixels.
    Rect rect = image->getTextureRect();
    rect.size.width = fraction * _barRendererTextureSize.width;
    image->setTextureRect(rect, image->isTextureRectRotated(), rect.size);
}

void LoadingBar::setDirection(Direction direction)
{
    if (_direction == direction)
        return;
    _direction = direction;
    if (direction != Direction::LEFT && direction != Direction::RIGHT)
        return;
    applyDirection();
    // With the anchor at 1, x = _totalLength lines the bar's right end up with the right end of
    // the full length.
    const float x = direction == Direction::RIGHT ? _totalLength : 0.0f;
    _barRenderer->setPosition(x, _contentSize.height * 0.5f);
}

void LoadingBar::setScale9Enabled(bool enabled)
{
    if (_scale9Enabled == enabled)
        return;
    _scale9Enabled = enabled;
    // Order matters here. Re-sending the insets must come after the flag change, because
    // setCapInsets passes them to the renderer only while nine-slicing is on.
    _barRenderer->setScale9Enabled(enabled);
    switchSizeFollowingForNineSlice(enabled, _prevIgnoreSize);
    setCapInsets(_capInsets);
    redrawForPercent();
}

void LoadingBar::setCapInsets(const Rect& capInsets)
{
    _capInsets = capInsets;
    if (_scale9Enabled)
        _barRenderer->setCapInsets(capInsets);
}

void LoadingBar::setSizeFollowsRenderer(bool follows)
{
    setSizeFollowsRendererUnlessNineSliced(follows, _scale9Enabled, _prevIgnoreSize);
}

Node* LoadingBar::getRendererNode()
{
    return _barRenderer;
}

void LoadingBar::onSizeChanged()
{
    Widget::onSizeChanged();
    // The refit waits for adaptRenderers.
    _barRendererAdaptDirty = true;
}

void LoadingBar::adaptRenderers()
{
    if (!_barRendererAdaptDirty)
        return;
    fitBar();
    _barRendererAdaptDirty = false;
}

void LoadingBar::fitBar()
{
    const Size& size = _contentSize;
    // There are three sizing modes. With direct size or a fixed size, the length is the content
    // width. When the size follows the renderer, the length is the image width, at scale 1, but
    // only without nine-slicing.
    if (_directSizeEnabled) {
        _totalLength = size.width;
        redrawForPercent();
    } else if (_sizeFollowsRenderer) {
        if (!_scale9Enabled) {
            _totalLength = _barRendererTextureSize.width;
            _barRenderer->setScale(1.0f);
        }
    } else {
        _totalLength = size.width;
        if (_scale9Enabled)
            _barRenderer->setPreferredSize(Size(_percent / 100.0f * _totalLength, size.height));
        else if (!scaleRendererToSize(_barRenderer, _barRendererTextureSize, size))
            return;
    }
    if (_direction == Direction::LEFT)
        _barRenderer->setPosition(0.0f, size.height * 0.5f);
    else if (_direction == Direction::RIGHT)
        _barRenderer->setPosition(_totalLength, size.height * 0.5f);
}

Widget* LoadingBar::createCloneInstance()
{
    return create();
}

void LoadingBar::copySpecialProperties(Widget* source)
{
    auto* bar = dynamic_cast<LoadingBar*>(source);
    // A source that is not a LoadingBar copies nothing.
    if (!bar)
        return;
    // Copied first because the nine-slice switch below reads it. The mode is set before the
    // texture so the load fits and cuts in that mode. Direction comes last so it is placed using
    // the length the load fitted.
    _prevIgnoreSize = bar->_prevIgnoreSize;
    setScale9Enabled(bar->_scale9Enabled);
    loadTexture(bar->_textureFile, bar->_renderBarTexType);
    setCapInsets(bar->_capInsets);
    setPercent(bar->_percent);
    setDirection(bar->_direction);
}

}  // namespace kite::ui
