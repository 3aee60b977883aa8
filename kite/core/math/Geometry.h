#pragma once

#include "kite/core/math/Vec2.h"

namespace kite {

// A width and a height in points.
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float width, float height)
        : width(width)
        , height(height)
    {
    }
    constexpr Size(const Size& other) = default;
    Size& operator=(const Size& other) = default;

    void setSize(float newWidth, float newHeight)
    {
        width = newWidth;
        height = newHeight;
    }

    Size operator+(const Size& other) const { return Size(width + other.width, height + other.height); }
    Size operator-(const Size& other) const { return Size(width - other.width, height - other.height); }
    Size operator*(float factor) const { return Size(width * factor, height * factor); }

    // True when both components differ by less than MATH_EPSILON.
    bool equals(const Size& other) const;
    // Exact comparison; use equals for a tolerant one.
    bool operator==(const Size& other) const { return width == other.width && height == other.height; }
    bool operator!=(const Size& other) const { return !(*this == other); }

    static const Size ZERO;
};

// An axis-aligned rectangle: origin is its lower-left corner. Its edges belong to it.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height)
        : origin(x, y)
        , size(width, height)
    {
    }
    constexpr Rect(const Vec2& origin, const Size& size)
        : origin(origin)
        , size(size)
    {
    }
    constexpr Rect(const Rect& other) = default;
    Rect& operator=(const Rect& other) = default;

    void setRect(float x, float y, float width, float height)
    {
        origin.set(x, y);
        size.setSize(width, height);
    }

    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }

    // Origins and sizes within MATH_EPSILON per component.
    bool equals(const Rect& other) const;
    // Inclusive of the edges.
    bool containsPoint(const Vec2& point) const;
    // False only when one lies strictly beside the other; touching edges or corners intersect.
    bool intersectsRect(const Rect& other) const;

    bool operator==(const Rect& other) const { return origin == other.origin && size == other.size; }
    bool operator!=(const Rect& other) const { return !(*this == other); }

    static const Rect ZERO;
};

} // namespace kite
