// The table form of the loading bar reader: the image, the direction and the percent.

#include "kite/editor/LayoutTables.h"
#include "kite/editor/LoadingBarReader.h"
#include "kite/ui/LoadingBar.h"

namespace kite::editor {

flatbuffers::Offset<flatbuffers::Table> LoadingBarReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder)
{
    const auto widgetOptions = xml::writeWidgetOptions(*builder, element, true);
    const char* progressType = element->Attribute("ProgressType");
    // An absent ProgressType or "Left_To_Right" gives direction 0; any other text gives 1.
    const int direction = progressType && std::strcmp(progressType, "Left_To_Right") != 0 ? 1 : 0;
    static const char* const names[] = { "ImageFileData" };
    // childrenNamed keeps the last "ImageFileData" child; with none it yields null, and
    // writeResource writes the empty resource.
    const auto texture
        = xml::writeResource(*builder, xml::childrenNamed(element, names)[0], xml::ResourceTypeRule::FILE_NAMES);
    // A missing ProgressInfo gives 80 here, whereas the JSON reader's default percent is 100.
    return flatbuffers::Offset<flatbuffers::Table>(tables::CreateLoadingBarOptions(
        *builder, widgetOptions, texture, xml::integer(element, "ProgressInfo", 80), direction)
                                                       .o);
}

void LoadingBarReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* table)
{
    auto* bar = dynamic_cast<ui::LoadingBar*>(node);
    if (!bar)
        return;
    // optionsAs turns a null table into an empty one, so every field below reads its default.
    const auto* options = optionsAs<tables::LoadingBarOptions>(table);
    loadResource(bar, &ui::LoadingBar::loadTexture, options->textureData());
    bar->setDirection(static_cast<ui::LoadingBar::Direction>(options->direction()));
    bar->setPercent(static_cast<float>(options->percent()));
    // The common widget options go through the base reader after the bar's own fields.
    WidgetReader::setPropsWithFlatBuffers(bar, asTable(options->widgetOptions()));
}

Node* LoadingBarReader::createNodeWithFlatBuffers(const flatbuffers::Table* options)
{
    return createWidgetWithFlatBuffers<ui::LoadingBar>(options);
}

}  // namespace kite::editor
