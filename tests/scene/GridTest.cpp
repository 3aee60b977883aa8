/*
 * Checks Grid3D's mesh layout and size limits, its capture and blit through NodeGrid, and the grid
 * actions PageTurn3D and StopGrid, all in a running scene on an 800x480 view. Pixel tests render a
 * picture once directly and once through an active grid. They then compare the framebuffer
 * read-backs channel by channel, leaving out alpha. A helper node leaves junk buffers bound during
 * the renderer's pass, to show that the blit does not rely on that binding. Action tests step
 * frames, or call update with a chosen time, and inspect the grid that the node grid holds.
 */
#include "kite/scene/Grid.h"
#include "kite/scene/ActionGrid.h"
#include "kite/scene/NodeGrid.h"

#include "kite/render/CustomCommand.h"
#include "kite/render/Grabber.h"
#include "kite/render/Renderer.h"
#include "kite/render/Texture2D.h"
#include "kite/scene/ActionManager.h"
#include "kite/scene/DrawNode.h"
#include "kite/scene/LayerColor.h"
#include "kite/scene/Scene.h"
#include "tests/support/DirectorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace kite {
namespace {

// Every pixel of the 800x480 surface, bottom row first.
std::vector<uint8_t> readFramebuffer()
{
    // Four bytes per pixel; the size must match the view, since both pictures are compared byte
    // for byte.
    std::vector<uint8_t> pixels(800 * 480 * 4);
    glReadPixels(0, 0, 800, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The largest difference of one colour channel between two pictures.
int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int largest = 0;
    // Walks the length of a, so b must be at least as long; here both come from readFramebuffer.
    for (size_t i = 0; i < a.size(); ++i) {
        // The fourth byte of every pixel is alpha, which is left out of the comparison.
        if (i % 4 != 3)
            largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    }
    return largest;
}

// Binds junk buffers in the renderer's turn, as a node that leaves its buffers bound would.
class BufferLeavingNode : public Node {
public:
    static BufferLeavingNode* create()
    {
        auto* node = new BufferLeavingNode();
        node->autorelease();
        return node;
    }
    // GL ignores the name 0, so a node whose command never ran deletes nothing.
    ~BufferLeavingNode() override { glDeleteBuffers(2, _buffers); }

    void draw(Renderer* renderer, const Mat4&, uint32_t) override
    {
        // Re-initialised on each draw with the node's global Z, so the command sorts with the rest
        // of the frame.
        _command.init(_globalZOrder);
        // Runs when the renderer executes the command, not inside draw; the buffers are made and
        // filled with junk only on the first run.
        _command.func = [this]() {
            if (_buffers[0] == 0) {
                glGenBuffers(2, _buffers);
                const std::vector<uint8_t> junk(4096, 0xEE);
                glBindBuffer(GL_ARRAY_BUFFER, _buffers[0]);
                glBufferData(GL_ARRAY_BUFFER, 4096, junk.data(), GL_STATIC_DRAW);
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffers[1]);
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, 4096, junk.data(), GL_STATIC_DRAW);
            }
            // Bound on every run, so the binding is still in place for whatever the renderer
            // executes next.
            glBindBuffer(GL_ARRAY_BUFFER, _buffers[0]);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffers[1]);
        };
        renderer->addCommand(&_command);
    }

private:
    // Kept as a member because the renderer is handed its address and runs it after draw returns.
    CustomCommand _command;
    GLuint _buffers[2] = { 0, 0 };
};

// A running scene on an 800x480 view cleared to black.
class GridTest : public test::RunningSceneTest {
protected:
    // A few coloured shapes over the whole window, to be drawn directly or through a grid.
    Node* makePicture()
    {
        // A full-window background, a rectangle filling the top-right corner from 680,410, and an
        // outlined triangle.
        Node* picture = Node::create();
        picture->addChild(LayerColor::create(Color4B(30, 60, 90, 255), 800.0f, 480.0f));
        LayerColor* corner = LayerColor::create(Color4B(250, 200, 10, 255), 120.0f, 70.0f);
        corner->setPosition(Vec2(680.0f, 410.0f));
        picture->addChild(corner);
        DrawNode* shape = DrawNode::create();
        const Vec2 triangle[] = { Vec2(100, 50), Vec2(400, 80), Vec2(230, 400) };
        shape->drawPolygon(triangle, 3, Color4F(0.9f, 0.1f, 0.3f, 1.0f), 4.0f, Color4F(1, 1, 1, 1));
        picture->addChild(shape);
        return picture;
    }
};

