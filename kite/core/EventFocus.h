#pragma once

#include "kite/core/Event.h"

namespace kite {

namespace ui {
class Widget;
}

// Sent by the widget layer each time the focus moves. No listener kind takes focus events, so the
// dispatch reaches nobody.
class EventFocus : public Event {
public:
    // Either widget may be null; neither is retained.
    EventFocus(ui::Widget* widgetLosingFocus, ui::Widget* widgetGettingFocus)
        : Event(Type::FOCUS)
        , _widgetGettingFocus(widgetGettingFocus)
        , _widgetLosingFocus(widgetLosingFocus)
    {
    }

    ui::Widget* getWidgetGettingFocus() const { return _widgetGettingFocus; }
    ui::Widget* getWidgetLosingFocus() const { return _widgetLosingFocus; }

private:
    ui::Widget* _widgetGettingFocus;
    ui::Widget* _widgetLosingFocus;
};

}  // namespace kite
