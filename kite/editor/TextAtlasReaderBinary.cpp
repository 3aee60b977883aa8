// The packed tree form of the character-map text reader: the text, map file, cell size and start
// character are collected and set together at the close, when the map is a file. A node that lacks
// some of them gets the JSON form's defaults for the cell size and the map's type (24 by 32, a file).

#include "kite/editor/ReaderValues.h"
#include "kite/editor/TextAtlasReader.h"
#include "kite/ui/TextAtlas.h"

namespace kite::editor {

void TextAtlasReader::setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options)
{
    auto* atlas = dynamic_cast<ui::TextAtlas*>(widget);
    if (!atlas)
        return WidgetReader::setPropsFromBinary(widget, loader, options);

    std::string text, mapFile, startCharacter;
    float cellWidth = 24.0f, cellHeight = 32.0f;
    auto mapType = ui::Widget::TextureResType::LOCAL;
    walkBinaryOptions(widget, loader, options, [&](const BinaryProperty& property) {
        if (property.is("stringValue"))
            text = property.text();
        else if (property.is("charMapFileData")) {
            mapType = getResourceTypeFromBinary(property);
            mapFile = getResourcePathFromBinary(property);
        } else if (property.is("itemWidth"))
            cellWidth = property.number();
        else if (property.is("itemHeight"))
            cellHeight = property.number();
        else if (property.is("startCharMap"))
            startCharacter = property.text();
    });
    if (mapType == ui::Widget::TextureResType::LOCAL)
        atlas->setProperty(text, mapFile, integerOf(cellWidth, 0), integerOf(cellHeight, 0), startCharacter);
    endSetBasicProperties(widget);
}

}  // namespace kite::editor
