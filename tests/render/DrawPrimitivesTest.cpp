/*
 * Tests DrawPrimitives polygons drawn into the fixture's GL context. SetUp points the frame hooks
 * at a pixel orthographic projection with its origin at the bottom left and adds up drawn batches
 * and vertices through the statistics hook. It then clears to black and blends ONE/ZERO, so each
 * drawn pixel takes the drawing colour unchanged. The tests cover open and closed outlines, one
 * draw call per polygon, how long the shared program stays referenced, and input that leaves
 * nothing to draw.
 */
#include <array>

#include "kite/render/DrawPrimitives.h"
#include "kite/render/GLFrameHooks.h"
#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramCache.h"
#include "kite/render/GLStateCache.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLTestFixture.h"

namespace kite::test {
namespace {

// RGBA bytes, compared with readPixel results.
const std::array<uint8_t, 4> kWhite = {255, 255, 255, 255};
const std::array<uint8_t, 4> kBlack = {0, 0, 0, 255};

class DrawPrimitivesTest : public GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        // Points in pixels, origin bottom left.
        Mat4::createOrthographicOffCenter(0.0f, kWidth, 0.0f, kHeight, -1.0f, 1.0f, &projection);
        glFrameHooks().projectionMatrix = [this] { return projection; };
        glFrameHooks().addDrawnStatistics = [this](unsigned int batches, unsigned int vertices) {
            drawnBatches += batches;
            drawnVertices += vertices;
        };
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        GL::blendFunc(GL_ONE, GL_ZERO);
    }

    void TearDown() override
    {
        // Freed first, so DrawPrimitives drops its program reference before the program cache is
        // destroyed.
        DrawPrimitives::free();
        GLProgramCache::destroyInstance();
        // Resets the hooks, so lambdas that capture this test do not outlive it.
        glFrameHooks() = GLFrameHooks();
    }

    Mat4 projection;
    unsigned int drawnBatches = 0;
    unsigned int drawnVertices = 0;
    // A square through pixel centres, so that each side lights one row or column.
    const Vec2 square[4] = {{100.5f, 100.5f}, {300.5f, 100.5f}, {300.5f, 300.5f}, {100.5f, 300.5f}};
};

TEST_F(DrawPrimitivesTest, AnOpenPolygonLeavesOutTheClosingSide)
{
    GLCallCounter calls;
    // The bottom (y 100), right (x 300) and top (y 300) sides are drawn, but not the closing left
    // side at x 100. Only outlines are drawn, so the centre stays black. All four vertices go in
    // one batch.
    DrawPrimitives::drawPoly(square, 4, false);
    EXPECT_EQ(calls.count("glDrawArrays"), 1);
    EXPECT_EQ(readPixel(200, 100), kWhite);
    EXPECT_EQ(readPixel(300, 200), kWhite);
    EXPECT_EQ(readPixel(200, 300), kWhite);
    EXPECT_EQ(readPixel(100, 200), kBlack);
    EXPECT_EQ(readPixel(200, 200), kBlack);
    EXPECT_EQ(drawnBatches, 1u);
    EXPECT_EQ(drawnVertices, 4u);
}

TEST_F(DrawPrimitivesTest, AClosedPolygonDrawsEverySide)
{
    DrawPrimitives::drawPoly(square, 4, true);
    EXPECT_EQ(readPixel(200, 100), kWhite);
    EXPECT_EQ(readPixel(100, 200), kWhite);
    EXPECT_EQ(readPixel(200, 200), kBlack);
}

TEST_F(DrawPrimitivesTest, HoldsItsProgramUntilFreed)
{
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
    const unsigned int before = program->getReferenceCount();
    // A second lazyInit takes no further reference.
    DrawPrimitives::lazyInit();
    DrawPrimitives::lazyInit();
    EXPECT_EQ(program->getReferenceCount(), before + 1);
    DrawPrimitives::free();
    EXPECT_EQ(program->getReferenceCount(), before);
}

TEST_F(DrawPrimitivesTest, NothingToDrawMakesNoDraw)
{
    GLCallCounter calls;
    // Null points and a zero count both draw nothing and report no batch.
    DrawPrimitives::drawPoly(nullptr, 4, true);
    DrawPrimitives::drawPoly(square, 0, true);
    EXPECT_EQ(calls.count("glDrawArrays"), 0);
    EXPECT_EQ(drawnBatches, 0u);
}

}  // namespace
}  // namespace kite::test