TEST_F(GridTest, SixteenByTwelveMeshOverAPowerOfTwoGrabTexture)
{
    // 16 by 12 cells give 17 x 13 = 221 points and 16 x 12 x 6 = 1152 indices. The grab texture
    // holding 800x480 is 1024x512, so a step is 1024 / 16 = 64 across by 512 / 12 up.
    Grid3D* grid = Grid3D::create(Size(16.0f, 12.0f));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getVertexCount(), 221u);
    EXPECT_EQ(grid->getIndices().size(), 1152u);
    EXPECT_EQ(grid->getTexture()->getPixelsWide(), 1024);
    EXPECT_EQ(grid->getTexture()->getPixelsHigh(), 512);
    EXPECT_FALSE(grid->isActive());
    EXPECT_EQ(grid->getReuseCount(), 0);
    EXPECT_FLOAT_EQ(grid->getStep().x, 64.0f);
    EXPECT_FLOAT_EQ(grid->getStep().y, 512.0f / 12.0f);

    // Cell (0, 0): corners a = 0, b = 13, c = 14, d = 1.
    const std::vector<GLushort> first(grid->getIndices().begin(), grid->getIndices().begin() + 6);
    // Point (i, j) sits at index i x 13 + j, so the cell splits into the triangles a, b, d and b,
    // c, d.
    EXPECT_EQ(first, (std::vector<GLushort> { 0, 13, 1, 13, 14, 1 }));
    // Cell (1, 0) is the next one across.
    EXPECT_EQ(grid->getIndices()[6], 13);
    // The last point is the far corner, in points and in texture coordinates.
    EXPECT_EQ(grid->getOriginalVertex(Vec2(16, 12)), Vec3(1024.0f, 512.0f, 0.0f));
    // Point 220 is (16, 12), since 16 x 13 + 12 = 220, with two texture floats per point.
    EXPECT_FLOAT_EQ(grid->getTexCoordinates()[220 * 2], 1.0f);
    EXPECT_FLOAT_EQ(grid->getTexCoordinates()[220 * 2 + 1], 1.0f);
    EXPECT_EQ(grid->getOriginalVertex(Vec2(3, 2)), Vec3(192.0f, 2 * 512.0f / 12.0f, 0.0f));
    EXPECT_EQ(grid->getOriginalVertex(Vec2(17, 0)), Vec3()) << "outside the grid";
}

TEST_F(GridTest, GridsBeyondSixteenBitIndicesOrOfNegativeSizeAreRefused)
{
    // 255 x 255 cells need 256 x 256 points, indexed 0 to 65,535 in GLushort; one more column
    // makes 257 x 256 = 65,792 points.
    EXPECT_NE(Grid3D::create(Size(255.0f, 255.0f)), nullptr) << "65,536 points still fit";
    EXPECT_EQ(Grid3D::create(Size(256.0f, 255.0f)), nullptr);
    EXPECT_EQ(Grid3D::create(Size(300.0f, 300.0f)), nullptr);
    EXPECT_EQ(Grid3D::create(Size(-2.0f, 4.0f)), nullptr);
    EXPECT_EQ(Grid3D::create(Size(NAN, 4.0f)), nullptr);
}

TEST_F(GridTest, ActiveFlatGridDrawsTheSamePixelsAsDrawingDirectly)
{
    // Under the 2D projection a point maps to a pixel exactly (the 3D one is a hair smaller than the
    // window), so the texture is read back texel for pixel.
    director->setProjection(Director::Projection::_2D);
    Node* direct = makePicture();
    scene->addChild(direct);
    // The reference picture, drawn straight into the framebuffer.
    frame();
    const std::vector<uint8_t> expected = readFramebuffer();
    direct->removeFromParent();

    NodeGrid* node = NodeGrid::create();
    node->setTarget(makePicture());
    // Buffers left bound by what is drawn before the blit must not change what it reads.
    node->addChild(BufferLeavingNode::create());
    Grid3D* grid = Grid3D::create(Size(16.0f, 12.0f));
    node->setGrid(grid);
    // Activated so that this frame captures the target and blits it through the flat mesh.
    grid->setActive(true);
    scene->addChild(node);
    frame();
    EXPECT_LE(largestDifference(readFramebuffer(), expected), 2);
    // The blit must also leave no GL error behind while the junk buffers are bound.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Switched off, the node grid draws its target directly again.
    grid->setActive(false);
    frame();
    EXPECT_LE(largestDifference(readFramebuffer(), expected), 2);
}

