/*
 * Reads a text field from a JSON layout dictionary within the shared widget reading, and a
 * file-scope registration object ties the reader to its name. The placeholder and the touch size
 * change only when present, and the touch size needs both its width and its height. The maximum
 * length and the password style are read only when their switches are on. Each switch is set
 * first, and the maximum length defaults to 10.
 */
#include "kite/editor/TextFieldReader.h"

#include "kite/editor/ReaderValues.h"
#include "kite/ui/TextField.h"

namespace kite::editor {

namespace {
const ReaderRegistration<TextFieldReader> registration("TextFieldReader");
}

void TextFieldReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    readWidget<ui::TextField>(widget, options, [&](ui::TextField* field) {
        if (json().hasMember(options, "placeHolder"))
            field->setPlaceHolder(json().getStringValue(options, "placeHolder", "input words here"));
        // The editor's own default, spelling included.
        field->setText(json().getStringValue(options, "text", "Text Tield"));
        field->setFontSize(json().getIntValue(options, "fontSize", 20));
        const char* font = json().getStringValue(options, "fontName", nullptr);
        // An absent font name sets an empty name instead of keeping the current font.
        field->setFontName(font ? font : "");
        if (json().hasMember(options, "touchSizeWidth") && json().hasMember(options, "touchSizeHeight"))
            field->setTouchSize(Size(json().getFloatValue(options, "touchSizeWidth", 0.0f),
                json().getFloatValue(options, "touchSizeHeight", 0.0f)));
        const bool limited = json().getBooleanValue(options, "maxLengthEnable", false);
        field->setMaxLengthEnabled(limited);
        if (limited)
            field->setMaxLength(json().getIntValue(options, "maxLength", 10));
        const bool password = json().getBooleanValue(options, "passwordEnable", false);
        field->setPasswordEnabled(password);
        if (password)
            field->setPasswordStyleText(json().getStringValue(options, "passwordStyleText", "*"));
    });
}

}  // namespace kite::editor
