// The packed tree form of the common widget properties. Values are texts converted by BinaryProperty;
// each name acts when it is met, except the position, sizes, colour, opacity and anchor point, which
// are collected and applied by endSetBasicProperties.

#include "kite/editor/ReaderValues.h"
#include "kite/editor/WidgetReader.h"
#include "kite/scene/Director.h"
#include "kite/ui/LayoutParameter.h"

#include <cstring>

namespace kite::editor {

namespace {

// A linear (type 1) or relative (type 2) parameter with its margin; null for any other type.
ui::LayoutParameter* layoutParameterOf(const BinaryFileLoader* loader, const BinaryNode& node)
{
    // Both kinds are made before the loop because the "type" member may come after the gravity,
    // name or align members in file order; each of those goes to the kind that owns it, and only
    // the kind chosen by type is returned.
    auto* linear = ui::LinearLayoutParameter::create();
    auto* relative = ui::RelativeLayoutParameter::create();
    // If either creation fails there is no parameter at all, even when only the other kind would
    // have been returned.
    if (!linear || !relative)
        return nullptr;
    // Stays 0 when the node has no "type" member, which ends in null, and the widget then keeps
    // the layout parameter it already had.
    int type = 0;
    ui::Margin margin;
    for (const BinaryNode& member : BinaryMembers(loader, &node)) {
        const BinaryProperty property(loader, member);
        if (property.is("type"))
            type = property.integer();
        else if (property.is("gravity"))
            linear->setGravity(static_cast<ui::LinearLayoutParameter::LinearGravity>(property.integer()));
        else if (property.is("relativeName"))
            relative->setRelativeName(property.text());
        else if (property.is("relativeToName"))
            relative->setRelativeToWidgetName(property.text());
        else if (property.is("align"))
            relative->setAlign(static_cast<ui::RelativeLayoutParameter::RelativeAlign>(property.integer()));
        else if (property.is("marginLeft"))
            margin.left = property.number();
        else if (property.is("marginTop"))
            margin.top = property.number();
        else if (property.is("marginRight"))
            margin.right = property.number();
        else if (property.is("marginDown"))
            margin.bottom = property.number();
    }
    // The margin is given to both kinds after the loop, so the margin members may appear before or
    // after "type"; "marginDown" fills the bottom edge.
    linear->setMargin(margin);
    relative->setMargin(margin);
    // Example: type 1 with gravity 2 and marginLeft 5 gives the linear parameter with that gravity
    // and margin, and any relativeName or align read on the way is dropped with the relative one.
    if (type == 1)
        return linear;
    if (type == 2)
        return relative;
    return nullptr;
}

}  // namespace

// The base reader only knows the common names; colour names are skipped here, so the widget ends
// white, with the opacity and anchor point it had before the read.
void WidgetReader::setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options)
{
    beginSetBasicProperties(widget);
    for (const BinaryNode& member : BinaryMembers(loader, options))
        setCommonPropertyFromBinary(widget, BinaryProperty(loader, member));
    endSetBasicProperties(widget);
}

void WidgetReader::beginSetBasicProperties(ui::Widget* widget)
{
    // The scratch values start afresh for every widget: a size or percentage met in one node must not
    // reach the next node that lacks it.
    _sizePercent = Vec2::ZERO;
    _positionPercent = Vec2::ZERO;
    _width = 0.0f;
    _height = 0.0f;
    _adaptScreen = false;
    // Position, opacity and anchor point start from the widget's current values, so a node without
    // x, y, opacity or anchor members leaves them unchanged.
    _position = widget->getPosition();
    _color = Color3B(255, 255, 255);
    // Colour alone is reset to white, and it is pushed to the widget at once, not only at the end.
    widget->setColor(_color);
    _opacity = widget->getOpacity();
    _anchorPoint = widget->getAnchorPoint();
}

void WidgetReader::endSetBasicProperties(ui::Widget* widget)
{
    widget->setPositionPercent(_positionPercent);
    widget->setSizePercent(_sizePercent);
    // "adaptScreen" overrides any width and height met in the node with the window size.
    if (_adaptScreen) {
        const Size window = Director::getInstance()->getWinSize();
        _width = window.width;
        _height = window.height;
    }
    widget->setColor(_color);
    // The collected opacity is narrowed through lowByte, as each colour channel is.
    widget->setOpacity(lowByte(_opacity));
    // When ignoreSize made the size follow the renderer, the collected width and height are
    // dropped: ignoreSize true with width 100 keeps the renderer's size.
    if (!widget->sizeFollowsRenderer())
        widget->setContentSize(Size(_width, _height));
    widget->setPosition(_position);
    widget->setAnchorPoint(_anchorPoint);
}

