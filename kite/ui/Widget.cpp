/*
 * Implements the base widget's looks, mirroring, sizing, positioning, layout parameters and scene
 * hooks. Size lives in three places: the content size in use, _customSize (the size asked for) and
 * _sizePercent (that size as a fraction of the parent); setContentSize, setSizePercent and
 * updateSizeAndPosition keep them in step, and the position pairs with _positionPercent the same
 * way. Fractions are recomputed only while the widget runs, and onEnter lays it out against its
 * parent. Each size change re-lays the widget children, and visit refits renderers before drawing.
 */
#include "kite/ui/Widget.h"

#include "kite/core/EventListenerTouch.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/ui/Create.h"

namespace kite::ui {

namespace {

// value / reference per component; 0 where the reference is 0 or less.
Vec2 fractionOf(const Size& value, const Size& reference)
{
    // For example 50×20 against 200×0 gives (0.25, 0).
    return Vec2(reference.width > 0.0f ? value.width / reference.width : 0.0f,
        reference.height > 0.0f ? value.height / reference.height : 0.0f);
}

}  // namespace

Widget* Widget::create()
{
    return createAutoreleased<Widget>();
}

Widget::Widget() = default;

Widget::~Widget()
{
    // Unregisters only while a dispatcher is known, then drops this widget's reference to the
    // listener.
    if (_touchListener) {
        if (_eventDispatcher)
            _eventDispatcher->removeEventListener(_touchListener);
        _touchListener->release();
    }
    if (focusedWidget() == this)
        setFocused(false);
    // Each parameter was retained in setLayoutParameter.
    for (auto& [type, parameter] : _layoutParameters)
        parameter->release();
}

std::string Widget::getDescription() const
{
    return "Widget";
}

bool Widget::init()
{
    if (!ProtectedNode::init())
        return false;
    // Renderers come first so the look set by setBright and the size taken from the renderer have
    // something to act on.
    initRenderer();
    setBright(true);
    _focusChangedCallback = [this](Widget* losing, Widget* gaining) { onFocusChange(losing, gaining); };
    _nextFocusCallback = nullptr;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The flag starts false, so this call takes effect and adopts the renderer's size.
    setSizeFollowsRenderer(true);
    return true;
}

// ---- Looks ----

void Widget::setEnabled(bool enabled)
{
    _enabled = enabled;
}

void Widget::setBright(bool bright)
{
    _bright = bright;
    if (_bright) {
        // Resetting to NONE gets setBrightStyle past its same-style check, so the normal look is
        // redrawn even when it was already NORMAL.
        _brightStyle = BrightStyle::NONE;
        setBrightStyle(BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle style)
{
    if (_brightStyle == style)
        return;
    _brightStyle = style;
    switch (_brightStyle) {
    case BrightStyle::NORMAL:
        onPressStateChangedToNormal();
        break;
    case BrightStyle::HIGHLIGHT:
        onPressStateChangedToPressed();
        break;
    case BrightStyle::NONE:
        break;
    }
}

void Widget::setHighlighted(bool highlighted)
{
    if (_highlighted == highlighted)
        return;
    _highlighted = highlighted;
    // While not bright the disabled look wins over highlighting.
    if (!_bright)
        onPressStateChangedToDisabled();
    else
        setBrightStyle(highlighted ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
}

// ---- Mirroring and scale ----

void Widget::setFlippedX(bool flippedX)
{
    // Reads the scale without mirroring, then re-applies it under the new flag: scale 2 flipped
    // becomes node scale -2, while getScaleX still answers 2.
    const float scale = getScaleX();
    _flippedX = flippedX;
    setScaleX(scale);
}

void Widget::setFlippedY(bool flippedY)
{
    const float scale = getScaleY();
    _flippedY = flippedY;
    setScaleY(scale);
}

void Widget::setScaleX(float scaleX)
{
    ProtectedNode::setScaleX(_flippedX ? -scaleX : scaleX);
}

float Widget::getScaleX() const
{
    const float scale = ProtectedNode::getScaleX();
    return _flippedX ? -scale : scale;
}

void Widget::setScaleY(float scaleY)
{
    ProtectedNode::setScaleY(_flippedY ? -scaleY : scaleY);
}

float Widget::getScaleY() const
{
    const float scale = ProtectedNode::getScaleY();
    return _flippedY ? -scale : scale;
}

void Widget::setScale(float scale)
{
    setScaleX(scale);
    setScaleY(scale);
    setScaleZ(scale);
}

void Widget::setScale(float scaleX, float scaleY)
{
    setScaleX(scaleX);
    setScaleY(scaleY);
}

float Widget::getScale() const
{
    return getScaleX();
}

// ---- Size and position ----

Size Widget::parentReferenceSize() const
{
    return _parent ? _parent->getContentSize() : Size();
}

void Widget::setContentSize(const Size& size)
{
    ProtectedNode::setContentSize(size);
    // Keeps the size asked for even when the content size then follows the renderer.
    _customSize = size;
    if (!_directSizeEnabled && _sizeFollowsRenderer)
        ProtectedNode::setContentSize(getRendererSize());
    // The parent's size counts only while running: custom 100×50 in a 200×200 parent gives (0.5,
    // 0.25).
    if (_running)
        _sizePercent = fractionOf(_customSize, parentReferenceSize());
    onSizeChanged();
}

void Widget::setSizePercent(const Vec2& percent)
{
    _sizePercent = percent;
    // Not running, the custom size stays; running, percent (0.5, 0.5) of a 400×300 parent gives
    // 200×150.
    Size size = _customSize;
    if (_running) {
        const Size reference = parentReferenceSize();
        size = Size(reference.width * percent.x, reference.height * percent.y);
    }
    setContentSize(_sizeFollowsRenderer ? getRendererSize() : size);
    // Set again because setContentSize stored the renderer size there when following.
    _customSize = size;
}

void Widget::setSizeFollowsRenderer(bool follows)
{
    // With direct size on, the flag is left alone and the custom size is re-applied.
    if (_directSizeEnabled) {
        setContentSize(_customSize);
        return;
    }
    if (_sizeFollowsRenderer == follows)
        return;
    _sizeFollowsRenderer = follows;
    setContentSize(follows ? getRendererSize() : _customSize);
}

void Widget::setSizeFollowsRendererUnlessNineSliced(bool follows, bool nineSliced, bool& previous)
{
    // A request to follow a nine-sliced renderer changes neither the flag nor previous.
    if (nineSliced && follows)
        return;
    Widget::setSizeFollowsRenderer(follows);
    previous = follows;
}

void Widget::switchSizeFollowingForNineSlice(bool nineSliced, bool& previous)
{
    if (nineSliced) {
        // Read before switching off so the flag can be restored when nine-slice mode ends.
        const bool followed = _sizeFollowsRenderer;
        setSizeFollowsRenderer(false);
        previous = followed;
    } else {
        setSizeFollowsRenderer(previous);
    }
}

bool Widget::scaleRendererToSize(Node* renderer, const Size& natural, const Size& size)
{
    // An empty natural size would divide by zero, so the renderer stays unscaled.
    if (natural.width <= 0.0f || natural.height <= 0.0f) {
        renderer->setScale(1.0f);
        return false;
    }
    // Natural 50×20 fitted to 100×60 scales by (2, 3).
    renderer->setScale(size.width / natural.width, size.height / natural.height);
    return true;
}

void Widget::fitRendererToContent(Node* renderer, const Size& natural)
{
    if (_sizeFollowsRenderer)
        renderer->setScale(1.0f);
    else if (!scaleRendererToSize(renderer, natural, _contentSize))
        return;
    renderer->setPosition(_contentSize.width * 0.5f, _contentSize.height * 0.5f);
}

void Widget::updateSizeFromRenderer(const Size& rendererSize)
{
    // Direct size, like following, takes the renderer's size; otherwise the custom size is
    // re-applied.
    setContentSize(_directSizeEnabled || _sizeFollowsRenderer ? rendererSize : _customSize);
}

void Widget::setPosition(const Vec2& position)
{
    if (_running) {
        if (Widget* parent = getWidgetParent()) {
            const Size& parentSize = parent->getContentSize();
            // Position (50, 30) in a 200×100 parent gives (0.25, 0.3); an empty parent gives zero.
            _positionPercent = parentSize.width > 0.0f && parentSize.height > 0.0f
                ? Vec2(position.x / parentSize.width, position.y / parentSize.height)
                : Vec2::ZERO;
        }
    }
    ProtectedNode::setPosition(position);
}

void Widget::setPositionPercent(const Vec2& percent)
{
    _positionPercent = percent;
    // Not running, the fraction waits for onEnter's layout; a parent that is not a widget leaves
    // the position unchanged.
    if (!_running)
        return;
    if (Widget* parent = getWidgetParent()) {
        const Size& parentSize = parent->getContentSize();
        setPosition(Vec2(parentSize.width * percent.x, parentSize.height * percent.y));
    }
}

void Widget::updateSizeAndPosition(const Size& parentSize)
{
    if (_sizeType == SizeType::PERCENT) {
        // Percent sizing takes the size from the parent; absolute sizing keeps the custom size and
        // refreshes its fraction.
        const Size size(parentSize.width * _sizePercent.x, parentSize.height * _sizePercent.y);
        setContentSize(_sizeFollowsRenderer ? getRendererSize() : size);
        _customSize = size;
    } else {
        setContentSize(_sizeFollowsRenderer ? getRendererSize() : _customSize);
        _sizePercent = fractionOf(_customSize, parentSize);
    }

    // The same choice for the position; setPosition below recomputes the fraction again when the
    // parent is a widget.
    Vec2 position = _position;
    if (_positionType == PositionType::PERCENT) {
        position = Vec2(parentSize.width * _positionPercent.x, parentSize.height * _positionPercent.y);
    } else {
        _positionPercent = parentSize.width > 0.0f && parentSize.height > 0.0f
            ? Vec2(position.x / parentSize.width, position.y / parentSize.height)
            : Vec2::ZERO;
    }
    setPosition(position);
}

void Widget::onSizeChanged()
{
    // Walked by index: a child's size change may add or remove widgets.
    const Vector<Node*>& children = getWidgetChildren();
    for (ssize_t i = 0; i < children.size(); ++i) {
        if (auto* child = dynamic_cast<Widget*>(children.at(i)))
            child->updateSizeAndPosition(child->parentReferenceSize());
    }
}

float Widget::leftBoundary() const
{
    // Position x 100, anchor 0.5 and width 40 give left 80 and right 120.
    return _position.x - _anchorPoint.x * _contentSize.width;
}

float Widget::bottomBoundary() const
{
    return _position.y - _anchorPoint.y * _contentSize.height;
}

float Widget::rightBoundary() const
{
    return leftBoundary() + _contentSize.width;
}

float Widget::topBoundary() const
{
    return bottomBoundary() + _contentSize.height;
}

Widget* Widget::getWidgetParent() const
{
    return dynamic_cast<Widget*>(_parent);
}

void Widget::refreshColorAndOpacity()
{
    const Color3B color = getColor();
    const uint8_t opacity = getOpacity();
    // The node setters skip nothing, so this reaches renderers added since the last change.
    setColor(color);
    setOpacity(opacity);
}

// ---- Layout parameters ----

void Widget::setLayoutParameter(LayoutParameter* parameter)
{
    if (!parameter)
        return;
    const LayoutParameter::Type type = parameter->getLayoutType();
    // Retained before insertion; an existing parameter of this kind is released and replaced, so
    // setting the same one twice leaves its count unchanged.
    parameter->retain();
    auto [slot, inserted] = _layoutParameters.emplace(type, parameter);
    if (!inserted) {
        slot->second->release();
        slot->second = parameter;
    }
    // The kind set last becomes the one getLayoutParameter() answers.
    _layoutParameterType = type;
}

LayoutParameter* Widget::getLayoutParameter() const
{
    return getLayoutParameter(_layoutParameterType);
}

LayoutParameter* Widget::getLayoutParameter(LayoutParameter::Type type) const
{
    auto found = _layoutParameters.find(type);
    return found == _layoutParameters.end() ? nullptr : found->second;
}

// ---- Scene events and drawing ----

void Widget::onEnter()
{
    // Lays the widget out against its parent before the base entry runs.
    updateSizeAndPosition(parentReferenceSize());
    ProtectedNode::onEnter();
}

void Widget::onExit()
{
    // Stops the per-frame update that subclasses such as TextField schedule on entry.
    unscheduleUpdate();
    ProtectedNode::onExit();
}

void Widget::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // Hidden widgets skip refitting too; their dirty flags wait for the next visible draw.
    if (!_visible)
        return;
    adaptRenderers();
    ProtectedNode::visit(renderer, parentTransform, parentFlags);
}

void Widget::addWidgetEventListener(const EventCallback& callback)
{
    // Replaces any earlier callback; only one is kept.
    _eventCallback = callback;
}

}  // namespace kite::ui
