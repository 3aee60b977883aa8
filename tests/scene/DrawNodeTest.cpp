/*
 * Checks how DrawNode builds triangle vertices for polygons and how they render. The counts follow
 * (count − 2) x 3 for the fill fan, plus 6 per edge for the band when the border has nonzero width
 * and nonzero alpha. A square gives 6, or 6 + 24 = 30 with a border, and a bordered triangle gives
 * 3 + 18 = 21. Fewer than three points, a negative count or no points give nothing. Other tests
 * cover the band's corner geometry, finite output for degenerate outlines, how the vertex room
 * grows, and pixels read back through the running-scene fixture.
 */
#include "kite/scene/DrawNode.h"

#include "kite/render/Renderer.h"
#include "kite/scene/Scene.h"
#include "tests/support/DirectorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kite {
namespace {

using Pixel = std::array<uint8_t, 4>;

void expectRgbNear(const Pixel& pixel, int r, int g, int b)
{
    // A tolerance of 2 per channel allows for rounding in colour conversion and blending.
    EXPECT_NEAR(pixel[0], r, 2);
    EXPECT_NEAR(pixel[1], g, 2);
    EXPECT_NEAR(pixel[2], b, 2);
}

// A 100 x 100 square given counter-clockwise with y upward; the pixel tests read at and around its
// edges x = 100, 200 and y = 100, 200.
const Vec2 kSquare[] = { Vec2(100.0f, 100.0f), Vec2(200.0f, 100.0f), Vec2(200.0f, 200.0f), Vec2(100.0f, 200.0f) };

using DrawNodeTest = test::RunningSceneTest;

struct PolygonCase {
    const char* name;
    int32_t count;
    float borderWidth;
    Color4F borderColor;
    // Expected number of triangle vertices, not of triangles.
    int32_t vertices;
};

TEST_F(DrawNodeTest, PolygonAddsFanTrianglesAndABandOnlyForAVisibleBorder)
{
    const PolygonCase cases[] = {
        { "no border", 4, 0.0f, Color4F(0, 0, 1, 1), 6 },
        { "opaque border", 4, 1.0f, Color4F(0, 0, 1, 1), 30 },
        { "transparent border", 4, 1.0f, Color4F(0, 0, 1, 0), 6 },
        { "triangle with border", 3, 2.0f, Color4F(0, 0, 1, 1), 21 },
        { "two points", 2, 1.0f, Color4F(0, 0, 1, 1), 0 },
        { "one point", 1, 1.0f, Color4F(0, 0, 1, 1), 0 },
        { "no points", 0, 1.0f, Color4F(0, 0, 1, 1), 0 },
        { "negative count", -3, 1.0f, Color4F(0, 0, 1, 1), 0 },
    };
    for (const PolygonCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawNode* node = DrawNode::create();
        node->drawPolygon(kSquare, c.count, Color4F(1, 0, 0, 1), c.borderWidth, c.borderColor);
        EXPECT_EQ(node->getTriangleVertexCount(), c.vertices);
    }
    DrawNode* node = DrawNode::create();
    // A null point array with a positive count also adds nothing.
    node->drawPolygon(nullptr, 4, Color4F(1, 0, 0, 1), 1.0f, Color4F(0, 0, 1, 1));
    EXPECT_EQ(node->getTriangleVertexCount(), 0);
}

TEST_F(DrawNodeTest, FillIsAFanFromTheFirstPointInTheFillColour)
{
    DrawNode* node = DrawNode::create();
    node->drawPolygon(kSquare, 4, Color4F(1.0f, 0.5f, 0.0f, 1.0f), 0.0f, Color4F(0, 0, 0, 0));
    const Vertex2D* v = node->getTriangleVertices();
    // The fan (0, 1, 2), (0, 2, 3) shares the first point.
    const Vec2 expected[] = { kSquare[0], kSquare[1], kSquare[2], kSquare[0], kSquare[2], kSquare[3] };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(v[i].position, expected[i]) << i;
        // Green 0.5 of 255 is 127.5 and is expected as 127; fill vertices carry zero texture
        // coordinates.
        EXPECT_EQ(v[i].color, Color4B(255, 127, 0, 255)) << i;
        EXPECT_EQ(v[i].texCoords.u, 0.0f);
        EXPECT_EQ(v[i].texCoords.v, 0.0f);
    }
}

