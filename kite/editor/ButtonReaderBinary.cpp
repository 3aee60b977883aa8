// The packed tree form of the button reader: the common read, then a walk in which the images, title
// text, font and nine-slicing act when met, while the cap insets, the nine-slice size and the title
// colour are collected and applied after the end step.

#include "kite/editor/ButtonReader.h"
#include "kite/editor/ReaderValues.h"
#include "kite/ui/Button.h"

namespace kite::editor {

void ButtonReader::setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options)
{
    WidgetReader::setPropsFromBinary(widget, loader, options);
    auto* button = dynamic_cast<ui::Button*>(widget);
    if (!button)
        return;

    Rect capInsets;
    Size nineSliceSize;
    int titleRed = 255, titleGreen = 255, titleBlue = 255;
    walkBinaryOptions(widget, loader, options, [&](const BinaryProperty& property) {
        if (readCapInset(property, capInsets))
            return;
        if (property.is("scale9Enable"))
            button->setScale9Enabled(property.boolean());
        else if (property.is("normalData"))
            button->loadTextureNormal(getResourcePathFromBinary(property), getResourceTypeFromBinary(property));
        else if (property.is("pressedData"))
            button->loadTexturePressed(getResourcePathFromBinary(property), getResourceTypeFromBinary(property));
        else if (property.is("disabledData"))
            button->loadTextureDisabled(getResourcePathFromBinary(property), getResourceTypeFromBinary(property));
        else if (property.is("text"))
            button->setTitleText(property.text());
        else if (property.is("scale9Width"))
            nineSliceSize.width = property.number();
        else if (property.is("scale9Height"))
            nineSliceSize.height = property.number();
        else if (property.is("textColorR"))
            titleRed = property.integer();
        else if (property.is("textColorG"))
            titleGreen = property.integer();
        else if (property.is("textColorB"))
            titleBlue = property.integer();
        else if (property.is("fontSize"))
            button->setTitleFontSize(property.number());
        else if (property.is("fontName"))
            button->setTitleFontName(property.text());
    });
    endSetBasicProperties(widget);

    if (button->isScale9Enabled()) {
        button->setCapInsets(capInsets);
        button->setContentSize(nineSliceSize);
    }
    button->setTitleColor(Color3B(lowByte(titleRed), lowByte(titleGreen), lowByte(titleBlue)));
}

}  // namespace kite::editor
