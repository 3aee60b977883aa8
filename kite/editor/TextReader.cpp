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
        // A font file beside the layout file wins over a system font of that name.
        const char* font = json().getStringValue(options, "fontName", nullptr);
        const std::string fontName = font ? font : "";
        const std::string besideLayout = GUIReader::getInstance()->getFilePath() + fontName;
        const bool fileBesideLayout = !fontName.empty() && FileUtils::getInstance()->isFileExist(besideLayout);
        text->setFontName(fileBesideLayout ? besideLayout : fontName);
        if (json().hasMember(options, "areaWidth") && json().hasMember(options, "areaHeight"))
            text->setTextAreaSize(Size(
                json().getFloatValue(options, "areaWidth", 0.0f), json().getFloatValue(options, "areaHeight", 0.0f)));
        if (json().hasMember(options, "hAlignment"))
            text->setTextHorizontalAlignment(static_cast<TextHAlignment>(json().getIntValue(options, "hAlignment", 0)));
        if (json().hasMember(options, "vAlignment"))
            text->setTextVerticalAlignment(static_cast<TextVAlignment>(json().getIntValue(options, "vAlignment", 0)));
    });
}

}  // namespace kite::editor
