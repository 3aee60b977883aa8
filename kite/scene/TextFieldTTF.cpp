/*
 * An editable label fed by the IME. insertText and deleteBackward let the delegate refuse each
 * change, then go through setString, which keeps the input text, the shown text (placeholder, text
 * or bullets), its colour and the character count in step. Attaching and detaching toggle the
 * on-screen keyboard through the GL view. Shown text and colour are set through Label directly so
 * the overrides here are not re-entered.
 */
#include "kite/scene/TextFieldTTF.h"

#include "kite/scene/Director.h"
#include "kite/scene/GLView.h"

#include <new>

namespace kite {

const char* const TextFieldTTF::SECURE_BULLET = "\u2022";

namespace {

bool isContinuationByte(char byte)
{
    // UTF-8 continuation bytes have the form 10xxxxxx.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

int32_t countCharacters(const std::string& text)
{
    // Counts lead bytes only: "aé" is three bytes but two characters.
    int32_t count = 0;
    for (char byte : text)
        count += isContinuationByte(byte) ? 0 : 1;
    return count;
}

void setKeyboardShown(bool shown)
{
    if (GLView* view = Director::getInstance()->getOpenGLView())
        view->setIMEKeyboardState(shown);
}

}  // namespace

TextFieldTTF::TextFieldTTF() = default;

TextFieldTTF::~TextFieldTTF() = default;

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(
    const std::string& placeholder, const std::string& fontName, float fontSize)
{
    auto* field = new (std::nothrow) TextFieldTTF();
    if (!field)
        return nullptr;
    // The result is not checked; initWithPlaceHolder always returns true.
    field->initWithPlaceHolder(placeholder, fontName, fontSize);
    field->autorelease();
    return field;
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize)
{
    _placeHolder = placeholder;
    setSystemFontName(fontName);
    setSystemFontSize(fontSize);
    showPlaceHolder();
    return true;
}

void TextFieldTTF::showPlaceHolder()
{
    // Label's own setters are used, so _inputText stays empty.
    Label::setTextColor(_colorSpaceHolder);
    Label::setString(_placeHolder);
}

bool TextFieldTTF::attachWithIME()
{
    const bool attached = IMEDelegate::attachWithIME();
    if (attached)
        setKeyboardShown(true);
    return attached;
}

bool TextFieldTTF::detachWithIME()
{
    const bool detached = IMEDelegate::detachWithIME();
    if (detached)
        setKeyboardShown(false);
    return detached;
}

bool TextFieldTTF::canAttachWithIME()
{
    // A delegate answering true refuses; with no delegate, attaching is allowed.
    return !_delegate || !_delegate->onTextFieldAttachWithIME(this);
}

bool TextFieldTTF::canDetachWithIME()
{
    return !_delegate || !_delegate->onTextFieldDetachWithIME(this);
}

void TextFieldTTF::insertText(const char* text, size_t length)
{
    std::string inserted(text, length);
    const size_t newline = inserted.find('\n');
    // Only the text before the first newline is inserted: for "ab\ncd", "ab" is appended, "cd" is
    // dropped and the newline is then handled.
    if (newline != std::string::npos)
        inserted.resize(newline);

    if (!inserted.empty()) {
        if (_delegate && _delegate->onTextFieldInsertText(this, inserted.c_str(), inserted.size()))
            return;
        _charCount += countCharacters(inserted);
        setString(_inputText + inserted);
    }
    if (newline == std::string::npos)
        return;
    // Return closes the keyboard unless the owner wants the newline.
    if (_delegate && _delegate->onTextFieldInsertText(this, "\n", 1))
        return;
    detachWithIME();
}

void TextFieldTTF::deleteBackward()
{
    if (_inputText.empty())
        return;
    // The last character: its lead byte and the continuation bytes after it.
    size_t length = 1;
    // Walks back over continuation bytes, never past the first byte: for "aé" (61 C3 A9) length
    // becomes 2 and start 1.
    while (length < _inputText.size() && isContinuationByte(_inputText[_inputText.size() - length]))
        ++length;
    const size_t start = _inputText.size() - length;
    if (_delegate && _delegate->onTextFieldDeleteBackward(this, _inputText.c_str() + start, length))
        return;
    // Deleting the only character clears the text and shows the placeholder directly.
    if (start == 0) {
        _inputText.clear();
        _charCount = 0;
        showPlaceHolder();
        return;
    }
    setString(_inputText.substr(0, start));
}

void TextFieldTTF::setString(const std::string& text)
{
    _inputText = text;
    if (_inputText.empty()) {
        showPlaceHolder();
    } else {
        std::string shown;
        if (_secureTextEntry) {
            // One bullet per byte, not per character, so "é" shows as two bullets.
            for (size_t i = 0; i < _inputText.size(); ++i)
                shown += SECURE_BULLET;
        } else {
            shown = _inputText;
        }
        Label::setTextColor(_colorText);
        Label::setString(shown);
    }
    _charCount = countCharacters(_inputText);
}

void TextFieldTTF::setTextColor(const Color4B& textColor)
{
    _colorText = textColor;
    // The placeholder keeps its own colour while the input is empty.
    if (!_inputText.empty())
        Label::setTextColor(_colorText);
}

void TextFieldTTF::setColorSpaceHolder(const Color3B& color)
{
    // The colour is made opaque with alpha 255.
    setColorSpaceHolder(Color4B(color.r, color.g, color.b, 255));
}

void TextFieldTTF::setColorSpaceHolder(const Color4B& color)
{
    _colorSpaceHolder = color;
    if (_inputText.empty())
        Label::setTextColor(_colorSpaceHolder);
}

void TextFieldTTF::setPlaceHolder(const std::string& text)
{
    _placeHolder = text;
    if (_inputText.empty())
        showPlaceHolder();
}

void TextFieldTTF::setSecureTextEntry(bool value)
{
    if (value == _secureTextEntry)
        return;
    _secureTextEntry = value;
    // Redraws the current text in the new mode.
    setString(_inputText);
}

void TextFieldTTF::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // A delegate answering true has drawn the field itself, so Label drawing is skipped.
    if (_delegate && _delegate->onVisit(this, renderer, parentTransform, parentFlags))
        return;
    Label::visit(renderer, parentTransform, parentFlags);
}

}  // namespace kite
