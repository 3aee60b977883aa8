/*
 * Builds a full-window layer of menu items and drives them from one touch listener. A touch that
 * begins on an enabled, visible item moves the menu from WAITING to TRACKING_TOUCH and selects
 * that item. Moves re-select whatever item lies under the finger, and the end unselects and
 * activates the last one before returning to WAITING. _selectedItem is shared by the handlers,
 * removeChild and onExit; the last two clear it so it never outlives its child.
 */
#include "kite/scene/Menu.h"

#include "kite/core/EventListenerTouch.h"
#include "kite/core/String.h"
#include "kite/core/Touch.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/MenuItem.h"

#include <cstdarg>
#include <new>

namespace kite {

Menu* Menu::create()
{
    return createWithArray(Vector<MenuItem*>());
}

// Reads MenuItem pointers until the first null, so the argument list must end with a null. A null
// first item gives an empty menu.
Menu* Menu::create(MenuItem* item, ...)
{
    Vector<MenuItem*> items;
    if (item) {
        items.pushBack(item);
        va_list args;
        va_start(args, item);
        while (MenuItem* next = va_arg(args, MenuItem*))
            items.pushBack(next);
        va_end(args);
    }
    return createWithArray(items);
}

Menu* Menu::createWithItem(MenuItem* item)
{
    return create(item, nullptr);
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& items)
{
    // On a failed init the object has not been autoreleased, so it is deleted directly.
    auto* menu = new (std::nothrow) Menu();
    if (menu && menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

Menu::~Menu() = default;

std::string Menu::getDescription() const
{
    return formatToString("<Menu | Tag = %d>", _tag);
}

bool Menu::init()
{
    return initWithArray(Vector<MenuItem*>());
}

bool Menu::initWithArray(const Vector<MenuItem*>& items)
{
    if (!Layer::init())
        return false;
    _enabled = true;

    // Covers the window with its local origin at the window's bottom-left corner.
    const Size& window = Director::getInstance()->getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(window);
    setPosition(Vec2(window.width / 2.0f, window.height / 2.0f));

    int32_t z = 0;
    for (MenuItem* item : items)
        addChild(item, z++);

    _selectedItem = nullptr;
    _state = State::WAITING;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    auto* listener = EventListenerTouchOneByOne::create();
    if (!listener)
        return false;
    // Swallowing keeps a touch this menu has claimed from reaching listeners behind it. The Node
    // destructor removes this target's listeners, which ends the use of the captured this.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void Menu::removeChild(Node* child, bool cleanup)
{
    // _selectedItem is not retained, so a removed selected item must be forgotten, or the touch
    // handlers would later call into it.
    if (child && child == _selectedItem)
        _selectedItem = nullptr;
    Layer::removeChild(child, cleanup);
}

void Menu::onExit()
{
    // Unselects a tracked item so it does not stay highlighted, and returns to WAITING, since
    // onTouchBegan refuses touches in any other state.
    if (_state == State::TRACKING_TOUCH) {
        if (_selectedItem) {
            _selectedItem->unselected();
            _selectedItem = nullptr;
        }
        _state = State::WAITING;
    }
    Layer::onExit();
}

bool Menu::isShownWithAncestors() const
{
    // Stops at the first hidden node on the path to the root: a menu under an invisible parent is
    // not drawn, so it takes no touches.
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

bool Menu::onTouchBegan(Touch* touch, Event*)
{
    if (_state != State::WAITING || !_enabled || !isShownWithAncestors())
        return false;
    _selectedItem = getItemForTouch(touch);
    // Returning false leaves the touch unclaimed, so its moves and end never reach this menu.
    if (!_selectedItem)
        return false;
    _state = State::TRACKING_TOUCH;
    _selectedItem->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*)
{
    MenuItem* current = getItemForTouch(touch);
    // Sliding off every item sets _selectedItem to null, so lifting the finger there activates
    // nothing; sliding back onto an item reselects it.
    if (current == _selectedItem)
        return;
    if (_selectedItem)
        _selectedItem->unselected();
    _selectedItem = current;
    if (_selectedItem)
        _selectedItem->selected();
}

void Menu::onTouchEnded(Touch*, Event*)
{
    // The activation may remove the menu or the item, or replace the scene.
    retain();
    if (MenuItem* item = _selectedItem) {
        item->retain();
        item->unselected();
        item->activate();
        item->release();
    }
    _state = State::WAITING;
    release();
}

void Menu::onTouchCancelled(Touch*, Event*)
{
    // Holds the menu while the item is unselected, as in onTouchEnded; no item is activated.
    retain();
    if (_selectedItem)
        _selectedItem->unselected();
    _state = State::WAITING;
    release();
}

MenuItem* Menu::getItemForTouch(Touch* touch)
{
    const Vec2 location = touch->getLocation();
    // Walks from the last child back, so a later child lying over an earlier one wins the touch.
    // The test runs in the item's own space: a 100x40 item hit at local (50, 20) is chosen
    // whatever its scale or rotation.
    for (ssize_t i = _children.size() - 1; i >= 0; --i) {
        auto* item = dynamic_cast<MenuItem*>(_children.at(i));
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        const Vec2 local = item->convertToNodeSpace(location);
        const Size& size = item->getContentSize();
        if (Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local))
            return item;
    }
    return nullptr;
}

}  // namespace kite
