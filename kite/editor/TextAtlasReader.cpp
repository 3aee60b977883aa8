/*
 * Reads a character-map text from a JSON layout dictionary within the shared widget reading, and a
 * file-scope registration object ties the reader to its name. The map path is joined to the layout
 * reader's file path. The string, map, cell size and first character are then set in one call,
 * with defaults of "12345678" and 24 by 32.
 */
#include "kite/editor/TextAtlasReader.h"

#include "kite/editor/GUIReader.h"
#include "kite/editor/ReaderValues.h"
#include "kite/ui/TextAtlas.h"

namespace kite::editor {

namespace {
const ReaderRegistration<TextAtlasReader> registration("TextAtlasReader");
}

void TextAtlasReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    readWidget<ui::TextAtlas>(widget, options, [&](ui::TextAtlas* atlas) {
        // Only a character map in a file can be read; a sprite-frame one leaves the defaults.
        const rapidjson::Value& map = json().getSubDictionary(options, "charMapFileData");
        if (getResourceType(map) != ui::Widget::TextureResType::LOCAL)
            return;
        const char* path = json().getStringValue(map, "path", nullptr);
        // A missing path leaves the layout reader's file path alone as the map file.
        const std::string mapFile = GUIReader::getInstance()->getFilePath() + (path ? path : "");
        const char* start = json().getStringValue(options, "startCharMap", nullptr);
        atlas->setProperty(json().getStringValue(options, "stringValue", "12345678"), mapFile,
            json().getIntValue(options, "itemWidth", 24), json().getIntValue(options, "itemHeight", 32),
            start ? start : "");
    });
}

}  // namespace kite::editor
