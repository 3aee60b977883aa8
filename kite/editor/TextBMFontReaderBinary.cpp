// The packed tree form of the bitmap-font text reader: the font file (only from a file) and the text,
// each when met.

#include "kite/editor/TextBMFontReader.h"
#include "kite/ui/TextBMFont.h"

namespace kite::editor {

void TextBMFontReader::setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options)
{
    auto* text = dynamic_cast<ui::TextBMFont*>(widget);
    if (!text)
        return WidgetReader::setPropsFromBinary(widget, loader, options);

    walkBinaryOptions(widget, loader, options, [&](const BinaryProperty& property) {
        if (property.is("fileNameData")) {
            if (getResourceTypeFromBinary(property) == ui::Widget::TextureResType::LOCAL)
                text->setFntFile(getResourcePathFromBinary(property));
        } else if (property.is("text"))
            text->setString(property.text());
    });
    endSetBasicProperties(widget);
}

}  // namespace kite::editor
