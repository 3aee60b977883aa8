// The table form of the scroll and list view readers: the panel fields, then the inner container,
// direction and bouncing, and for lists the item gravity named by the editor's texts and the margin.

#include "kite/editor/PanelTables.h"
#include "kite/editor/ScrollViewReader.h"
#include "kite/ui/ListView.h"

namespace kite::editor {

namespace {

// Returns a closure rather than acting at once. applyPanelTable runs it after the background setup
// and just before the common widget step and the final content size.
template <class T> auto scrollPartOf(ui::ScrollView* scrollView, const T* options)
{
    return [scrollView, options] {
        // When the field is absent, the size is 200 by 200, the same value PanelElement defaults
        // to.
        scrollView->setInnerContainerSize(sizeOr(options->innerSize(), Size(200, 200)));
        // A stored direction out of range leaves the view's direction unchanged.
        setDirectionFromTable(scrollView, options->direction());
        scrollView->setBounceEnabled(options->bounceEnabled());
    };
}

}  // namespace

flatbuffers::Offset<flatbuffers::Table> ScrollViewReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder)
{
    return writePanelTable<tables::ScrollViewOptionsBuilder>(
        element, builder, [](tables::ScrollViewOptionsBuilder& options, const PanelElement& panel) {
            options.add_innerSize(&panel.innerSize);
            options.add_direction(panel.direction);
            options.add_bounceEnabled(panel.bounceEnabled);
        });
}

void ScrollViewReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* table)
{
    // A node of any other kind is left untouched.
    auto* scrollView = dynamic_cast<ui::ScrollView*>(node);
    if (!scrollView)
        return;
    const auto* options = optionsAs<tables::ScrollViewOptions>(table);
    applyPanelTable(this, scrollView, options, scrollPartOf(scrollView, options));
}

Node* ScrollViewReader::createNodeWithFlatBuffers(const flatbuffers::Table* options)
{
    return createWidgetWithFlatBuffers<ui::ScrollView>(options);
}

flatbuffers::Offset<flatbuffers::Table> ListViewReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder)
{
    // The three texts are created before writePanelTable because FlatBuffers cannot create strings
    // while a table is being built. Building them inside addMore would nest them in the open
    // table.
    const auto directionType = builder->CreateString(xml::text(element, "DirectionType"));
    const auto horizontalType = builder->CreateString(xml::text(element, "HorizontalType"));
    const auto verticalType = builder->CreateString(xml::text(element, "VerticalType"));
    // No numeric direction is written for lists. scrollPartOf reads the table's default for it,
    // and the texts below set the direction afterwards.
    return writePanelTable<tables::ListViewOptionsBuilder>(
        element, builder, [&](tables::ListViewOptionsBuilder& options, const PanelElement& panel) {
            options.add_innerSize(&panel.innerSize);
            options.add_bounceEnabled(panel.bounceEnabled);
            options.add_itemMargin(panel.itemMargin);
            options.add_directionType(directionType);
            options.add_horizontalType(horizontalType);
            options.add_verticalType(verticalType);
        });
}

void ListViewReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* table)
{
    auto* listView = dynamic_cast<ui::ListView*>(node);
    if (!listView)
        return;
    const auto* options = optionsAs<tables::ListViewOptions>(table);
    // The scroll part has already set a direction; the branches below override it whenever the
    // direction text is empty or "Vertical".
    applyPanelTable(this, listView, options, scrollPartOf(listView, options));

    // The editor names the direction and the gravity along the other axis by texts.
    const std::string direction = textOf(options->directionType());
    const auto gravity = [listView](int value) { listView->setGravity(static_cast<ui::ListView::Gravity>(value)); };
    // An empty direction text means horizontal. The vertical text then picks the gravity: empty
    // gives 3, "Align_Bottom" gives 4 and "Align_VerticalCenter" gives 5. Any other text leaves
    // the gravity unchanged.
    if (direction.empty()) {
        listView->setDirection(ui::ScrollView::Direction::HORIZONTAL);
        const std::string vertical = textOf(options->verticalType());
        if (vertical.empty())
            gravity(3);
        else if (vertical == "Align_Bottom")
            gravity(4);
        else if (vertical == "Align_VerticalCenter")
            gravity(5);
    } else if (direction == "Vertical") {
        // With "Vertical", an empty horizontal text gives 0, "Align_Right" gives 1 and
        // "Align_HorizontalCenter" gives 2. A direction text other than empty or "Vertical" keeps
        // the scroll part's direction and the current gravity.
        listView->setDirection(ui::ScrollView::Direction::VERTICAL);
        const std::string horizontal = textOf(options->horizontalType());
        if (horizontal.empty())
            gravity(0);
        else if (horizontal == "Align_Right")
            gravity(1);
        else if (horizontal == "Align_HorizontalCenter")
            gravity(2);
    }
    // The margin is stored as an integer and applied as a float.
    listView->setItemsMargin(static_cast<float>(options->itemMargin()));
}

Node* ListViewReader::createNodeWithFlatBuffers(const flatbuffers::Table* options)
{
    return createWidgetWithFlatBuffers<ui::ListView>(options);
}

}  // namespace kite::editor
