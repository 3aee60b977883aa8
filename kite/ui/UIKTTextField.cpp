/*
 * Extends the engine's keyboard-input label with a limit counted in UTF-8 characters and a
 * password mask, and acts as its own delegate. insertText and deleteBackward enforce the limit and
 * redraw the mask after the base class edits the text; the delegate answers only raise flags that
 * the widget polls and clears.
 */
#include "kite/ui/UIKTTextField.h"

#include "kite/ui/Helper.h"

#include <algorithm>
#include <new>

namespace kite::ui {

namespace {

int32_t countCharacters(const std::string& text)
{
    // Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), i.e. characters: "aé" is
    // three bytes, 0x61 0xC3 0xA9, and counts 2.
    return static_cast<int32_t>(std::count_if(
        text.begin(), text.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}

}  // namespace

UIKTTextField* UIKTTextField::create(const std::string& placeholder, const std::string& fontName, float fontSize)
{
    auto* field = new (std::nothrow) UIKTTextField();
    // Initialised with an empty placeholder; a non-empty one is set after autorelease, and on
    // failure the object is deleted instead.
    if (!field || !field->initWithPlaceHolder("", fontName, fontSize)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    if (!placeholder.empty())
        field->setPlaceHolder(placeholder);
    return field;
}

UIKTTextField::UIKTTextField() = default;

UIKTTextField::~UIKTTextField() = default;

void UIKTTextField::onEnter()
{
    TextFieldTTF::onEnter();
    // Installed on every entry into the scene, so the flag-raising answers below take effect.
    setDelegate(this);
}

void UIKTTextField::insertText(const char* text, size_t length)
{
    std::string inserted(text, length);
    // A newline bypasses the limit so it reaches the base class even when the text is full.
    if (inserted != "\n" && _maxLengthEnabled) {
        const int32_t count = getCharCount();
        // When full nothing is inserted, but the mask is redrawn.
        if (count >= _maxLength) {
            if (_passwordEnabled)
                setPasswordText(getString());
            return;
        }
        // Only the characters that fit are kept: with limit 5, 3 characters present and "abcd"
        // typed, 2 remain, so "ab" is inserted.
        if (count + countCharacters(inserted) > _maxLength)
            inserted = Helper::getSubStringOfUTF8String(inserted, 0, static_cast<size_t>(_maxLength - count));
    }
    TextFieldTTF::insertText(inserted.c_str(), inserted.size());
    if (_passwordEnabled && getCharCount() > 0)
        setPasswordText(getString());
}

void UIKTTextField::deleteBackward()
{
    TextFieldTTF::deleteBackward();
    if (_passwordEnabled && getCharCount() > 0)
        setPasswordText(getString());
}

void UIKTTextField::setPasswordText(const std::string& text)
{
    int32_t count = countCharacters(text);
    // With the limit on the mask never exceeds it: "abc" with limit 2 gives two mask characters.
    if (_maxLengthEnabled)
        count = std::min(count, _maxLength);
    std::string mask;
    for (int32_t i = 0; i < count; ++i)
        mask += _passwordStyleText;
    // The label shows the mask while the input text stays as typed.
    Label::setString(mask);
}

void UIKTTextField::setPasswordStyleText(const std::string& styleText)
{
    // A refused style leaves the previous one, "*" by default.
    if (styleText.size() != 1)
        return;
    const auto byte = static_cast<unsigned char>(styleText[0]);
    if (byte < 33 || byte > 126)
        return;
    _passwordStyleText = styleText;
}

bool UIKTTextField::onTextFieldAttachWithIME(TextFieldTTF*)
{
    _attachWithIME = true;
    // False lets the keyboard attach; the flag waits for the widget's update.
    return false;
}

bool UIKTTextField::onTextFieldDetachWithIME(TextFieldTTF*)
{
    _detachWithIME = true;
    return false;
}

bool UIKTTextField::onTextFieldInsertText(TextFieldTTF*, const char* text, size_t length)
{
    // A newline closes the keyboard; it is no insertion.
    if (length == 1 && text[0] == '\n')
        return false;
    _insertText = true;
    return _maxLengthEnabled && getCharCount() >= _maxLength;
}

bool UIKTTextField::onTextFieldDeleteBackward(TextFieldTTF*, const char*, size_t)
{
    _deleteBackward = true;
    return false;
}

}  // namespace kite::ui
