/*
 * Covers Size arithmetic and the tolerant equals on Size and Rect. It also covers Rect's edge
 * rules: containsPoint and intersectsRect treat touching as inside or overlapping, and the max
 * extents are origin plus size.
 */
#include "kite/core/math/Geometry.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

TEST(SizeTest, ArithmeticAndTolerantEquality)
{
    EXPECT_EQ(Size(3.0f, 4.0f) + Size(1.0f, 1.0f), Size(4.0f, 5.0f));
    EXPECT_EQ(Size(3.0f, 4.0f) - Size(1.0f, 1.0f), Size(2.0f, 3.0f));
    EXPECT_EQ(Size(3.0f, 4.0f) * 2.0f, Size(6.0f, 8.0f));
    // Each component may differ by 1e-7 on either side of zero, but 2e-7 is too much, so the
    // tolerance lies between the two.
    EXPECT_TRUE(Size::ZERO.equals(Size(1e-7f, -1e-7f)));
    EXPECT_FALSE(Size::ZERO.equals(Size(0.0f, 2e-7f)));
    EXPECT_EQ(Size(), Size::ZERO);
}

TEST(RectTest, EqualsComparesOriginAndSizeWithinEpsilon)
{
    const Rect base(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_TRUE(base.equals(Rect(1.0f, 2.0f, 3.0f, 4.0f)));
    // One float step above 1 is exactly epsilon away: not equal.
    EXPECT_FALSE(base.equals(Rect(1.0000001f, 2.0f, 3.0f, 4.0f)));
    EXPECT_TRUE(Rect::ZERO.equals(Rect(1e-7f, 1e-7f, 1e-7f, 1e-7f)));
    EXPECT_FALSE(Rect::ZERO.equals(Rect(2e-7f, 0.0f, 0.0f, 0.0f)));
    // Size takes part in equality as well as origin, so 2e-7 on the height alone breaks it.
    EXPECT_FALSE(Rect::ZERO.equals(Rect(0.0f, 0.0f, 0.0f, 2e-7f)));
}

TEST(RectTest, ContainsPointIncludesEveryEdge)
{
    const Rect rect(0.0f, 0.0f, 10.0f, 10.0f);
    // Both the minimum and the maximum edge belong to the rect, so x and y from 0 to 10 inclusive
    // are inside.
    for (const Vec2& inside : { Vec2(10.0f, 10.0f), Vec2(0.0f, 5.0f), Vec2(0.0f, 0.0f), Vec2(5.0f, 10.0f) })
        EXPECT_TRUE(rect.containsPoint(inside)) << inside.x << ", " << inside.y;
    for (const Vec2& outside : { Vec2(10.001f, 5.0f), Vec2(-0.001f, 5.0f), Vec2(5.0f, 10.001f), Vec2(5.0f, -0.001f) })
        EXPECT_FALSE(rect.containsPoint(outside)) << outside.x << ", " << outside.y;
}

TEST(RectTest, IntersectsUnlessStrictlyBeside)
{
    const Rect rect(0.0f, 0.0f, 10.0f, 10.0f);
    EXPECT_TRUE(rect.intersectsRect(Rect(10.0f, 0.0f, 5.0f, 5.0f))); // shared edge
    EXPECT_TRUE(rect.intersectsRect(Rect(10.0f, 10.0f, 5.0f, 5.0f))); // shared corner
    EXPECT_TRUE(rect.intersectsRect(Rect(2.0f, 2.0f, 1.0f, 1.0f))); // inside
    // A zero-height rect crossing the area still intersects, since only rects lying strictly
    // beside are rejected.
    EXPECT_TRUE(rect.intersectsRect(Rect(-5.0f, 5.0f, 20.0f, 0.0f))); // zero height across it
    EXPECT_FALSE(rect.intersectsRect(Rect(10.5f, 0.0f, 5.0f, 5.0f))); // right
    EXPECT_FALSE(rect.intersectsRect(Rect(-6.0f, 0.0f, 5.0f, 5.0f))); // left
    EXPECT_FALSE(rect.intersectsRect(Rect(0.0f, 10.5f, 5.0f, 5.0f))); // above
    EXPECT_FALSE(rect.intersectsRect(Rect(0.0f, -6.0f, 5.0f, 5.0f))); // below
    EXPECT_FALSE(Rect(10.5f, 0.0f, 5.0f, 5.0f).intersectsRect(rect)); // symmetric
}

TEST(RectTest, ExtentsAndSetRect)
{
    Rect rect;
    rect.setRect(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(rect.getMinX(), 1.0f);
    // Max values are origin plus size: x is 1 + 3 = 4 and y is 2 + 4 = 6.
    EXPECT_EQ(rect.getMaxX(), 4.0f);
    EXPECT_EQ(rect.getMinY(), 2.0f);
    EXPECT_EQ(rect.getMaxY(), 6.0f);
}

} // namespace
} // namespace kite
