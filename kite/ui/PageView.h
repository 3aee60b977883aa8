#pragma once

#include "kite/ui/Layout.h"
#include "kite/ui/WidgetEvent.h"

namespace kite::ui {

// Pages side by side in a horizontal row, one of them in view. The user drags the row; on release
// it turns to the next or previous page when the current one was dragged past half the view's
// width, otherwise it slides back, either way in 0.2 s, and reports the turn. Touches that start
// on a widget inside a page are shared as in the scroll view.
class PageView : public Layout {
public:
    enum class EventType : int32_t { TURNING = 0 };
    using EventSelector = WidgetEventReceivers<EventType>::Selector;
    using EventCallback = WidgetEventReceivers<EventType>::Callback;

    static PageView* create();

    PageView();
    ~PageView() override;

    std::string getDescription() const override;
    bool init() override;

    // ---- Pages ----
    // Null or a page already present is ignored.
    void addPage(Layout* page);
    const Vector<Layout*>& getPages() const { return _pages; }
    ssize_t getCurPageIndex() const { return _curPageIndex; }
    // Turns to the page in 0.2 s; an index outside the pages is ignored.
    void scrollToPage(ssize_t index);
    // A page removed as a child leaves the page list too.
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // The pages are placed by the view itself.
    void setLayoutType(Type type) override { }
    Type getLayoutType() const override { return Type::ABSOLUTE; }
    void doLayout() override;

    // The target is not retained; it must outlive the view or be reset.
    void setPageEventTarget(Ref* target, EventSelector selector);
    template <class T> void setPageEventTarget(T* target, void (T::*handler)(Ref*, EventType))
    {
        setPageEventTarget(static_cast<Ref*>(target), static_cast<EventSelector>(handler));
    }
    void setPageEventCallback(const EventCallback& callback) { _pageEvents.callback = callback; }

    // ---- Touch ----
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

    void onEnter() override;
    void update(float dt) override;

protected:
    // Which way the pages move.
    enum class Motion : int32_t { LEFT = 0, RIGHT = 1 };

    // Moves the pages by offset, the first page's left edge stopping at the left limit and the
    // last page's right edge at the right limit; answers whether the whole offset was applied.
    virtual bool scrollPagesBy(float offset);
    virtual void onPageMove(Touch* touch);
    virtual void onPageRelease();

    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* source) override;
    void copyClonedWidgetChildren(Widget* source) override;

    void movePagesBy(float offset);
    void turnStep(float dt);
    // The end pages are found again by the next layout pass.
    void pagesChanged();

    bool _turning = false;
    float _turnDistance = 0.0f;
    float _turnSpeed = 0.0f;
    Motion _turnDirection = Motion::LEFT;
    ssize_t _curPageIndex = 0;
    Vector<Layout*> _pages;
    Motion _touchMoveDirection = Motion::LEFT;
    Layout* _leftmostPage = nullptr;
    Layout* _rightmostPage = nullptr;
    float _leftLimit = 0.0f;
    float _rightLimit = 0.0f;
    float _customScrollThreshold = 0.0f;
    bool _usingCustomScrollThreshold = false;
    float _childFocusCancelOffset = 5.0f;
    WidgetEventReceivers<EventType> _pageEvents;
};

}  // namespace kite::ui
