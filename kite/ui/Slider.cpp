/*
 * Slider builds a bar, a progress bar anchored at its left edge, and a ball node holding three
 * state sprites, all as protected children, with both bars below the ball. Loading an image
 * records its name and type so a clone can load it again, and marks the bars for refitting.
 * adaptRenderers later fits each marked bar to the content size, sets _barLength to the width and
 * applies the percentage again. setPercent places the ball at that fraction of _barLength and
 * either resizes the nine-sliced progress bar or crops its texture. hitTest accepts only points on
 * the normal ball; a touch that begins there, and every drag after it, turns the touch x into a
 * percentage and delivers a change event.
 */
#include "kite/ui/Slider.h"

#include "kite/core/Touch.h"
#include "kite/scene/Sprite.h"
#include "kite/ui/Create.h"
#include "kite/ui/Scale9Sprite.h"
#include "kite/ui/WidgetImage.h"

#include <algorithm>

namespace kite::ui {

namespace {

const ClassNameRegistration<Slider> registration("Slider");

// Both bars share this z, which is lower than kBallZ, so the ball is drawn over them.
constexpr int32_t kBarZ = -2;
constexpr int32_t kBallZ = -1;

}  // namespace

Slider* Slider::create()
{
    return createAutoreleased<Slider>();
}

Slider::Slider()
{
    // Without this the widget takes no touches, so the ball could not be dragged.
    setTouchEnabled(true);
}

Slider::~Slider() = default;

std::string Slider::getDescription() const
{
    return "Slider";
}

void Slider::initRenderer()
{
    _barRenderer = Scale9Sprite::create();
    _progressBarRenderer = Scale9Sprite::create();
    // Starts plain to match _scale9Enabled's initial false; setScale9Enabled returns early when
    // the value is unchanged.
    _barRenderer->setScale9Enabled(false);
    _progressBarRenderer->setScale9Enabled(false);
    // The left-edge anchor lets fitProgressBar place the progress bar at x = 0, so it grows
    // rightward as setPercent widens or crops it.
    _progressBarRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
    addProtectedChild(_barRenderer, kBarZ, -1);
    addProtectedChild(_progressBarRenderer, kBarZ, -1);

    _slidBallNormalRenderer = Sprite::create();
    _slidBallPressedRenderer = Sprite::create();
    _slidBallDisabledRenderer = Sprite::create();
    // Only the normal ball starts visible, the same state showBall(_slidBallNormalRenderer)
    // produces.
    _slidBallPressedRenderer->setVisible(false);
    _slidBallDisabledRenderer->setVisible(false);
    // A plain container moves the three balls as one, so setPercent positions only this node.
    _slidBallRenderer = Node::create();
    _slidBallRenderer->addChild(_slidBallNormalRenderer);
    _slidBallRenderer->addChild(_slidBallPressedRenderer);
    _slidBallRenderer->addChild(_slidBallDisabledRenderer);
    // Cascading passes the slider's color and opacity on to whichever ball sprite is visible.
    _slidBallRenderer->setCascadeColorEnabled(true);
    _slidBallRenderer->setCascadeOpacityEnabled(true);
    addProtectedChild(_slidBallRenderer, kBallZ, -1);
}

// ---- Images ----

void Slider::loadBarTexture(const std::string& name, TextureResType type)
{
    if (name.empty())
        return;
    // The recorded name and type are what copySpecialProperties loads into a clone.
    _textureFile = name;
    _barTexType = type;
    showImage(_barRenderer, name, type);
    refreshColorAndOpacity();
    // A new bar image can change the widget size, so the progress bar must be refitted as well as
    // the bar.
    _barRendererAdaptDirty = true;
    _progressBarRendererAdaptDirty = true;
    // The bar's natural size is what is offered as the widget size; the progress bar and ball
    // images never set it.
    updateSizeFromRenderer(_barRenderer->getContentSize());
}

void Slider::loadProgressBarTexture(const std::string& name, TextureResType type)
{
    if (name.empty())
        return;
    _progressBarTextureFile = name;
    _progressBarTexType = type;
    showImage(_progressBarRenderer, name, type);
    refreshColorAndOpacity();
    // The left-edge anchor is set again after loading, because setPercent's cropping and
    // fitProgressBar's x = 0 depend on it.
    _progressBarRenderer->setAnchorPoint(Vec2(0.0f, 0.5f));
    // The natural size is kept: setPercent crops against its width, and plain-mode fitting scales
    // from it.
    _progressBarTextureSize = _progressBarRenderer->getContentSize();
    _progressBarRendererAdaptDirty = true;
}

void Slider::loadBallTextures(
    const std::string& normal, const std::string& pressed, const std::string& disabled, TextureResType type)
{
    loadBallTextureNormal(normal, type);
    loadBallTexturePressed(pressed, type);
    loadBallTextureDisabled(disabled, type);
}

void Slider::loadBall(
    Sprite* ball, const std::string& name, TextureResType type, std::string& loadedName, TextureResType& loadedType)
{
    // An empty name changes nothing, not even the recorded name, so a clone of a slider with no
    // image here keeps its own.
    if (name.empty())
        return;
    // The output references point at the matching ball's own name and type fields, so each ball
    // remembers only its own image.
    loadedName = name;
    loadedType = type;
    showImage(ball, name, type);
    refreshColorAndOpacity();
}

void Slider::loadBallTextureNormal(const std::string& name, TextureResType type)
{
    loadBall(_slidBallNormalRenderer, name, type, _slidBallNormalTextureFile, _ballNTexType);
}

void Slider::loadBallTexturePressed(const std::string& name, TextureResType type)
{
    loadBall(_slidBallPressedRenderer, name, type, _slidBallPressedTextureFile, _ballPTexType);
}

void Slider::loadBallTextureDisabled(const std::string& name, TextureResType type)
{
    loadBall(_slidBallDisabledRenderer, name, type, _slidBallDisabledTextureFile, _ballDTexType);
}

void Slider::setScale9Enabled(bool enabled)
{
    // Nothing changes when the mode is already set.
    if (_scale9Enabled == enabled)
        return;
    _scale9Enabled = enabled;
    _barRenderer->setScale9Enabled(enabled);
    _progressBarRenderer->setScale9Enabled(enabled);
    switchSizeFollowingForNineSlice(enabled, _prevIgnoreSize);
    // The stored insets are applied again because the setters forward them only while nine-sliced;
    // insets set in plain mode take effect here.
    setCapInsetsBarRenderer(_capInsetsBarRenderer);
    setCapInsetsProgressBarRenderer(_capInsetsProgressBarRenderer);
}

void Slider::setCapInsetsBarRenderer(const Rect& capInsets)
{
    _capInsetsBarRenderer = capInsets;
    if (_scale9Enabled)
        _barRenderer->setCapInsets(capInsets);
}

void Slider::setCapInsetsProgressBarRenderer(const Rect& capInsets)
{
    _capInsetsProgressBarRenderer = capInsets;
    if (_scale9Enabled)
        _progressBarRenderer->setCapInsets(capInsets);
}

// ---- Percentage ----

void Slider::setPercent(int percent)
{
    // Example: 150 becomes 100. With _barLength 200 and 25, fraction is 0.25 and filled is 50, so
    // the ball sits at x 50, halfway up the widget.
    _percent = std::clamp(percent, 0, 100);
    const float fraction = static_cast<float>(_percent) / 100.0f;
    const float filled = _barLength * fraction;
    _slidBallRenderer->setPosition(filled, _contentSize.height * 0.5f);
    if (_scale9Enabled) {
        // Nine-sliced, the progress bar is stretched to the filled width (50 in the example) at
        // its recorded height.
        _progressBarRenderer->setPreferredSize(Size(filled, _progressBarTextureSize.height));
        return;
    }
    // A progress bar with no image yet has nothing to cut (layout files set the percentage first).
    Sprite* image = _progressBarRenderer->getSprite();
    if (!image)
        return;
    Rect rect = image->getTextureRect();
    rect.size.width = fraction * _progressBarTextureSize.width;
    // Plain, the texture rect keeps its origin and shrinks to the fraction of the natural width,
    // e.g. 25% of 120 is 30, so the left part of the image shows.
    image->setTextureRect(rect, image->isTextureRectRotated(), rect.size);
}

// ---- Touch ----

bool Slider::hitTest(const Vec2& worldPoint) const
{
    // Only the normal ball's rectangle is tested, even while the pressed or disabled ball is
    // visible.
    const Vec2 local = _slidBallNormalRenderer->convertToNodeSpace(worldPoint);
    const Size& ball = _slidBallNormalRenderer->getContentSize();
    return Rect(0.0f, 0.0f, ball.width, ball.height).containsPoint(local);
}

void Slider::percentFromTouch(const Vec2& worldPoint)
{
    // A bar without length turns no point into a percentage: keep the value, report nothing.
    if (_barLength <= 0.0f)
        return;
    const Vec2 local = convertToNodeSpace(worldPoint);
    // x is taken from the widget's origin. Example: _barLength 200, x 50 gives 25. The clamp keeps
    // the int cast in range for far touches; setPercent then clamps -1 to 0 and 101 to 100.
    const float percent = std::clamp(local.x / _barLength * 100.0f, -1.0f, 101.0f);
    setPercent(static_cast<int>(percent));
    // The event is delivered on every call, even when the percentage did not change.
    _sliderEvents.deliver(this, EventType::ON_PERCENTAGE_CHANGED, _eventCallback);
}

bool Slider::onTouchBegan(Touch* touch, Event* event)
{
    const bool claimed = Widget::onTouchBegan(touch, event);
    // The ball jumps to the point where the touch began, read after the base call has accepted the
    // touch.
    if (claimed)
        percentFromTouch(_touchBeganPosition);
    return claimed;
}

void Slider::onTouchMoved(Touch* touch, Event*)
{
    // The drag moves the ball only: no MOVED event, no highlight change, nothing to the parent.
    _touchMovePosition = touch->getLocation();
    percentFromTouch(_touchMovePosition);
}

void Slider::setSliderEventTarget(Ref* target, EventSelector selector)
{
    // Only the target and selector are replaced; a callback set earlier is kept.
    _sliderEvents.target = target;
    _sliderEvents.selector = selector;
}

// ---- Looks ----

void Slider::showBall(Sprite* ball)
{
    // Exactly one ball is shown when the argument is one of the three; any other pointer hides all
    // of them.
    _slidBallNormalRenderer->setVisible(ball == _slidBallNormalRenderer);
    _slidBallPressedRenderer->setVisible(ball == _slidBallPressedRenderer);
    _slidBallDisabledRenderer->setVisible(ball == _slidBallDisabledRenderer);
}

void Slider::onPressStateChangedToNormal()
{
    showBall(_slidBallNormalRenderer);
}

void Slider::onPressStateChangedToPressed()
{
    showBall(_slidBallPressedRenderer);
}

void Slider::onPressStateChangedToDisabled()
{
    showBall(_slidBallDisabledRenderer);
}

// ---- Size and drawing ----

void Slider::setSizeFollowsRenderer(bool follows)
{
    setSizeFollowsRendererUnlessNineSliced(follows, _scale9Enabled, _prevIgnoreSize);
}

Node* Slider::getRendererNode()
{
    // The bar alone is the renderer node, so the widget's measured size is the bar's.
    return _barRenderer;
}

Size Slider::getRendererSize() const
{
    return _barRenderer->getContentSize();
}

void Slider::onSizeChanged()
{
    Widget::onSizeChanged();
    // Fitting is deferred to adaptRenderers; the flags only mark it as due.
    _barRendererAdaptDirty = true;
    _progressBarRendererAdaptDirty = true;
}

void Slider::adaptRenderers()
{
    // Each bar is fitted only when marked, and its flag is cleared after fitting, including after
    // an early return from a failed fit.
    if (_barRendererAdaptDirty) {
        fitBar();
        _barRendererAdaptDirty = false;
    }
    if (_progressBarRendererAdaptDirty) {
        fitProgressBar();
        _progressBarRendererAdaptDirty = false;
    }
}

void Slider::fitBar()
{
    const Size& size = _contentSize;
    // The length is set before any branch, so it stays current even when plain scaling fails and
    // returns early.
    _barLength = size.width;
    if (_directSizeEnabled) {
        _barRenderer->setPreferredSize(size);
    } else if (_sizeFollowsRenderer) {
        // When the size follows the bar, the bar keeps its natural size at scale 1.
        _barRenderer->setScale(1.0f);
    } else if (_scale9Enabled) {
        // The preferred size does the stretching; a scale left from plain mode would double it.
        _barRenderer->setScale(1.0f);
        _barRenderer->setPreferredSize(size);
    } else if (!scaleRendererToSize(_barRenderer, _barRenderer->getContentSize(), size)) {
        // If scaling reports failure, the bar keeps its position and the ball and progress bar are
        // not updated.
        return;
    }
    // The bar is centred in the widget, while the ball and progress bar are measured from x = 0.
    _barRenderer->setPosition(size.width * 0.5f, size.height * 0.5f);
    // The percentage is applied again so the ball and progress bar follow the new length.
    setPercent(_percent);
}

void Slider::fitProgressBar()
{
    const Size& size = _contentSize;
    if (_directSizeEnabled) {
        _progressBarRenderer->setPreferredSize(size);
    } else if (_scale9Enabled) {
        // Stretched to the widget unless its size follows the bar.
        _progressBarRenderer->setScale(1.0f);
        if (!_sizeFollowsRenderer) {
            _progressBarRenderer->setPreferredSize(size);
            // The stretched size is recorded so setPercent uses the widget height for the
            // nine-sliced progress bar.
            _progressBarTextureSize = _progressBarRenderer->getContentSize();
        }
    } else if (!scaleRendererToSize(_progressBarRenderer, _progressBarTextureSize, size) && !_sizeFollowsRenderer) {
        // Without an image the progress bar keeps scale 1 and waits for one.
        return;
    }
    // The left edge sits at the widget's origin, matching the zero point setPercent measures from.
    _progressBarRenderer->setPosition(0.0f, size.height * 0.5f);
    setPercent(_percent);
}

// ---- Cloning ----

Widget* Slider::createCloneInstance()
{
    return create();
}

void Slider::copySpecialProperties(Widget* source)
{
    auto* slider = dynamic_cast<Slider*>(source);
    if (!slider)
        return;
    // This is copied before setScale9Enabled, which passes it on when the mode changes.
    _prevIgnoreSize = slider->_prevIgnoreSize;
    setScale9Enabled(slider->_scale9Enabled);
    // Images load after the mode, so they go into renderers that already have the source's
    // nine-slice setting; empty names load nothing.
    loadBarTexture(slider->_textureFile, slider->_barTexType);
    loadProgressBarTexture(slider->_progressBarTextureFile, slider->_progressBarTexType);
    loadBallTextureNormal(slider->_slidBallNormalTextureFile, slider->_ballNTexType);
    loadBallTexturePressed(slider->_slidBallPressedTextureFile, slider->_ballPTexType);
    loadBallTextureDisabled(slider->_slidBallDisabledTextureFile, slider->_ballDTexType);
    // The percentage is set after the images so the progress bar crop uses the loaded size.
    setPercent(slider->_percent);
    // The clone shares the source's event target and selector.
    _sliderEvents = slider->_sliderEvents;
    _eventCallback = slider->_eventCallback;
}

}  // namespace kite::ui
