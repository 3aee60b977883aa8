// How the scroll view's content moves: drag steps limited at the ends, the inertia that follows a
// release, the bounce back from over-scrolled ends, and the touches that drive them (its own and
// those it shares with its child widgets).

#include "kite/core/Touch.h"
#include "kite/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace kite::ui {

namespace {

// Inertia never starts faster than this, in points per second.
constexpr float kMaxInertiaSpeed = 1000.0f;
// A release this soon after the press is a tap, not a flick.
constexpr float kMinSlideTime = 0.016f;
// Seconds a bounce takes to bring an over-scrolled edge back.
constexpr float kBounceDuration = 0.2f;

}  // namespace

// ---- Steps ----

void ScrollView::moveContent(float dx, float dy)
{
    // The new position is also stored in _moveChildPoint.
    _moveChildPoint = _innerContainer->getPosition() + Vec2(dx, dy);
    _innerContainer->setPosition(_moveChildPoint);
}

bool ScrollView::stopAtLimit(float& step, float edge, float limit, bool fromBelow, EventType event)
{
    // Example from below: edge 90, step 20, limit 100 gives 110 >= 100, so the step becomes 10; an
    // edge already past its limit gets a step pulling it back, and the event fires on every reach,
    // a zero step included.
    const bool reached = fromBelow ? edge + step >= limit : edge + step <= limit;
    if (reached) {
        step = limit - edge;
        fireScrollEvent(event);
    }
    return reached;
}

bool ScrollView::scrollContent(float dx, float dy)
{
    // SCROLLING fires on every call, even when the direction is NONE and nothing moves.
    fireScrollEvent(EventType::SCROLLING);
    // With bounce on, the wider limits let content be dragged up to a third of the view past an
    // end; the bounce later pulls it back to the hard limits.
    const Limits& limits = _bounceEnabled ? _bounceLimits : _limits;
    const float left = _innerContainer->leftBoundary();
    const float right = _innerContainer->rightBoundary();
    const float bottom = _innerContainer->bottomBoundary();
    const float top = _innerContainer->topBoundary();
    bool reached = false;
    switch (_direction) {
    case Direction::NONE:
        return true;
    case Direction::VERTICAL:
        dx = 0.0f;
        // Both ends are examined whatever the sign, so a still finger at an end reports it again.
        reached |= stopAtLimit(dy, bottom, limits.bottom, true, EventType::REACHED_BOTTOM);
        reached |= stopAtLimit(dy, top, limits.top, false, EventType::REACHED_TOP);
        break;
    case Direction::HORIZONTAL:
        dy = 0.0f;
        reached |= stopAtLimit(dx, right, limits.right, false, EventType::REACHED_RIGHT);
        reached |= stopAtLimit(dx, left, limits.left, true, EventType::REACHED_LEFT);
        break;
    case Direction::BOTH:
        // Only the edge moving toward its limit is examined.
        if (dx > 0.0f)
            reached |= stopAtLimit(dx, left, limits.left, true, EventType::REACHED_LEFT);
        else if (dx < 0.0f)
            reached |= stopAtLimit(dx, right, limits.right, false, EventType::REACHED_RIGHT);
        if (dy > 0.0f)
            reached |= stopAtLimit(dy, bottom, limits.bottom, true, EventType::REACHED_BOTTOM);
        else if (dy < 0.0f)
            reached |= stopAtLimit(dy, top, limits.top, false, EventType::REACHED_TOP);
        break;
    }
    moveContent(dx, dy);
    // True means neither end was reached and the full step was taken.
    return !reached;
}

// ---- Press, drag and release ----

void ScrollView::onScrollPress()
{
    // A press cancels any inertia or bounce in progress and restarts the slide timer used to size
    // the next flick.
    _autoScrolling = false;
    _autoScrollElapsed = 0.0f;
    _autoScrollStartSpeed = 0.0f;
    _bouncing = false;
    _bounceSpeed = 0.0f;
    _leftBounceNeeded = _topBounceNeeded = _rightBounceNeeded = _bottomBounceNeeded = false;
    _slideTime = 0.0f;
    _pressed = true;
}

void ScrollView::onScrollMove(Touch* touch)
{
    if (_direction == Direction::NONE)
        return;
    // Only the step since the previous touch location is applied, converted to the view's space.
    const Vec2 delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    scrollContent(delta.x, delta.y);
}

void ScrollView::onScrollRelease()
{
    // Inertia or bounce starts before _pressed clears, while _slideTime still holds the drag's
    // duration.
    startInertiaScroll();
    _pressed = false;
}

