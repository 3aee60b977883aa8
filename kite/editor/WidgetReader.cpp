/*
 * Reads the properties every widget kind shares from a node's options. A namespace-scope
 * ReaderRegistration object is made with the name "WidgetReader", and getInstance returns the
 * instance from readerInstance. setPropsFromJsonDictionary applies size and position rules, basics
 * and the layout parameter; setColorPropsFromJsonDictionary applies opacity, colour, anchor and
 * flips and is also called by the older format's builder. The resource helpers turn a path and
 * resource type into a name the widgets load: local files get GUIReader's file path as a prefix,
 * and sprite-frame names pass unchanged.
 */
#include "kite/editor/WidgetReader.h"

#include "kite/editor/GUIReader.h"
#include "kite/editor/ReaderValues.h"
#include "kite/scene/Director.h"
#include "kite/ui/LayoutParameter.h"

namespace kite::editor {

namespace {

const ReaderRegistration<WidgetReader> registration("WidgetReader");

// A linear (type 1) or relative (type 2) parameter with its margin; null for any other type.
ui::LayoutParameter* layoutParameterOf(const rapidjson::Value& object)
{
    ui::LayoutParameter* parameter = nullptr;
    // Any type other than 1 or 2 returns null before any margin is read.
    switch (json().getIntValue(object, "type", 0)) {
    case 1: {
        auto* linear = ui::LinearLayoutParameter::create();
        // When create fails, the parameter stays null, its margins are skipped and null is
        // returned.
        if (linear)
            linear->setGravity(
                static_cast<ui::LinearLayoutParameter::LinearGravity>(json().getIntValue(object, "gravity", 0)));
        parameter = linear;
        break;
    }
    case 2: {
        auto* relative = ui::RelativeLayoutParameter::create();
        if (relative) {
            const char* name = json().getStringValue(object, "relativeName", nullptr);
            relative->setRelativeName(name ? name : "");
            const char* toName = json().getStringValue(object, "relativeToName", nullptr);
            relative->setRelativeToWidgetName(toName ? toName : "");
            relative->setAlign(
                static_cast<ui::RelativeLayoutParameter::RelativeAlign>(json().getIntValue(object, "align", 0)));
        }
        parameter = relative;
        break;
    }
    default:
        return nullptr;
    }
    if (parameter) {
        const float left = json().getFloatValue(object, "marginLeft", 0.0f);
        const float top = json().getFloatValue(object, "marginTop", 0.0f);
        const float right = json().getFloatValue(object, "marginRight", 0.0f);
        // The bottom margin is stored under "marginDown".
        const float bottom = json().getFloatValue(object, "marginDown", 0.0f);
        parameter->setMargin(ui::Margin(left, top, right, bottom));
    }
    return parameter;
}

}  // namespace

WidgetReader* WidgetReader::getInstance()
{
    return readerInstance<WidgetReader>();
}

void WidgetReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    // Unlike the older format, scale and rotation are always written here, as 1, 1 and 0 when
    // absent; ignore-size and visibility still change only when present.
    if (json().hasMember(options, "ignoreSize"))
        widget->setSizeFollowsRenderer(json().getBooleanValue(options, "ignoreSize", false));
    // Both integers are cast straight to their enums.
    widget->setSizeType(static_cast<ui::Widget::SizeType>(json().getIntValue(options, "sizeType", 0)));
    widget->setPositionType(static_cast<ui::Widget::PositionType>(json().getIntValue(options, "positionType", 0)));
    widget->setSizePercent(
        Vec2(json().getFloatValue(options, "sizePercentX", 0.0f), json().getFloatValue(options, "sizePercentY", 0.0f)));
    widget->setPositionPercent(Vec2(json().getFloatValue(options, "positionPercentX", 0.0f),
        json().getFloatValue(options, "positionPercentY", 0.0f)));
    // With "adaptScreen" the window size replaces width and height.
    widget->setContentSize(contentSizeOf(options));
    widget->setTag(json().getIntValue(options, "tag", 0));
    widget->setActionTag(json().getIntValue(options, "actiontag", 0));
    widget->setTouchEnabled(json().getBooleanValue(options, "touchAble", false));
    const char* name = json().getStringValue(options, "name", nullptr);
    widget->setName(name ? name : "default");
    widget->setPosition(Vec2(json().getFloatValue(options, "x", 0.0f), json().getFloatValue(options, "y", 0.0f)));
    widget->setScaleX(json().getFloatValue(options, "scaleX", 1.0f));
    widget->setScaleY(json().getFloatValue(options, "scaleY", 1.0f));
    widget->setRotation(json().getFloatValue(options, "rotation", 0.0f));
    if (json().hasMember(options, "visible"))
        widget->setVisible(json().getBooleanValue(options, "visible", false));
    widget->setLocalZOrder(json().getIntValue(options, "ZOrder", 0));
    if (json().hasMember(options, "layoutParameter")) {
        // The widget's layout parameter changes only when the object yields one; types other than
        // 1 and 2 leave it as it was.
        if (ui::LayoutParameter* parameter = layoutParameterOf(json().getSubDictionary(options, "layoutParameter")))
            widget->setLayoutParameter(parameter);
    }
}

