/*
 * Reads a button's JSON options inside the common widget read, which hands over the button.
 * Nine-slicing is set first, then the normal, pressed and disabled images load. Cap insets and a
 * size follow only for nine-sliced buttons. Title text, colour, size and font come last. The
 * reader is registered by name as "ButtonReader".
 */
#include "kite/editor/ButtonReader.h"

#include "kite/editor/ReaderValues.h"
#include "kite/ui/Button.h"

namespace kite::editor {

namespace {
const ReaderRegistration<ButtonReader> registration("ButtonReader");
}

void ButtonReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    readWidget<ui::Button>(widget, options, [&](ui::Button* button) {
        const bool nineSliced = json().getBooleanValue(options, "scale9Enable", false);
        button->setScale9Enabled(nineSliced);
        const rapidjson::Value& normal = json().getSubDictionary(options, "normalData");
        button->loadTextureNormal(getResourcePath(normal), getResourceType(normal));
        const rapidjson::Value& pressed = json().getSubDictionary(options, "pressedData");
        button->loadTexturePressed(getResourcePath(pressed), getResourceType(pressed));
        const rapidjson::Value& disabled = json().getSubDictionary(options, "disabledData");
        button->loadTextureDisabled(getResourcePath(disabled), getResourceType(disabled));
        // The cap insets default to zero. The size is set only when both "scale9Width" and
        // "scale9Height" are present. With just one of them, the button keeps the size it has.
        if (nineSliced) {
            button->setCapInsets(capInsetsOf(options, Rect(0, 0, 0, 0)));
            if (json().hasMember(options, "scale9Width") && json().hasMember(options, "scale9Height"))
                button->setContentSize(Size(json().getFloatValue(options, "scale9Width", 0.0f),
                    json().getFloatValue(options, "scale9Height", 0.0f)));
        }
        // A missing "text" leaves the title as it was.
        if (const char* title = json().getStringValue(options, "text", nullptr))
            button->setTitleText(title);
        // Each absent channel takes 255, so with no colour keys the title is white.
        button->setTitleColor(colorOf(options, "textColorR", "textColorG", "textColorB", Color3B(255, 255, 255)));
        // The font size is read as an integer, 14 when absent, and passed on as a float.
        button->setTitleFontSize(static_cast<float>(json().getIntValue(options, "fontSize", 14)));
        const char* font = json().getStringValue(options, "fontName", nullptr);
        // A missing "fontName" sets an empty name rather than keeping the previous one.
        button->setTitleFontName(font ? font : "");
    });
}

}  // namespace kite::editor
