// Touch handling of the widget base: the listener, the claim test, the phases passed to the parent's
// interception hook and the delivery of touch events.

#include "kite/core/EventListenerTouch.h"
#include "kite/core/Touch.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/ui/Layout.h"
#include "kite/ui/Widget.h"
#include "kite/ui/WidgetEvent.h"

namespace kite::ui {

void Widget::setTouchEnabled(bool enabled)
{
    // The early return keeps at most one listener. Enabling twice would otherwise register a
    // second listener, and disabling twice would use a null listener.
    if (_touchEnabled == enabled)
        return;
    _touchEnabled = enabled;
    if (enabled) {
        _touchListener = EventListenerTouchOneByOne::create();
        // The widget holds its own reference to the listener until it is disabled.
        _touchListener->retain();
        // Each new listener swallows touches, so a touch this widget claims is not offered to
        // listeners behind it. A setSwallowTouches value is lost when touch is disabled and
        // enabled again, because a new listener is made.
        _touchListener->setSwallowTouches(true);
        // The lambdas capture this without retaining it, so the listener must be removed before
        // the widget is destroyed.
        _touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
        _touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
        _touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
        _touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
        _eventDispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
    } else {
        _eventDispatcher->removeEventListener(_touchListener);
        _touchListener->release();
        _touchListener = nullptr;
    }
}

void Widget::setSwallowTouches(bool swallow)
{
    if (_touchListener)
        _touchListener->setSwallowTouches(swallow);
}

bool Widget::isSwallowTouches() const
{
    // With touch disabled there is no listener, so this reports false and setSwallowTouches has no
    // effect.
    return _touchListener && _touchListener->isSwallowTouches();
}

void Widget::setTouchEventTarget(Ref* target, TouchEventSelector selector)
{
    _touchEventTarget = target;
    _touchEventSelector = selector;
}

bool Widget::hitTest(const Vec2& worldPoint) const
{
    const Vec2 local = convertToNodeSpace(worldPoint);
    // The hit area is the content rect in node space, starting at its bottom-left corner whatever
    // the anchor. For a 100x40 widget, a point that maps to (50, -1) misses.
    return Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint)
{
    // The flag becomes true only when some widget ancestor is a clipping Layout; non-clipping
    // ancestors never limit the hit.
    _affectedByClipping = false;
    for (Widget* parent = getWidgetParent(); parent; parent = parent->getWidgetParent()) {
        auto* layout = dynamic_cast<Layout*>(parent);
        if (layout && layout->isClippingEnabled()) {
            _affectedByClipping = true;
            // The clipping layout's own clipping ancestors must contain the point too.
            return layout->hitTest(worldPoint) && layout->isClippingParentContainsPoint(worldPoint);
        }
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*)
{
    // The claim is reset first, so a touch that fails any test below is reported as unclaimed.
    _touchClaimed = false;

    bool examined = _visible && _enabled;
    // The widget and every ancestor must be visible, and each ancestor that is a widget must also
    // be enabled; the loop stops at the first one that fails.
    for (Node* ancestor = _parent; examined && ancestor; ancestor = ancestor->getParent()) {
        auto* widget = dynamic_cast<Widget*>(ancestor);
        examined = ancestor->isVisible() && (!widget || widget->isEnabled());
    }
    if (examined) {
        _touchBeganPosition = touch->getLocation();
        _touchClaimed = hitTest(_touchBeganPosition) && isClippingParentContainsPoint(_touchBeganPosition);
    }
    // Returning false lets the dispatcher offer the touch elsewhere. Only a claimed touch brings
    // this widget its move, end and cancel calls.
    if (!_touchClaimed)
        return false;

    KeepAlive keep(this);
    setHighlighted(true);
    if (_propagateTouchEvents) {
        if (Widget* parent = getWidgetParent())
            parent->interceptTouchEvent(TouchEventType::BEGAN, this, touch);
    }
    fireTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*)
{
    KeepAlive keep(this);
    _touchMovePosition = touch->getLocation();
    // The highlight tracks whether the finger is still inside. onTouchEnded reads it to choose
    // between ENDED and CANCELED.
    setHighlighted(hitTest(_touchMovePosition));
    if (_propagateTouchEvents) {
        if (Widget* parent = getWidgetParent())
            parent->interceptTouchEvent(TouchEventType::MOVED, this, touch);
    }
    fireTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*)
{
    KeepAlive keep(this);
    _touchEndPosition = touch->getLocation();
    if (_propagateTouchEvents) {
        if (Widget* parent = getWidgetParent())
            parent->interceptTouchEvent(TouchEventType::ENDED, this, touch);
    }
    // The value is read before the highlight is cleared. Releasing inside fires ENDED, which also
    // triggers the click callback; releasing outside fires CANCELED.
    const bool releasedInside = _highlighted;
    setHighlighted(false);
    if (releasedInside)
        releaseUpEvent();
    else
        cancelUpEvent();
}

void Widget::onTouchCancelled(Touch* touch, Event*)
{
    KeepAlive keep(this);
    // The parent hears of the cancel as of an end, so a scroll view that took the drag over lets go.
    if (_propagateTouchEvents) {
        if (Widget* parent = getWidgetParent())
            parent->interceptTouchEvent(TouchEventType::CANCELED, this, touch);
    }
    setHighlighted(false);
    // A cancel always fires CANCELED, wherever the finger is.
    cancelUpEvent();
}

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    // The base only passes the call up the chain of widget parents. With no widget parent, nothing
    // happens.
    if (Widget* parent = getWidgetParent())
        parent->interceptTouchEvent(event, sender, touch);
}

void Widget::releaseUpEvent()
{
    fireTouchEvent(TouchEventType::ENDED);
}

void Widget::cancelUpEvent()
{
    fireTouchEvent(TouchEventType::CANCELED);
}

void Widget::fireTouchEvent(TouchEventType type)
{
    KeepAlive keep(this);
    // The generic callback runs first, then the target's selector, then the click callback, which
    // runs only for ENDED.
    if (_touchCallback)
        _touchCallback(this, type);
    if (_touchEventTarget && _touchEventSelector)
        (_touchEventTarget->*_touchEventSelector)(this, type);
    if (type == TouchEventType::ENDED && _clickCallback)
        _clickCallback(this);
}

}  // namespace kite::ui
