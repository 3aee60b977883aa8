/*
 * Checks the free functions on AffineTransform against worked numbers. Its six values act as two
 * columns, (first, second) and (third, fourth), plus a move (fifth, sixth). The checks cover point
 * mapping, the order of concatenation, translate and rotate in local coordinates, inversion, the
 * bounding boxes of transformed rects, and agreement with the column-major Mat4 forms. The two
 * fixtures below are a pure move by 10 along x and a uniform doubling. Applied in opposite orders,
 * they land the origin in different places.
 */
#include "kite/core/math/AffineTransform.h"

#include <cmath>
#include <gtest/gtest.h>

namespace kite {
namespace {

const AffineTransform kMove10 = { 1.0f, 0.0f, 0.0f, 1.0f, 10.0f, 0.0f };
const AffineTransform kDouble = { 2.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f };

TEST(AffineTransformTest, PointApplyMapsThroughTheLinearPartThenTranslation)
{
    const AffineTransform t = { 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f };
    // With values 1 to 6, the point (1, 1) becomes (1*1 + 3*1 + 5, 2*1 + 4*1 + 6) = (9, 12).
    EXPECT_EQ(PointApplyAffineTransform(Vec2(1.0f, 1.0f), t), Vec2(1.0f + 3.0f + 5.0f, 2.0f + 4.0f + 6.0f));
    EXPECT_EQ(PointApplyAffineTransform(Vec2(3.0f, -2.0f), AffineTransform::IDENTITY), Vec2(3.0f, -2.0f));
}

TEST(AffineTransformTest, PointApplyEvaluatesInDoublePrecision)
{
    // In float, 1e8 + 1 - 1e8 loses the 1; in double the sum is exact before the final rounding.
    const AffineTransform t = { 1.0f, 0.0f, 1.0f, 1.0f, -1e8f, 0.0f };
    EXPECT_EQ(PointApplyAffineTransform(Vec2(1e8f, 1.0f), t).x, 1.0f);
}

TEST(AffineTransformTest, ConcatAppliesTheFirstTransformFirst)
{
    // Concat(first, second) applies first and then second. The move then the doubling takes the
    // origin to (10, 0) and then (20, 0). Doubling first leaves the origin at 0, and the move
    // gives (10, 0).
    EXPECT_EQ(PointApplyAffineTransform(Vec2::ZERO, AffineTransformConcat(kMove10, kDouble)), Vec2(20.0f, 0.0f));
    EXPECT_EQ(PointApplyAffineTransform(Vec2::ZERO, AffineTransformConcat(kDouble, kMove10)), Vec2(10.0f, 0.0f));
}

TEST(AffineTransformTest, TranslateAndRotateWorkInLocalCoordinates)
{
    // The offset (3, 4) passes through the doubling before it is added, which gives (6, 8).
    const AffineTransform moved = AffineTransformTranslate(kDouble, 3.0f, 4.0f);
    EXPECT_EQ(moved, (AffineTransform { 2.0f, 0.0f, 0.0f, 2.0f, 6.0f, 8.0f }));

    // A quarter turn of t turns the local axes: (1, 0) lands where t put (0, 1).
    const AffineTransform turned = AffineTransformRotate(kMove10, static_cast<float>(M_PI_2));
    const Vec2 p = PointApplyAffineTransform(Vec2(1.0f, 0.0f), turned);
    EXPECT_NEAR(p.x, 10.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);
    // Rotation turns only the linear part, so the translation is unchanged.
    EXPECT_EQ(turned.tx, 10.0f);
}

TEST(AffineTransformTest, InvertUndoesTheTransform)
{
    const AffineTransform t = AffineTransformRotate(AffineTransformTranslate(kDouble, 3.0f, -7.0f), 0.6f);
    const AffineTransform inverse = AffineTransformInvert(t);
    const Vec2 back = PointApplyAffineTransform(PointApplyAffineTransform(Vec2(5.0f, 9.0f), t), inverse);
    EXPECT_NEAR(back.x, 5.0f, 1e-5f);
    EXPECT_NEAR(back.y, 9.0f, 1e-5f);

    // A singular transform gives non-finite values, not a crash.
    const AffineTransform flat = AffineTransformInvert(AffineTransform { 1.0f, 2.0f, 2.0f, 4.0f, 0.0f, 0.0f });
    EXPECT_FALSE(std::isfinite(flat.a));
}

TEST(AffineTransformTest, RectApplyGivesTheBoundingBoxOfTheCorners)
{
    const Rect rect(0.0f, 0.0f, 4.0f, 2.0f);
    EXPECT_EQ(RectApplyAffineTransform(rect, kMove10), Rect(10.0f, 0.0f, 4.0f, 2.0f));

    const AffineTransform quarterTurn = { 0.0f, 1.0f, -1.0f, 0.0f, 0.0f, 0.0f };
    // Corners (0,0), (4,0), (0,2), (4,2) turn to (0,0), (0,4), (-2,0), (-2,4), so the box spans x
    // from -2 to 0 and y from 0 to 4.
    EXPECT_EQ(RectApplyAffineTransform(rect, quarterTurn), Rect(-2.0f, 0.0f, 2.0f, 4.0f));
    const AffineTransform mirror = { -1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
    // The box origin is the new minimum corner (-4, 0), not the image of the old origin.
    EXPECT_EQ(RectApplyAffineTransform(rect, mirror), Rect(-4.0f, 0.0f, 4.0f, 2.0f));

    Mat4 turn;
    Mat4::createRotationY(static_cast<float>(M_PI), &turn); // mirrors x in the plane
    const Rect viaMatrix = RectApplyTransform(rect, turn);
    EXPECT_NEAR(viaMatrix.origin.x, -4.0f, 1e-5f);
    EXPECT_NEAR(viaMatrix.size.width, 4.0f, 1e-5f);
    // Height is compared exactly because a turn about y leaves y untouched, while x goes through
    // the sine and cosine of pi and is only near.
    EXPECT_EQ(viaMatrix.size.height, 2.0f);
}

TEST(AffineTransformTest, MatrixFormsAgreeWithTheAffineOnes)
{
    Mat4 m;
    m.translate(7.0f, 8.0f, 9.0f);
    m.m[0] = 2.0f;
    m.m[1] = 0.5f;
    m.m[4] = -1.0f;
    m.m[5] = 3.0f;
    AffineTransform t;
    // The 2D values come from elements 0, 1, 4 and 5, and the move from 12 and 13. The z
    // translation 9 is dropped.
    AffineTransformFromMat4(m, &t);
    EXPECT_EQ(t, (AffineTransform { 2.0f, 0.5f, -1.0f, 3.0f, 7.0f, 8.0f }));
    const Vec2 point(1.5f, -2.0f);
    EXPECT_EQ(PointApplyTransform(point, m), PointApplyAffineTransform(point, t));

    Mat4 other;
    Mat4::createRotationX(0.3f, &other);
    EXPECT_EQ(TransformConcat(m, other), m * other);
}

} // namespace
} // namespace kite
