/*
 * Checks Vec2 and Vec3 by value: the tolerant equals against the exact ==, normalizing that leaves
 * zero and near-zero vectors unchanged, in-place and operator arithmetic, and the static cross and
 * subtract that write through an output pointer.
 */
#include "kite/core/math/Vec2.h"
#include "kite/core/math/Vec3.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

TEST(Vec2Test, EqualsAllowsDifferencesBelowFloatEpsilonOnly)
{
    struct Case {
        Vec2 other;
        bool equal;
    };
    // Each offset is tried both ways round, so equals must be symmetric; 1e-7 passes and 2e-7
    // fails, which places the tolerance between them.
    const Case cases[] = {
        { Vec2(1e-7f, 0.0f), true }, { Vec2(0.0f, -1e-7f), true }, { Vec2(2e-7f, 0.0f), false },
        { Vec2(0.0f, 2e-7f), false }, { Vec2(1.1920929e-7f, 0.0f), false }, // the bound itself is outside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Vec2::ZERO.equals(c.other), c.equal) << c.other.x << ", " << c.other.y;
        EXPECT_EQ(c.other.equals(Vec2::ZERO), c.equal);
    }
    // The exact operator stays exact.
    EXPECT_FALSE(Vec2(1e-7f, 0.0f) == Vec2::ZERO);
}

TEST(Vec2Test, GetNormalizedKeepsUnitAndZeroVectors)
{
    EXPECT_EQ(Vec2(0.0f, 0.0f).getNormalized(), Vec2(0.0f, 0.0f));
    // Worked number: the length of (3, 4) is 5, so the unit vector is (0.6, 0.8).
    const Vec2 unit = Vec2(3.0f, 4.0f).getNormalized();
    EXPECT_FLOAT_EQ(unit.x, 0.6f);
    EXPECT_FLOAT_EQ(unit.y, 0.8f);
    EXPECT_EQ(Vec2(1.0f, 0.0f).getNormalized(), Vec2(1.0f, 0.0f));
    // Below the tolerance a length counts as zero: no division by a denormal.
    EXPECT_EQ(Vec2(1e-38f, 0.0f).getNormalized(), Vec2(1e-38f, 0.0f));
}

TEST(Vec2Test, InPlaceArithmeticAndLength)
{
    // Traced: (1, 2) + (3, 4) = (4, 6), minus (1, 0) gives (3, 6), and halving gives (1.5, 3).
    Vec2 v(1.0f, 2.0f);
    v.add(Vec2(3.0f, 4.0f));
    v.subtract(Vec2(1.0f, 0.0f));
    v.scale(0.5f);
    EXPECT_EQ(v, Vec2(1.5f, 3.0f));
    EXPECT_FLOAT_EQ(Vec2(3.0f, 4.0f).length(), 5.0f);
    EXPECT_EQ(Vec2(1.0f, 2.0f) + Vec2(3.0f, 4.0f) - Vec2(1.0f, 1.0f), Vec2(3.0f, 5.0f));
}

TEST(Vec3Test, CrossDotAndSubtract)
{
    Vec3 x(1.0f, 0.0f, 0.0f);
    const Vec3 y(0.0f, 1.0f, 0.0f);
    Vec3 z;
    Vec3::cross(x, y, &z);
    EXPECT_EQ(z, Vec3(0.0f, 0.0f, 1.0f));
    // Worked: (2, 3, 4) x (5, 6, 7) is (21 - 24, 20 - 14, 12 - 15) = (-3, 6, -3).
    Vec3::cross(Vec3(2.0f, 3.0f, 4.0f), Vec3(5.0f, 6.0f, 7.0f), &z);
    EXPECT_EQ(z, Vec3(3.0f * 7 - 4.0f * 6, 4.0f * 5 - 2.0f * 7, 2.0f * 6 - 3.0f * 5));
    // The destination may be an input.
    Vec3::cross(x, y, &x);
    EXPECT_EQ(x, Vec3(0.0f, 0.0f, 1.0f));

    // Traced: 1 * 4 + 2 * (-5) + 3 * 6 = 4 - 10 + 18 = 12.
    EXPECT_FLOAT_EQ(Vec3(1.0f, 2.0f, 3.0f).dot(Vec3(4.0f, -5.0f, 6.0f)), 12.0f);
    Vec3 difference;
    Vec3::subtract(Vec3(5.0f, 5.0f, 5.0f), Vec3(1.0f, 2.0f, 3.0f), &difference);
    EXPECT_EQ(difference, Vec3(4.0f, 3.0f, 2.0f));
}

TEST(Vec3Test, NormalizeFollowsTheSameRulesAsVec2)
{
    Vec3 v(0.0f, 3.0f, 4.0f);
    v.normalize();
    EXPECT_FLOAT_EQ(v.y, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    EXPECT_FLOAT_EQ(v.length(), 1.0f);

    // A default Vec3 is the zero vector here, and normalizing it must leave it zero rather than
    // divide by a zero length.
    Vec3 zero;
    zero.normalize();
    EXPECT_EQ(zero, Vec3());
}

} // namespace
} // namespace kite
