// The table form of the button reader. A table without its title colour, cap insets or nine-slice
// size gives a white title, no insets and the size the button has.

#include "kite/editor/ButtonReader.h"
#include "kite/editor/LayoutTables.h"
#include "kite/ui/Button.h"

namespace kite::editor {

// Turns a button's XML element into a ButtonOptions table. The common widget options are written
// first. The three images and the font become resource entries, and the title text and font name
// become strings. These are stored with the font size (14 when absent), the title colour, the cap
// insets, the nine-slice size and flag, and the display state (true when absent).
flatbuffers::Offset<flatbuffers::Table> ButtonReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder)
{
    const auto widgetOptions = xml::writeWidgetOptions(*builder, element, true);
    const bool nineSliced = xml::isTrue(element, "Scale9Enable");
    const tables::CapInsets capInsets = xml::capInsetsOf(element);
    // Positions in names index children below: 0 to 2 are the images, 3 the font, 4 the colour and
    // 5 the size. A child that is absent gives a null entry.
    static const char* const names[]
        = { "NormalFileData", "PressedFileData", "DisabledFileData", "FontResource", "TextColor", "Size" };
    const auto children = xml::childrenNamed(element, names);
    // Without a TextColor child the table stores an opaque white title.
    const tables::Color textColor = children[4] ? xml::colorOf(children[4]) : tables::Color(255, 255, 255, 255);
    tables::FlatSize nineSliceSize(0, 0);
    // The Size child is read only when nine-slicing is on. Otherwise the table holds 0 by 0, and
    // the reader below ignores it because it reads the size only under the flag.
    if (nineSliced && children[5])
        nineSliceSize = tables::FlatSize(xml::number(children[5], "X", 0.0f), xml::number(children[5], "Y", 0.0f));

    using Rule = xml::ResourceTypeRule;
    const auto normal = xml::writeResource(*builder, children[0], Rule::FILE_NAMES);
    const auto pressed = xml::writeResource(*builder, children[1], Rule::FILE_NAMES);
    const auto disabled = xml::writeResource(*builder, children[2], Rule::FILE_NAMES);
    // The font resource follows a different resource-type rule from the three images.
    const auto font = xml::writeResource(*builder, children[3], Rule::FILE_NAMES_UNLISTED);
    const auto text = builder->CreateString(xml::text(element, "ButtonText"));
    const auto fontName = builder->CreateString(xml::text(element, "FontName"));
    // The colour, insets and size are passed by address. One "DisplayState" flag, true when
    // absent, is written.
    return flatbuffers::Offset<flatbuffers::Table>(tables::CreateButtonOptions(*builder, widgetOptions, normal, pressed,
        disabled, font, text, fontName, xml::integer(element, "FontSize", 14), &textColor, &capInsets, &nineSliceSize,
        nineSliced, xml::isTrue(element, "DisplayState", true))
                                                       .o);
}

// Applies a ButtonOptions table. A node that is not a button is left untouched.
void ButtonReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* table)
{
    auto* button = dynamic_cast<ui::Button*>(node);
    if (!button)
        return;
    const auto* options = optionsAs<tables::ButtonOptions>(table);
    const bool nineSliced = options->scale9Enabled();
    button->setScale9Enabled(nineSliced);
    loadResource(button, &ui::Button::loadTextureNormal, options->normalData());
    loadResource(button, &ui::Button::loadTexturePressed, options->pressedData());
    loadResource(button, &ui::Button::loadTextureDisabled, options->disabledData());
    button->setTitleText(textOf(options->text()));
    button->setTitleColor(colorOr(options->textColor(), Color3B(255, 255, 255)));
    button->setTitleFontSize(static_cast<float>(options->fontSize()));
    // The font name is set first and then replaced by the font resource's path when that path is
    // not empty. A font file therefore takes precedence over a font name.
    button->setTitleFontName(textOf(options->fontName()));
    if (const char* fontFile = textOf(orEmpty(options->fontResource())->path()); *fontFile)
        button->setTitleFontName(fontFile);
    // The single display state drives both brightness and whether the button is enabled.
    button->setBright(options->displayState());
    button->setEnabled(options->displayState());
    // The common widget options are applied after the button's own fields. The nine-slice steps
    // come after them, so the insets and content size set below are the last ones applied.
    WidgetReader::setPropsWithFlatBuffers(button, asTable(options->widgetOptions()));
    if (nineSliced) {
        button->setDirectSizeEnabled(false);
        button->setSizeFollowsRenderer(false);
        button->setCapInsets(capInsetsOr(options->capInsets(), Rect()));
        // When the table has no nine-slice size, the button keeps its current content size.
        button->setContentSize(sizeOr(options->scale9Size(), button->getContentSize()));
    }
}

Node* ButtonReader::createNodeWithFlatBuffers(const flatbuffers::Table* options)
{
    return createWidgetWithFlatBuffers<ui::Button>(options);
}

}  // namespace kite::editor
