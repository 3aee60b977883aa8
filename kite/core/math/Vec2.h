#pragma once

#include "kite/core/math/MathBase.h"

#include <cmath>

namespace kite {

// A point, position or direction in the plane.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x, float y)
        : x(x)
        , y(y)
    {
    }

    void set(float newX, float newY)
    {
        x = newX;
        y = newY;
    }

    void add(const Vec2& other);
    void subtract(const Vec2& other);
    void scale(float factor);

    float length() const;
    // A unit-length copy; a vector of length 1 or (near) 0 comes back unchanged.
    Vec2 getNormalized() const;
    // True when both components differ by less than MATH_EPSILON. Inline: the local transform asks it
    // of every moving node's anchor.
    bool equals(const Vec2& other) const
    {
        return std::fabs(x - other.x) < MATH_EPSILON && std::fabs(y - other.y) < MATH_EPSILON;
    }

    Vec2 operator+(const Vec2& other) const { return Vec2(x + other.x, y + other.y); }
    Vec2 operator-(const Vec2& other) const { return Vec2(x - other.x, y - other.y); }
    Vec2 operator-() const { return Vec2(-x, -y); }
    Vec2 operator*(float factor) const { return Vec2(x * factor, y * factor); }
    Vec2& operator+=(const Vec2& other)
    {
        add(other);
        return *this;
    }
    Vec2& operator-=(const Vec2& other)
    {
        subtract(other);
        return *this;
    }
    // Exact comparison; use equals for a tolerant one.
    bool operator==(const Vec2& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Vec2& other) const { return !(*this == other); }

    static const Vec2 ZERO;
};

} // namespace kite
