/*
 * Out-of-line Vec3 arithmetic. normalize does the work for getNormalized, and cross hands the
 * components to MathUtil::crossVec3 as float arrays.
 */
#include "kite/core/math/Vec3.h"

#include "kite/core/math/MathBase.h"
#include "kite/core/math/MathUtil.h"

#include <cmath>

namespace kite {

void Vec3::add(const Vec3& other)
{
    x += other.x;
    y += other.y;
    z += other.z;
}

void Vec3::subtract(const Vec3& other)
{
    x -= other.x;
    y -= other.y;
    z -= other.z;
}

void Vec3::subtract(const Vec3& p, const Vec3& q, Vec3* destination)
{
    destination->x = p.x - q.x;
    destination->y = p.y - q.y;
    destination->z = p.z - q.z;
}

float Vec3::dot(const Vec3& other) const
{
    return x * other.x + y * other.y + z * other.z;
}

void Vec3::cross(const Vec3& p, const Vec3& q, Vec3* destination)
{
    // Passes &x as a three-float array, relying on x, y and z being stored next to each other in
    // their declared order.
    MathUtil::crossVec3(&p.x, &q.x, &destination->x);
}

float Vec3::length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

void Vec3::normalize()
{
    const float squared = x * x + y * y + z * z;
    if (squared == 1.0f)
        return;
    const float n = std::sqrt(squared);
    // A near-zero vector is left unchanged instead of being divided by its tiny length; for
    // example, (0, 0, 0) stays (0, 0, 0).
    if (n < MATH_TOLERANCE)
        return;
    const float inverse = 1.0f / n;
    x *= inverse;
    y *= inverse;
    z *= inverse;
}

Vec3 Vec3::getNormalized() const
{
    Vec3 copy(*this);
    copy.normalize();
    return copy;
}

} // namespace kite
