/*
 * Text shows a string through a Label that it owns as a protected child. Each change to the
 * string, font, font size or wrapping box goes through labelChanged, which offers the label's new
 * size to the widget and marks the label for refitting. adaptRenderers then either leaves the
 * label at its natural size and scale 1, or gives it the widget's size as its box and scales it to
 * fit, storing that scale. While touch scaling is enabled, pressing adds a fixed offset to the
 * stored scale and releasing restores it.
 */
#include "kite/ui/Text.h"

#include "kite/scene/Label.h"
#include "kite/ui/Create.h"

namespace kite::ui {

namespace {

const ClassNameRegistration<Text> registration("Text");

}  // namespace

Text* Text::create()
{
    return createAutoreleased<Text>();
}

Text* Text::create(const std::string& text, const std::string& fontName, int32_t fontSize)
{
    return createAutoreleased<Text>(text, fontName, fontSize);
}

Text::Text() = default;
Text::~Text() = default;

std::string Text::getDescription() const
{
    return "Label";
}

bool Text::init()
{
    return Widget::init();
}

bool Text::init(const std::string& text, const std::string& fontName, int32_t fontSize)
{
    // The base init creates the renderer through initRenderer, so the setters below have a label
    // to change.
    if (!init())
        return false;
    setString(text);
    // The string is set before the font, so the label is measured several times; only the last
    // measurement remains.
    setFontName(fontName);
    setFontSize(fontSize);
    return true;
}

void Text::initRenderer()
{
    _labelRenderer = Label::create();
    addProtectedChild(_labelRenderer, -1, -1);
}

void Text::labelChanged()
{
    updateSizeFromRenderer(_labelRenderer->getContentSize());
    _labelRendererAdaptDirty = true;
}

void Text::setString(const std::string& text)
{
    // An unchanged string skips labelChanged, so neither the widget size nor the dirty flag
    // changes.
    if (text == _labelRenderer->getString())
        return;
    _labelRenderer->setString(text);
    labelChanged();
}

const std::string& Text::getString() const
{
    return _labelRenderer->getString();
}

void Text::setFontName(const std::string& name)
{
    // The returned font type is stored because setFontSize passes it back when it changes the
    // size.
    _fontType = applyLabelFontName(_labelRenderer, name, _fontSize, _fontType, false);
    _fontName = name;
    labelChanged();
}

void Text::setFontSize(int32_t size)
{
    applyLabelFontSize(_labelRenderer, static_cast<float>(size), _fontType);
    _fontSize = size;
    labelChanged();
}

void Text::setTextAreaSize(const Size& size)
{
    _labelRenderer->setDimensions(wholePoints(size.width), wholePoints(size.height));
    // The box becomes the custom size only when the widget does not follow the label's size.
    if (!_sizeFollowsRenderer)
        _customSize = size;
    labelChanged();
}

const Size& Text::getTextAreaSize() const
{
    return _labelRenderer->getDimensions();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment)
{
    _labelRenderer->setAlignment(alignment, _labelRenderer->getVerticalAlignment());
}

TextHAlignment Text::getTextHorizontalAlignment() const
{
    return _labelRenderer->getHorizontalAlignment();
}

void Text::setTextVerticalAlignment(TextVAlignment alignment)
{
    _labelRenderer->setAlignment(_labelRenderer->getHorizontalAlignment(), alignment);
}

TextVAlignment Text::getTextVerticalAlignment() const
{
    return _labelRenderer->getVerticalAlignment();
}

Node* Text::getRendererNode()
{
    return _labelRenderer;
}

Size Text::getRendererSize() const
{
    return _labelRenderer ? _labelRenderer->getContentSize() : Size();
}

void Text::onSizeChanged()
{
    Widget::onSizeChanged();
    _labelRendererAdaptDirty = true;
}

void Text::adaptRenderers()
{
    if (!_labelRendererAdaptDirty)
        return;
    _labelRendererAdaptDirty = false;
    const Size& size = _contentSize;
    // Example: widget 100 by 40, label natural 50 by 20, so the scales are 2 and 2.
    if (!_sizeFollowsRenderer) {
        _labelRenderer->setDimensions(wholePoints(size.width), wholePoints(size.height));
        const Size natural = _labelRenderer->getContentSize();
        // If scaling reports failure, the position and the stored scales stay as they were.
        if (!scaleRendererToSize(_labelRenderer, natural, size))
            return;
        _normalScaleValueX = size.width / natural.width;
        _normalScaleValueY = size.height / natural.height;
    } else {
        _labelRenderer->setDimensions(0, 0);
        _labelRenderer->setScale(1.0f);
        // With scale 1 stored, pressing enlarges from the natural size.
        _normalScaleValueX = _normalScaleValueY = 1.0f;
    }
    _labelRenderer->setPosition(size.width * 0.5f, size.height * 0.5f);
}

void Text::onPressStateChangedToNormal()
{
    // Releasing restores the scale last stored by adaptRenderers.
    if (_touchScaleChangeEnabled)
        _labelRenderer->setScale(_normalScaleValueX, _normalScaleValueY);
}

void Text::onPressStateChangedToPressed()
{
    // The offset is added, not multiplied: scale 2 becomes 2.5 with the offset of 0.5.
    if (_touchScaleChangeEnabled)
        _labelRenderer->setScale(
            _normalScaleValueX + _onSelectedScaleOffset, _normalScaleValueY + _onSelectedScaleOffset);
}

Widget* Text::createCloneInstance()
{
    return create();
}

void Text::copySpecialProperties(Widget* source)
{
    auto* text = dynamic_cast<Text*>(source);
    if (!text)
        return;
    // The font name goes first because setFontSize uses the type chosen from the name.
    setFontName(text->_fontName);
    setFontSize(text->_fontSize);
    setString(text->getString());
    _touchScaleChangeEnabled = text->_touchScaleChangeEnabled;
    setTextHorizontalAlignment(text->getTextHorizontalAlignment());
    setTextVerticalAlignment(text->getTextVerticalAlignment());
    setTextAreaSize(text->getTextAreaSize());
    // The content size is set last so it wins over any size the label changes above offered the
    // widget.
    setContentSize(text->getContentSize());
}

}  // namespace kite::ui
