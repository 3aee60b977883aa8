// The packed tree form of the text reader: every name acts when met, so the area's sides and the
// alignments apply one at a time, and a name given twice applies twice.

#include "kite/core/FileUtils.h"
#include "kite/editor/GUIReader.h"
#include "kite/editor/TextReader.h"
#include "kite/ui/Text.h"

namespace kite::editor {

void TextReader::setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options)
{
    auto* text = dynamic_cast<ui::Text*>(widget);
    if (!text)
        return WidgetReader::setPropsFromBinary(widget, loader, options);

    const std::string prefix = GUIReader::getInstance()->getFilePath();
    walkBinaryOptions(widget, loader, options, [&](const BinaryProperty& property) {
        if (property.is("touchScaleEnable"))
            text->setTouchScaleChangeEnabled(property.boolean());
        else if (property.is("text"))
            text->setString(property.text());
        else if (property.is("fontSize"))
            text->setFontSize(property.integer());
        else if (property.is("fontName"))
            text->setFontName(fontBesideLayout(prefix, property.text()));
        else if (property.is("areaWidth"))
            text->setTextAreaSize(Size(property.number(), text->getTextAreaSize().height));
        else if (property.is("areaHeight"))
            text->setTextAreaSize(Size(text->getTextAreaSize().width, property.number()));
        else if (property.is("hAlignment"))
            text->setTextHorizontalAlignment(static_cast<TextHAlignment>(property.integer()));
        else if (property.is("vAlignment"))
            text->setTextVerticalAlignment(static_cast<TextVAlignment>(property.integer()));
    });
    endSetBasicProperties(widget);
}

}  // namespace kite::editor
