#pragma once

#include "kite/core/math/Geometry.h"
#include "kite/core/math/Mat4.h"
#include "kite/core/math/Vec2.h"

namespace kite {

// A 2D affine transform: (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty).
struct AffineTransform {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    bool operator==(const AffineTransform& other) const
    {
        return a == other.a && b == other.b && c == other.c && d == other.d && tx == other.tx && ty == other.ty;
    }
    bool operator!=(const AffineTransform& other) const { return !(*this == other); }

    static const AffineTransform IDENTITY;
};

// Evaluated in double precision, stored as float.
Vec2 PointApplyAffineTransform(const Vec2& point, const AffineTransform& t);
// x and y of m x (x, y, 0, 1).
Vec2 PointApplyTransform(const Vec2& point, const Mat4& m);
// The axis-aligned bounding box of the four transformed corners.
Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& t);
Rect RectApplyTransform(const Rect& rect, const Mat4& m);

// t preceded by a translation by (x, y) in t's local coordinates.
AffineTransform AffineTransformTranslate(const AffineTransform& t, float x, float y);
// t preceded by a rotation by angleRadians in t's local coordinates.
AffineTransform AffineTransformRotate(const AffineTransform& t, float angleRadians);
// The transform that applies first, then second.
AffineTransform AffineTransformConcat(const AffineTransform& first, const AffineTransform& second);
// The matrix product a x b.
Mat4 TransformConcat(const Mat4& a, const Mat4& b);
// A singular transform gives infinities or not-a-number values.
AffineTransform AffineTransformInvert(const AffineTransform& t);
// The 2D part of m: its x and y columns and translation.
void AffineTransformFromMat4(const Mat4& m, AffineTransform* destination);

} // namespace kite
