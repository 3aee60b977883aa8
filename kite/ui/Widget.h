#pragma once

#include "kite/scene/ProtectedNode.h"
#include "kite/ui/LayoutParameter.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace kite {

class Event;
class EventListenerTouchOneByOne;
class Touch;

namespace ui {

class Layout;

// The base of every user-interface element. Its own drawing parts (sprites, labels, nine-slice
// images, colour layers) are protected children; child widgets are ordinary children. It adds three
// looks (normal, pressed, disabled) that subclasses draw, touch handling through its own one-by-one
// listener, sizes and positions absolute or in percent of the parent, mirroring, layout parameters,
// focus and cloning.
class Widget : public ProtectedNode, public LayoutParameterProtocol {
public:
    enum class FocusDirection : int32_t { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3 };
    enum class PositionType : int32_t { ABSOLUTE = 0, PERCENT = 1 };
    enum class SizeType : int32_t { ABSOLUTE = 0, PERCENT = 1 };
    enum class TouchEventType : int32_t { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    // LOCAL: an image file; PLIST: a sprite-frame name already in the sprite-frame cache.
    enum class TextureResType : int32_t { LOCAL = 0, PLIST = 1 };
    enum class BrightStyle : int32_t { NONE = -1, NORMAL = 0, HIGHLIGHT = 1 };

    using TouchEventSelector = void (Ref::*)(Ref* sender, TouchEventType type);
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;
    using EventCallback = std::function<void(Ref* sender, int eventCode)>;
    using FocusChangedCallback = std::function<void(Widget* losing, Widget* gaining)>;
    using NextFocusCallback = std::function<Widget*(FocusDirection direction)>;

    static Widget* create();

    Widget();
    ~Widget() override;

    std::string getDescription() const override;
    bool init() override;

    // ---- Enabled, bright, highlighted ----
    // Stores the flag only; the look follows setBright.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // False shows the disabled look; true the normal one.
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return _brightStyle; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }

    // ---- Touch ----
    // Creates (or removes) the widget's swallowing touch listener.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }
    // The target is not retained; it must outlive the widget or be reset.
    void setTouchEventTarget(Ref* target, TouchEventSelector selector);
    template <class T> void setTouchEventTarget(T* target, void (T::*handler)(Ref*, TouchEventType))
    {
        setTouchEventTarget(static_cast<Ref*>(target), static_cast<TouchEventSelector>(handler));
    }
    Ref* getTouchEventTarget() const { return _touchEventTarget; }
    TouchEventSelector getTouchEventSelector() const { return _touchEventSelector; }
    void addTouchEventListener(const TouchCallback& callback) { _touchCallback = callback; }
    void addClickEventListener(const ClickCallback& callback) { _clickCallback = callback; }
    // Widget-specific events (check box, slider, text field, scroll, list and page views).
    virtual void addWidgetEventListener(const EventCallback& callback);

    // The point converted to node space lies in (0, 0, content size), edges included.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Every clipping layout among the widget ancestors contains the point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint);
    bool isAffectedByClipping() const { return _affectedByClipping; }
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A child widget's touch phase; passed on to the widget parent. Scroll views take drags here.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // ---- Mirroring and scale (the widget-level scale ignores the mirroring) ----
    virtual void setFlippedX(bool flippedX);
    virtual bool isFlippedX() const { return _flippedX; }
    virtual void setFlippedY(bool flippedY);
    virtual bool isFlippedY() const { return _flippedY; }
    void setScaleX(float scaleX) override;
    float getScaleX() const override;
    void setScaleY(float scaleY) override;
    float getScaleY() const override;
    void setScale(float scale) override;
    void setScale(float scaleX, float scaleY) override;
    float getScale() const override;

    // ---- Size and position ----
    void setContentSize(const Size& size) override;
    virtual void setContentSizeForwarding(const Size& size) { setContentSize(size); }
    virtual void setSizePercent(const Vec2& percent);
    const Vec2& getSizePercent() const { return _sizePercent; }
    void setSizeType(SizeType type) { _sizeType = type; }
    SizeType getSizeType() const { return _sizeType; }
    virtual const Size& getSize() const { return _contentSize; }
    const Size& getCustomSize() const { return _customSize; }
    virtual void setSizeFollowsRenderer(bool follows);
    bool sizeFollowsRenderer() const { return _sizeFollowsRenderer; }
    void setDirectSizeEnabled(bool enabled) { _directSizeEnabled = enabled; }
    bool isDirectSizeEnabled() const { return _directSizeEnabled; }
    // Leaf widgets call this when their renderer changes size.
    void updateSizeFromRenderer(const Size& rendererSize);
    virtual Node* getRendererNode() { return this; }
    virtual Size getRendererSize() const { return _contentSize; }

    using ProtectedNode::setPosition;
    void setPosition(const Vec2& position) override;
    void setPositionPercent(const Vec2& percent);
    const Vec2& getPositionPercent() const { return _positionPercent; }
    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }
    // Size and position recomputed for a parent of the given size.
    void updateSizeAndPosition(const Size& parentSize);

    // Edges of the widget in its parent's space.
    float leftBoundary() const;
    float bottomBoundary() const;
    float rightBoundary() const;
    float topBoundary() const;

