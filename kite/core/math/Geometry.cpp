/*
 * Defines the zero constants and the out-of-line tolerant equality and hit tests of Size and Rect,
 * all built on the min and max accessors.
 */
#include "kite/core/math/Geometry.h"

#include "kite/core/math/MathBase.h"

#include <cmath>

namespace kite {

const Size Size::ZERO(0.0f, 0.0f);
const Rect Rect::ZERO(0.0f, 0.0f, 0.0f, 0.0f);

bool Size::equals(const Size& other) const
{
    return std::fabs(width - other.width) < MATH_EPSILON && std::fabs(height - other.height) < MATH_EPSILON;
}

bool Rect::equals(const Rect& other) const
{
    return origin.equals(other.origin) && size.equals(other.size);
}

bool Rect::containsPoint(const Vec2& point) const
{
    // With a negative width or height the max lies below the min, so no point is contained.
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& other) const
{
    return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() || getMaxY() < other.getMinY()
        || other.getMaxY() < getMinY());
}

} // namespace kite
