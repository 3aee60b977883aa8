// The focus of the widget base: the one focused widget, the move between two widgets, and the step
// of focus navigation a plain widget takes.

#include "kite/core/EventFocus.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/ui/Layout.h"
#include "kite/ui/Widget.h"

namespace kite::ui {

namespace {

// Not retained; cleared when that widget loses the focus or is destroyed.
Widget* currentFocusedWidget = nullptr;

}  // namespace

Widget* Widget::focusedWidget()
{
    return currentFocusedWidget;
}

void Widget::setFocused(bool focused)
{
    _focused = focused;
    if (focused)
        currentFocusedWidget = this;
    else if (currentFocusedWidget == this)
        currentFocusedWidget = nullptr;
}

void Widget::onFocusChange(Widget* losing, Widget* gaining)
{
    if (losing)
        losing->setFocused(false);
    if (gaining)
        gaining->setFocused(true);
}

void Widget::moveFocus(Widget* losing, Widget* gaining)
{
    if (losing && !losing->isFocused())
        losing = currentFocusedWidget;
    if (losing == gaining)
        return;
    if (gaining && gaining->_focusChangedCallback)
        gaining->_focusChangedCallback(losing, gaining);
    if (losing && losing->_focusChangedCallback)
        losing->_focusChangedCallback(losing, gaining);

    EventFocus event(losing, gaining);
    if (EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher())
        dispatcher->dispatchEvent(&event);
}

Widget* Widget::findNextFocusedWidget(FocusDirection direction, Widget* current)
{
    if (_nextFocusCallback) {
        if (_nextFocusCallback(direction)) {
            Widget* next = _nextFocusCallback(direction);
            moveFocus(this, next);
            return next;
        }
    }
    auto* currentLayout = dynamic_cast<Layout*>(current);
    if (!_focused && !currentLayout)
        return current;
    if (auto* parent = dynamic_cast<Layout*>(_parent))
        return parent->findNextFocusedWidget(direction, current);
    if (currentLayout)
        return currentLayout->findNextFocusedWidget(direction, current);
    return current;
}

}  // namespace kite::ui
