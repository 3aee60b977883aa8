// The packed tree form of the panel reader: the common names once on their own, then again with the
// colour names and the panel's names; the background colours, vector and opacity are collected and
// set after the walk. A colour component the node lacks is 0 here, not the JSON form's default.

#include "kite/editor/LayoutReader.h"
#include "kite/editor/ReaderValues.h"
#include "kite/ui/Layout.h"

namespace kite::editor {

void LayoutReader::setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options)
{
    WidgetReader::setPropsFromBinary(widget, loader, options);
    auto* layout = dynamic_cast<ui::Layout*>(widget);
    if (!layout)
        return;

    Color3B single, start, end;
    Vec2 vector;
    int colorOpacity = layout->getBackGroundColorOpacity();
    Rect capInsets;
    int layoutType = 0;
    // The components of the three background colours, by name.
    const struct {
        const char* name;
        uint8_t* component;
    } components[] = {
        { "bgColorR", &single.r },
        { "bgColorG", &single.g },
        { "bgColorB", &single.b },
        { "bgStartColorR", &start.r },
        { "bgStartColorG", &start.g },
        { "bgStartColorB", &start.b },
        { "bgEndColorR", &end.r },
        { "bgEndColorG", &end.g },
        { "bgEndColorB", &end.b },
    };

    walkBinaryOptions(widget, loader, options, [&](const BinaryProperty& property) {
        if (readCapInset(property, capInsets))
            return;
        for (const auto& entry : components) {
            if (property.is(entry.name)) {
                *entry.component = lowByte(property.integer());
                return;
            }
        }
        if (property.is("adaptScreen"))
            _adaptScreen = property.boolean();
        else if (property.is("clipAble"))
            layout->setClippingEnabled(property.boolean());
        else if (property.is("backGroundScale9Enable"))
            layout->setBackGroundImageScale9Enabled(property.boolean());
        else if (property.is("vectorX"))
            vector.x = property.number();
        else if (property.is("vectorY"))
            vector.y = property.number();
        else if (property.is("bgColorOpacity"))
            colorOpacity = property.integer();
        else if (property.is("colorType"))
            layout->setBackGroundColorType(static_cast<ui::Layout::BackGroundColorType>(property.integer()));
        else if (property.is("backGroundImageData"))
            layout->setBackGroundImage(getResourcePathFromBinary(property), getResourceTypeFromBinary(property));
        else if (property.is("layoutType"))
            layoutType = property.integer();
    });

    layout->setBackGroundColor(start, end);
    layout->setBackGroundColor(single);
    layout->setBackGroundColorVector(vector);
    layout->setBackGroundColorOpacity(lowByte(colorOpacity));
    layout->setBackGroundImageColor(_color);
    layout->setBackGroundImageOpacity(lowByte(_opacity));
    if (layout->isBackGroundImageScale9Enabled())
        layout->setBackGroundImageCapInsets(capInsets);
    layout->setLayoutType(static_cast<ui::Layout::Type>(layoutType));
    endSetBasicProperties(widget);
}

}  // namespace kite::editor
