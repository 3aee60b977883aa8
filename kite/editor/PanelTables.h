#pragma once

// What the four panel readers (panel, page view, scroll view, list view) share in the table form: their
// tables begin with the same twelve fields, written from the same attributes and children and applied
// in the same order.

#include "kite/editor/LayoutReader.h"
#include "kite/editor/LayoutTables.h"
#include "kite/editor/ReaderValues.h"
#include "kite/ui/Layout.h"
#include "kite/ui/ScrollView.h"

#include <optional>

namespace kite::editor {

// What a panel element of the editor's XML says, read before anything is written into the builder.
struct PanelElement {
    explicit PanelElement(const tinyxml2::XMLElement* element);

    bool clipEnabled = false;
    bool nineSliced = false;
    int colorType = 0;
    uint8_t colorOpacity = 255;
    tables::CapInsets capInsets { 0, 0, 0, 0 };
    tables::FlatSize scale9Size { 0, 0 };
    // Absent when the element has no such child: the reader then takes the panel class's defaults.
    std::optional<tables::Color> single, start, end;
    tables::Vector2 colorVector { 0, -0.5f };
    const tinyxml2::XMLElement* file = nullptr;
    // Scroll and list views.
    tables::FlatSize innerSize { 200, 200 };
    int direction = 0;
    bool bounceEnabled = false;
    // List views.
    int itemMargin = 0;
};

// Writes the common table and the resource, then the panel table of Builder with its twelve fields and
// whatever addMore adds; texts addMore needs are made before this is called.
template <class Builder, class AddMore>
flatbuffers::Offset<flatbuffers::Table> writePanelTable(
    const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder, AddMore addMore)
{
    const auto widgetOptions = xml::writeWidgetOptions(*builder, element, true);
    const PanelElement panel(element);
    const auto file = xml::writeResource(*builder, panel.file, xml::ResourceTypeRule::FILE_NAMES);
    Builder options(*builder);
    options.add_widgetOptions(widgetOptions);
    options.add_backGroundImageData(file);
    options.add_clipEnabled(panel.clipEnabled);
    if (panel.single)
        options.add_bgColor(&*panel.single);
    if (panel.start)
        options.add_bgStartColor(&*panel.start);
    if (panel.end)
        options.add_bgEndColor(&*panel.end);
    options.add_colorType(panel.colorType);
    options.add_bgColorOpacity(panel.colorOpacity);
    options.add_colorVector(&panel.colorVector);
    options.add_capInsets(&panel.capInsets);
    options.add_scale9Size(&panel.scale9Size);
    options.add_backGroundScale9Enabled(panel.nineSliced);
    addMore(options, panel);
    return flatbuffers::Offset<flatbuffers::Table>(options.Finish().o);
}

// Applies the twelve panel fields of a table, with beforeCommon run just before the common step.
template <class T, class BeforeCommon>
void applyPanelTable(WidgetReader* reader, ui::Layout* layout, const T* options, BeforeCommon beforeCommon)
{
    const LayoutReader::BackgroundColors defaults = LayoutReader::defaultBackgroundOf(layout);
    layout->setClippingEnabled(options->clipEnabled());
    const bool nineSliced = options->backGroundScale9Enabled();
    layout->setBackGroundImageScale9Enabled(nineSliced);
    const Color3B single = colorOr(options->bgColor(), defaults.single);
    const Color3B start = colorOr(options->bgStartColor(), defaults.start);
    const Color3B end = colorOr(options->bgEndColor(), defaults.end);
    layout->setBackGroundColorVector(vectorOr(options->colorVector(), Vec2(0, -0.5f)));
    layout->setBackGroundColorType(static_cast<ui::Layout::BackGroundColorType>(options->colorType()));
    layout->setBackGroundColor(start, end);
    layout->setBackGroundColor(single);
    layout->setBackGroundColorOpacity(options->bgColorOpacity());
    const auto* image = orEmpty(options->backGroundImageData());
    layout->setBackGroundImage(textOf(image->path()), static_cast<ui::Widget::TextureResType>(image->resourceType()));
    const auto* widgetOptions = orEmpty(options->widgetOptions());
    layout->setBackGroundImageColor(colorOr(widgetOptions->color(), Color3B(255, 255, 255)));
    layout->setBackGroundImageOpacity(widgetOptions->alpha());
    beforeCommon();
    reader->WidgetReader::setPropsWithFlatBuffers(layout, asTable(widgetOptions));
    if (!nineSliced) {
        if (!layout->sizeFollowsRenderer())
            layout->setContentSize(sizeOr(widgetOptions->size(), Size::ZERO));
    } else {
        layout->setBackGroundImageCapInsets(capInsetsOr(options->capInsets(), Rect(0, 0, 1, 1)));
        layout->setContentSize(sizeOr(options->scale9Size(), layout->getContentSize()));
    }
}

// A stored direction that names none is left out.
inline void setDirectionFromTable(ui::ScrollView* view, int direction)
{
    if (direction >= 0 && direction <= static_cast<int>(ui::ScrollView::Direction::BOTH))
        view->setDirection(static_cast<ui::ScrollView::Direction>(direction));
}

}  // namespace kite::editor
