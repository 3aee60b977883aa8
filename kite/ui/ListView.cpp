/*
 * Keeps _items as the list's widget children in the order they were added, next to the scroll
 * view's own children. Changes to the items, gravity, gap, direction or size only set
 * _refreshViewDirty. The next doLayout, after the scroll view's own pass, renumbers the items' z
 * orders, refits each item's linear parameter and resizes the inner container to their total
 * length. Touches intercepted from the items mark the touched item as selected and report the
 * start or end of a selection to the registered receivers.
 */
#include "kite/ui/ListView.h"

#include "kite/ui/Create.h"

namespace kite::ui {

namespace {

const ClassNameRegistration<ListView> registration("ListView");

using LinearGravity = LinearLayoutParameter::LinearGravity;

// The linear gravity a list gravity gives items of a list in that direction; NONE when it does not
// concern that direction.
LinearGravity itemGravity(ListView::Gravity gravity, ScrollView::Direction direction)
{
    using Gravity = ListView::Gravity;
    // Only the cross-axis gravities count. A vertical list passes LEFT, RIGHT and
    // CENTER_HORIZONTAL through and gives NONE for the rest, so the default CENTER_VERTICAL has no
    // effect on a vertical list.
    if (direction == ScrollView::Direction::VERTICAL) {
        switch (gravity) {
        case Gravity::LEFT:
            return LinearGravity::LEFT;
        case Gravity::RIGHT:
            return LinearGravity::RIGHT;
        case Gravity::CENTER_HORIZONTAL:
            return LinearGravity::CENTER_HORIZONTAL;
        default:
            return LinearGravity::NONE;
        }
    }
    switch (gravity) {
    case Gravity::TOP:
        return LinearGravity::TOP;
    case Gravity::BOTTOM:
        return LinearGravity::BOTTOM;
    case Gravity::CENTER_VERTICAL:
        return LinearGravity::CENTER_VERTICAL;
    default:
        return LinearGravity::NONE;
    }
}

}  // namespace

ListView* ListView::create()
{
    return createAutoreleased<ListView>();
}

ListView::ListView()
{
    setTouchEnabled(true);
}

ListView::~ListView()
{
    _items.clear();
    // The model was retained in setItemModel; this drops that hold.
    if (_itemModel)
        _itemModel->release();
}

std::string ListView::getDescription() const
{
    return "ListView";
}

bool ListView::init()
{
    if (!ScrollView::init())
        return false;
    setLayoutType(Type::VERTICAL);
    return true;
}

// ---- Items ----

void ListView::setItemModel(Widget* model)
{
    if (!model)
        return;
    // Retaining before releasing keeps a model alive when the same one is set again.
    model->retain();
    if (_itemModel)
        _itemModel->release();
    _itemModel = model;
}

void ListView::pushBackCustomItem(Widget* item)
{
    // The item is not yet in _items here, so refreshItems works out its margin again once the item
    // has its place.
    fitItemLayoutParameter(item);
    addChild(item);
    _refreshViewDirty = true;
}

void ListView::addChild(Node* child)
{
    // Uses the child's own z order and name; a null child is skipped.
    if (child)
        addChild(child, child->getLocalZOrder(), child->getName());
}

void ListView::addChild(Node* child, int32_t localZOrder)
{
    if (child)
        addChild(child, localZOrder, child->getName());
}

void ListView::addChild(Node* child, int32_t localZOrder, int32_t tag)
{
    ScrollView::addChild(child, localZOrder, tag);
    addItem(child);
}

void ListView::addChild(Node* child, int32_t localZOrder, const std::string& name)
{
    ScrollView::addChild(child, localZOrder, name);
    addItem(child);
}

void ListView::addItem(Node* child)
{
    // Nodes that are not widgets stay children but never become items.
    if (auto* widget = dynamic_cast<Widget*>(child))
        _items.pushBack(widget);
}

void ListView::removeChild(Node* child, bool cleanup)
{
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        const ssize_t index = _items.getIndex(widget);
        // A widget that is not an item leaves _items unchanged.
        if (index >= 0)
            _items.erase(index);
    }
    ScrollView::removeChild(child, cleanup);
    // The remaining items close up and the content shrinks.
    _refreshViewDirty = true;
}

void ListView::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void ListView::removeAllChildrenWithCleanup(bool cleanup)
{
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    _items.clear();
    _refreshViewDirty = true;
}

// ---- Arrangement ----

void ListView::setGravity(Gravity gravity)
{
    // Setting the value the list already has leaves the layout clean.
    if (_gravity == gravity)
        return;
    _gravity = gravity;
    _refreshViewDirty = true;
}

void ListView::setItemsMargin(float margin)
{
    if (_itemsMargin == margin)
        return;
    _itemsMargin = margin;
    _refreshViewDirty = true;
}

void ListView::setDirection(Direction direction)
{
    // The layout type is set first; for any other direction the method returns before the scroll
    // direction changes.
    if (direction == Direction::VERTICAL)
        setLayoutType(Type::VERTICAL);
    else if (direction == Direction::HORIZONTAL)
        setLayoutType(Type::HORIZONTAL);
    else
        return;
    ScrollView::setDirection(direction);
}