// Size and position values go to the scratch fields for endSetBasicProperties; every other known
// name is applied to the widget as soon as it is met. An empty "name" text becomes "default".
bool WidgetReader::setCommonPropertyFromBinary(ui::Widget* widget, const BinaryProperty& property)
{
    if (property.is("ignoreSize"))
        widget->setSizeFollowsRenderer(property.boolean());
    else if (property.is("sizeType"))
        widget->setSizeType(static_cast<ui::Widget::SizeType>(property.integer()));
    else if (property.is("positionType"))
        widget->setPositionType(static_cast<ui::Widget::PositionType>(property.integer()));
    else if (property.is("sizePercentX"))
        _sizePercent.x = property.number();
    else if (property.is("sizePercentY"))
        _sizePercent.y = property.number();
    else if (property.is("positionPercentX"))
        _positionPercent.x = property.number();
    else if (property.is("positionPercentY"))
        _positionPercent.y = property.number();
    else if (property.is("width"))
        _width = property.number();
    else if (property.is("height"))
        _height = property.number();
    else if (property.is("tag"))
        widget->setTag(property.integer());
    else if (property.is("actiontag"))
        widget->setActionTag(property.integer());
    else if (property.is("touchAble"))
        widget->setTouchEnabled(property.boolean());
    else if (property.is("name"))
        widget->setName(*property.text() ? property.text() : "default");
    else if (property.is("x"))
        _position.x = property.number();
    else if (property.is("y"))
        _position.y = property.number();
    else if (property.is("scaleX"))
        widget->setScaleX(property.number());
    else if (property.is("scaleY"))
        widget->setScaleY(property.number());
    else if (property.is("rotation"))
        widget->setRotation(property.number());
    else if (property.is("visible"))
        widget->setVisible(property.boolean());
    else if (property.is("ZOrder"))
        widget->setLocalZOrder(property.integer());
    else if (property.is("layoutParameter")) {
        // A node that yields no parameter leaves the widget's current layout parameter in place.
        if (ui::LayoutParameter* parameter = layoutParameterOf(property.loader(), property.node()))
            widget->setLayoutParameter(parameter);
    } else
        return false;
    // Every known name falls through to here; only the final else answers false, so the caller can
    // try the colour names next.
    return true;
}

bool WidgetReader::setColorPropertyFromBinary(ui::Widget* widget, const BinaryProperty& property)
{
    // Channels are collected one by one over the white set by beginSetBasicProperties: a node with
    // only colorR 128 gives (128, 255, 255). Flips apply at once; opacity and anchor point wait
    // for the end.
    if (property.is("opacity"))
        _opacity = property.integer();
    else if (property.is("colorR"))
        _color.r = lowByte(property.integer());
    else if (property.is("colorG"))
        _color.g = lowByte(property.integer());
    else if (property.is("colorB"))
        _color.b = lowByte(property.integer());
    else if (property.is("flipX"))
        widget->setFlippedX(property.boolean());
    else if (property.is("flipY"))
        widget->setFlippedY(property.boolean());
    else if (property.is("anchorPointX"))
        _anchorPoint.x = property.number();
    else if (property.is("anchorPointY"))
        _anchorPoint.y = property.number();
    else
        return false;
    return true;
}

std::string WidgetReader::getResourcePathFromBinary(
    const BinaryFileLoader* loader, const BinaryNode* resource, ui::Widget::TextureResType type)
{
    // The path is the first member of the resource node; a node without members gives a null
    // pointer, which becomes empty text.
    const BinaryNode* path = BinaryMembers(loader, resource).at(0);
    const char* text = path ? path->getValue(loader) : "";
    // A text of 0 to 2 characters counts as no path and gives an empty string; a longer one is
    // resolved according to the resource type.
    return std::strlen(text) < 3 ? std::string() : resolveResourcePath(text, type);
}

std::string WidgetReader::getResourcePathFromBinary(const BinaryProperty& resource)
{
    // The resource type comes from the same property that supplies the path.
    return getResourcePathFromBinary(resource.loader(), &resource.node(), getResourceTypeFromBinary(resource));
}

}  // namespace kite::editor
