// The packed tree form of the loading bar reader: the common read, then a walk in which the image,
// nine-slicing and direction act when met; the cap insets and the percent apply at the close (a bar
// without "percent" keeps the one it had).

#include "kite/editor/LoadingBarReader.h"
#include "kite/editor/ReaderValues.h"
#include "kite/ui/LoadingBar.h"

namespace kite::editor {

void LoadingBarReader::setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options)
{
    WidgetReader::setPropsFromBinary(widget, loader, options);
    auto* bar = dynamic_cast<ui::LoadingBar*>(widget);
    if (!bar)
        return;

    Rect capInsets;
    int percent = integerOf(bar->getPercent(), 0);
    walkBinaryOptions(widget, loader, options, [&](const BinaryProperty& property) {
        if (readCapInset(property, capInsets))
            return;
        if (property.is("scale9Enable"))
            bar->setScale9Enabled(property.boolean());
        else if (property.is("textureData"))
            bar->loadTexture(getResourcePathFromBinary(property), getResourceTypeFromBinary(property));
        else if (property.is("direction"))
            bar->setDirection(static_cast<ui::LoadingBar::Direction>(property.integer()));
        else if (property.is("percent"))
            percent = property.integer();
    });
    if (bar->isScale9Enabled())
        bar->setCapInsets(capInsets);
    bar->setPercent(static_cast<float>(percent));
    endSetBasicProperties(widget);
}

}  // namespace kite::editor
