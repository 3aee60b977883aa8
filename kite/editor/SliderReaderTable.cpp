// The table form of the slider reader: the percent first, then the five images and the display state.

#include "kite/editor/LayoutTables.h"
#include "kite/editor/SliderReader.h"
#include "kite/ui/Slider.h"

namespace kite::editor {

flatbuffers::Offset<flatbuffers::Table> SliderReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder)
{
    // The common widget options are written first, so their offset exists when the slider table is
    // created.
    const auto widgetOptions = xml::writeWidgetOptions(*builder, element, true);
    // The children are looked up in this order, and images[i] keeps it: the background fills the
    // bar slot, followed by the three ball states and then the progress bar.
    static const char* const names[]
        = { "BackGroundData", "BallNormalData", "BallPressedData", "BallDisabledData", "ProgressBarData" };
    const auto children = xml::childrenNamed(element, names);
    flatbuffers::Offset<tables::ResourceData> images[5];
    for (size_t i = 0; i < 5; ++i)
        images[i] = xml::writeResource(*builder, children[i], xml::ResourceTypeRule::FILE_NAMES);
    // The percent defaults to 0 when PercentInfo is missing, and the display state defaults to
    // true.
    return flatbuffers::Offset<flatbuffers::Table>(
        tables::CreateSliderOptions(*builder, widgetOptions, images[0], images[1], images[2], images[3], images[4],
            xml::integer(element, "PercentInfo", 0), xml::isTrue(element, "DisplayState", true))
            .o);
}

void SliderReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* table)
{
    auto* slider = dynamic_cast<ui::Slider*>(node);
    // A node that is not a slider is left untouched, including its common widget options.
    if (!slider)
        return;
    const auto* options = optionsAs<tables::SliderOptions>(table);
    // The percent is set before the images load, whereas the packed tree form sets it last.
    slider->setPercent(options->percent());
    loadResource(slider, &ui::Slider::loadBarTexture, options->barFileNameData());
    loadResource(slider, &ui::Slider::loadBallTextureNormal, options->ballNormalData());
    loadResource(slider, &ui::Slider::loadBallTexturePressed, options->ballPressedData());
    loadResource(slider, &ui::Slider::loadBallTextureDisabled, options->ballDisabledData());
    loadResource(slider, &ui::Slider::loadProgressBarTexture, options->progressBarData());
    // One display-state flag drives both brightness and the enabled state, so a stored false both
    // dims and disables the slider.
    slider->setBright(options->displayState());
    slider->setEnabled(options->displayState());
    // The common widget options apply last, after the slider-specific ones.
    WidgetReader::setPropsWithFlatBuffers(slider, asTable(options->widgetOptions()));
}

Node* SliderReader::createNodeWithFlatBuffers(const flatbuffers::Table* options)
{
    return createWidgetWithFlatBuffers<ui::Slider>(options);
}

}  // namespace kite::editor