void WidgetReader::setColorPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    // Opacity changes only when the key is present, through lowByte.
    if (json().hasMember(options, "opacity"))
        widget->setOpacity(lowByte(json().getIntValue(options, "opacity", 0)));

    // A component without its key is full, so a node without colour keys is white.
    const auto component = [&options](const char* key) {
        return json().hasMember(options, key) ? lowByte(json().getIntValue(options, key, 0)) : uint8_t { 255 };
    };
    // With only "colorR" 128 the colour becomes (128, 255, 255).
    widget->setColor(Color3B(component("colorR"), component("colorG"), component("colorB")));

    const bool hasX = json().hasMember(options, "anchorPointX");
    const bool hasY = json().hasMember(options, "anchorPointY");
    // Only the axes present change: "anchorPointX" 0 alone on an anchor of (0.5, 0.5) gives (0,
    // 0.5).
    if (hasX || hasY) {
        const Vec2& current = widget->getAnchorPoint();
        widget->setAnchorPoint(Vec2(hasX ? json().getFloatValue(options, "anchorPointX", 0.0f) : current.x,
            hasY ? json().getFloatValue(options, "anchorPointY", 0.0f) : current.y));
    }

    const bool flipX = json().getBooleanValue(options, "flipX", false);
    const bool flipY = json().getBooleanValue(options, "flipY", false);
    // Flips are always written, so a node without flip keys clears any earlier flip.
    widget->setFlippedX(flipX);
    widget->setFlippedY(flipY);
}

Size WidgetReader::contentSizeOf(const rapidjson::Value& options)
{
    // The window size is used as is, ignoring any "width" and "height" in the node.
    if (json().getBooleanValue(options, "adaptScreen", false))
        return Director::getInstance()->getWinSize();
    return Size(json().getFloatValue(options, "width", 0.0f), json().getFloatValue(options, "height", 0.0f));
}

std::string WidgetReader::getResourcePath(
    const rapidjson::Value& object, const char* key, ui::Widget::TextureResType type)
{
    const char* text = json().getStringValue(object, key, nullptr);
    // An absent key gives an empty string instead of the bare prefix.
    return text ? resolveResourcePath(text, type) : std::string();
}

std::string WidgetReader::resolveResourcePath(const char* text, ui::Widget::TextureResType type)
{
    switch (type) {
    case ui::Widget::TextureResType::LOCAL:
        // With file path "ui/" the text "img.png" becomes "ui/img.png".
        return GUIReader::getInstance()->getFilePath() + text;
    case ui::Widget::TextureResType::PLIST:
        return text;
    }
    // A type outside the two handled values gives an empty string.
    return std::string();
}

std::string WidgetReader::getResourcePath(const rapidjson::Value& resource)
{
    // A resource object carries its name under "path" and its type under "resourceType".
    return getResourcePath(resource, "path", getResourceType(resource));
}

ui::Widget::TextureResType WidgetReader::getResourceType(const rapidjson::Value& resource)
{
    // The stored integer is cast straight to the enum, with 0 when the key is absent.
    return static_cast<ui::Widget::TextureResType>(json().getIntValue(resource, "resourceType", 0));
}

}  // namespace kite::editor