TEST_F(DrawNodeTest, BandCornersLieOnTheDiagonalsSoTheBandReachesTheWidthEachSide)
{
    DrawNode* node = DrawNode::create();
    const float w = 3.0f;
    node->drawPolygon(kSquare, 4, Color4F(1, 0, 0, 1), w, Color4F(0, 0, 1, 1));
    // The band follows the six fill vertices.
    const Vertex2D* band = node->getTriangleVertices() + 6;
    // First edge, bottom (100,100)-(200,100): the perpendiculars of a counter-clockwise outline point
    // into the polygon, so the corners "inside" the edge (minus the offset) lie outside the square.
    EXPECT_TRUE(band[0].position.equals(Vec2(100.0f - w, 100.0f - w)));
    EXPECT_TRUE(band[1].position.equals(Vec2(200.0f + w, 100.0f - w)));
    EXPECT_TRUE(band[2].position.equals(Vec2(200.0f - w, 100.0f + w)));
    // Each corner is offset by w along both axes, on the square's diagonals, so the band stands w
    // from the edge line on either side.
    EXPECT_TRUE(band[4].position.equals(Vec2(100.0f + w, 100.0f + w)));
    // v marks the side across the band, −1 at the outer corner and 1 at the inner one, while u
    // stays 0.
    EXPECT_FLOAT_EQ(band[0].texCoords.v, -1.0f);
    EXPECT_FLOAT_EQ(band[2].texCoords.v, 1.0f);
    EXPECT_FLOAT_EQ(band[0].texCoords.u, 0.0f);
    EXPECT_EQ(band[0].color, Color4B(0, 0, 255, 255));
}

TEST_F(DrawNodeTest, RepeatedPointsAndEdgesThatTurnBackKeepFiniteVertices)
{
    // A repeated first point, three identical points, an edge that returns to its start, and a
    // line that turns back over itself: each gives zero-length edges or edges that reverse.
    const std::vector<std::vector<Vec2>> shapes = {
        { Vec2(0, 0), Vec2(0, 0), Vec2(10, 0), Vec2(10, 10) },
        { Vec2(5, 5), Vec2(5, 5), Vec2(5, 5) },
        { Vec2(0, 0), Vec2(10, 0), Vec2(0, 0) },
        { Vec2(0, 0), Vec2(10, 0), Vec2(20, 0), Vec2(10, 0) },
    };
    for (const std::vector<Vec2>& shape : shapes) {
        DrawNode* node = DrawNode::create();
        node->drawPolygon(
            shape.data(), static_cast<int32_t>(shape.size()), Color4F(1, 0, 0, 1), 2.0f, Color4F(0, 0, 1, 1));
        // ASSERT stops at a shape that draws nothing, since the finiteness loop would then check
        // nothing.
        ASSERT_GT(node->getTriangleVertexCount(), 0);
        for (int32_t i = 0; i < node->getTriangleVertexCount(); ++i) {
            const Vertex2D& v = node->getTriangleVertices()[i];
            EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y)) << "shape of " << shape.size();
            EXPECT_TRUE(std::isfinite(v.texCoords.u) && std::isfinite(v.texCoords.v));
        }
    }
}

TEST_F(DrawNodeTest, TriangleRoomGrowsByAtLeastItsSizeAndClearKeepsIt)
{
    DrawNode* node = DrawNode::create();
    EXPECT_EQ(node->getTriangleCapacity(), 512);
    EXPECT_TRUE(node->ensureCapacity(600));
    // The room of 512 grows to 512 + 600 = 1112 for a request of 600.
    EXPECT_EQ(node->getTriangleCapacity(), 1112);
    EXPECT_TRUE(node->ensureCapacity(1000));
    EXPECT_EQ(node->getTriangleCapacity(), 1112) << "room enough already";

    // 200 triangles of a fan keep their contents across growth.
    std::vector<Vec2> fan;
    // 202 points make a fan of 200 triangles, 600 vertices a round; three rounds give 1800.
    for (int i = 0; i < 202; ++i)
        fan.push_back(Vec2(std::cos(i * 0.031f) * 50.0f, std::sin(i * 0.031f) * 50.0f));
    for (int round = 0; round < 3; ++round)
        node->drawPolygon(fan.data(), static_cast<int32_t>(fan.size()), Color4F(1, 1, 1, 1), 0.0f, Color4F());
    EXPECT_EQ(node->getTriangleVertexCount(), 1800);
    // 1800 does not fit in 1112, and the room becomes 2224, twice 1112.
    EXPECT_EQ(node->getTriangleCapacity(), 2224);
    EXPECT_EQ(node->getTriangleVertices()[0].position, fan[0]);
    // The last vertex of the third round's last triangle (0, 200, 201) is fan[201].
    EXPECT_EQ(node->getTriangleVertices()[1799].position, fan[201]);

    node->clear();
    EXPECT_EQ(node->getTriangleVertexCount(), 0);
    // clear drops the vertices but keeps the room.
    EXPECT_EQ(node->getTriangleCapacity(), 2224);
    EXPECT_FALSE(node->ensureCapacity(-1));
    // Negative and very large requests fail and report false.
    EXPECT_FALSE(node->ensureCapacity(0x7fffffff)) << "beyond what one GL buffer can be given";
}

