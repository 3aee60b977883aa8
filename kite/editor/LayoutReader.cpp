/*
 * Reads a panel's properties from the editor's JSON dictionary form. setPropsFromJsonDictionary
 * passes readWidget a lambda that gets the widget as a ui::Layout. The lambda sets content size,
 * clipping, nine-slicing, the background colours and gradient vector, the background image with
 * its insets, the layout type, and the image's tint and opacity. When the dictionary lacks a
 * colour component, its fallback comes from defaultBackgroundOf, which picks a colour set by the
 * panel's runtime class.
 */
#include "kite/editor/LayoutReader.h"

#include "kite/editor/ReaderValues.h"
#include "kite/ui/Layout.h"
#include "kite/ui/ListView.h"
#include "kite/ui/PageView.h"
#include "kite/ui/ScrollView.h"

namespace kite::editor {

namespace {

const ReaderRegistration<LayoutReader> registration("LayoutReader");

}  // namespace

LayoutReader::BackgroundColors LayoutReader::defaultBackgroundOf(ui::Layout* layout)
{
    // The casts are tried in this order and the first match wins; a layout that matches none of
    // the three classes gets the last set. Each set gives the single, start and end colour in that
    // order.
    if (dynamic_cast<ui::PageView*>(layout))
        return { Color3B(150, 150, 100), Color3B(255, 255, 255), Color3B(255, 150, 100) };
    if (dynamic_cast<ui::ListView*>(layout))
        return { Color3B(150, 150, 255), Color3B(255, 255, 255), Color3B(150, 150, 255) };
    if (dynamic_cast<ui::ScrollView*>(layout))
        return { Color3B(255, 150, 100), Color3B(255, 255, 255), Color3B(255, 150, 100) };
    return { Color3B(150, 200, 255), Color3B(255, 255, 255), Color3B(150, 200, 255) };
}

void LayoutReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    readWidget<ui::Layout>(widget, options, [&](ui::Layout* layout) {
        layout->setContentSize(contentSizeOf(options));
        layout->setClippingEnabled(json().getBooleanValue(options, "clipAble", false));
        const bool nineSliced = json().getBooleanValue(options, "backGroundScale9Enable", false);
        layout->setBackGroundImageScale9Enabled(nineSliced);

        // Example: with no "bgColorG" key, a ListView's single colour takes g = 150 and a plain
        // Layout's takes g = 200.
        const BackgroundColors defaults = defaultBackgroundOf(layout);
        const Color3B single = colorOf(options, "bgColorR", "bgColorG", "bgColorB", defaults.single);
        const Color3B start = colorOf(options, "bgStartColorR", "bgStartColorG", "bgStartColorB", defaults.start);
        const Color3B end = colorOf(options, "bgEndColorR", "bgEndColorG", "bgEndColorB", defaults.end);
        layout->setBackGroundColorVector(
            Vec2(json().getFloatValue(options, "vectorX", 0.0f), json().getFloatValue(options, "vectorY", -0.5f)));
        const int colorOpacity = json().getIntValue(options, "bgColorOpacity", 100);
        layout->setBackGroundColorType(
            static_cast<ui::Layout::BackGroundColorType>(json().getIntValue(options, "colorType", 1)));
        // The gradient pair and the single colour are both set, whatever colour type was read
        // above.
        layout->setBackGroundColor(start, end);
        layout->setBackGroundColor(single);
        layout->setBackGroundColorOpacity(lowByte(colorOpacity));

        const rapidjson::Value& image = json().getSubDictionary(options, "backGroundImageData");
        layout->setBackGroundImage(getResourcePath(image), getResourceType(image));
        // The insets are applied only when nine-slicing is on, with Rect(0, 0, 1, 1) as the
        // fallback handed to capInsetsOf.
        if (nineSliced)
            layout->setBackGroundImageCapInsets(capInsetsOf(options, Rect(0, 0, 1, 1)));
        layout->setLayoutType(static_cast<ui::Layout::Type>(json().getIntValue(options, "layoutType", 0)));
        layout->setBackGroundImageColor(colorOf(options, "colorR", "colorG", "colorB", Color3B(255, 255, 255)));
        layout->setBackGroundImageOpacity(lowByte(json().getIntValue(options, "opacity", 255)));
    });
}

}  // namespace kite::editor
