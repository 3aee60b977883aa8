// The table form of the character-map text reader: the map is always stored as a file.

#include "kite/editor/LayoutTables.h"
#include "kite/editor/TextAtlasReader.h"
#include "kite/ui/TextAtlas.h"

namespace kite::editor {

flatbuffers::Offset<flatbuffers::Table> TextAtlasReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder)
{
    const auto widgetOptions = xml::writeWidgetOptions(*builder, element, true);
    // The map comes from the single child named here and is written as a file, whatever type it
    // was stored with.
    static const char* const names[] = { "LabelAtlasFileImage_CNB" };
    const auto map
        = xml::writeResource(*builder, xml::childrenNamed(element, names)[0], xml::ResourceTypeRule::ALWAYS_FILE);
    // The text defaults to "0123456789" here, where the JSON form uses "12345678". The cell size
    // defaults to 0 by 0.
    const auto text = builder->CreateString(xml::text(element, "LabelText", "0123456789"));
    const auto start = builder->CreateString(xml::text(element, "StartChar"));
    return flatbuffers::Offset<flatbuffers::Table>(tables::CreateTextAtlasOptions(*builder, widgetOptions, map, text,
        start, xml::integer(element, "CharWidth", 0), xml::integer(element, "CharHeight", 0))
                                                       .o);
}

void TextAtlasReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* table)
{
    auto* atlas = dynamic_cast<ui::TextAtlas*>(node);
    if (!atlas)
        return;
    const auto* options = optionsAs<tables::TextAtlasOptions>(table);
    const auto* map = orEmpty(options->charMapFileData());
    // Only resource type 0 leads to setProperty. Any other type leaves the text, map and cell size
    // as they were, yet the common options still apply.
    if (map->resourceType() == 0)
        atlas->setProperty(textOf(options->stringValue()), textOf(map->path()), options->itemWidth(),
            options->itemHeight(), textOf(options->startCharMap()));
    WidgetReader::setPropsWithFlatBuffers(atlas, asTable(options->widgetOptions()));
}

Node* TextAtlasReader::createNodeWithFlatBuffers(const flatbuffers::Table* options)
{
    return createWidgetWithFlatBuffers<ui::TextAtlas>(options);
}

}  // namespace kite::editor
