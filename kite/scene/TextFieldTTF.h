#pragma once

#include "kite/scene/IMEDispatcher.h"
#include "kite/scene/Label.h"

#include <cstddef>
#include <string>

namespace kite {

class TextFieldTTF;

// The owner's say over a text field: answering true refuses the change (or, for onVisit, means the
// owner drew the field itself).
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool onTextFieldAttachWithIME(TextFieldTTF* sender) { return false; }
    virtual bool onTextFieldDetachWithIME(TextFieldTTF* sender) { return false; }
    virtual bool onTextFieldInsertText(TextFieldTTF* sender, const char* text, size_t length) { return false; }
    virtual bool onTextFieldDeleteBackward(TextFieldTTF* sender, const char* deleted, size_t length) { return false; }
    virtual bool onVisit(TextFieldTTF* sender, Renderer* renderer, const Mat4& transform, uint32_t flags)
    {
        return false;
    }
};

// An editable system-font label: shows a placeholder in its colour while empty, appends typed text,
// removes the last character on backspace, can show bullets instead of the text, and opens the
// on-screen keyboard while it holds it. Return closes the keyboard unless the delegate refuses.
class TextFieldTTF : public Label, public IMEDelegate {
public:
    // The "bullet" shown for every byte of the text in secure mode.
    static const char* const SECURE_BULLET;  // U+2022

    TextFieldTTF();
    ~TextFieldTTF() override;

    // An autoreleased field showing placeholder with the named system font; null when it cannot be made.
    static TextFieldTTF* textFieldWithPlaceHolder(
        const std::string& placeholder, const std::string& fontName, float fontSize);
    bool initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize);

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    // The input text (the placeholder is shown while it is empty).
    void setString(const std::string& text) override;
    const std::string& getString() const override { return _inputText; }
    void setTextColor(const Color4B& textColor) override;

    // With the keyboard: the GL view shows or hides it.
    bool attachWithIME() override;
    bool detachWithIME() override;

    virtual const Color4B& getColorSpaceHolder() const { return _colorSpaceHolder; }
    virtual void setColorSpaceHolder(const Color3B& color);
    virtual void setColorSpaceHolder(const Color4B& color);
    virtual void setPlaceHolder(const std::string& text);
    virtual const std::string& getPlaceHolder() const { return _placeHolder; }
    virtual void setSecureTextEntry(bool value);
    virtual bool isSecureTextEntry() const { return _secureTextEntry; }

    void setDelegate(TextFieldDelegate* delegate) { _delegate = delegate; }
    TextFieldDelegate* getDelegate() const { return _delegate; }
    // UTF-8 characters of the input text.
    int32_t getCharCount() const { return _charCount; }

protected:
    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    void insertText(const char* text, size_t length) override;
    void deleteBackward() override;
    const std::string& getContentText() override { return _inputText; }

private:
    void showPlaceHolder();

    TextFieldDelegate* _delegate = nullptr;
    int32_t _charCount = 0;
    std::string _inputText;
    std::string _placeHolder;
    Color4B _colorSpaceHolder { 127, 127, 127, 255 };
    Color4B _colorText { 255, 255, 255, 255 };
    bool _secureTextEntry = false;
};

}  // namespace kite
