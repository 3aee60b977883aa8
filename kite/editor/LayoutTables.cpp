/*
 * Implements the XML reading helpers and table writers that the option tables share. Each
 * attribute reader returns its fallback only when the attribute is absent, so a value that is
 * present but malformed is still parsed. writeResource turns a resource element into a
 * ResourceData table, classifies its "Type" through resourceTypeOf, and lists sprite-frame sheets
 * with the serializer. writeWidgetOptions gathers an element's attributes and children into a
 * WidgetOptions table, creating every string before the table that refers to them, as FlatBuffers
 * requires.
 */
#include "kite/editor/LayoutTables.h"

#include "kite/core/Utils.h"
#include "kite/editor/LayoutBinarySerializer.h"

namespace kite::editor::xml {

bool isTrue(const tinyxml2::XMLElement* element, const char* name, bool fallback)
{
    const char* value = element->Attribute(name);
    // The match is case-sensitive: "true" gives false, not the fallback.
    return value ? std::strcmp(value, "True") == 0 : fallback;
}

int integer(const tinyxml2::XMLElement* element, const char* name, int fallback)
{
    const char* value = element->Attribute(name);
    return value ? utils::atoi(value) : fallback;
}

float number(const tinyxml2::XMLElement* element, const char* name, float fallback)
{
    const char* value = element->Attribute(name);
    return value ? static_cast<float>(utils::atof(value)) : fallback;
}

const char* text(const tinyxml2::XMLElement* element, const char* name, const char* fallback)
{
    const char* value = element->Attribute(name);
    return value ? value : fallback;
}

namespace {

// Gives 0 for a file and 1 for a sprite frame. Example: "MarkedSubImage" gives 0 under
// FILE_NAMES_AND_SUB_IMAGES, 0 under the other reading rules when the serializer reports merged
// sub-images as local, and 1 otherwise; a missing "Type" gives 0.
int resourceTypeOf(const char* type, ResourceTypeRule rule)
{
    if (!type || rule == ResourceTypeRule::ALWAYS_FILE)
        return 0;
    if (std::strcmp(type, "Normal") == 0 || std::strcmp(type, "Default") == 0)
        return 0;
    if (std::strcmp(type, "MarkedSubImage") == 0) {
        if (rule == ResourceTypeRule::FILE_NAMES_AND_SUB_IMAGES
            || LayoutBinarySerializer::getInstance()->isMergedSubImageLocal())
            return 0;
    }
    return 1;
}

}  // namespace

flatbuffers::Offset<tables::ResourceData> writeResource(
    flatbuffers::FlatBufferBuilder& builder, const tinyxml2::XMLElement* resource, ResourceTypeRule rule)
{
    // A null resource element gives an empty path, an empty plist and type 0, so nothing is listed
    // with the serializer.
    const char* path = resource ? text(resource, "Path") : "";
    const char* plist = resource ? text(resource, "Plist") : "";
    const int type = resource ? resourceTypeOf(resource->Attribute("Type"), rule) : 0;
    // Each sprite-frame resource pushes its plist onto the serializer's texture list; a sheet used
    // by several resources is pushed once for each.
    if (type == 1 && rule != ResourceTypeRule::FILE_NAMES_UNLISTED)
        LayoutBinarySerializer::getInstance()->getTextures().push_back(builder.CreateString(plist));
    return tables::CreateResourceData(builder, builder.CreateString(path), builder.CreateString(plist), type);
}

flatbuffers::Offset<tables::WidgetOptions> writeWidgetOptions(
    flatbuffers::FlatBufferBuilder& builder, const tinyxml2::XMLElement* element, bool withCallbacks)
{
    const tables::Vector2 rotationSkew(number(element, "RotationSkewX", 0.0f), number(element, "RotationSkewY", 0.0f));
    tables::Vector2 position(0, 0), scale(1, 1), anchorPoint(0, 0);
    tables::Color color(255, 255, 255, 255);
    tables::FlatSize size(0, 0);
    // forEachChild stops at "Children", and a later child with a repeated name overwrites the
    // earlier value.
    forEachChild(element, [&](const tinyxml2::XMLElement* child) {
        if (named(child, "Position"))
            position = tables::Vector2(number(child, "X", 0.0f), number(child, "Y", 0.0f));
        else if (named(child, "Scale"))
            scale = tables::Vector2(number(child, "ScaleX", 1.0f), number(child, "ScaleY", 1.0f));
        else if (named(child, "AnchorPoint"))
            anchorPoint = tables::Vector2(number(child, "ScaleX", 0.0f), number(child, "ScaleY", 0.0f));
        else if (named(child, "CColor"))
            color = colorOf(child, true);
        else if (named(child, "Size"))
            size = tables::FlatSize(number(child, "X", 0.0f), number(child, "Y", 0.0f));
    });
    // The texts go into the builder before the table.
    const auto name = builder.CreateString(text(element, "Name"));
    const auto frameEvent = builder.CreateString(text(element, "FrameEvent"));
    const auto customProperty = builder.CreateString("");
    const auto callBackType = builder.CreateString(withCallbacks ? text(element, "CallBackType") : "");
    const auto callBackName = builder.CreateString(withCallbacks ? text(element, "CallBackName") : "");
    // The uint8_t cast keeps only the low 8 bits of "Alpha", so 300 becomes 44; VisibleForFrame
    // defaults to true when absent.
    return tables::CreateWidgetOptions(builder, name, integer(element, "ActionTag", 0), &rotationSkew,
        integer(element, "ZOrder", 0), isTrue(element, "VisibleForFrame", true),
        static_cast<uint8_t>(integer(element, "Alpha", 255)), integer(element, "Tag", 0), &position, &scale,
        &anchorPoint, &color, &size, isTrue(element, "FlipX"), isTrue(element, "FlipY"), false,
        isTrue(element, "TouchEnable"), frameEvent, customProperty, callBackType, callBackName);
}

tables::CapInsets capInsetsOf(const tinyxml2::XMLElement* element)
{
    return tables::CapInsets(number(element, "Scale9OriginX", 0.0f), number(element, "Scale9OriginY", 0.0f),
        number(element, "Scale9Width", 0.0f), number(element, "Scale9Height", 0.0f));
}

tables::Color colorOf(const tinyxml2::XMLElement* element, bool withAlpha)
{
    // Each absent component reads 255; the uint8_t cast wraps values past 255, so 256 becomes 0.
    const auto component = [element](const char* name) { return static_cast<uint8_t>(integer(element, name, 255)); };
    return tables::Color(withAlpha ? component("A") : 255, component("R"), component("G"), component("B"));
}

}  // namespace kite::editor::xml
