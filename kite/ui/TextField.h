#pragma once

#include "kite/ui/LabelFont.h"
#include "kite/ui/Widget.h"
#include "kite/ui/WidgetEvent.h"

#include <string>

namespace kite::ui {

class UIKTTextField;

// The editable text widget: a touch inside opens the keyboard, typed text goes into its renderer,
// a placeholder shows while it is empty, and the text can be limited in length and shown masked.
// Keyboard activity is reported one frame later, at most one event of each kind per frame.
class TextField : public Widget {
public:
    enum class EventType : int32_t { ATTACH_WITH_IME = 0, DETACH_WITH_IME = 1, INSERT_TEXT = 2, DELETE_BACKWARD = 3 };
    using EventSelector = WidgetEventReceivers<EventType>::Selector;
    using EventCallback = WidgetEventReceivers<EventType>::Callback;

    static TextField* create();

    TextField();
    ~TextField() override;

    std::string getDescription() const override;
    bool init() override;

    // ---- Text ----
    // Cut to the maximum length; in password mode inserted as typed text would be.
    void setText(const std::string& text);
    const std::string& getString() const;
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const;
    // A file that exists is a TrueType font; any other name a system font.
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(int32_t size);
    int32_t getFontSize() const { return _fontSize; }
    void setMaxLengthEnabled(bool enabled);
    bool isMaxLengthEnabled() const;
    // Cuts the current text to the new length.
    void setMaxLength(int32_t length);
    int32_t getMaxLength() const;
    // The display changes at the next change of the text.
    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled() const;
    // Stored even when the renderer refuses it as a mask.
    void setPasswordStyleText(const std::string& styleText);
    const std::string& getPasswordStyleText() const { return _passwordStyleText; }

    // ---- Touch ----
    // A custom touch area around the anchor point, used while enabled.
    void setTouchAreaEnabled(bool enabled) { _useTouchArea = enabled; }
    void setTouchSize(const Size& size);
    Size getTouchSize() const { return Size(_touchWidth, _touchHeight); }
    bool hitTest(const Vec2& worldPoint) const override;
    // A claimed touch opens the keyboard; one that misses closes it.
    bool onTouchBegan(Touch* touch, Event* event) override;
    virtual void didNotSelectSelf();

    // The target is not retained; it must outlive the field or be reset.
    void setTextFieldEventTarget(Ref* target, EventSelector selector);
    template <class T> void setTextFieldEventTarget(T* target, void (T::*handler)(Ref*, EventType))
    {
        setTextFieldEventTarget(static_cast<Ref*>(target), static_cast<EventSelector>(handler));
    }
    void setTextFieldEventCallback(const EventCallback& callback) { _textFieldEvents.callback = callback; }

    Node* getRendererNode() override;
    Size getRendererSize() const override;
    UIKTTextField* getTextFieldRenderer() const { return _textFieldRenderer; }

    void onEnter() override;
    // Turns the renderer's flags into events.
    void update(float dt) override;

protected:
    void onSizeChanged() override;
    void initRenderer() override;
    void adaptRenderers() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* source) override;

    // The renderer's size changed: the widget follows it and fits the renderer again.
    void rendererChanged();
    void fireTextFieldEvent(EventType type);

    UIKTTextField* _textFieldRenderer = nullptr;
    float _touchWidth = 0.0f;
    float _touchHeight = 0.0f;
    bool _useTouchArea = false;
    WidgetEventReceivers<EventType> _textFieldEvents;
    std::string _passwordStyleText;
    bool _textFieldRendererAdaptDirty = true;
    std::string _fontName = "Thonburi";
    int32_t _fontSize = 10;
    LabelFontType _fontType = LabelFontType::SYSTEM;
};

}  // namespace kite::ui
