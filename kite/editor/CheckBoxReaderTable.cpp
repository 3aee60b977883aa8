// The table form of the check box reader: five images, the selected state and the display state. A
// "MarkedSubImage" image is a file here.

#include "kite/editor/CheckBoxReader.h"
#include "kite/editor/LayoutTables.h"
#include "kite/ui/CheckBox.h"

namespace kite::editor {

// Writes a CheckBoxOptions table from the XML element. It holds the common widget options, one
// resource entry per name in order, the "CheckedState" flag and "DisplayState" (true when absent).
flatbuffers::Offset<flatbuffers::Table> CheckBoxReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder)
{
    const auto widgetOptions = xml::writeWidgetOptions(*builder, element, true);
    // This order must match kImages. When the table is read back, image i is loaded through
    // kImages[i].
    static const char* const names[] = { "NormalBackFileData", "PressedBackFileData", "NodeNormalFileData",
        "DisableBackFileData", "NodeDisableFileData" };
    const auto children = xml::childrenNamed(element, names);
    flatbuffers::Offset<tables::ResourceData> images[5];
    for (size_t i = 0; i < 5; ++i)
        images[i] = xml::writeResource(*builder, children[i], xml::ResourceTypeRule::FILE_NAMES_AND_SUB_IMAGES);
    return flatbuffers::Offset<flatbuffers::Table>(
        tables::CreateCheckBoxOptions(*builder, widgetOptions, images[0], images[1], images[2], images[3], images[4],
            xml::isTrue(element, "CheckedState"), xml::isTrue(element, "DisplayState", true))
            .o);
}

// Applies a CheckBoxOptions table. A node that is not a check box is left untouched. The five
// images load through kImages, then the selected state, brightness and enabled state are set. The
// common widget options come last.
void CheckBoxReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* table)
{
    auto* box = dynamic_cast<ui::CheckBox*>(node);
    if (!box)
        return;
    const auto* options = optionsAs<tables::CheckBoxOptions>(table);
    const tables::ResourceData* images[] = { options->backGroundBoxData(), options->backGroundBoxSelectedData(),
        options->frontCrossData(), options->backGroundBoxDisabledData(), options->frontCrossDisabledData() };
    // Entry i of images is loaded with kImages[i].load, so the two lists have to keep the same
    // order.
    for (size_t i = 0; i < 5; ++i)
        loadResource(box, kImages[i].load, images[i]);
    box->setSelected(options->selectedState());
    box->setBright(options->displayState());
    // One display state drives both brightness and enabled.
    box->setEnabled(options->displayState());
    WidgetReader::setPropsWithFlatBuffers(box, asTable(options->widgetOptions()));
}

Node* CheckBoxReader::createNodeWithFlatBuffers(const flatbuffers::Table* options)
{
    return createWidgetWithFlatBuffers<ui::CheckBox>(options);
}

}  // namespace kite::editor
