// The table form of the text field reader. The field always takes the size of its WidgetOptions table,
// with lines broken without spaces; the stored area and custom-size flag are not applied.

#include "kite/editor/LayoutTables.h"
#include "kite/editor/TextFieldReader.h"
#include "kite/ui/TextField.h"
#include "kite/ui/UIKTTextField.h"

namespace kite::editor {

flatbuffers::Offset<flatbuffers::Table> TextFieldReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder)
{
    // The widget options go first, so their offset exists for the field table.
    const auto widgetOptions = xml::writeWidgetOptions(*builder, element, true);
    static const char* const names[] = { "FontResource" };
    // The font resource is written as a file, whatever type it was stored with.
    const auto font
        = xml::writeResource(*builder, xml::childrenNamed(element, names)[0], xml::ResourceTypeRule::ALWAYS_FILE);
    const auto fontName = builder->CreateString(xml::text(element, "FontName"));
    const auto text = builder->CreateString(xml::text(element, "LabelText"));
    // The placeholder defaults to "Text Field" and the password style to "*". Further down, the
    // font size defaults to 20 and the maximum length to 10.
    const auto placeHolder = builder->CreateString(xml::text(element, "PlaceHolderText", "Text Field"));
    const auto passwordStyle = builder->CreateString(xml::text(element, "PasswordStyleText", "*"));
    // The two zeros are written as the area values, whatever the element holds.
    return flatbuffers::Offset<flatbuffers::Table>(tables::CreateTextFieldOptions(*builder, widgetOptions, font,
        fontName, xml::integer(element, "FontSize", 20), text, placeHolder, xml::isTrue(element, "PasswordEnable"),
        passwordStyle, xml::isTrue(element, "MaxLengthEnable"), xml::integer(element, "MaxLengthText", 10), 0, 0,
        xml::isTrue(element, "IsCustomSize"))
                                                       .o);
}

void TextFieldReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* table)
{
    auto* field = dynamic_cast<ui::TextField*>(node);
    if (!field)
        return;
    const auto* options = optionsAs<tables::TextFieldOptions>(table);
    // Unlike the JSON form, the placeholder and font name are always set, even when empty.
    field->setPlaceHolder(textOf(options->placeHolder()));
    field->setText(textOf(options->text()));
    field->setFontSize(options->fontSize());
    field->setFontName(textOf(options->fontName()));
    field->setMaxLengthEnabled(options->maxLengthEnabled());
    if (options->maxLengthEnabled())
        field->setMaxLength(options->maxLength());
    field->setPasswordEnabled(options->passwordEnabled());
    if (options->passwordEnabled())
        field->setPasswordStyleText(textOf(options->passwordStyleText()));
    // A non-empty font resource path replaces the font name set above. An empty path leaves that
    // name in place.
    if (const char* fontFile = textOf(orEmpty(options->fontResource())->path()); *fontFile)
        field->setFontName(fontFile);
    const auto* widgetOptions = orEmpty(options->widgetOptions());
    // The common options apply before the sizing switches and the content size below.
    WidgetReader::setPropsWithFlatBuffers(field, asTable(widgetOptions));
    // Both switches are turned off before setContentSize, so the size below is set with them
    // already off.
    field->setDirectSizeEnabled(false);
    field->setSizeFollowsRenderer(false);
    if (Label* label = field->getTextFieldRenderer())
        label->setLineBreakWithoutSpace(true);
    // A missing size falls back to zero by zero.
    field->setContentSize(sizeOr(widgetOptions->size(), Size::ZERO));
}

Node* TextFieldReader::createNodeWithFlatBuffers(const flatbuffers::Table* options)
{
    return createWidgetWithFlatBuffers<ui::TextField>(options);
}

}  // namespace kite::editor
