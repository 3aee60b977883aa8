// The table form of the common widget properties: the WidgetOptions table written from the editor's
// XML and applied to a widget. A table that lacks a structure takes the values the JSON form gives.

#include "kite/editor/ActionTimelineData.h"
#include "kite/editor/LayoutTables.h"
#include "kite/editor/WidgetReader.h"

namespace kite::editor {

flatbuffers::Offset<flatbuffers::Table> WidgetReader::createOptionsWithFlatBuffers(
    const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder)
{
    // The WidgetOptions offset is rewrapped as a generic table offset, matching the override's
    // return type.
    return flatbuffers::Offset<flatbuffers::Table>(xml::writeWidgetOptions(*builder, element, true).o);
}

void WidgetReader::setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* table)
{
    // A node that is not a widget is left untouched.
    auto* widget = dynamic_cast<ui::Widget*>(node);
    if (!widget)
        return;
    const auto* options = optionsAs<tables::WidgetOptions>(table);
    // Cascading colour and opacity, a zero anchor point and direct sizing are set before any table
    // value, so the position at 384 is applied while the anchor is still zero.
    widget->setCascadeColorEnabled(true);
    widget->setCascadeOpacityEnabled(true);
    widget->setAnchorPoint(Vec2::ZERO);
    widget->setDirectSizeEnabled(true);
    widget->setSizeFollowsRenderer(options->ignoreSize());
    widget->setTag(options->tag());
    widget->setActionTag(options->actionTag());
    // The action tag is kept both on the widget and in the timeline data attached as its user
    // object.
    widget->setUserObject(timeline::ActionTimelineData::create(options->actionTag()));
    widget->setTouchEnabled(options->touchEnabled());
    widget->setName(textOf(options->name()));
    widget->setPosition(vectorOr(options->position(), Vec2::ZERO));
    // A table without scale gives 1 on both axes; one without rotation skew gives 0.
    const Vec2 scale = vectorOr(options->scale(), Vec2(1, 1));
    widget->setScaleX(scale.x);
    widget->setScaleY(scale.y);
    const Vec2 skew = vectorOr(options->rotationSkew(), Vec2::ZERO);
    widget->setRotationSkewX(skew.x);
    widget->setRotationSkewY(skew.y);
    widget->setVisible(options->visible());
    widget->setLocalZOrder(options->zOrder());
    widget->setColor(colorOr(options->color(), Color3B(255, 255, 255)));
    // Alpha is applied as stored, with no narrowing step as in the packed read.
    widget->setOpacity(options->alpha());
    widget->setAnchorPoint(vectorOr(options->anchorPoint(), Vec2::ZERO));
    widget->setFlippedX(options->flipX());
    widget->setFlippedY(options->flipY());
    widget->setCallbackType(textOf(options->callBackType()));
    widget->setCallbackName(textOf(options->callBackName()));
}

Node* WidgetReader::createNodeWithFlatBuffers(const flatbuffers::Table* options)
{
    // Returns null when the widget cannot be created; otherwise the table is applied before it is
    // returned.
    return createWidgetWithFlatBuffers<ui::Widget>(options);
}

}  // namespace kite::editor
