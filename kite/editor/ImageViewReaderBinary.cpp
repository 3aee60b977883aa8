// The packed tree form of the image view reader: the common read, then a walk in which the image,
// nine-slicing and each side of the nine-slice size act when met; the cap insets apply at the close.

#include "kite/editor/ImageViewReader.h"
#include "kite/ui/ImageView.h"

namespace kite::editor {

void ImageViewReader::setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options)
{
    WidgetReader::setPropsFromBinary(widget, loader, options);
    auto* image = dynamic_cast<ui::ImageView*>(widget);
    if (!image)
        return;

    Rect capInsets;
    walkBinaryOptions(widget, loader, options, [&](const BinaryProperty& property) {
        if (readCapInset(property, capInsets))
            return;
        if (property.is("scale9Enable"))
            image->setScale9Enabled(property.boolean());
        else if (property.is("fileNameData"))
            image->loadTexture(getResourcePathFromBinary(property), getResourceTypeFromBinary(property));
        else if (property.is("scale9Width"))
            image->setContentSize(Size(property.number(), image->getContentSize().height));
        else if (property.is("scale9Height"))
            image->setContentSize(Size(image->getContentSize().width, property.number()));
    });
    if (image->isScale9Enabled())
        image->setCapInsets(capInsets);
    endSetBasicProperties(widget);
}

}  // namespace kite::editor
