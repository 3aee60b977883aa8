#pragma once

// The editor's option tables (generated from LayoutTables.fbs) and what their writers and readers
// share: reading the XML element's attributes and children, writing resource tables, and the values a
// table gives when it lacks one of its fixed-size structures.

#include "kite/core/Types.h"
#include "kite/core/math/Geometry.h"
#include "kite/editor/LayoutTables_generated.h"
#include "kite/ui/Widget.h"

#include <tinyxml2.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kite::editor {

// The options table of type T at the root of a table file, or null when the bytes are not a sound
// table of that type. Tables from outside are checked this way before any reader sees them.
template <class T> const T* verifiedOptions(const uint8_t* data, size_t size)
{
    flatbuffers::Verifier verifier(data, size, /*max_depth=*/16, /*max_tables=*/4096);
    return verifier.VerifyBuffer<T>(nullptr) ? flatbuffers::GetRoot<T>(data) : nullptr;
}

// A table of type T with every field absent: what a missing table reads as (each field its default).
template <class T> const T* emptyTable()
{
    static const std::vector<uint8_t> bytes = [] {
        flatbuffers::FlatBufferBuilder builder;
        builder.Finish(flatbuffers::Offset<T>(builder.EndTable(builder.StartTable())));
        return std::vector<uint8_t>(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize());
    }();
    return flatbuffers::GetRoot<T>(bytes.data());
}
template <class T> const T* orEmpty(const T* table)
{
    return table ? table : emptyTable<T>();
}

// The options of a reader's own type behind the generic table pointer of the reader interface.
template <class T> const T* optionsAs(const flatbuffers::Table* table)
{
    return orEmpty(reinterpret_cast<const T*>(table));
}
// The other way, for handing a table to another reader.
template <class T> const flatbuffers::Table* asTable(const T* options)
{
    return reinterpret_cast<const flatbuffers::Table*>(options);
}

namespace xml {

// An attribute of the element: true exactly when its text is "True"; the fallback when absent.
bool isTrue(const tinyxml2::XMLElement* element, const char* name, bool fallback = false);
// The attribute read as atoi reads it (kept inside the 32-bit range), or the fallback when absent.
int integer(const tinyxml2::XMLElement* element, const char* name, int fallback);
// The attribute read as atof reads it, or the fallback when absent.
float number(const tinyxml2::XMLElement* element, const char* name, float fallback);
// The attribute's text, or the fallback when absent.
const char* text(const tinyxml2::XMLElement* element, const char* name, const char* fallback = "");

// The child elements of the element in document order, up to the first one named "Children".
template <class Visit> void forEachChild(const tinyxml2::XMLElement* element, Visit visit)
{
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (std::strcmp(child->Name(), "Children") == 0)
            return;
        visit(child);
    }
}

// The last child of each name, in the order of the names; null for a name no child has.
template <size_t N>
std::array<const tinyxml2::XMLElement*, N> childrenNamed(
    const tinyxml2::XMLElement* element, const char* const (&names)[N])
{
    std::array<const tinyxml2::XMLElement*, N> found {};
    forEachChild(element, [&](const tinyxml2::XMLElement* child) {
        for (size_t i = 0; i < N; ++i) {
            if (std::strcmp(child->Name(), names[i]) == 0)
                found[i] = child;
        }
    });
    return found;
}

// Whether the element is named so.
inline bool named(const tinyxml2::XMLElement* element, const char* name)
{
    return std::strcmp(element->Name(), name) == 0;
}

// How a resource element's "Type" becomes the resource type.
enum class ResourceTypeRule {
    // "Normal" and "Default" are files, "MarkedSubImage" too when the serializer says so; any other
    // text names a sprite frame. A sprite frame's sheet is listed with the serializer.
    FILE_NAMES,
    // "Normal", "Default" and "MarkedSubImage" are files; any other text names a sprite frame, whose
    // sheet is listed with the serializer.
    FILE_NAMES_AND_SUB_IMAGES,
    // "Type" is not read: always a file.
    ALWAYS_FILE,
    // As FILE_NAMES, but no sheet is listed (a button's title font).
    FILE_NAMES_UNLISTED,
};

// The ResourceData table of a resource element ("Path", "Plist", "Type"); a null element gives the
// table of no resource.
flatbuffers::Offset<tables::ResourceData> writeResource(
    flatbuffers::FlatBufferBuilder& builder, const tinyxml2::XMLElement* resource, ResourceTypeRule rule);

// The WidgetOptions table of an element: its attributes and its "Position", "Scale", "AnchorPoint",
// "CColor" and "Size" children. Plain nodes have no callback texts.
flatbuffers::Offset<tables::WidgetOptions> writeWidgetOptions(
    flatbuffers::FlatBufferBuilder& builder, const tinyxml2::XMLElement* element, bool withCallbacks);

// The nine-slice insets of an element: "Scale9OriginX", "Scale9OriginY", "Scale9Width", "Scale9Height".
tables::CapInsets capInsetsOf(const tinyxml2::XMLElement* element);

// "R", "G", "B" (each 255 when absent) with a = 255; "A" too when withAlpha.
tables::Color colorOf(const tinyxml2::XMLElement* element, bool withAlpha = false);

}  // namespace xml

// A table's structures, or the values the JSON readers give when the table lacks them.
inline Vec2 vectorOr(const tables::Vector2* vector, const Vec2& fallback)
{
    return vector ? Vec2(vector->x(), vector->y()) : fallback;
}
inline Size sizeOr(const tables::FlatSize* size, const Size& fallback)
{
    return size ? Size(size->width(), size->height()) : fallback;
}
inline Color3B colorOr(const tables::Color* color, const Color3B& fallback)
{
    return color ? Color3B(color->r(), color->g(), color->b()) : fallback;
}
inline Rect capInsetsOr(const tables::CapInsets* insets, const Rect& fallback)
{
    return insets ? Rect(insets->x(), insets->y(), insets->width(), insets->height()) : fallback;
}
// Loads a table's resource with the widget's load operation: the path as stored and its type.
template <class W>
void loadResource(
    W* widget, void (W::*load)(const std::string&, ui::Widget::TextureResType), const tables::ResourceData* resource)
{
    const auto* stored = orEmpty(resource);
    (widget->*load)(stored->path() ? stored->path()->str() : std::string(),
        static_cast<ui::Widget::TextureResType>(stored->resourceType()));
}

// A text field, empty when absent.
inline const char* textOf(const flatbuffers::String* text)
{
    return text ? text->c_str() : "";
}

}  // namespace kite::editor
