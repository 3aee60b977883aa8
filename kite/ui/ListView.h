#pragma once

#include "kite/ui/ScrollView.h"

namespace kite::ui {

// A scroll view whose widget children are items stacked in one direction by its inner container's
// linear layout. It keeps the items in order, gives each the list's gravity and the gap between
// items, sizes the inner container to hold them all, and reports the item a touch selects.
class ListView : public ScrollView {
public:
    enum class Gravity : int32_t {
        LEFT = 0,
        RIGHT = 1,
        CENTER_HORIZONTAL = 2,
        TOP = 3,
        BOTTOM = 4,
        CENTER_VERTICAL = 5,
    };
    enum class EventType : int32_t { SELECTION_START = 0, SELECTION_END = 1 };
    using EventSelector = WidgetEventReceivers<EventType>::Selector;
    using EventCallback = WidgetEventReceivers<EventType>::Callback;

    static ListView* create();

    ListView();
    ~ListView() override;

    std::string getDescription() const override;
    bool init() override;

    // ---- Items ----
    // The model for new items; null is ignored.
    void setItemModel(Widget* model);
    Widget* getItemModel() const { return _itemModel; }
    void pushBackCustomItem(Widget* item);
    const Vector<Widget*>& getItems() const { return _items; }
    // The item touched last; -1 when the touched widget was not an item.
    ssize_t getCurSelectedIndex() const { return _curSelectedIndex; }

    // Widget children become items, in the order added.
    void addChild(Node* child) override;
    void addChild(Node* child, int32_t localZOrder) override;
    void addChild(Node* child, int32_t localZOrder, int32_t tag) override;
    void addChild(Node* child, int32_t localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // ---- Arrangement: each change is applied at the next layout pass ----
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return _gravity; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }
    // Only VERTICAL and HORIZONTAL; other directions change nothing.
    void setDirection(Direction direction) override;
    void doLayout() override;

    // The target is not retained; it must outlive the list or be reset.
    void setListEventTarget(Ref* target, EventSelector selector);
    template <class T> void setListEventTarget(T* target, void (T::*handler)(Ref*, EventType))
    {
        setListEventTarget(static_cast<Ref*>(target), static_cast<EventSelector>(handler));
    }
    void setListEventCallback(const EventCallback& callback) { _listEvents.callback = callback; }

    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

protected:
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* source) override;
    void copyClonedWidgetChildren(Widget* source) override;

    // Gives the item the margin of its place and the list's gravity.
    void fitItemLayoutParameter(Widget* item);
    void refreshItems();
    void fitInnerContainerToItems();
    void addItem(Node* child);

    Widget* _itemModel = nullptr;
    Vector<Widget*> _items;
    Gravity _gravity = Gravity::CENTER_VERTICAL;
    float _itemsMargin = 0.0f;
    ssize_t _curSelectedIndex = 0;
    bool _refreshViewDirty = true;
    WidgetEventReceivers<EventType> _listEvents;
};

}  // namespace kite::ui
