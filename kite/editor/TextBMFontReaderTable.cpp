// The table form of the bitmap-font text reader: the font file (always stored as a file) and the text.

#include "kite/editor/LayoutTables.h"
#include "kite/editor/TextBMFontReader.h"
#include "kite/ui/TextBMFont.h"

namespace kite::editor {

flatbuffers::Offset<flatbuffers::Table> TextBMFontReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder)
{
    // The widget options are written before the font and text, so every offset exists before the
    // options table is built.
    const auto widgetOptions = xml::writeWidgetOptions(*builder, element, true);
    static const char* const names[] = { "LabelBMFontFile_CNB" };
    const auto font
        = xml::writeResource(*builder, xml::childrenNamed(element, names)[0], xml::ResourceTypeRule::ALWAYS_FILE);
    // The text defaults to "Fnt Text Label" here, where the JSON form uses "Text Label".
    const auto text = builder->CreateString(xml::text(element, "LabelText", "Fnt Text Label"));
    return flatbuffers::Offset<flatbuffers::Table>(
        tables::CreateTextBMFontOptions(*builder, widgetOptions, font, text).o);
}

void TextBMFontReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* table)
{
    auto* text = dynamic_cast<ui::TextBMFont*>(node);
    // A node that is not a bitmap-font text is skipped entirely, including its common options.
    if (!text)
        return;
    const auto* options = optionsAs<tables::TextBMFontOptions>(table);
    const auto* font = orEmpty(options->fileNameData());
    // Only resource type 0 sets a font file. The string and the common options apply regardless.
    if (font->resourceType() == 0)
        text->setFntFile(textOf(font->path()));
    text->setString(textOf(options->text()));
    WidgetReader::setPropsWithFlatBuffers(text, asTable(options->widgetOptions()));
}

Node* TextBMFontReader::createNodeWithFlatBuffers(const flatbuffers::Table* options)
{
    return createWidgetWithFlatBuffers<ui::TextBMFont>(options);
}

}  // namespace kite::editor