void ScrollView::update(float dt)
{
    // An inertia step that ends in stopAutoScroll may start a bounce, and that bounce's first step
    // then runs in the same frame.
    if (_autoScrolling)
        autoScrollStep(dt);
    if (_bouncing)
        bounceStep(dt);
    if (_pressed)
        _slideTime += dt;
}

// ---- Inertia ----

void ScrollView::startInertiaScroll()
{
    // An over-scrolled end takes precedence: the content springs back instead of sliding on.
    if (startBounceIfNeeded())
        return;
    // Besides rejecting taps, the slide-time check keeps the later division by _slideTime away
    // from zero.
    if (!_inertiaScrollEnabled || _slideTime <= kMinSlideTime)
        return;
    const Vec2 begin = convertToNodeSpace(_touchBeganPosition);
    const Vec2 end = convertToNodeSpace(_touchEndPosition);
    float distance = 0.0f;
    Vec2 direction;
    switch (_direction) {
    case Direction::VERTICAL:
        distance = end.y - begin.y;
        direction = distance < 0.0f ? Vec2(0.0f, -1.0f) : Vec2(0.0f, 1.0f);
        break;
    case Direction::HORIZONTAL:
        distance = end.x - begin.x;
        direction = distance < 0.0f ? Vec2(-1.0f, 0.0f) : Vec2(1.0f, 0.0f);
        break;
    case Direction::BOTH:
        distance = (end - begin).length();
        direction = (end - begin).getNormalized();
        break;
    case Direction::NONE:
        break;
    }
    _autoScrollElapsed = 0.0f;
    _autoScrollDir = direction;
    // Start speed is the average drag speed, capped: 300 points in 0.2 s gives 1500, cut to 1000.
    _autoScrollStartSpeed = std::min(std::fabs(distance) / _slideTime, kMaxInertiaSpeed);
    // Each flick restarts with the same deceleration, so 1000 points per second stops after 1 s.
    _autoScrollAcceleration = -1000.0f;
    _autoScrolling = true;
    _slideTime = 0.0f;
}

void ScrollView::autoScrollStep(float dt)
{
    const float before = _autoScrollElapsed;
    _autoScrollElapsed += dt;
    // Stops once the speed at the elapsed time is no longer positive.
    if (_autoScrollStartSpeed + _autoScrollAcceleration * _autoScrollElapsed <= 0.0f) {
        stopAutoScroll();
        return;
    }
    // The exact distance of uniform deceleration over the step, whatever the frame time.
    const float length = (_autoScrollStartSpeed + _autoScrollAcceleration * (2.0f * before + dt) / 2.0f) * dt;
    // Reaching an end stops the slide, and stopAutoScroll may then start a bounce.
    if (!scrollContent(_autoScrollDir.x * length, _autoScrollDir.y * length))
        stopAutoScroll();
}

void ScrollView::stopAutoScroll()
{
    _autoScrolling = false;
    _autoScrollElapsed = 0.0f;
    _autoScrollStartSpeed = 0.0f;
    // An inertia slide that ended over-scrolled springs back here.
    startBounceIfNeeded();
}

// ---- Bounce ----

bool ScrollView::startBounceIfNeeded()
{
    // With bounce off, false lets startInertiaScroll go on to the inertia slide.
    if (!_bounceEnabled)
        return false;
    const float left = _innerContainer->leftBoundary();
    const float right = _innerContainer->rightBoundary();
    const float bottom = _innerContainer->bottomBoundary();
    const float top = _innerContainer->topBoundary();
    // Checked against the hard limits; the flags are only ever set here and stay set until
    // stopBounce clears them.
    if (bottom > _limits.bottom) {
        fireScrollEvent(EventType::REACHED_BOTTOM);
        _bottomBounceNeeded = true;
    }
    if (top < _limits.top) {
        fireScrollEvent(EventType::REACHED_TOP);
        _topBounceNeeded = true;
    }
    if (right < _limits.right) {
        fireScrollEvent(EventType::REACHED_RIGHT);
        _rightBounceNeeded = true;
    }
    if (left > _limits.left) {
        fireScrollEvent(EventType::REACHED_LEFT);
        _leftBounceNeeded = true;
    }

    // From the over-scrolled edges to where they belong.
    const float width = _contentSize.width;
    const float height = _contentSize.height;
    Vec2 target;
    // Target is the shift that puts the over-scrolled edges back: top at 250 in a 300-high view
    // gives (0, 50).
    if (_topBounceNeeded && _leftBounceNeeded)
        target = Vec2(0.0f, height) - Vec2(left, top);
    else if (_topBounceNeeded && _rightBounceNeeded)
        target = Vec2(width, height) - Vec2(right, top);
    else if (_bottomBounceNeeded && _leftBounceNeeded)
        target = Vec2(0.0f, 0.0f) - Vec2(left, bottom);
    else if (_bottomBounceNeeded && _rightBounceNeeded)
        target = Vec2(width, 0.0f) - Vec2(right, bottom);
    else if (_topBounceNeeded)
        target = Vec2(0.0f, height - top);
    else if (_bottomBounceNeeded)
        target = Vec2(0.0f, -bottom);
    else if (_leftBounceNeeded)
        target = Vec2(-left, 0.0f);
    else if (_rightBounceNeeded)
        target = Vec2(width - right, 0.0f);
    else
        return false;
    _bounceDir = target.getNormalized();
    // Constant speed over the whole distance, so the return takes about 0.2 s: 50 points gives 250
    // points per second.
    _bounceSpeed = target.length() / kBounceDuration;
    _bouncing = true;
    return true;
}

