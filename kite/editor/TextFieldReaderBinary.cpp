// The packed tree form of the text field reader: every name acts when met; the maximum length and the
// password style apply whatever their switches say.

#include "kite/editor/TextFieldReader.h"
#include "kite/ui/TextField.h"

namespace kite::editor {

// Reads a text field from the packed tree form.
void TextFieldReader::setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options)
{
    auto* field = dynamic_cast<ui::TextField*>(widget);
    // A widget that is not a text field is read as a plain widget.
    if (!field)
        return WidgetReader::setPropsFromBinary(widget, loader, options);

    // Each property acts as soon as it is met, so when a name appears twice the last value wins.
    walkBinaryOptions(widget, loader, options, [&](const BinaryProperty& property) {
        // The touch width and height arrive separately, and each keeps the other dimension from
        // the current touch size. For example, a width of 40 against a current height of 30 gives
        // 40 by 30.
        if (property.is("placeHolder"))
            field->setPlaceHolder(property.text());
        else if (property.is("text"))
            field->setText(property.text());
        else if (property.is("fontSize"))
            field->setFontSize(property.integer());
        else if (property.is("fontName"))
            field->setFontName(property.text());
        else if (property.is("touchSizeWidth"))
            field->setTouchSize(Size(property.number(), field->getTouchSize().height));
        else if (property.is("touchSizeHeight"))
            field->setTouchSize(Size(field->getTouchSize().width, property.number()));
        else if (property.is("maxLengthEnable"))
            field->setMaxLengthEnabled(property.boolean());
        else if (property.is("maxLength"))
            field->setMaxLength(property.integer());
        else if (property.is("passwordEnable"))
            field->setPasswordEnabled(property.boolean());
        else if (property.is("passwordStyleText"))
            field->setPasswordStyleText(property.text());
    });
    // The basic properties are finished only after every name has been walked.
    endSetBasicProperties(widget);
}

}  // namespace kite::editor
