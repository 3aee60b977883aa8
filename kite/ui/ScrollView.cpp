/*
 * Scroll view whose children, lookups and layout type all live in an inner container Layout,
 * created in initRenderer and held as protected child z 1, tag 1. Since init uses _innerContainer
 * right after Layout::init, the container must exist by then. onSizeChanged derives the hard and
 * bounce limits for the container's edges and stretches the container to at least the view's size
 * with its top aligned to the view's top; setInnerContainerSize keeps that rule when the content
 * size changes. onEnter schedules the per-frame update that drives inertia and bounce, and cloning
 * copies the inner size, direction, motion flags and event receivers.
 */
#include "kite/ui/ScrollView.h"

#include "kite/ui/Create.h"

#include <algorithm>

namespace kite::ui {

namespace {

// Registers the class under the name "ScrollView" during static initialisation.
const ClassNameRegistration<ScrollView> registration("ScrollView");

constexpr int32_t kInnerContainerZ = 1;
constexpr int32_t kInnerContainerTag = 1;

}  // namespace

ScrollView* ScrollView::create()
{
    return createAutoreleased<ScrollView>();
}

ScrollView::ScrollView()
{
    // Touch is switched on in the constructor, before init runs.
    setTouchEnabled(true);
}

ScrollView::~ScrollView() = default;

std::string ScrollView::getDescription() const
{
    return "ScrollView";
}

bool ScrollView::init()
{
    if (!Layout::init())
        return false;
    // Clipping hides content outside the view; with the container's own touch off, the view itself
    // handles the drag.
    setClippingEnabled(true);
    _innerContainer->setTouchEnabled(false);
    return true;
}

void ScrollView::initRenderer()
{
    _innerContainer = Layout::create();
    _innerContainer->setColor(Color3B::WHITE);
    _innerContainer->setOpacity(255);
    // Cascading lets the view's colour and opacity reach the content through the white, opaque
    // container.
    _innerContainer->setCascadeColorEnabled(true);
    _innerContainer->setCascadeOpacityEnabled(true);
    addProtectedChild(_innerContainer, kInnerContainerZ, kInnerContainerTag);
}

void ScrollView::onEnter()
{
    Layout::onEnter();
    // Without the scheduled update, inertia, bounce and slide timing would never advance.
    scheduleUpdate();
}

// ---- Content ----

void ScrollView::addChild(Node* child)
{
    // A null child is ignored; otherwise the child keeps its own z-order and tag.
    if (child)
        addChild(child, child->getLocalZOrder(), child->getTag());
}

void ScrollView::addChild(Node* child, int32_t localZOrder)
{
    _innerContainer->addChild(child, localZOrder);
}

void ScrollView::addChild(Node* child, int32_t localZOrder, int32_t tag)
{
    _innerContainer->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int32_t localZOrder, const std::string& name)
{
    _innerContainer->addChild(child, localZOrder, name);
}

// Lookups and child lists cover only the inner container's children, never the view's protected
// children.
Node* ScrollView::getChildByTag(int32_t tag) const
{
    return _innerContainer->getChildByTag(tag);
}

Node* ScrollView::getChildByName(const std::string& name) const
{
    return _innerContainer->getChildByName(name);
}

Vector<Node*>& ScrollView::getChildren()
{
    return _innerContainer->getChildren();
}

const Vector<Node*>& ScrollView::getChildren() const
{
    return _innerContainer->getChildren();
}

ssize_t ScrollView::getChildrenCount() const
{
    return _innerContainer->getChildrenCount();
}

const Vector<Node*>& ScrollView::getWidgetChildren() const
{
    return _innerContainer->getChildren();
}

void ScrollView::removeChild(Node* child, bool cleanup)
{
    _innerContainer->removeChild(child, cleanup);
}

void ScrollView::removeAllChildren()
{
    // Removing all children always cleans them up.
    removeAllChildrenWithCleanup(true);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup)
{
    _innerContainer->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::setLayoutType(Type type)
{
    _innerContainer->setLayoutType(type);
}

Layout::Type ScrollView::getLayoutType() const
{
    return _innerContainer->getLayoutType();
}

void ScrollView::doLayout()
{
    // Arranging is left to the inner container, so only the dirty flag is cleared here.
    _layoutDirty = false;
}

Widget* ScrollView::findNextFocusedWidget(FocusDirection direction, Widget* current)
{
    // Vertical and horizontal layouts search focus among the container's arranged children; any
    // other layout type falls back to the Widget search.
    const Type type = getLayoutType();
    if (type == Type::VERTICAL || type == Type::HORIZONTAL)
        return _innerContainer->findNextFocusedWidget(direction, current);
    return Widget::findNextFocusedWidget(direction, current);
}

// ---- Sizes ----

void ScrollView::onSizeChanged()
{
    Layout::onSizeChanged();
    const Size& size = _contentSize;
    // Hard limits put the top edge at the view's height, the bottom and left at 0 and the right at
    // the view's width.
    _limits = { size.height, 0.0f, 0.0f, size.width };
    _bounceLimits
        = { size.height - size.height / 3.0f, size.height / 3.0f, size.width / 3.0f, size.width - size.width / 3.0f };
    const Size& inner = _innerContainer->getContentSize();
    const Size fitted(std::max(inner.width, size.width), std::max(inner.height, size.height));
    _innerContainer->setContentSize(fitted);
    // Aligns the container's top with the view's top: a 500-high container in a 300-high view sits
    // at y = -200.
    _innerContainer->setPosition(Vec2(0.0f, size.height - fitted.height));
}

void ScrollView::setInnerContainerSize(const Size& size)
{
    const Size& view = _contentSize;
    const Size old = _innerContainer->getContentSize();
    const Size inner(std::max(size.width, view.width), std::max(size.height, view.height));
    _innerContainer->setContentSize(inner);

    // Keep the top edge in place; horizontally the left edge stays unless the content ended at
    // or before the view's right edge.
    const bool rightEdgeInView = _innerContainer->rightBoundary() <= view.width;
    float dx = 0.0f;
    float dy = 0.0f;
    switch (_direction) {
    case Direction::VERTICAL:
        // Example: growing from 300 to 500 high gives dy = -200, so the top edge stays put and the
        // extra height hangs below.
        dy = old.height - inner.height;
        break;
    case Direction::HORIZONTAL:
        dx = rightEdgeInView ? old.width - inner.width : 0.0f;
        break;
    case Direction::BOTH:
        dx = rightEdgeInView ? old.width - inner.width : 0.0f;
        dy = old.height - inner.height;
        break;
    case Direction::NONE:
        break;
    }
    moveContent(dx, dy);

    // No gap may open between the content and the view's edges.
    const Vec2 anchor = _innerContainer->getAnchorPoint();
    // Each clamp sets the position through the anchor, so an edge lands exactly on the view's
    // edge: anchor x 0 puts the left edge at x = 0.
    if (_innerContainer->leftBoundary() > 0.0f)
        _innerContainer->setPositionX(anchor.x * inner.width);
    if (_innerContainer->rightBoundary() < view.width)
        _innerContainer->setPositionX(view.width - (1.0f - anchor.x) * inner.width);
    if (_innerContainer->bottomBoundary() > 0.0f)
        _innerContainer->setPositionY(anchor.y * inner.height);
    if (_innerContainer->topBoundary() < view.height)
        _innerContainer->setPositionY(view.height - (1.0f - anchor.y) * inner.height);
}

const Size& ScrollView::getInnerContainerSize() const
{
    return _innerContainer->getContentSize();
}

void ScrollView::setDirection(Direction direction)
{
    _direction = direction;
}

// ---- Events ----

void ScrollView::setScrollEventTarget(Ref* target, EventSelector selector)
{
    // Target and selector are stored in _scrollEvents; the header states the target is not
    // retained.
    _scrollEvents.target = target;
    _scrollEvents.selector = selector;
}

void ScrollView::setScrollEventCallback(const EventCallback& callback)
{
    _scrollEvents.callback = callback;
}

void ScrollView::fireScrollEvent(EventType type)
{
    // Each delivery hands over the view, the type and the widget-wide _eventCallback along with
    // the scroll receivers.
    _scrollEvents.deliver(this, type, _eventCallback);
}

// ---- Cloning ----

Widget* ScrollView::createCloneInstance()
{
    return create();
}

void ScrollView::copySpecialProperties(Widget* source)
{
    // A source that is not a ScrollView copies nothing, not even the Layout properties.
    auto* view = dynamic_cast<ScrollView*>(source);
    if (!view)
        return;
    Layout::copySpecialProperties(source);
    // The copied size goes through setInnerContainerSize, so it is clamped to at least this view's
    // own size.
    setInnerContainerSize(view->getInnerContainerSize());
    setDirection(view->_direction);
    _bounceEnabled = view->_bounceEnabled;
    _inertiaScrollEnabled = view->_inertiaScrollEnabled;
    // The receivers are copied, so the clone reports to the same target, selector and callback.
    _scrollEvents = view->_scrollEvents;
    _eventCallback = view->_eventCallback;
}

}  // namespace kite::ui
