/*
 * Maps points and rectangles through 2D affine transforms or 4x4 matrices, and builds affine
 * transforms by translating, rotating, concatenating, inverting or taking them from a Mat4. An
 * affine transform maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty); a rectangle is mapped by its
 * four corners and answered as the axis-aligned box around them.
 */
#include "kite/core/math/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace kite {

const AffineTransform AffineTransform::IDENTITY = { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };

Vec2 PointApplyAffineTransform(const Vec2& point, const AffineTransform& t)
{
    const double x = point.x;
    const double y = point.y;
    // The float coefficients are promoted, so the products and sums are done in double and rounded
    // to float once.
    return Vec2(static_cast<float>(static_cast<double>(t.tx) + (t.a * x + t.c * y)),
        static_cast<float>(static_cast<double>(t.ty) + (t.b * x + t.d * y)));
}

Vec2 PointApplyTransform(const Vec2& point, const Mat4& m)
{
    Vec3 result;
    // The point is taken with w = 1 and z = 0; the resulting w is never divided out.
    m.transformVector(point.x, point.y, 0.0f, 1.0f, &result);
    return Vec2(result.x, result.y);
}

namespace {

Rect boundingBox(const Vec2 (&corners)[4])
{
    float minX = corners[0].x, maxX = corners[0].x;
    float minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

} // namespace

Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& t)
{
    // All four corners are needed: under a rotation or shear any of them can become the extreme
    // one.
    const Vec2 corners[4] = {
        PointApplyAffineTransform(Vec2(rect.getMinX(), rect.getMinY()), t),
        PointApplyAffineTransform(Vec2(rect.getMaxX(), rect.getMinY()), t),
        PointApplyAffineTransform(Vec2(rect.getMinX(), rect.getMaxY()), t),
        PointApplyAffineTransform(Vec2(rect.getMaxX(), rect.getMaxY()), t),
    };
    return boundingBox(corners);
}

Rect RectApplyTransform(const Rect& rect, const Mat4& m)
{
    const Vec2 corners[4] = {
        PointApplyTransform(Vec2(rect.getMinX(), rect.getMinY()), m),
        PointApplyTransform(Vec2(rect.getMaxX(), rect.getMinY()), m),
        PointApplyTransform(Vec2(rect.getMinX(), rect.getMaxY()), m),
        PointApplyTransform(Vec2(rect.getMaxX(), rect.getMaxY()), m),
    };
    return boundingBox(corners);
}

AffineTransform AffineTransformTranslate(const AffineTransform& t, float x, float y)
{
    // The offset goes through t's linear part, so it moves in t's local frame: with a = d = 2,
    // translating by (1, 0) raises tx by 2.
    return { t.a, t.b, t.c, t.d, t.tx + t.a * x + t.c * y, t.ty + t.b * x + t.d * y };
}

AffineTransform AffineTransformRotate(const AffineTransform& t, float angleRadians)
{
    const float s = std::sin(angleRadians);
    const float k = std::cos(angleRadians);
    // Rotates in the local frame, before t; tx and ty stay as they are.
    return { t.a * k + t.c * s, t.b * k + t.d * s, t.c * k - t.a * s, t.d * k - t.b * s, t.tx, t.ty };
}

AffineTransform AffineTransformConcat(const AffineTransform& s, const AffineTransform& t)
{
    // The result applies s first, then t.
    return { s.a * t.a + s.b * t.c, s.a * t.b + s.b * t.d, s.c * t.a + s.d * t.c, s.c * t.b + s.d * t.d,
        s.tx * t.a + s.ty * t.c + t.tx, s.tx * t.b + s.ty * t.d + t.ty };
}

Mat4 TransformConcat(const Mat4& a, const Mat4& b)
{
    return a * b;
}

AffineTransform AffineTransformInvert(const AffineTransform& t)
{
    // q is the reciprocal of the determinant. For a = d = 2 and tx = 4, q = 0.25, giving a = 0.5
    // and tx = -2. A determinant of zero makes q infinite.
    const float q = 1.0f / (t.a * t.d - t.b * t.c);
    return { t.d * q, -t.b * q, -t.c * q, t.a * q, q * (t.c * t.ty - t.d * t.tx), q * (t.b * t.tx - t.a * t.ty) };
}

void AffineTransformFromMat4(const Mat4& m, AffineTransform* destination)
{
    // Only m[0], m[1], m[4], m[5], m[12] and m[13] are read; all other elements are ignored.
    destination->a = m.m[0];
    destination->b = m.m[1];
    destination->c = m.m[4];
    destination->d = m.m[5];
    destination->tx = m.m[12];
    destination->ty = m.m[13];
}

} // namespace kite