    // The node parent when it is a widget, else null.
    Widget* getWidgetParent() const;
    // The children searches and size changes walk; a scroll view answers its inner container's.
    virtual const Vector<Node*>& getWidgetChildren() const { return _children; }
    // Sets colour and opacity again so renderers loaded since take them.
    void refreshColorAndOpacity();

    // ---- Identity ----
    void setActionTag(int32_t tag) { _actionTag = tag; }
    int32_t getActionTag() const { return _actionTag; }
    void setCallbackType(const std::string& type) { _callbackType = type; }
    const std::string& getCallbackType() const { return _callbackType; }
    void setCallbackName(const std::string& name) { _callbackName = name; }
    const std::string& getCallbackName() const { return _callbackName; }

    // ---- Layout parameters: one kept per kind; the one set last is current ----
    void setLayoutParameter(LayoutParameter* parameter);
    LayoutParameter* getLayoutParameter() const override;
    LayoutParameter* getLayoutParameter(LayoutParameter::Type type) const;

    // ---- Focus ----
    bool isFocused() const { return _focused; }
    void setFocused(bool focused);
    bool isFocusEnabled() const { return _focusEnabled; }
    void setFocusEnabled(bool enabled) { _focusEnabled = enabled; }
    // The widget that has the focus, or null.
    static Widget* focusedWidget();
    // Moves the focus between the two widgets, notifying both and broadcasting an EventFocus.
    void moveFocus(Widget* losing, Widget* gaining);
    virtual Widget* findNextFocusedWidget(FocusDirection direction, Widget* current);
    void setFocusChangedCallback(const FocusChangedCallback& callback) { _focusChangedCallback = callback; }
    void setNextFocusCallback(const NextFocusCallback& callback) { _nextFocusCallback = callback; }

    // ---- Cloning ----
    // A deep copy of this widget and its widget children.
    Widget* clone();

    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    virtual void onSizeChanged();
    virtual void initRenderer() { }
    virtual void onPressStateChangedToNormal() { }
    virtual void onPressStateChangedToPressed() { }
    virtual void onPressStateChangedToDisabled() { }
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();
    // Fits the renderers to the content size; runs before each draw.
    virtual void adaptRenderers() { }
    virtual Widget* createCloneInstance();
    virtual void copySpecialProperties(Widget* source) { }
    virtual void copyClonedWidgetChildren(Widget* source);
    void copyProperties(Widget* source);

    // For widgets whose renderer may be nine-sliced: a nine-sliced renderer is stretched to the
    // widget, so its size cannot follow the renderer; the flag asked for is kept in previous.
    void setSizeFollowsRendererUnlessNineSliced(bool follows, bool nineSliced, bool& previous);
    // Turning nine-slice mode on stops the size following the renderer (remembering the flag in
    // previous); turning it off puts the remembered flag back.
    void switchSizeFollowingForNineSlice(bool nineSliced, bool& previous);
    // Scales the renderer from its natural size to the widget's size; scale 1 and false when the
    // natural size is empty.
    static bool scaleRendererToSize(Node* renderer, const Size& natural, const Size& size);
    // Fits a renderer that draws at its natural size: stretched to the content size unless the size
    // follows the renderer, then centred (not when the natural size is empty).
    void fitRendererToContent(Node* renderer, const Size& natural);

    // Delivers a touch event to the touch callback, then the target's selector (and, for ENDED, the
    // click callback), holding the widget alive throughout.
    void fireTouchEvent(TouchEventType type);
    // The parent's content size (widget or not): the reference of percent sizes.
    Size parentReferenceSize() const;
    void onFocusChange(Widget* losing, Widget* gaining);

    FocusChangedCallback _focusChangedCallback;
    NextFocusCallback _nextFocusCallback;
    bool _directSizeEnabled = false;
    bool _enabled = true;
    bool _bright = true;
    bool _touchEnabled = false;
    bool _highlighted = false;
    bool _affectedByClipping = false;
    bool _sizeFollowsRenderer = false;
    bool _propagateTouchEvents = true;
    BrightStyle _brightStyle = BrightStyle::NONE;
    SizeType _sizeType = SizeType::ABSOLUTE;
    PositionType _positionType = PositionType::ABSOLUTE;
    int32_t _actionTag = 0;
    Size _customSize;
    Vec2 _sizePercent;
    Vec2 _positionPercent;
    bool _touchClaimed = false;
    EventListenerTouchOneByOne* _touchListener = nullptr;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    bool _flippedX = false;
    bool _flippedY = false;
    // Retained, keyed by their kind.
    std::map<LayoutParameter::Type, LayoutParameter*> _layoutParameters;
    LayoutParameter::Type _layoutParameterType = LayoutParameter::Type::NONE;
    bool _focused = false;
    bool _focusEnabled = true;
    Ref* _touchEventTarget = nullptr;
    TouchEventSelector _touchEventSelector = nullptr;
    TouchCallback _touchCallback;
    ClickCallback _clickCallback;
    EventCallback _eventCallback;
    std::string _callbackType;
    std::string _callbackName;
};

}  // namespace ui
}  // namespace kite
