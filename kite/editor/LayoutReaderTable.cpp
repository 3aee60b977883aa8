// The table form of the panel and page view readers.

#include "kite/editor/PanelTables.h"
#include "kite/editor/ScrollViewReader.h"
#include "kite/ui/PageView.h"

namespace kite::editor {

// Reads the panel element's attributes first, then its child elements up to "Children", into the
// fields that the panel table writers read.
PanelElement::PanelElement(const tinyxml2::XMLElement* element)
{
    clipEnabled = xml::isTrue(element, "ClipAble");
    colorType = xml::integer(element, "ComboBoxIndex", 0);
    colorOpacity = lowByte(xml::integer(element, "BackColorAlpha", 255));
    nineSliced = xml::isTrue(element, "Scale9Enable");
    capInsets = xml::capInsetsOf(element);
    // text falls back to an empty string, so strcmp never gets null; any text other than the three
    // names leaves direction as it was.
    const char* scrollDirection = xml::text(element, "ScrollDirectionType");
    if (std::strcmp(scrollDirection, "Vertical") == 0)
        direction = 1;
    else if (std::strcmp(scrollDirection, "Horizontal") == 0)
        direction = 2;
    else if (std::strcmp(scrollDirection, "Vertical_Horizontal") == 0)
        direction = 3;
    bounceEnabled = xml::isTrue(element, "IsBounceEnabled");
    itemMargin = xml::integer(element, "ItemMargin", 0);
    xml::forEachChild(element, [this](const tinyxml2::XMLElement* child) {
        if (xml::named(child, "Size")) {
            // "Size" is kept only for a nine-sliced panel, which is why Scale9Enable is read
            // before the child walk.
            if (nineSliced)
                scale9Size = tables::FlatSize(xml::number(child, "X", 0.0f), xml::number(child, "Y", 0.0f));
        } else if (xml::named(child, "SingleColor"))
            single = xml::colorOf(child);
        else if (xml::named(child, "FirstColor"))
            start = xml::colorOf(child);
        else if (xml::named(child, "EndColor"))
            end = xml::colorOf(child);
        else if (xml::named(child, "ColorVector"))
            colorVector = tables::Vector2(xml::number(child, "ScaleX", 0.0f), xml::number(child, "ScaleY", -0.5f));
        else if (xml::named(child, "FileData"))
            file = child;
        else if (xml::named(child, "InnerNodeSize"))
            innerSize = tables::FlatSize(xml::number(child, "Width", 200.0f), xml::number(child, "Height", 200.0f));
    });
}

namespace {
// No-op callbacks that both readers here hand to writePanelTable and applyPanelTable; noMore takes
// its two arguments and ignores both.
const auto noMore = [](auto&, const PanelElement&) {};
const auto nothingBefore = [] {};
}  // namespace

flatbuffers::Offset<flatbuffers::Table> LayoutReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder)
{
    // Layout and PageView share writePanelTable and differ only in the generated builder type
    // passed to it.
    return writePanelTable<tables::LayoutOptionsBuilder>(element, builder, noMore);
}

void LayoutReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options)
{
    // A node that is not a ui::Layout is left untouched; a null table reaches applyPanelTable as
    // an empty one through optionsAs.
    if (auto* layout = dynamic_cast<ui::Layout*>(node))
        applyPanelTable(this, layout, optionsAs<tables::LayoutOptions>(options), nothingBefore);
}

Node* LayoutReader::createNodeWithFlatBuffers(const flatbuffers::Table* options)
{
    return createWidgetWithFlatBuffers<ui::Layout>(options);
}

flatbuffers::Offset<flatbuffers::Table> PageViewReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder)
{
    return writePanelTable<tables::PageViewOptionsBuilder>(element, builder, noMore);
}

void PageViewReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options)
{
    // Works as the layout reader does, but for ui::PageView nodes and the PageViewOptions table.
    if (auto* pageView = dynamic_cast<ui::PageView*>(node))
        applyPanelTable(this, pageView, optionsAs<tables::PageViewOptions>(options), nothingBefore);
}

Node* PageViewReader::createNodeWithFlatBuffers(const flatbuffers::Table* options)
{
    return createWidgetWithFlatBuffers<ui::PageView>(options);
}

}  // namespace kite::editor
