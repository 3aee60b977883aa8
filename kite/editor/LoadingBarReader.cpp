/*
 * Reads a loading bar from the JSON dictionary form inside readWidget's lambda: texture,
 * nine-slicing and its insets, content size, direction and percent.
 */
#include "kite/editor/LoadingBarReader.h"

#include "kite/editor/ReaderValues.h"
#include "kite/ui/LoadingBar.h"

namespace kite::editor {

namespace {
const ReaderRegistration<LoadingBarReader> registration("LoadingBarReader");
}

void LoadingBarReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    readWidget<ui::LoadingBar>(widget, options, [&](ui::LoadingBar* bar) {
        const rapidjson::Value& texture = json().getSubDictionary(options, "textureData");
        bar->loadTexture(getResourcePath(texture), getResourceType(texture));
        const bool nineSliced = json().getBooleanValue(options, "scale9Enable", false);
        bar->setScale9Enabled(nineSliced);
        // The insets are read whatever the flag is but applied only when nine-slicing is on, with
        // Rect(0, 0, 1, 1) as capInsetsOf's fallback.
        const Rect capInsets = capInsetsOf(options, Rect(0, 0, 1, 1));
        if (nineSliced)
            bar->setCapInsets(capInsets);
        bar->setContentSize(
            Size(json().getFloatValue(options, "width", 0.0f), json().getFloatValue(options, "height", 0.0f)));
        bar->setDirection(static_cast<ui::LoadingBar::Direction>(json().getIntValue(options, "direction", 0)));
        // A missing "percent" gives a full bar, 100.
        bar->setPercent(static_cast<float>(json().getIntValue(options, "percent", 100)));
    });
}

}  // namespace kite::editor
