/*
 * Reads a text label from a JSON layout dictionary within the shared widget reading, and a
 * file-scope registration object ties the reader to its name. The font name is resolved by
 * fontBesideLayout, which prefers a file next to the layout. The area size needs both of its
 * dimensions, and each alignment changes only when present.
 */
#include "kite/editor/TextReader.h"

#include "kite/core/FileUtils.h"
#include "kite/editor/GUIReader.h"
#include "kite/editor/ReaderValues.h"
#include "kite/ui/Text.h"

namespace kite::editor {

namespace {
const ReaderRegistration<TextReader> registration("TextReader");
}

void TextReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    readWidget<ui::Text>(widget, options, [&](ui::Text* text) {
        text->setTouchScaleChangeEnabled(json().getBooleanValue(options, "touchScaleEnable", false));
        text->setString(json().getStringValue(options, "text", "Text Label"));
        text->setFontSize(json().getIntValue(options, "fontSize", 20));
        const char* font = json().getStringValue(options, "fontName", nullptr);
        text->setFontName(fontBesideLayout(GUIReader::getInstance()->getFilePath(), font ? font : ""));
        if (json().hasMember(options, "areaWidth") && json().hasMember(options, "areaHeight"))
            text->setTextAreaSize(Size(
                json().getFloatValue(options, "areaWidth", 0.0f), json().getFloatValue(options, "areaHeight", 0.0f)));
        if (json().hasMember(options, "hAlignment"))
            text->setTextHorizontalAlignment(static_cast<TextHAlignment>(json().getIntValue(options, "hAlignment", 0)));
        if (json().hasMember(options, "vAlignment"))
            text->setTextVerticalAlignment(static_cast<TextVAlignment>(json().getIntValue(options, "vAlignment", 0)));
    });
}

// Returns the prefix plus the name when that file exists, else the bare name. For example, prefix
// "ui/" with "a.ttf" gives "ui/a.ttf" if that file is present, otherwise "a.ttf". An empty name is
// returned as it is, without any file check.
std::string TextReader::fontBesideLayout(const std::string& prefix, const std::string& fontName)
{
    const std::string besideLayout = prefix + fontName;
    const bool fileBesideLayout = !fontName.empty() && FileUtils::getInstance()->isFileExist(besideLayout);
    return fileBesideLayout ? besideLayout : fontName;
}

}  // namespace kite::editor