TEST_F(GridTest, CaptureRestoresTheFramebufferThatWasReallyBound)
{
    // Stand in for a surface that is not framebuffer 0.
    Texture2D* target = new Texture2D();
    std::vector<uint8_t> pixels(64 * 64 * 4, 0);
    ASSERT_TRUE(target->initWithData(
        pixels.data(), pixels.size(), Texture2D::PixelFormat::RGBA8888, 64, 64, Size(64.0f, 64.0f)));
    // A framebuffer object with the texture as its colour attachment, bound with a distinct clear
    // colour, so that restoring either the binding or the colour can be seen.
    GLuint surface = 0;
    glGenFramebuffers(1, &surface);
    glBindFramebuffer(GL_FRAMEBUFFER, surface);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->getName(), 0);
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);

    auto bound = []() {
        GLint name = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
        return static_cast<GLuint>(name);
    };
    Grid3D* grid = Grid3D::create(Size(4.0f, 4.0f));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(bound(), surface) << "grabbing the texture leaves the binding";
    // beforeDraw switches to the grabber's framebuffer and sets a clear colour whose red is 0,
    // replacing the bound surface's clear colour.
    grid->beforeDraw();
    EXPECT_NE(bound(), surface);
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0.0f);
    // afterDraw must bind the surface that was bound when beforeDraw ran, not framebuffer 0, and
    // bring back its clear colour.
    grid->afterDraw(nullptr);
    EXPECT_EQ(bound(), surface);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[2], 0.75f);

    // Restores the default framebuffer and a black clear, the state the fixture's later frames
    // expect.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glDeleteFramebuffers(1, &surface);
    target->release();
}

TEST_F(GridTest, PageTurnStartsFlatAndKeepsAFiniteMeshToItsEnd)
{
    NodeGrid* node = NodeGrid::create();
    scene->addChild(node);
    // One second over a 16 by 12 grid; the first frame gives the node grid a new, active Grid3D.
    PageTurn3D* turn = PageTurn3D::create(1.0f, Size(16.0f, 12.0f));
    node->runAction(turn);
    frame();
    auto* grid = dynamic_cast<Grid3D*>(node->getGrid());
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->isActive());
    EXPECT_TRUE(grid->getNeedDepthTestForBlit());

    // Calling update directly sets the turn's time without stepping frames.
    turn->update(0.0f);
    for (int i = 0; i <= 16; ++i) {
        for (int j = 0; j <= 12; ++j) {
            const Vec3 flat = grid->getOriginalVertex(Vec2(i, j));
            const Vec3 bent = grid->getVertex(Vec2(i, j));
            EXPECT_NEAR(bent.x, flat.x, 0.01f);
            EXPECT_NEAR(bent.y, flat.y, 0.01f);
            // At time 0 the page is flat, but each point is lifted to z = 0.5.
            EXPECT_EQ(bent.z, 0.5f);
        }
    }

    // These times lie near and at the end; every point must stay finite and at least one must have
    // left its flat place.
    for (float t : { 0.5f, 0.999f, 1.0f }) {
        turn->update(t);
        bool moved = false;
        for (int i = 0; i <= 16; ++i) {
            for (int j = 0; j <= 12; ++j) {
                const Vec3 v = grid->getVertex(Vec2(i, j));
                ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))
                    << t << " " << i << "," << j;
                moved = moved || v != grid->getOriginalVertex(Vec2(i, j));
            }
        }
        EXPECT_TRUE(moved) << t;
    }
    // At the end the page has closed onto its left edge.
    EXPECT_EQ(grid->getVertex(Vec2(16, 0)).x, 0.0f);
}

