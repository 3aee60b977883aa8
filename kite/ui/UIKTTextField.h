#pragma once

#include "kite/scene/TextFieldTTF.h"

#include <string>

namespace kite::ui {

// The text field widget's renderer: the engine's keyboard-input label, its own delegate, adding a
// maximum length in UTF-8 characters and a password mode that shows one mask character per
// character. It does not call the widget back: it raises flags that the widget reads each frame.
class UIKTTextField : public TextFieldTTF, public TextFieldDelegate {
public:
    // Null when the label cannot be made.
    static UIKTTextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);

    UIKTTextField();
    ~UIKTTextField() override;

    void onEnter() override;
    // Cut to the maximum length, then masked in password mode.
    void insertText(const char* text, size_t length) override;
    void deleteBackward() override;

    // Shows the mask for text, leaving the input text alone.
    void setPasswordText(const std::string& text);
    // One printable ASCII character other than a space; anything else is refused.
    void setPasswordStyleText(const std::string& styleText);
    const std::string& getPasswordStyleText() const { return _passwordStyleText; }
    void setMaxLengthEnabled(bool enabled) { _maxLengthEnabled = enabled; }
    bool isMaxLengthEnabled() const { return _maxLengthEnabled; }
    void setMaxLength(int32_t length) { _maxLength = length; }
    int32_t getMaxLength() const { return _maxLength; }
    void setPasswordEnabled(bool enabled) { _passwordEnabled = enabled; }
    bool isPasswordEnabled() const { return _passwordEnabled; }

    // The flags raised by keyboard activity since they were last cleared.
    bool getAttachWithIME() const { return _attachWithIME; }
    void setAttachWithIME(bool raised) { _attachWithIME = raised; }
    bool getDetachWithIME() const { return _detachWithIME; }
    void setDetachWithIME(bool raised) { _detachWithIME = raised; }
    bool getInsertText() const { return _insertText; }
    void setInsertText(bool raised) { _insertText = raised; }
    bool getDeleteBackward() const { return _deleteBackward; }
    void setDeleteBackward(bool raised) { _deleteBackward = raised; }

    // ---- Delegate answers: each raises its flag; true would refuse ----
    bool onTextFieldAttachWithIME(TextFieldTTF* sender) override;
    bool onTextFieldDetachWithIME(TextFieldTTF* sender) override;
    // Refused once the text holds the maximum length.
    bool onTextFieldInsertText(TextFieldTTF* sender, const char* text, size_t length) override;
    bool onTextFieldDeleteBackward(TextFieldTTF* sender, const char* deleted, size_t length) override;

private:
    bool _maxLengthEnabled = false;
    int32_t _maxLength = 0;
    bool _passwordEnabled = false;
    std::string _passwordStyleText = "*";
    bool _attachWithIME = false;
    bool _detachWithIME = false;
    bool _insertText = false;
    bool _deleteBackward = false;
};

}  // namespace kite::ui
