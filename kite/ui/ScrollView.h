#pragma once

#include "kite/ui/Layout.h"
#include "kite/ui/WidgetEvent.h"

namespace kite::ui {

// A clipping window onto a larger inner container that the user drags vertically, horizontally or
// both ways. Content added to the view goes into the inner container. On release the content keeps
// sliding and slows down (inertia) or, dragged past an end with bounce on, springs back in 0.2 s.
// A touch that starts on a child widget presses the child first; once the finger has moved more
// than 5 points the view takes the drag over and the child's press ends as a cancel.
class ScrollView : public Layout {
public:
    enum class Direction : int32_t { NONE = 0, VERTICAL = 1, HORIZONTAL = 2, BOTH = 3 };
    enum class EventType : int32_t {
        REACHED_TOP = 0,
        REACHED_BOTTOM = 1,
        REACHED_LEFT = 2,
        REACHED_RIGHT = 3,
        SCROLLING = 4,
        BOUNCED_TOP = 5,
        BOUNCED_BOTTOM = 6,
        BOUNCED_LEFT = 7,
        BOUNCED_RIGHT = 8,
    };
    using EventSelector = WidgetEventReceivers<EventType>::Selector;
    using EventCallback = WidgetEventReceivers<EventType>::Callback;

    static ScrollView* create();

    ScrollView();
    ~ScrollView() override;

    std::string getDescription() const override;
    bool init() override;

    // ---- Content: children go into the inner container ----
    void addChild(Node* child) override;
    void addChild(Node* child, int32_t localZOrder) override;
    void addChild(Node* child, int32_t localZOrder, int32_t tag) override;
    void addChild(Node* child, int32_t localZOrder, const std::string& name) override;
    Node* getChildByTag(int32_t tag) const override;
    Node* getChildByName(const std::string& name) const override;
    Vector<Node*>& getChildren() override;
    const Vector<Node*>& getChildren() const override;
    ssize_t getChildrenCount() const override;
    const Vector<Node*>& getWidgetChildren() const override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // The inner container's layout type: it arranges its own children.
    void setLayoutType(Type type) override;
    Type getLayoutType() const override;
    void doLayout() override;

    Layout* getInnerContainer() const { return _innerContainer; }
    // At least the view's own size in each axis; the content keeps its top edge where it was.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;

    // ---- Scrolling ----
    virtual void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaScrollEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaScrollEnabled; }
    // The target is not retained; it must outlive the view or be reset.
    void setScrollEventTarget(Ref* target, EventSelector selector);
    template <class T> void setScrollEventTarget(T* target, void (T::*handler)(Ref*, EventType))
    {
        setScrollEventTarget(static_cast<Ref*>(target), static_cast<EventSelector>(handler));
    }
    virtual void setScrollEventCallback(const EventCallback& callback);

    // One scroll step, limited at the ends (at the bounce limits while bounce is on); answers true
    // when no end was reached.
    virtual bool scrollContent(float dx, float dy);

    // ---- Touch ----
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

    Widget* findNextFocusedWidget(FocusDirection direction, Widget* current) override;
    void onEnter() override;
    void update(float dt) override;

protected:
    // Where each edge of the inner container may go.
    struct Limits {
        float top;
        float bottom;
        float left;
        float right;
    };

    virtual void startInertiaScroll();
    virtual void onScrollPress();
    virtual void onScrollMove(Touch* touch);
    virtual void onScrollRelease();

    void onSizeChanged() override;
    void initRenderer() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* source) override;

    void moveContent(float dx, float dy);
    // Cuts one axis's step so that edge stops at limit when it would reach it (from below when
    // fromBelow, else from above), firing event; answers whether it did.
    bool stopAtLimit(float& step, float edge, float limit, bool fromBelow, EventType event);
    void autoScrollStep(float dt);
    void stopAutoScroll();
    bool startBounceIfNeeded();
    void bounceStep(float dt);
    void stopBounce();
    void fireScrollEvent(EventType type);

    Layout* _innerContainer = nullptr;
    Direction _direction = Direction::VERTICAL;
    Vec2 _autoScrollDir;
    Limits _limits {};
    Limits _bounceLimits {};
    bool _autoScrolling = false;
    float _autoScrollElapsed = 0.0f;
    float _autoScrollStartSpeed = 0.0f;
    float _autoScrollAcceleration = -1000.0f;
    bool _pressed = false;
    float _slideTime = 0.0f;
    Vec2 _moveChildPoint;
    float _childFocusCancelOffset = 5.0f;
    bool _leftBounceNeeded = false;
    bool _topBounceNeeded = false;
    bool _rightBounceNeeded = false;
    bool _bottomBounceNeeded = false;
    bool _bounceEnabled = false;
    bool _bouncing = false;
    Vec2 _bounceDir;
    float _bounceSpeed = 0.0f;
    bool _inertiaScrollEnabled = true;
    WidgetEventReceivers<EventType> _scrollEvents;
};

}  // namespace kite::ui
