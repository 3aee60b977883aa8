/*
 * Checks how a layout draws its background (a colour, a gradient or a nine-slice image) and how
 * scissor and stencil clipping cut its children, alone and nested. Each test reads back pixels,
 * and sometimes GL state, after frame(). The fixture's layout helper adds a clipping-enabled
 * layout of a given rect and clipping type under a parent, and fill adds a solid LayerColor.
 * Nesting is built by passing one layout as the next one's parent. Child positions are local to
 * their parent, and the expected world pixels account for this.
 */
#include "kite/ui/Layout.h"

#include "kite/scene/LayerColor.h"
#include "kite/scene/LayerGradient.h"
#include "kite/ui/Scale9Sprite.h"
#include "tests/ui/UITestSupport.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

namespace kite {
namespace {

using namespace test;
using ui::Layout;

class LayoutTest : public UITest {
protected:
    Layout* layout(const Rect& area, Layout::ClippingType clipping, Node* parent)
    {
        Layout* result = Layout::create();
        result->setContentSize(area.size);
        result->setPosition(area.origin);
        result->setClippingType(clipping);
        result->setClippingEnabled(true);
        parent->addChild(result);
        return result;
    }

    static LayerColor* fill(const Color4B& colour, const Rect& area, Node* parent)
    {
        LayerColor* layer = LayerColor::create(colour, area.size.width, area.size.height);
        layer->setPosition(area.origin);
        parent->addChild(layer);
        return layer;
    }
};

TEST_F(LayoutTest, ColourAndGradientBackgroundsSwitch)
{
    Layout* panel = Layout::create();
    panel->setContentSize(Size(100, 100));
    panel->setPosition(Vec2(100, 100));
    scene->addChild(panel);
    // Setting the solid colour and then the gradient pair keeps both. SOLID then draws red over
    // the panel's 100..200 square, and x 99 lies outside it.
    panel->setBackGroundColor(Color3B::RED);
    panel->setBackGroundColor(Color3B::GREEN, Color3B::BLUE);
    panel->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    frame();
    EXPECT_EQ(readPixel(150, 150), kRed);
    EXPECT_EQ(readPixel(99, 150), kBlack);

    panel->setBackGroundColorType(Layout::BackGroundColorType::GRADIENT);
    // Switching to GRADIENT drops the colour layer and makes a gradient layer of the panel's size.
    EXPECT_EQ(panel->getBackGroundColorLayer(), nullptr);
    ASSERT_NE(panel->getBackGroundGradientLayer(), nullptr);
    EXPECT_EQ(panel->getBackGroundGradientLayer()->getContentSize(), Size(100, 100));
    frame();
    // Down the default vector: the start colour at the top, the end colour at the bottom.
    const Pixel top = readPixel(150, 198);
    const Pixel bottom = readPixel(150, 101);
    // The loose bounds leave room for blending near rows 198 and 101, just inside the panel's
    // 100..200 height.
    EXPECT_GT(top[1], 240);
    EXPECT_LT(top[2], 15);
    EXPECT_GT(bottom[2], 240);
    EXPECT_LT(bottom[1], 15);

    panel->setContentSize(Size(200, 50));
    // The gradient layer follows the panel's new content size.
    EXPECT_EQ(panel->getBackGroundGradientLayer()->getContentSize(), Size(200, 50));
    panel->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(panel->getBackGroundGradientLayer(), nullptr);
    // At opacity 0 the solid background leaves (150, 120), inside the 200 x 50 panel, black.
    panel->setBackGroundColorOpacity(0);
    frame();
    EXPECT_EQ(readPixel(150, 120), kBlack);
}

TEST_F(LayoutTest, ABackgroundImageCentresAndStretchesInNineSliceMode)
{
    Layout* panel = Layout::create();
    panel->setBackGroundImageScale9Enabled(true);
    // Turning nine-slice on before any image creates the renderer, but with no sprite in it.
    ASSERT_NE(panel->getBackGroundImageRenderer(), nullptr) << "an empty renderer, nothing loaded";
    EXPECT_EQ(panel->getBackGroundImageRenderer()->getSprite(), nullptr);

    panel->setContentSize(Size(100, 40));
    panel->setPosition(Vec2(150, 180));
    panel->setBackGroundImage(kUIFiles + "nine.png");
    scene->addChild(panel);
    frame();
    // The 100 x 40 panel spans x 150..250 and y 180..220. The pixels near its top-left corner, its
    // bottom-right corner and its centre (200, 200) sample different parts of the 30 x 30 image
    // stretched over it.
    EXPECT_EQ(readPixel(155, 215), kRed);
    EXPECT_EQ(readPixel(245, 185), kWhite);
    EXPECT_EQ(readPixel(200, 200), kGrey);
    EXPECT_EQ(panel->getBackGroundImageTextureSize(), Size(30, 30));
}

TEST_F(LayoutTest, ScissorClippingCutsAtTheParentsEdges)
{
    struct Case {
        const char* name;
        Vec2 position;  // of the 100 x 100 inner layout in the outer one
        Rect expected;
    };
    // The outer layout spans world 100..300 both ways, and each inner one is placed in the outer's
    // local space. For example, "left" at (-50, 50) covers world 50..150 by 150..250, which the
    // outer edge cuts to (100, 150, 50, 100). An inner layout wholly outside gives an empty rect
    // at its own world origin.
    const Case cases[] = {
        { "left", { -50, 50 }, { 100, 150, 50, 100 } },
        { "right", { 150, 50 }, { 250, 150, 50, 100 } },
        { "top", { 50, 150 }, { 150, 250, 100, 50 } },
        { "bottom", { 50, -50 }, { 150, 100, 100, 50 } },
        { "all outside", { 300, 300 }, { 400, 400, 0, 0 } },
    };
    Layout* outer = layout(Rect(100, 100, 200, 200), Layout::ClippingType::SCISSOR, scene);
    for (const Case& c : cases) {
        Layout* inner = layout(Rect(c.position.x, c.position.y, 100, 100), Layout::ClippingType::SCISSOR, outer);
        EXPECT_EQ(inner->getClippingRect(), c.expected) << c.name;
        // Removing each inner layout keeps only one clipping child in the outer per case.
        inner->removeFromParent();
    }
}

TEST_F(LayoutTest, ContentAfterANestedScissorChildIsStillClipped)
{
    Layout* outer = layout(Rect(100, 100, 200, 200), Layout::ClippingType::SCISSOR, scene);
    Layout* inner = layout(Rect(-50, -50, 100, 100), Layout::ClippingType::SCISSOR, outer);
    // Larger than the inner layout, which cuts it.
    fill(Color4B(0, 255, 0, 255), Rect(-50, -50, 200, 200), inner);
    // Drawn after the inner layout, reaching out of the outer one on the right.
    fill(Color4B(255, 0, 0, 255), Rect(150, 0, 100, 200), outer)->setLocalZOrder(1);
    frame();

    // The inner layout covers world 50..150, which the outer cuts to 100..150, so green shows at
    // 120 but not at 160. The red layer spans world x 250..350 and must stop at the outer edge,
    // 300, even though it draws after the inner layout.
    EXPECT_EQ(readPixel(120, 120), kGreen);
    EXPECT_EQ(readPixel(160, 120), kBlack) << "cut by the inner layout";
    EXPECT_EQ(readPixel(90, 90), kBlack) << "cut by the outer layout";
    EXPECT_EQ(readPixel(280, 150), kRed);
    EXPECT_EQ(readPixel(320, 150), kBlack) << "the outer box is back after the inner layout";
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << "and off after the outer one";

    // The box follows the layouts when they move.
    outer->setPosition(Vec2(400, 100));
    // After the move the outer spans x 400..600. Green now shows at 420 and red is cut at 600,
    // while the old place at 120 is empty.
    frame();
    EXPECT_EQ(readPixel(420, 120), kGreen);
    EXPECT_EQ(readPixel(120, 120), kBlack);
    EXPECT_EQ(readPixel(620, 150), kBlack);
}

TEST_F(LayoutTest, ALayoutOfNoSizeClipsEverythingAway)
{
    Layout* empty = layout(Rect(100, 100, 0, 0), Layout::ClippingType::SCISSOR, scene);
    fill(Color4B(255, 0, 0, 255), Rect(0, 0, 100, 100), empty);
    frame();
    // The 0 x 0 clip hides even the part of the fill lying over world 100..200.
    EXPECT_EQ(readPixel(150, 150), kBlack);
}

TEST_F(LayoutTest, NestedStencilClippingShowsTheIntersection)
{
    // This uses the same geometry as the nested scissor test, so the same pixels are expected. The
    // stencil test must also be off again, with no GL error left.
    Layout* outer = layout(Rect(100, 100, 200, 200), Layout::ClippingType::STENCIL, scene);
    Layout* inner = layout(Rect(-50, -50, 100, 100), Layout::ClippingType::STENCIL, outer);
    // Larger than the inner layout, which cuts it.
    fill(Color4B(0, 255, 0, 255), Rect(-50, -50, 200, 200), inner);
    fill(Color4B(255, 0, 0, 255), Rect(150, 0, 100, 200), outer)->setLocalZOrder(1);
    frame();

    EXPECT_EQ(readPixel(120, 120), kGreen);
    EXPECT_EQ(readPixel(160, 120), kBlack) << "cut by the inner layout";
    EXPECT_EQ(readPixel(90, 90), kBlack) << "cut by the outer layout";
    EXPECT_EQ(readPixel(280, 150), kRed);
    EXPECT_EQ(readPixel(320, 150), kBlack) << "the outer clip holds after the inner layout";
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST)) << "off again, as it was before";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LayoutTest, StencilClippingDeeperThanTheStencilBitsStillDraws)
{
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    Node* parent = scene;
    Layout* outermost = nullptr;
    // bits + 2 levels nest more stencil clips than the buffer has bits. Each level after the first
    // sits at (0, 0) in its parent, so every level covers world 100..200.
    for (int depth = 0; depth < bits + 2; ++depth) {
        Layout* next
            = layout(Rect(depth == 0 ? 100 : 0, depth == 0 ? 100 : 0, 100, 100), Layout::ClippingType::STENCIL, parent);
        if (!outermost)
            outermost = next;
        parent = next;
    }
    fill(Color4B(0, 0, 255, 255), Rect(-50, -50, 200, 200), parent);
    frame();
    // The blue fill is larger than every level, so it must show inside and be cut at x 90 outside.
    EXPECT_EQ(readPixel(150, 150), kBlue);
    EXPECT_EQ(readPixel(90, 150), kBlack) << "the outer layouts still clip";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LayoutTest, SwitchingTheClippingTypeKeepsAStencilOnlyForStencilClipping)
{
    Layout* panel = layout(Rect(100, 100, 100, 100), Layout::ClippingType::STENCIL, scene);
    fill(Color4B(255, 0, 0, 255), Rect(-50, -50, 200, 200), panel);
    // This round trip through SCISSOR and back, followed by a resize to 50 x 50 (world 100..150),
    // expects red at x 125 and black at 175.
    panel->setClippingType(Layout::ClippingType::SCISSOR);
    panel->setClippingType(Layout::ClippingType::STENCIL);
    panel->setContentSize(Size(50, 50));
    frame();
    EXPECT_EQ(readPixel(125, 125), kRed);
    EXPECT_EQ(readPixel(175, 125), kBlack) << "the stencil shape follows the size";
    // With clipping off, the 200 x 200 fill shows past the layout's edge again.
    panel->setClippingEnabled(false);
    frame();
    EXPECT_EQ(readPixel(175, 125), kRed);
}

}  // namespace
}  // namespace kite
