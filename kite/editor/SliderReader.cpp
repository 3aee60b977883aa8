/*
 * Reads a slider's properties from a JSON layout dictionary inside the shared widget reading, and
 * a file-scope registration object ties the reader to its name. Nine-slicing is set before the bar
 * texture loads. The length is applied only after that, because the new size keeps the height the
 * bar texture gave.
 */
#include "kite/editor/SliderReader.h"

#include "kite/editor/ReaderValues.h"
#include "kite/ui/Slider.h"

namespace kite::editor {

namespace {
const ReaderRegistration<SliderReader> registration("SliderReader");
}

void SliderReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    readWidget<ui::Slider>(widget, options, [&](ui::Slider* slider) {
        const bool nineSliced = json().getBooleanValue(options, "scale9Enable", false);
        slider->setScale9Enabled(nineSliced);
        slider->setPercent(json().getIntValue(options, "percent", 0));
        const float length = json().getFloatValue(options, "length", 290.0f);

        const rapidjson::Value& bar = json().getSubDictionary(options, "barFileNameData");
        slider->loadBarTexture(getResourcePath(bar), getResourceType(bar));
        // Only a nine-sliced slider takes the length. Its width becomes the length (290 when
        // absent) and its height stays the loaded bar's height, so a bar 12 high gives 290 by 12.
        if (nineSliced)
            slider->setContentSize(Size(length, slider->getContentSize().height));

        const rapidjson::Value& normal = json().getSubDictionary(options, "ballNormalData");
        slider->loadBallTextureNormal(getResourcePath(normal), getResourceType(normal));
        const rapidjson::Value& pressed = json().getSubDictionary(options, "ballPressedData");
        slider->loadBallTexturePressed(getResourcePath(pressed), getResourceType(pressed));
        const rapidjson::Value& disabled = json().getSubDictionary(options, "ballDisabledData");
        slider->loadBallTextureDisabled(getResourcePath(disabled), getResourceType(disabled));
        const rapidjson::Value& progress = json().getSubDictionary(options, "progressBarData");
        slider->loadProgressBarTexture(getResourcePath(progress), getResourceType(progress));
    });
}

}  // namespace kite::editor
