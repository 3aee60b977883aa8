/*
 * Wraps the keyboard-input renderer from UIKTTextField in a widget. Setters pass text,
 * placeholder, font, length limit and password settings to the renderer, then resize the widget to
 * match it. A claimed touch attaches the keyboard and any unclaimed one detaches it. The renderer
 * only raises flags, and update, scheduled in onEnter, turns them into text field events each
 * frame. Size changes mark the renderer dirty, so adaptRenderers, run before each draw, refits it
 * once; cloning copies settings in an order that lets later steps re-cut and re-mask the text.
 */
#include "kite/ui/TextField.h"

#include "kite/ui/Create.h"
#include "kite/ui/Helper.h"
#include "kite/ui/UIKTTextField.h"

namespace kite::ui {

namespace {

// Pairs the class with the name "TextField", the same string getDescription returns.
const ClassNameRegistration<TextField> registration("TextField");

}  // namespace

TextField* TextField::create()
{
    return createAutoreleased<TextField>();
}

TextField::TextField() = default;

TextField::~TextField() = default;

std::string TextField::getDescription() const
{
    return "TextField";
}

bool TextField::init()
{
    // Widget::init runs initRenderer, so the renderer exists before any setter below touches it.
    if (!Widget::init())
        return false;
    // Gives the widget the touch listener that onTouchBegan needs to open the keyboard.
    setTouchEnabled(true);
    return true;
}

void TextField::initRenderer()
{
    // Made before Widget::init turns on size following, so the widget's first size is this label's
    // size.
    _textFieldRenderer = UIKTTextField::create("input words here", "Thonburi", 20);
    addProtectedChild(_textFieldRenderer, -1, -1);
}

void TextField::onEnter()
{
    Widget::onEnter();
    // Needed for update to poll the renderer's flags; Widget::onExit unschedules it, so each entry
    // into the scene schedules it again.
    scheduleUpdate();
}

// ---- Text ----

void TextField::rendererChanged()
{
    // Marks the renderer for a refit at the next visit; the widget takes the renderer's size only
    // when its size follows the renderer or direct size is on.
    _textFieldRendererAdaptDirty = true;
    updateSizeFromRenderer(_textFieldRenderer->getContentSize());
}

void TextField::setText(const std::string& text)
{
    std::string shown = text;
    if (_textFieldRenderer->isMaxLengthEnabled()) {
        const int32_t length = _textFieldRenderer->getMaxLength();
        // A maximum of zero or less passes 0 as the length.
        shown = Helper::getSubStringOfUTF8String(text, 0, length > 0 ? static_cast<size_t>(length) : 0);
    }
    // In password mode the mask is drawn first, the input is cleared, and the text goes through
    // insertText, which applies the limit again and redraws the mask from the stored text.
    if (_textFieldRenderer->isPasswordEnabled()) {
        _textFieldRenderer->setPasswordText(shown);
        _textFieldRenderer->setString("");
        _textFieldRenderer->insertText(shown.c_str(), shown.size());
    } else {
        _textFieldRenderer->setString(shown);
    }
    rendererChanged();
}

const std::string& TextField::getString() const
{
    return _textFieldRenderer->getString();
}

void TextField::setPlaceHolder(const std::string& placeholder)
{
    _textFieldRenderer->setPlaceHolder(placeholder);
    rendererChanged();
}

const std::string& TextField::getPlaceHolder() const
{
    return _textFieldRenderer->getPlaceHolder();
}

void TextField::setFontName(const std::string& name)
{
    // The returned font type is kept so later size changes use the same kind of font; the name is
    // applied with the size already stored.
    _fontType = applyLabelFontName(_textFieldRenderer, name, _fontSize, _fontType, false);
    _fontName = name;
    rendererChanged();
}

void TextField::setFontSize(int32_t size)
{
    // Uses the font type chosen by the last setFontName.
    applyLabelFontSize(_textFieldRenderer, static_cast<float>(size), _fontType);
    _fontSize = size;
    rendererChanged();
}

void TextField::setMaxLengthEnabled(bool enabled)
{
    // Does not cut the current text; only later text or setMaxLength applies the limit.
    _textFieldRenderer->setMaxLengthEnabled(enabled);
}

bool TextField::isMaxLengthEnabled() const
{
    return _textFieldRenderer->isMaxLengthEnabled();
}

void TextField::setMaxLength(int32_t length)
{
    _textFieldRenderer->setMaxLength(length);
    // Re-setting the current text cuts it to the new length while the limit is enabled, e.g.
    // "abcdef" with length 4 becomes "abcd".
    setText(_textFieldRenderer->getString());
}

int32_t TextField::getMaxLength() const
{
    return _textFieldRenderer->getMaxLength();
}

void TextField::setPasswordEnabled(bool enabled)
{
    _textFieldRenderer->setPasswordEnabled(enabled);
}

bool TextField::isPasswordEnabled() const
{
    return _textFieldRenderer->isPasswordEnabled();
}

void TextField::setPasswordStyleText(const std::string& styleText)
{
    _textFieldRenderer->setPasswordStyleText(styleText);
    _passwordStyleText = styleText;
    // Re-sets the text so the mask is redrawn; the renderer refuses a style that is not one
    // printable character, while this widget still stores the string given.
    setText(_textFieldRenderer->getString());
}

// ---- Touch ----

void TextField::setTouchSize(const Size& size)
{
    _touchWidth = size.width;
    _touchHeight = size.height;
}

bool TextField::hitTest(const Vec2& worldPoint) const
{
    // Without the custom area the content rectangle decides.
    if (!_useTouchArea)
        return Widget::hitTest(worldPoint);
    const Vec2 local = convertToNodeSpace(worldPoint);
    // Node space has its origin at the content's bottom-left corner; with touch size 100×40 and
    // anchor (0.5, 0.5) the area spans x from -50 to 50 and y from -20 to 20 there.
    const Rect area(-_touchWidth * _anchorPoint.x, -_touchHeight * _anchorPoint.y, _touchWidth, _touchHeight);
    return area.containsPoint(local);
}

bool TextField::onTouchBegan(Touch* touch, Event* event)
{
    const bool claimed = Widget::onTouchBegan(touch, event);
    // Only touches the base class claims attach the keyboard; any unclaimed touch reaching here
    // detaches it.
    if (claimed)
        _textFieldRenderer->attachWithIME();
    else
        didNotSelectSelf();
    return claimed;
}

void TextField::didNotSelectSelf()
{
    _textFieldRenderer->detachWithIME();
}

// ---- Events ----

void TextField::setTextFieldEventTarget(Ref* target, EventSelector selector)
{
    _textFieldEvents.target = target;
    _textFieldEvents.selector = selector;
}

void TextField::fireTextFieldEvent(EventType type)
{
    // Passes this widget, the type and the callback from addWidgetEventListener to the stored
    // receivers.
    _textFieldEvents.deliver(this, type, _eventCallback);
}

void TextField::update(float)
{
    UIKTTextField* renderer = _textFieldRenderer;
    // The renderer's delegate answers raise these flags between frames; each is cleared after
    // firing, so several keystrokes in one frame yield one event, fired in the order attach,
    // detach, insert, delete.
    if (renderer->getAttachWithIME()) {
        fireTextFieldEvent(EventType::ATTACH_WITH_IME);
        renderer->setAttachWithIME(false);
    }
    if (renderer->getDetachWithIME()) {
        fireTextFieldEvent(EventType::DETACH_WITH_IME);
        renderer->setDetachWithIME(false);
    }
    if (renderer->getInsertText()) {
        fireTextFieldEvent(EventType::INSERT_TEXT);
        renderer->setInsertText(false);
        // Typing changes the renderer's size, so the widget resizes with it.
        rendererChanged();
    }
    if (renderer->getDeleteBackward()) {
        fireTextFieldEvent(EventType::DELETE_BACKWARD);
        renderer->setDeleteBackward(false);
        rendererChanged();
    }
}

// ---- Size and drawing ----

Node* TextField::getRendererNode()
{
    return _textFieldRenderer;
}

Size TextField::getRendererSize() const
{
    return _textFieldRenderer->getContentSize();
}

void TextField::onSizeChanged()
{
    Widget::onSizeChanged();
    _textFieldRendererAdaptDirty = true;
}

void TextField::adaptRenderers()
{
    if (!_textFieldRendererAdaptDirty)
        return;
    // Clearing first makes the refit run once per change; text, font or size changes set the flag
    // again.
    _textFieldRendererAdaptDirty = false;
    const Size& size = _contentSize;
    if (!_sizeFollowsRenderer)
        _textFieldRenderer->setDimensions(wholePoints(size.width), wholePoints(size.height));
    _textFieldRenderer->setPosition(size.width * 0.5f, size.height * 0.5f);
}

// ---- Cloning ----

Widget* TextField::createCloneInstance()
{
    return create();
}

void TextField::copySpecialProperties(Widget* source)
{
    // Sources of another class are ignored.
    auto* field = dynamic_cast<TextField*>(source);
    if (!field)
        return;
    UIKTTextField* from = field->_textFieldRenderer;
    setText(from->getString());
    setPlaceHolder(from->getPlaceHolder());
    // Size goes before the name because setFontName applies the name with the size already stored.
    setFontSize(field->_fontSize);
    setFontName(field->_fontName);
    // The limit is copied after the text, so the second setText cuts that text to the copied
    // length.
    _textFieldRenderer->setMaxLengthEnabled(from->isMaxLengthEnabled());
    _textFieldRenderer->setMaxLength(from->getMaxLength());
    setText(_textFieldRenderer->getString());
    // Password mode goes on before setPasswordStyleText, whose setText then masks the copied text.
    _textFieldRenderer->setPasswordEnabled(from->isPasswordEnabled());
    setPasswordStyleText(field->_passwordStyleText);
    // Pending keyboard flags are copied, so the clone fires them at its next update.
    _textFieldRenderer->setAttachWithIME(from->getAttachWithIME());
    _textFieldRenderer->setDetachWithIME(from->getDetachWithIME());
    _textFieldRenderer->setInsertText(from->getInsertText());
    _textFieldRenderer->setDeleteBackward(from->getDeleteBackward());
    // The event target is shared with the source, not retained.
    _textFieldEvents = field->_textFieldEvents;
    _eventCallback = field->_eventCallback;
}

}  // namespace kite::ui
