// The packed tree form of the slider reader: images and nine-slicing act when met; the bar length and
// the percent apply at the close, after every image is loaded (a slider without "percent" keeps the
// one it had).

#include "kite/editor/SliderReader.h"
#include "kite/ui/Slider.h"

namespace kite::editor {

void SliderReader::setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options)
{
    auto* slider = dynamic_cast<ui::Slider*>(widget);
    if (!slider)
        return WidgetReader::setPropsFromBinary(widget, loader, options);

    static const ImageKey<ui::Slider> images[] = {
        { "barFileNameData", &ui::Slider::loadBarTexture },
        { "ballNormalData", &ui::Slider::loadBallTextureNormal },
        { "ballPressedData", &ui::Slider::loadBallTexturePressed },
        { "ballDisabledData", &ui::Slider::loadBallTextureDisabled },
        { "progressBarData", &ui::Slider::loadProgressBarTexture },
    };
    float barLength = 0.0f;
    int percent = slider->getPercent();
    walkBinaryOptions(widget, loader, options, [&](const BinaryProperty& property) {
        if (loadImageFromBinary(slider, images, property))
            return;
        if (property.is("scale9Enable"))
            slider->setScale9Enabled(property.boolean());
        else if (property.is("percent"))
            percent = property.integer();
        else if (property.is("length"))
            barLength = property.number();
    });
    if (slider->isScale9Enabled())
        slider->setContentSize(Size(barLength, slider->getContentSize().height));
    slider->setPercent(percent);
    endSetBasicProperties(widget);
}

}  // namespace kite::editor
