// The table form of the text reader: string, font, size, text area, alignments, and a size of its own
// when the editor's "IsCustomSize" was set.

#include "kite/editor/LayoutTables.h"
#include "kite/editor/TextReader.h"
#include "kite/ui/Text.h"

namespace kite::editor {

namespace {

// The editor's alignment names; any other text keeps the value.
int alignmentOf(const char* name, const char* const (&names)[3], int value)
{
    // The position of the matching name is the value, so "HT_Right" gives 2; a null name, or one
    // such as "Middle" that matches none, returns value.
    for (int i = 0; i < 3; ++i) {
        if (name && std::strcmp(name, names[i]) == 0)
            return i;
    }
    return value;
}

}  // namespace

flatbuffers::Offset<flatbuffers::Table> TextReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder)
{
    // Every nested table and string is created before CreateTextOptions, because a FlatBuffers
    // table cannot be started while another object is being built.
    const auto widgetOptions = xml::writeWidgetOptions(*builder, element, true);
    static const char* const horizontal[] = { "HT_Left", "HT_Center", "HT_Right" };
    static const char* const vertical[] = { "VT_Top", "VT_Center", "VT_Bottom" };
    static const char* const names[] = { "FontResource" };
    // Reads the first child named FontResource and always writes it as a file resource.
    const auto font
        = xml::writeResource(*builder, xml::childrenNamed(element, names)[0], xml::ResourceTypeRule::ALWAYS_FILE);
    const auto fontName = builder->CreateString(xml::text(element, "FontName"));
    // Missing attributes fall back to text "Text Label", font size 20, an area of 0 by 0 and
    // alignments 0.
    const auto text = builder->CreateString(xml::text(element, "LabelText", "Text Label"));
    return flatbuffers::Offset<flatbuffers::Table>(
        tables::CreateTextOptions(*builder, widgetOptions, font, fontName, xml::integer(element, "FontSize", 20), text,
            xml::integer(element, "AreaWidth", 0), xml::integer(element, "AreaHeight", 0),
            alignmentOf(element->Attribute("HorizontalAlignmentType"), horizontal, 0),
            alignmentOf(element->Attribute("VerticalAlignmentType"), vertical, 0),
            xml::isTrue(element, "TouchScaleChangeAble"), xml::isTrue(element, "IsCustomSize"))
            .o);
}

void TextReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* table)
{
    auto* text = dynamic_cast<ui::Text*>(node);
    if (!text)
        return;
    const auto* options = optionsAs<tables::TextOptions>(table);
    text->setTouchScaleChangeEnabled(options->touchScaleEnable());
    text->setString(textOf(options->text()));
    text->setFontSize(options->fontSize());
    text->setFontName(textOf(options->fontName()));
    const Size area(static_cast<float>(options->areaWidth()), static_cast<float>(options->areaHeight()));
    // 0 by 0 means no area was set, and the text keeps its own; 100 by 0 is not zero and is
    // applied.
    if (!area.equals(Size::ZERO))
        text->setTextAreaSize(area);
    text->setTextHorizontalAlignment(static_cast<TextHAlignment>(options->hAlignment()));
    text->setTextVerticalAlignment(static_cast<TextVAlignment>(options->vAlignment()));
    // A non-empty font resource path overrides the FontName set above, so this step must stay
    // after it.
    if (const char* fontFile = textOf(orEmpty(options->fontResource())->path()); *fontFile)
        text->setFontName(fontFile);
    const auto* widgetOptions = orEmpty(options->widgetOptions());
    WidgetReader::setPropsWithFlatBuffers(text, asTable(widgetOptions));
    // The base widget properties are applied first. After that, the size follows the rendered text
    // unless IsCustomSize was set; in that case the stored widget size is applied, or 0 by 0 when
    // there is none.
    text->setDirectSizeEnabled(false);
    text->setSizeFollowsRenderer(!options->isCustomSize());
    if (!text->sizeFollowsRenderer())
        text->setContentSize(sizeOr(widgetOptions->size(), Size::ZERO));
}

Node* TextReader::createNodeWithFlatBuffers(const flatbuffers::Table* options)
{
    return createWidgetWithFlatBuffers<ui::Text>(options);
}

}  // namespace kite::editor
