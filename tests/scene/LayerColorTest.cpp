/*
 * Checks LayerColor and LayerGradient by their quad data and by pixels read back after a frame in
 * a running 800x480 scene cleared to black. Corner arrays are ordered bottom-left, bottom-right,
 * top-left, top-right, as the resize test shows. Vertex colours are compared as floats in 0..1
 * within 1e-4, and pixels as 0..255 values within 2. Gradient cases give each corner's share of
 * the start colour, from which the whole expected corner colour is built.
 */
#include "kite/scene/LayerColor.h"
#include "kite/scene/LayerGradient.h"

#include "kite/render/Renderer.h"
#include "kite/scene/Scene.h"
#include "tests/support/DirectorTestSupport.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

using test::TestGLView;
using Pixel = std::array<uint8_t, 4>;

// The tolerance absorbs float rounding of values such as 128 / 255.
void expectColor(const Color4F& actual, float r, float g, float b, float a)
{
    EXPECT_NEAR(actual.r, r, 1e-4);
    EXPECT_NEAR(actual.g, g, 1e-4);
    EXPECT_NEAR(actual.b, b, 1e-4);
    EXPECT_NEAR(actual.a, a, 1e-4);
}

// Red, green and blue of a pixel within one step of the expected values.
void expectRgbNear(const Pixel& pixel, int r, int g, int b)
{
    // Alpha is not compared, since the read-back pixel is the blended result on the black window.
    EXPECT_NEAR(pixel[0], r, 2);
    EXPECT_NEAR(pixel[1], g, 2);
    EXPECT_NEAR(pixel[2], b, 2);
}

// A running scene on an 800x480 view cleared to black.
class LayerColorTest : public test::RunningSceneTest { };

TEST_F(LayerColorTest, ColourInitialisationSetsBlendSizeAndVertexColours)
{
    // With no size given, the layer takes the 800 x 480 window size; opacity 128 becomes alpha 128
    // / 255, about 0.502, on every corner.
    LayerColor* layer = LayerColor::createWithColor(Color4B(255, 0, 0, 128));
    EXPECT_EQ(layer->getContentSize(), Size(800.0f, 480.0f));
    EXPECT_EQ(layer->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(layer->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(layer->getOpacity(), 128);
    for (int i = 0; i < 4; ++i)
        expectColor(layer->getSquareColors()[i], 1.0f, 0.0f, 0.0f, 128.0f / 255.0f);
    EXPECT_EQ(layer->getDescription(), "<LayerColor | Tag = -1>");

    // A layer created without a colour has all four corners transparent black.
    LayerColor* empty = LayerColor::create();
    expectColor(empty->getSquareColors()[0], 0.0f, 0.0f, 0.0f, 0.0f);
}

TEST_F(LayerColorTest, ResizingMovesTheQuadCorners)
{
    // Created at 30 x 20 and then resized, the corners follow the new content size, not the one
    // given at creation.
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 255, 255), 30.0f, 20.0f);
    layer->setContentSize(Size(60.0f, 40.0f));
    const Vec2* vertices = layer->getSquareVertices();
    EXPECT_EQ(vertices[0], Vec2(0.0f, 0.0f));
    EXPECT_EQ(vertices[1], Vec2(60.0f, 0.0f));
    EXPECT_EQ(vertices[2], Vec2(0.0f, 40.0f));
    EXPECT_EQ(vertices[3], Vec2(60.0f, 40.0f));
}

TEST_F(LayerColorTest, ColourAndOpacityChangesReachTheVertices)
{
    LayerColor* layer = LayerColor::createWithColor(Color4B(255, 255, 255, 255));
    layer->setColor(Color3B(0, 255, 0));
    // Opacity 51 gives alpha 51 / 255 = 0.2 on each corner, alongside the new green.
    layer->setOpacity(51);
    expectColor(layer->getSquareColors()[3], 0.0f, 1.0f, 0.0f, 0.2f);
}

TEST_F(LayerColorTest, DrawsItsRectangleInOneCallBlendedOverWhatIsBelow)
{
    // The red layer covers x 10..110 and y 10..60: (105, 55) lies inside, (115, 15) and (15, 65)
    // just outside.
    LayerColor* solid = LayerColor::create(Color4B(255, 0, 0, 255), 100.0f, 50.0f);
    solid->setPosition(Vec2(10.0f, 10.0f));
    LayerColor* half = LayerColor::create(Color4B(0, 255, 0, 128), 100.0f, 50.0f);
    half->setPosition(Vec2(300.0f, 10.0f));
    scene->addChild(solid);
    scene->addChild(half);
    frame();

    expectRgbNear(readPixel(15, 15), 255, 0, 0);
    expectRgbNear(readPixel(105, 55), 255, 0, 0);
    expectRgbNear(readPixel(115, 15), 0, 0, 0);
    expectRgbNear(readPixel(15, 65), 0, 0, 0);
    // Green at alpha 128 over black blends to about 128 green.
    expectRgbNear(readPixel(350, 30), 0, 128, 0);
    // One batch per layer, each of four corner vertices, giving 8 vertices.
    EXPECT_EQ(director->getRenderer()->getDrawnBatches(), 2);
    EXPECT_EQ(director->getRenderer()->getDrawnVertices(), 8);
}

