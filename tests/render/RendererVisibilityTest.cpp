/*
 * Checks Renderer::checkVisibility with no GL view, on a renderer fed by a frame source that
 * reports an 800 x 480 window and whether the visit is for a camera other than the default. placed
 * builds the node transforms; the cases cover boxes near each window edge, scaled and turned
 * boxes, the camera rule, and how beginVisit fixes the source's answers until render or clean.
 */
#include "kite/render/Renderer.h"

#include <cmath>
#include <gtest/gtest.h>

namespace kite::test {
namespace {

// Returns the translation times a rotation scaled evenly in x and y, so a local point is scaled
// and turned about the origin, then moved by (x, y); for placed(-60, 190, -45) the corner (100,
// 100) goes to x = -60 + 100 cos 45 + 100 sin 45, about 81.
Mat4 placed(float x, float y, float rotationDegrees = 0.0f, float scale = 1.0f)
{
    Mat4 transform;
    transform.translate(x, y, 0.0f);
    const float radians = rotationDegrees * 3.14159265f / 180.0f;
    Mat4 rotation;
    rotation.m[0] = std::cos(radians) * scale;
    rotation.m[1] = std::sin(radians) * scale;
    rotation.m[4] = -std::sin(radians) * scale;
    rotation.m[5] = std::cos(radians) * scale;
    transform.multiply(rotation);
    return transform;
}

class RendererVisibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RendererFrameSource source;
        source.winSize = [] { return Size(800, 480); };
        // The flag is read on each call to the source, so a test can flip otherCamera between
        // checks.
        source.visitsOtherCamera = [this] { return otherCamera; };
        renderer.setFrameSource(source);
    }

    Renderer renderer;
    bool otherCamera = false;
};

TEST_F(RendererVisibilityTest, ContentBoxAgainstTheWindow)
{
    const Size box(100, 100);
    struct Case {
        const char* name;
        Mat4 transform;
        bool visible;
    } const cases[] = {
        { "inside", placed(350, 190), true },
        { "overlapping the left edge", placed(-99, 190), true },
        { "entirely left", placed(-101, 190), false },
        { "touching the left edge from outside", placed(-100, 190), false },
        { "entirely right", placed(800, 190), false },
        { "entirely above", placed(350, 481), false },
        { "entirely below", placed(350, -150), false },
        { "scaled down just outside", placed(-51, 190, 0, 0.5f), false },
        { "scaled up reaching in", placed(-150, 190, 0, 2.0f), true },
        // Turned about its corner at x = -60: by -45 degrees its far corner reaches x = 81; by 135 degrees
        // the whole box swings further left.
        { "rotated into view", placed(-60, 190, -45), true },
        { "rotated, still outside", placed(-60, 190, 135), false },
    };
    // Edges are strict: placed(-100, ...) spans x -100..0 and is outside, and at half scale
    // placed(-51, ...) spans -51..-1; at double scale placed(-150, ...) spans -150..50 and reaches
    // in.
    for (const Case& c : cases)
        EXPECT_EQ(renderer.checkVisibility(c.transform, box), c.visible) << c.name;
}

TEST_F(RendererVisibilityTest, OnlyTheDefaultCameraCulls)
{
    otherCamera = true;
    EXPECT_TRUE(renderer.checkVisibility(placed(-1000, -1000), Size(10, 10)));
    otherCamera = false;
    EXPECT_FALSE(renderer.checkVisibility(placed(-1000, -1000), Size(10, 10)));
}

TEST_F(RendererVisibilityTest, AVisitReadsTheFrameSourceOnceUntilRender)
{
    int windowReads = 0;
    RendererFrameSource source;
    source.winSize = [&windowReads] {
        ++windowReads;
        return Size(800, 480);
    };
    source.visitsOtherCamera = [this] { return otherCamera; };
    renderer.setFrameSource(source);
    const Mat4 outside = placed(-1000, -1000);
    const Size box(10, 10);

    // beginVisit reads the window size and the camera flag once; flipping otherCamera afterwards
    // changes nothing until render or clean, after which the next check asks the source again.
    renderer.beginVisit();
    otherCamera = true;
    for (int node = 0; node < 3; ++node)
        EXPECT_FALSE(renderer.checkVisibility(outside, box)) << "the camera of the visit's start holds";
    EXPECT_EQ(windowReads, 1);

    renderer.render();
    EXPECT_TRUE(renderer.checkVisibility(outside, box)) << "after render the source is asked again";

    renderer.beginVisit();
    otherCamera = false;
    EXPECT_TRUE(renderer.checkVisibility(outside, box)) << "a visit of another camera culls nothing";
    renderer.clean();
    EXPECT_FALSE(renderer.checkVisibility(outside, box));
}

// With no frame source set, every box counts as visible, inside a visit or not.
TEST(RendererVisibilityWithoutWindowTest, EverythingIsVisible)
{
    Renderer renderer;
    EXPECT_TRUE(renderer.checkVisibility(placed(-1000, -1000), Size(10, 10)));
    renderer.beginVisit();
    EXPECT_TRUE(renderer.checkVisibility(placed(-1000, -1000), Size(10, 10)));
}

} // namespace
} // namespace kite::test
