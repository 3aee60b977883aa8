/*
 * Looks up an object of the group by its "name" entry, skipping entries that are not maps.
 */
#include "kite/scene/TMXObjectGroup.h"

namespace kite {

ValueMap TMXObjectGroup::getObject(const std::string& name) const
{
    for (const Value& object : objects) {
        if (object.getType() != Value::Type::MAP)
            continue;
        const ValueMap& fields = object.asValueMap();
        const auto found = fields.find("name");
        // Returns a copy of the matched map.
        if (found != fields.end() && found->second.asString() == name)
            return fields;
    }
    return ValueMap();
}

}  // namespace kite
