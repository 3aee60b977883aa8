/*
 * Lays Layout pages side by side, one view width apart, around the current page. The row is then
 * dragged horizontally, either by the view's own touches or by touches intercepted from widgets
 * inside the pages. A drag moves every page by the finger's x change, clamped so the row's ends
 * cannot pass the view's edges. A release picks the next, previous or same page from the current
 * page's x position and starts a turn. update then moves the row at a constant speed until the
 * turn ends and reports it. Any change to the page list clears the end-page pointers, and
 * scrolling does nothing until doLayout finds them again.
 */
#include "kite/ui/PageView.h"

#include "kite/core/Touch.h"
#include "kite/ui/Create.h"

#include <algorithm>
#include <cmath>

namespace kite::ui {

namespace {

const ClassNameRegistration<PageView> registration("PageView");

// Seconds a turn takes, whatever the distance.
constexpr float kTurnDuration = 0.2f;

}  // namespace

PageView* PageView::create()
{
    return createAutoreleased<PageView>();
}

PageView::PageView()
{
    // Lets the view receive its own drags on empty areas of pages.
    setTouchEnabled(true);
}

PageView::~PageView()
{
    _pages.clear();
}

std::string PageView::getDescription() const
{
    return "PageView";
}

bool PageView::init()
{
    if (!Layout::init())
        return false;
    // Clipping hides the neighbouring pages, which sit outside the view's bounds.
    setClippingEnabled(true);
    return true;
}

void PageView::onEnter()
{
    Layout::onEnter();
    // update runs every frame and drives the turn animation.
    scheduleUpdate();
}

// ---- Pages ----

void PageView::addPage(Layout* page)
{
    if (!page || _pages.contains(page))
        return;
    addChild(page);
    _pages.pushBack(page);
    // Positions are applied by the next doLayout.
    _layoutDirty = true;
}

void PageView::removeChild(Node* child, bool cleanup)
{
    // Only children that are in the page list are dropped from it. Other children pass straight to
    // the base removal.
    if (auto* page = dynamic_cast<Layout*>(child)) {
        if (_pages.contains(page)) {
            _pages.eraseObject(page);
            pagesChanged();
        }
    }
    Layout::removeChild(child, cleanup);
}

void PageView::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void PageView::removeAllChildrenWithCleanup(bool cleanup)
{
    _pages.clear();
    pagesChanged();
    Layout::removeAllChildrenWithCleanup(cleanup);
}

void PageView::pagesChanged()
{
    _leftmostPage = nullptr;
    _rightmostPage = nullptr;
    _layoutDirty = true;
}

void PageView::onSizeChanged()
{
    Layout::onSizeChanged();
    // The last page's right edge may not move left of the view's right edge. _leftLimit stays 0.
    _rightLimit = _contentSize.width;
    _layoutDirty = true;
}

void PageView::doLayout()
{
    if (!_layoutDirty)
        return;
    const ssize_t count = _pages.size();
    // The current index is clamped to the last page. For example, 3 pages at width 320 with
    // current index 1 are placed at x -320, 0 and 320. An empty list resets the index to 0 and
    // leaves no end pages.
    _curPageIndex = count > 0 ? std::min(_curPageIndex, count - 1) : 0;
    for (ssize_t i = 0; i < count; ++i) {
        Layout* page = _pages.at(i);
        page->setPosition(Vec2(_contentSize.width * static_cast<float>(i - _curPageIndex), 0.0f));
        page->setContentSize(_contentSize);
    }
    _leftmostPage = count > 0 ? _pages.front() : nullptr;
    _rightmostPage = count > 0 ? _pages.back() : nullptr;
    _layoutDirty = false;
}

// ---- Moving the pages ----

void PageView::movePagesBy(float offset)
{
    for (Layout* page : _pages)
        page->setPosition(Vec2(page->getPositionX() + offset, page->getPositionY()));
}

bool PageView::scrollPagesBy(float offset)
{
    // Until a layout pass has found the end pages, nothing moves.
    if (_pages.empty() || !_leftmostPage || !_rightmostPage)
        return false;
    // The last drag direction decides which limit is checked. For example, with left limit 0,
    // first page edge at -10 and offset +30, the row moves only 10 and the call answers false.
    if (_touchMoveDirection == Motion::RIGHT && _leftmostPage->leftBoundary() + offset >= _leftLimit) {
        movePagesBy(_leftLimit - _leftmostPage->leftBoundary());
        return false;
    }
    if (_touchMoveDirection == Motion::LEFT && _rightmostPage->rightBoundary() + offset <= _rightLimit) {
        movePagesBy(_rightLimit - _rightmostPage->rightBoundary());
        return false;
    }
    movePagesBy(offset);
    return true;
}

void PageView::onPageMove(Touch* touch)
{
    // The offset is this move's x change. A zero offset keeps the previous direction.
    const float offset = touch->getLocation().x - touch->getPreviousLocation().x;
    if (offset < 0.0f)
        _touchMoveDirection = Motion::LEFT;
    else if (offset > 0.0f)
        _touchMoveDirection = Motion::RIGHT;
    scrollPagesBy(offset);
}

void PageView::onPageRelease()
{
    // An empty list leaves index 0, which is not below size 0, so nothing happens.
    if (_curPageIndex < 0 || _curPageIndex >= _pages.size())
        return;
    const float x = _pages.at(_curPageIndex)->getPositionX();
    // Unless a custom threshold is set, it is recomputed on each release as half the width, for
    // example 160 for a width of 320.
    if (!_usingCustomScrollThreshold)
        _customScrollThreshold = _contentSize.width / 2.0f;
    const float threshold = _customScrollThreshold;
    const bool first = _curPageIndex == 0;
    const bool last = _curPageIndex == _pages.size() - 1;
    // The current page was dragged left past the threshold. On the last page there is no next
    // page, so the row is moved back by the page's offset, clamped at the limits.
    if (x <= -threshold) {
        if (last)
            scrollPagesBy(-x);
        else
            scrollToPage(_curPageIndex + 1);
    } else if (x >= threshold) {
        if (first)
            scrollPagesBy(-x);
        else
            scrollToPage(_curPageIndex - 1);
    } else {
        // Within the threshold on either side, the row slides back to the current page.
        scrollToPage(_curPageIndex);
    }
}

void PageView::scrollToPage(ssize_t index)
{
    if (index < 0 || index >= _pages.size())
        return;
    _curPageIndex = index;
    const float x = _pages.at(index)->getPositionX();
    // The remaining distance is -x, and the speed makes every turn last kTurnDuration. For
    // example, x = -200 gives distance 200, speed 1000 per second, moving right. A page already at
    // x = 0 gives speed 0, so the first step ends the turn at once and still reports it.
    _turnDistance = -x;
    _turnSpeed = std::fabs(x) / kTurnDuration;
    _turnDirection = x < 0.0f ? Motion::RIGHT : Motion::LEFT;
    _turning = true;
}

void PageView::update(float dt)
{
    if (_turning)
        turnStep(dt);
}

void PageView::turnStep(float dt)
{
    // For example, with distance 200 and speed 1000 at dt 0.016, each step is 16. After 12 steps 8
    // is left, so the next step moves only 8 and stops.
    const float step = _turnSpeed * dt;
    // The last step covers exactly what is left.
    if (_turnDirection == Motion::LEFT) {
        if (_turnDistance + step >= 0.0f) {
            scrollPagesBy(_turnDistance);
            _turnDistance = 0.0f;
            _turning = false;
        } else {
            _turnDistance += step;
            scrollPagesBy(-step);
        }
    } else {
        if (_turnDistance - step <= 0.0f) {
            scrollPagesBy(_turnDistance);
            _turnDistance = 0.0f;
            _turning = false;
        } else {
            _turnDistance -= step;
            scrollPagesBy(step);
        }
    }
    // The event is delivered once per turn, after its last step.
    if (!_turning)
        _pageEvents.deliver(this, EventType::TURNING, _eventCallback);
}

void PageView::setPageEventTarget(Ref* target, EventSelector selector)
{
    _pageEvents.target = target;
    _pageEvents.selector = selector;
}

// ---- Touches ----

void PageView::onTouchMoved(Touch* touch, Event* event)
{
    Layout::onTouchMoved(touch, event);
    // While a child's touch is being followed through interceptTouchEvent, this handler leaves the
    // paging to it.
    if (!_touchIntercepted)
        onPageMove(touch);
}

void PageView::onTouchEnded(Touch* touch, Event* event)
{
    Layout::onTouchEnded(touch, event);
    if (!_touchIntercepted)
        onPageRelease();
    // Reset so the next touch starts unintercepted.
    _touchIntercepted = false;
}

void PageView::onTouchCancelled(Touch* touch, Event* event)
{
    Layout::onTouchCancelled(touch, event);
    if (!_touchIntercepted)
        onPageRelease();
    _touchIntercepted = false;
}

void PageView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    // The view keeps its pages' touches to itself: nothing goes further up.
    const Vec2 location = touch->getLocation();
    switch (event) {
    case TouchEventType::BEGAN:
        _touchBeganPosition = location;
        _touchIntercepted = true;
        break;
    case TouchEventType::MOVED:
        _touchMovePosition = location;
        // Paging starts only after the finger moves more than _childFocusCancelOffset (5 by
        // default) from where the child's touch began. A 3-pixel wobble therefore still counts as
        // a tap. Once paging starts, the child's highlight is dropped.
        if (std::fabs(sender->getTouchBeganPosition().x - location.x) > _childFocusCancelOffset) {
            sender->setHighlighted(false);
            onPageMove(touch);
        }
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        _touchEndPosition = location;
        onPageRelease();
        // If the sender does not swallow touches, the flag stays set until the view's own end or
        // cancel handler clears it.
        if (sender->isSwallowTouches())
            _touchIntercepted = false;
        break;
    }
}

// ---- Cloning ----

Widget* PageView::createCloneInstance()
{
    return create();
}

void PageView::copyClonedWidgetChildren(Widget* source)
{
    auto* view = dynamic_cast<PageView*>(source);
    if (!view)
        return;
    // A retaining copy: cloning runs code that could change the source's list.
    const Vector<Layout*> pages = view->_pages;
    for (Layout* page : pages)
        addPage(dynamic_cast<Layout*>(page->clone()));
}

void PageView::copySpecialProperties(Widget* source)
{
    auto* view = dynamic_cast<PageView*>(source);
    if (!view)
        return;
    Layout::copySpecialProperties(source);
    _pageEvents = view->_pageEvents;
    _eventCallback = view->_eventCallback;
    // Mode and value are copied together, so the clone either keeps the custom threshold or
    // recomputes half its own width.
    _usingCustomScrollThreshold = view->_usingCustomScrollThreshold;
    _customScrollThreshold = view->_customScrollThreshold;
}

}  // namespace kite::ui
