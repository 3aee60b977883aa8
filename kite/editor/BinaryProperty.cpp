/*
 * Turns the value texts of options members into numbers through the core atoi and atof, and finds
 * the members of a node. Every search goes through BinaryMembers, so a null node yields no members
 * and comes back empty or null. childrenIfType does the same for a null loader or a node of
 * another type.
 */
#include "kite/editor/BinaryProperty.h"

#include "kite/core/Utils.h"

#include <cstring>

namespace kite::editor {

int BinaryProperty::integer() const
{
    return utils::atoi(_value);
}

float BinaryProperty::number() const
{
    return static_cast<float>(utils::atof(_value));
}

int BinaryProperty::resourceType() const
{
    // The type is the third child; at gives null past the end, so a member with fewer children
    // reads as 0.
    const BinaryNode* type = BinaryMembers(_loader, &_node).at(2);
    return type ? utils::atoi(type->getValue(_loader)) : 0;
}

BinaryMembers childrenIfType(const BinaryFileLoader* loader, const BinaryNode* node, int type)
{
    const bool wanted = loader && node && node->getType(loader) == type;
    return BinaryMembers(loader, wanted ? node : nullptr);
}

const BinaryNode* firstChildNamed(const BinaryFileLoader* loader, const BinaryNode* node, const char* name)
{
    for (const BinaryNode& child : BinaryMembers(loader, loader ? node : nullptr)) {
        if (std::strcmp(child.getName(loader), name) == 0)
            return &child;
    }
    return nullptr;
}

bool readCapInset(const BinaryProperty& property, Rect& capInsets)
{
    if (property.is("capInsetsX"))
        capInsets.origin.x = property.number();
    else if (property.is("capInsetsY"))
        capInsets.origin.y = property.number();
    else if (property.is("capInsetsWidth"))
        capInsets.size.width = property.number();
    else if (property.is("capInsetsHeight"))
        capInsets.size.height = property.number();
    else
        return false;
    return true;
}

}  // namespace kite::editor
