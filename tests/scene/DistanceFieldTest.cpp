#include "kite/scene/DistanceField.h"

#include <gtest/gtest.h>

#include <vector>

namespace kite {
namespace {

TEST(DistanceFieldTest, AGlyphOf10By12GivesA16By18FieldWithItsTopRowFirst)
{
    // A solid 10 x 12 block: its own edge runs along the bitmap's border.
    const int32_t width = 10;
    const int32_t height = 12;
    const std::vector<unsigned char> glyph(width * height, 255);
    const std::vector<unsigned char> field = makeDistanceMap(glyph.data(), width, height);
    ASSERT_EQ(field.size(), 16u * 18u);
    const auto at = [&](int32_t x, int32_t y) { return static_cast<int>(field[y * 16 + x]); };

    // Inside: the block occupies columns 3..12 and rows 0..11.
    EXPECT_GT(at(7, 6), 128 + 16 * 3) << "deep inside";
    EXPECT_GT(at(3, 6), 128);
    // Outside: to the left and right margins and the rows below.
    EXPECT_LT(at(1, 6), 128);
    EXPECT_GT(at(7, 12), at(7, 14));
    EXPECT_GT(at(7, 14), at(7, 17)) << "further below, lower still";
    EXPECT_LT(at(14, 6), 128);
    // Bytes fall off by about 16 per pixel moving out of the block.
    EXPECT_NEAR(at(2, 6) - at(1, 6), 16, 3);
}

TEST(DistanceFieldTest, AHalfCoveredEdgeSitsAt128)
{
    // Row of coverage 255 | 128 | 0: the middle column is on the edge.
    const std::vector<unsigned char> glyph = { 255, 128, 0, 255, 128, 0, 255, 128, 0 };
    const std::vector<unsigned char> field = makeDistanceMap(glyph.data(), 3, 3);
    ASSERT_EQ(field.size(), 9u * 9u);
    EXPECT_NEAR(field[1 * 9 + 4], 128, 2);
    EXPECT_GT(field[1 * 9 + 3], 128);
    EXPECT_LT(field[1 * 9 + 5], 128);
}

TEST(DistanceFieldTest, EdgeDistanceFollowsCoverageAndDirection)
{
    struct Case {
        double gx, gy, a, expected;
    };
    const Case cases[] = {
        { 0.0, 1.0, 0.5, 0.0 },
        { 0.0, 1.0, 0.25, 0.25 },
        { 1.0, 0.0, 1.0, -0.5 },
        // A diagonal edge: the corner regions bend the straight line.
        { 1.0, 1.0, 0.5, 0.0 },
        { 1.0, 1.0, 0.0, 0.70710678 },
    };
    for (const Case& c : cases)
        EXPECT_NEAR(edgeDistance(c.gx, c.gy, c.a), c.expected, 1e-6) << c.gx << "," << c.gy << "," << c.a;
}

TEST(DistanceFieldTest, TheTransformMeasuresFromTheNearestEdge)
{
    // One fully covered pixel at the left end of the middle row of 5 x 3.
    const int32_t w = 5;
    const int32_t h = 3;
    std::vector<double> img(w * h, 0.0);
    img[1 * w + 0] = 1.0;
    std::vector<double> gx;
    std::vector<double> gy;
    computeGradient(img, w, h, gx, gy);
    std::vector<int16_t> dx;
    std::vector<int16_t> dy;
    std::vector<double> dist;
    distanceTransform(img, gx, gy, w, h, dx, dy, dist);
    EXPECT_EQ(dist[1 * w + 0], 0.0);
    // Each step right is one pixel further (the covered pixel's own edge distance is -0.5).
    EXPECT_NEAR(dist[1 * w + 4] - dist[1 * w + 3], 1.0, 1e-9);
    EXPECT_EQ(dx[1 * w + 4], 4);
    EXPECT_EQ(dy[1 * w + 4], 0);
}

}  // namespace
}  // namespace kite
