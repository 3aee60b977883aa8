#pragma once

#include "kite/core/math/Geometry.h"
#include "kite/editor/BinaryFileLoader.h"

#include <cstring>

namespace kite::editor {

// One member of a widget's options node in a packed tree file: its name and its value text, with the
// conversions the widget readers make of it. Numbers are texts there; an integer is read as atoi reads
// it but kept inside the 32-bit range, and a boolean is true only for the integer 1 ("true" is false).
class BinaryProperty {
public:
    BinaryProperty(const BinaryFileLoader* loader, const BinaryNode& node)
        : _loader(loader), _node(node), _name(node.getName(loader)), _value(node.getValue(loader))
    {
    }

    bool is(const char* name) const { return std::strcmp(_name, name) == 0; }
    const char* text() const { return _value; }
    int integer() const;
    bool boolean() const { return integer() == 1; }
    float number() const;

    // A resource member (an image or font file) has the path as its first child and the resource type
    // as its third. The editor always writes all three; a member written with fewer reads as a file
    // (type 0) and, without a first child, as no path.
    int resourceType() const;

    const BinaryFileLoader* loader() const { return _loader; }
    const BinaryNode& node() const { return _node; }

private:
    const BinaryFileLoader* _loader;
    const BinaryNode& _node;
    const char* _name;
    const char* _value;
};

// The children of a node of the given type (the members of an object, the elements of an array); none
// when the node is null or of another type, so that a reader meets no members where the file holds
// something else.
BinaryMembers childrenIfType(const BinaryFileLoader* loader, const BinaryNode* node, int type);

// The first child of the node with that name, or null (also for a null node).
const BinaryNode* firstChildNamed(const BinaryFileLoader* loader, const BinaryNode* node, const char* name);

// "capInsetsX", "capInsetsY", "capInsetsWidth" or "capInsetsHeight" into its side of the insets;
// false for any other name.
bool readCapInset(const BinaryProperty& property, Rect& capInsets);

}  // namespace kite::editor