TEST_F(LayerColorTest, DrawingFollowsTheNodeTransform)
{
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 255, 255), 40.0f, 40.0f);
    // With the anchor honoured, the layer's centre goes to (400, 240); scale 2 makes it 80 wide,
    // covering 360..440 and 200..280, so the probes sit 2 or 3 pixels inside and outside those
    // edges.
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setPosition(Vec2(400.0f, 240.0f));
    layer->setScale(2.0f);
    scene->addChild(layer);
    frame();

    // Centred on (400, 240), 80 points wide after scaling.
    expectRgbNear(readPixel(362, 202), 0, 0, 255);
    expectRgbNear(readPixel(437, 277), 0, 0, 255);
    expectRgbNear(readPixel(358, 240), 0, 0, 0);
    expectRgbNear(readPixel(400, 283), 0, 0, 0);
}

struct GradientCase {
    const char* name;
    Vec2 vector;
    bool compressed;
    float startShare[4];  // bottom-left, bottom-right, top-left, top-right
};

TEST_F(LayerColorTest, GradientVertexColoursRunFromTheVectorTailToItsHead)
{
    // In the uncompressed case the bottom corners take share c of the start colour and the top
    // ones 1 − c, symmetric about 0.5.
    const float c = 0.1464466f;
    const GradientCase cases[] = {
        { "down", Vec2(0.0f, -1.0f), true, { 0.0f, 0.0f, 1.0f, 1.0f } },
        { "right", Vec2(1.0f, 0.0f), true, { 1.0f, 0.0f, 1.0f, 0.0f } },
        { "diagonal", Vec2(1.0f, 1.0f), true, { 1.0f, 0.5f, 0.5f, 0.0f } },
        { "down uncompressed", Vec2(0.0f, -1.0f), false, { c, c, 1.0f - c, 1.0f - c } },
        { "long vector", Vec2(0.0f, -7.0f), true, { 0.0f, 0.0f, 1.0f, 1.0f } },
    };
    // Start is opaque red and end is transparent blue, so a corner with start share t must be (t,
    // 0, 1 − t, t), alpha blending from 1 to 0 as well; "down" and "long vector" give equal
    // results, so only the vector's direction counts.
    for (const GradientCase& expected : cases) {
        SCOPED_TRACE(expected.name);
        LayerGradient* layer = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 0), expected.vector);
        layer->setCompressedInterpolation(expected.compressed);
        for (int i = 0; i < 4; ++i) {
            const float t = expected.startShare[i];
            expectColor(layer->getSquareColors()[i], t, 0.0f, 1.0f - t, t);
        }
    }
}

TEST_F(LayerColorTest, GradientWithoutDirectionIsSolidAndOpacityScalesBothEnds)
{
    LayerGradient* layer = LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 128));
    // A zero vector gives every corner the start colour at full alpha, the end colour being
    // ignored.
    layer->setVector(Vec2(0.0f, 0.0f));
    for (int i = 0; i < 4; ++i)
        expectColor(layer->getSquareColors()[i], 1.0f, 0.0f, 0.0f, 1.0f);

    layer->setVector(Vec2(0.0f, -1.0f));
    // Opacity scales both ends: top corners get 128 / 255, bottom corners that times the end's own
    // alpha 128 / 255.
    layer->setOpacity(128);
    const float o = 128.0f / 255.0f;
    expectColor(layer->getSquareColors()[2], 1.0f, 0.0f, 0.0f, o);
    expectColor(layer->getSquareColors()[0], 0.0f, 0.0f, 1.0f, o * 128.0f / 255.0f);

    // New start and end colours keep the opacities already applied to each end.
    layer->setStartColor(Color3B(0, 255, 0));
    layer->setEndColor(Color3B(255, 255, 255));
    expectColor(layer->getSquareColors()[3], 0.0f, 1.0f, 0.0f, o);
    expectColor(layer->getSquareColors()[1], 1.0f, 1.0f, 1.0f, o * 128.0f / 255.0f);
    EXPECT_EQ(layer->getDescription(), "<LayerGradient | Tag = -1>");
}

TEST_F(LayerColorTest, DefaultGradientLayerIsOpaqueBlack)
{
    LayerGradient* layer = LayerGradient::create();
    for (int i = 0; i < 4; ++i)
        expectColor(layer->getSquareColors()[i], 0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(layer->getVector(), Vec2(0.0f, -1.0f));
    EXPECT_TRUE(layer->isCompressedInterpolation());
}

TEST_F(LayerColorTest, GradientIsDrawnFromTheTopColourToTheBottomColour)
{
    // The default vector points down, so row 479 (the top) is red and row 0 blue; the middle row
    // is about half of each, and a whole row has one colour.
    scene->addChild(LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255)));
    frame();

    expectRgbNear(readPixel(400, 479), 255, 0, 0);
    expectRgbNear(readPixel(400, 0), 0, 0, 255);
    const Pixel middle = readPixel(400, 240);
    EXPECT_NEAR(middle[0], 127, 3);
    EXPECT_NEAR(middle[2], 127, 3);
    EXPECT_EQ(readPixel(0, 240), readPixel(799, 240)) << "rows are uniform";
}

}  // namespace
}  // namespace kite