TEST_F(GridTest, EachGridActionStartsOnAFreshFlatGridAndStopGridSwitchesItOff)
{
    NodeGrid* node = NodeGrid::create();
    scene->addChild(node);
    // Ten frames take this 0.1-second turn to its end.
    node->runAction(PageTurn3D::create(0.1f, Size(16.0f, 12.0f)));
    for (int i = 0; i < 10; ++i)
        frame();
    GridBase* first = node->getGrid();
    ASSERT_NE(first, nullptr);
    // Retained so that it survives being replaced and can still be asked whether it is active.
    first->retain();
    EXPECT_TRUE(first->isActive()) << "a finished grid action leaves its grid on";
    EXPECT_NE(static_cast<Grid3D*>(first)->getVertex(Vec2(16, 0)), Vec3(1024.0f, 0.0f, 0.0f));

    // A second grid action of another size starts on a new 8 by 6 grid of 9 x 7 = 63 points and
    // switches the first grid off.
    node->runAction(PageTurn3D::create(0.1f, Size(8.0f, 6.0f)));
    frame();
    auto* second = dynamic_cast<Grid3D*>(node->getGrid());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(first->isActive());
    EXPECT_TRUE(second->isActive());
    EXPECT_EQ(second->getVertexCount(), 63u);
    EXPECT_EQ(second->getVertex(Vec2(8, 6)).x, 1024.0f) << "the first update shows time 0, a flat page";
    first->release();

    // Removes the running turn first, so StopGrid is the only action left on the node.
    director->getActionManager()->removeAllActionsFromTarget(node);
    node->runAction(StopGrid::create());
    frame();
    EXPECT_FALSE(second->isActive());
    EXPECT_EQ(node->getGrid(), second) << "the node grid keeps its switched-off grid";

    // Again on a grid that is off, and on a node grid without one: nothing happens.
    node->runAction(StopGrid::create());
    frame();
    NodeGrid* empty = NodeGrid::create();
    scene->addChild(empty);
    empty->runAction(StopGrid::create());
    frame();
    EXPECT_EQ(empty->getGrid(), nullptr);
}

TEST_F(GridTest, GridActionsOnAPlainNodeDoNothing)
{
    Node* plain = Node::create();
    scene->addChild(plain);
    PageTurn3D* turn = PageTurn3D::create(0.05f, Size(4.0f, 4.0f));
    // Retained so that isDone and getVertex can still be read after the action manager lets go of
    // it.
    turn->retain();
    plain->runAction(turn);
    plain->runAction(StopGrid::create());
    for (int i = 0; i < 6; ++i)
        frame();
    EXPECT_TRUE(turn->isDone());
    // The turn never had a grid, so its vertex lookup gives the zero vector.
    EXPECT_EQ(turn->getVertex(Vec2(1, 1)), Vec3());
    turn->release();
}

TEST_F(GridTest, ReversedPageTurnStartsFromTheTurnedPageAndClonesKeepTheirSize)
{
    PageTurn3D* turn = PageTurn3D::create(2.0f, Size(6.0f, 4.0f));
    // A clone keeps the duration and grid size; reverse wraps the turn in a ReverseTime of the
    // same length, while StopGrid reverses to another StopGrid.
    PageTurn3D* copy = turn->clone();
    EXPECT_EQ(copy->getDuration(), 2.0f);
    EXPECT_EQ(copy->getGridSize(), Size(6.0f, 4.0f));
    ActionInterval* back = turn->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_NE(dynamic_cast<ReverseTime*>(back), nullptr);
    EXPECT_EQ(back->getDuration(), 2.0f);
    EXPECT_NE(dynamic_cast<StopGrid*>(StopGrid::create()->reverse()), nullptr);

    NodeGrid* node = NodeGrid::create();
    scene->addChild(node);
    // On a node grid, the first frame of the reverse is its time 0, the fully turned page, with
    // the corner (6, 0) at x = 0.
    node->runAction(back);
    frame();
    auto* grid = dynamic_cast<Grid3D*>(node->getGrid());
    ASSERT_NE(grid, nullptr);
    const Vec3 corner = grid->getVertex(Vec2(6, 0));
    EXPECT_EQ(corner.x, 0.0f) << "time 0 of the reverse is the end of the turn";
    EXPECT_TRUE(std::isfinite(corner.y));
}

}  // namespace
}  // namespace kite
