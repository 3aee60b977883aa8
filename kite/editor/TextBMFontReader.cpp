/*
 * Reads a bitmap-font text from a JSON layout dictionary within the shared widget reading, with a
 * file-scope registration object tying the reader to its name. The font file is loaded only when
 * it is a local file, joined to the layout reader's file path. The string is set afterwards and
 * defaults to "Text Label".
 */
#include "kite/editor/TextBMFontReader.h"

#include "kite/editor/GUIReader.h"
#include "kite/editor/ReaderValues.h"
#include "kite/ui/TextBMFont.h"

namespace kite::editor {

namespace {
const ReaderRegistration<TextBMFontReader> registration("TextBMFontReader");
}

void TextBMFontReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    readWidget<ui::TextBMFont>(widget, options, [&](ui::TextBMFont* text) {
        const rapidjson::Value& font = json().getSubDictionary(options, "fileNameData");
        // A font of any other resource type is skipped, but the string is still set.
        if (getResourceType(font) == ui::Widget::TextureResType::LOCAL) {
            const char* path = json().getStringValue(font, "path", nullptr);
            text->setFntFile(GUIReader::getInstance()->getFilePath() + (path ? path : ""));
        }
        text->setString(json().getStringValue(options, "text", "Text Label"));
    });
}

}  // namespace kite::editor