TEST_F(DrawNodeTest, FilledSquareAndItsBorderBandArePainted)
{
    DrawNode* node = DrawNode::create();
    node->drawPolygon(kSquare, 4, Color4F(1, 0, 0, 1), 5.0f, Color4F(0, 0, 1, 1));
    scene->addChild(node);
    frame();

    expectRgbNear(readPixel(150, 150), 255, 0, 0);
    // The band reaches 5 each side of the edge x = 100, from 95 to 105, so 106 is fill, 103 and 97
    // are band, and 93 is clear. The top edge y = 200 works alike with 203 and 207.
    expectRgbNear(readPixel(106, 150), 255, 0, 0);
    expectRgbNear(readPixel(103, 150), 0, 0, 255);  // inside half of the band
    expectRgbNear(readPixel(97, 150), 0, 0, 255);  // outside half of the band
    expectRgbNear(readPixel(150, 203), 0, 0, 255);
    expectRgbNear(readPixel(97, 97), 0, 0, 255);  // mitred corner
    expectRgbNear(readPixel(93, 150), 0, 0, 0);
    expectRgbNear(readPixel(150, 207), 0, 0, 0);
    EXPECT_EQ(director->getRenderer()->getDrawnBatches(), 1) << "one buffer, one draw call";
    // One batch of 30 vertices: 6 for the fill and 24 for the band.
    EXPECT_EQ(director->getRenderer()->getDrawnVertices(), 30);
}

TEST_F(DrawNodeTest, TransparentBorderAddsNothingAndTranslucentFillBlendsPremultiplied)
{
    DrawNode* plain = DrawNode::create();
    plain->drawPolygon(kSquare, 4, Color4F(0, 1, 0, 0.5f), 0.0f, Color4F());
    DrawNode* bordered = DrawNode::create();
    bordered->drawPolygon(kSquare, 4, Color4F(0, 1, 0, 0.5f), 5.0f, Color4F(1, 1, 1, 0));
    bordered->setPosition(Vec2(300.0f, 0.0f));
    scene->addChild(plain);
    scene->addChild(bordered);
    frame();

    // The copy with a transparent border, 300 to the right, must match the plain one across the
    // band's positions.
    for (int x : { 97, 103, 150, 197, 203 }) {
        EXPECT_EQ(readPixel(x, 150), readPixel(x + 300, 150)) << x;
        EXPECT_EQ(readPixel(150, x), readPixel(450, x)) << x;
    }
    // Green at alpha 0.5, premultiplied and blended over black, leaves about 127.
    expectRgbNear(readPixel(150, 150), 0, 127, 0);
    expectRgbNear(readPixel(97, 150), 0, 0, 0);
}

TEST_F(DrawNodeTest, NodeTransformAppliesAtDrawTimeAndAClearedNodeIssuesNoCommand)
{
    DrawNode* node = DrawNode::create();
    node->drawPolygon(kSquare, 4, Color4F(1, 1, 0, 1), 0.0f, Color4F());
    scene->addChild(node);
    frame();
    expectRgbNear(readPixel(150, 150), 255, 255, 0);

    // Moved by (400, 100), the square spans 500..600 by 200..300, so its old centre clears and
    // (550, 250) is yellow.
    node->setPosition(Vec2(400.0f, 100.0f));
    frame();
    expectRgbNear(readPixel(150, 150), 0, 0, 0);
    expectRgbNear(readPixel(550, 250), 255, 255, 0);

    node->clear();
    frame();
    expectRgbNear(readPixel(550, 250), 0, 0, 0);
    // A node with no vertices issues no draw batch.
    EXPECT_EQ(director->getRenderer()->getDrawnBatches(), 0);

    node->drawPolygon(kSquare, 4, Color4F(0, 1, 1, 1), 0.0f, Color4F());
    frame();
    expectRgbNear(readPixel(550, 250), 0, 255, 255);  // refilled after a clear
}

}  // namespace
}  // namespace kite