void ScrollView::bounceStep(float dt)
{
    if (_bounceSpeed <= 0.0f) {
        stopBounce();
        return;
    }
    float dx = _bounceDir.x * dt * _bounceSpeed;
    float dy = _bounceDir.y * dt * _bounceSpeed;
    // Each moving edge stops where it belongs, the view's own edge.
    bool arrived = false;
    // Positive dx means the right edge is coming up to the view's right edge; negative means the
    // left edge is coming down to 0.
    if (dx > 0.0f)
        arrived |= stopAtLimit(dx, _innerContainer->rightBoundary(), _limits.right, true, EventType::BOUNCED_RIGHT);
    else if (dx < 0.0f)
        arrived |= stopAtLimit(dx, _innerContainer->leftBoundary(), _limits.left, false, EventType::BOUNCED_LEFT);
    if (dy > 0.0f)
        arrived |= stopAtLimit(dy, _innerContainer->topBoundary(), _limits.top, true, EventType::BOUNCED_TOP);
    else if (dy < 0.0f)
        arrived |= stopAtLimit(dy, _innerContainer->bottomBoundary(), _limits.bottom, false, EventType::BOUNCED_BOTTOM);
    moveContent(dx, dy);
    // Arrival on either axis ends the whole bounce.
    if (arrived)
        stopBounce();
}

void ScrollView::stopBounce()
{
    _bouncing = false;
    _bounceSpeed = 0.0f;
    // Clearing the flags keeps a finished bounce from adding to the next one's target.
    _leftBounceNeeded = _topBounceNeeded = _rightBounceNeeded = _bottomBounceNeeded = false;
}

// ---- Touches ----

bool ScrollView::onTouchBegan(Touch* touch, Event* event)
{
    const bool claimed = Layout::onTouchBegan(touch, event);
    // A touch that a child passed up through interceptTouchEvent has already pressed the scroll,
    // so it is not pressed again.
    if (_touchClaimed && !_touchIntercepted)
        onScrollPress();
    return claimed;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event)
{
    Layout::onTouchMoved(touch, event);
    // Moves of intercepted touches come through interceptTouchEvent instead.
    if (!_touchIntercepted)
        onScrollMove(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event)
{
    Layout::onTouchEnded(touch, event);
    if (!_touchIntercepted)
        onScrollRelease();
    // Each touch sequence ends with the intercept flag cleared for the next one.
    _touchIntercepted = false;
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event)
{
    // The inertia reads where the touch ended; the widget base keeps that only for an end.
    _touchEndPosition = touch->getLocation();
    Layout::onTouchCancelled(touch, event);
    if (!_touchIntercepted)
        onScrollRelease();
    _touchIntercepted = false;
}

void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    // The view keeps its children's touches to itself: nothing goes further up.
    const Vec2 location = touch->getLocation();
    switch (event) {
    case TouchEventType::BEGAN:
        // Marking the touch intercepted makes the view's own touch handlers skip their scroll
        // calls; the began position feeds the inertia direction.
        _touchIntercepted = true;
        _touchBeganPosition = location;
        onScrollPress();
        break;
    case TouchEventType::MOVED:
        _touchMovePosition = location;
        // Distance is measured from where the child's touch began: 3 points leaves the child
        // pressed, 6 starts scrolling, but only the latest step moves the content, not the
        // distance already covered.
        if ((location - sender->getTouchBeganPosition()).length() > _childFocusCancelOffset) {
            sender->setHighlighted(false);
            onScrollMove(touch);
        }
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        // The end position feeds startInertiaScroll through onScrollRelease.
        _touchEndPosition = location;
        onScrollRelease();
        if (sender->isSwallowTouches())
            _touchIntercepted = false;
        break;
    }
}

}  // namespace kite::ui
