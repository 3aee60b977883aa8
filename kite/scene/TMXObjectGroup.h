#pragma once

#include "kite/core/Ref.h"
#include "kite/core/Value.h"
#include "kite/core/math/Vec2.h"

#include <string>

namespace kite {

// An object group of a TMX map: its objects in file order, each a value map of its attributes and
// properties, with "x" and "y" its bottom-left corner in points from the bottom of the map.
class TMXObjectGroup : public Ref {
public:
    // A copy of the first object whose "name" is name; an empty map when there is none.
    ValueMap getObject(const std::string& name) const;

    const std::string& getGroupName() const { return groupName; }
    const Vec2& getPositionOffset() const { return positionOffset; }
    ValueMap& getProperties() { return properties; }
    ValueVector& getObjects() { return objects; }

    std::string groupName;
    Vec2 positionOffset;  // in pixels
    ValueMap properties;
    ValueVector objects;  // of ValueMap values
};

}  // namespace kite
