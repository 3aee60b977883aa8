/*
 * Out-of-line arithmetic, length and normalization for Vec2.
 */
#include "kite/core/math/Vec2.h"

#include "kite/core/math/MathBase.h"

#include <cmath>

namespace kite {

const Vec2 Vec2::ZERO(0.0f, 0.0f);

void Vec2::add(const Vec2& other)
{
    x += other.x;
    y += other.y;
}

void Vec2::subtract(const Vec2& other)
{
    x -= other.x;
    y -= other.y;
}

void Vec2::scale(float factor)
{
    x *= factor;
    y *= factor;
}

float Vec2::length() const
{
    return std::sqrt(x * x + y * y);
}

Vec2 Vec2::getNormalized() const
{
    const float squared = x * x + y * y;
    // A squared length of exactly 1 is already unit, so the root and division are skipped.
    if (squared == 1.0f)
        return *this;
    const float n = std::sqrt(squared);
    // Near zero, the vector is returned as it is rather than divided by a tiny length.
    if (n < MATH_TOLERANCE)
        return *this;
    const float inverse = 1.0f / n;
    return Vec2(x * inverse, y * inverse);
}

} // namespace kite