void ListView::onSizeChanged()
{
    ScrollView::onSizeChanged();
    // The inner container takes the list's width or height, so a new size needs a refresh.
    _refreshViewDirty = true;
}

void ListView::doLayout()
{
    // The inner container stacks the items on its own visit.
    ScrollView::doLayout();
    // Items are refitted only after a change, and the flag is cleared once that is done.
    if (!_refreshViewDirty)
        return;
    refreshItems();
    _refreshViewDirty = false;
}

void ListView::fitItemLayoutParameter(Widget* item)
{
    // A list in neither direction leaves the item alone.
    if (!item || (_direction != Direction::VERTICAL && _direction != Direction::HORIZONTAL))
        return;
    // The first item sits at the start; every other one keeps the margin from the one before.
    Margin margin;
    // Any existing margin is replaced whole: only the gap on the leading side is set, and every
    // other side becomes zero.
    if (_items.getIndex(item) != 0) {
        if (_direction == Direction::VERTICAL)
            margin.top = _itemsMargin;
        else
            margin.left = _itemsMargin;
    }
    const LinearGravity gravity = itemGravity(_gravity, _direction);
    LayoutParameter* current = item->getLayoutParameter();
    if (!current) {
        LinearLayoutParameter* parameter = LinearLayoutParameter::create();
        parameter->setGravity(gravity);
        parameter->setMargin(margin);
        item->setLayoutParameter(parameter);
        return;
    }
    // A parameter of another kind gets only the margin. A linear one keeps its own gravity when
    // the list's gravity gives NONE in this direction.
    current->setMargin(margin);
    auto* linear = dynamic_cast<LinearLayoutParameter*>(current);
    if (linear && gravity != LinearGravity::NONE)
        linear->setGravity(gravity);
}

void ListView::refreshItems()
{
    for (ssize_t i = 0; i < _items.size(); ++i) {
        Widget* item = _items.at(i);
        // Each item's local Z order becomes its index, so after removals or insertions the numbers
        // again match the items' places in _items.
        item->setLocalZOrder(static_cast<int32_t>(i));
        fitItemLayoutParameter(item);
    }
    fitInnerContainerToItems();
}

void ListView::fitInnerContainerToItems()
{
    const bool vertical = _direction == Direction::VERTICAL;
    float length = 0.0f;
    // Example: a vertical list with item heights 40, 60 and 50 and a gap of 10 gets 150 + 10 × 2 =
    // 170, so the inner container becomes the list's width by 170.
    for (Widget* item : _items)
        length += vertical ? item->getContentSize().height : item->getContentSize().width;
    // With no items the length stays 0 and no gap is counted.
    if (!_items.empty())
        length += _itemsMargin * static_cast<float>(_items.size() - 1);
    // Other directions leave the inner container's size as it is.
    if (vertical)
        setInnerContainerSize(Size(_contentSize.width, length));
    else if (_direction == Direction::HORIZONTAL)
        setInnerContainerSize(Size(length, _contentSize.height));
}

// ---- Selection ----

void ListView::setListEventTarget(Ref* target, EventSelector selector)
{
    _listEvents.target = target;
    _listEvents.selector = selector;
}

void ListView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch)
{
    ScrollView::interceptTouchEvent(event, sender, touch);
    // Moves go only to the scroll view; they neither change the selection nor fire events.
    if (event == TouchEventType::MOVED)
        return;

    // The item is the widget below the inner container that holds the sender.
    for (Widget* widget = sender; widget; widget = widget->getWidgetParent()) {
        // Walks up from the touched widget to its ancestor that sits directly in the inner
        // container. If no such ancestor is found, the selected index keeps its previous value.
        if (widget->getParent() == _innerContainer) {
            _curSelectedIndex = _items.getIndex(widget);
            break;
        }
    }
    // A touch the view took over for a drag has lost its highlight: no selection ends.
    if (!sender->isHighlighted())
        return;
    // BEGAN starts a selection; every other event that reaches this line ends it.
    const EventType type = event == TouchEventType::BEGAN ? EventType::SELECTION_START : EventType::SELECTION_END;
    _listEvents.deliver(this, type, _eventCallback);
}

// ---- Cloning ----

Widget* ListView::createCloneInstance()
{
    return create();
}

void ListView::copyClonedWidgetChildren(Widget* source)
{
    auto* list = dynamic_cast<ListView*>(source);
    if (!list)
        return;
    for (Widget* item : list->_items) {
        Widget* copy = item->clone();
        // Items that cannot be cloned are skipped.
        if (!copy)
            continue;
        fitItemLayoutParameter(copy);
        // Adding through addChild makes each copy an item, in the source's order.
        addChild(copy);
    }
    _refreshViewDirty = true;
}

void ListView::copySpecialProperties(Widget* source)
{
    auto* list = dynamic_cast<ListView*>(source);
    // A source that is not a list copies nothing, not even the scroll view's properties.
    if (!list)
        return;
    ScrollView::copySpecialProperties(source);
    // The clone shares the source's model object; a null model leaves the clone's own model
    // unchanged.
    setItemModel(list->_itemModel);
    setItemsMargin(list->_itemsMargin);
    setGravity(list->_gravity);
    // The receivers are copied, so the clone reports to the same target and callback.
    _listEvents = list->_listEvents;
}

}  // namespace kite::ui
