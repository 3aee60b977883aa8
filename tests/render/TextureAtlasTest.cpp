/*
 * Tests TextureAtlas, a fixed-capacity array of textured quads with a matching 16-bit index array
 * and a running total of used slots, both as bookkeeping and as real GL drawing. The first fixture
 * makes atlases with no texture and tells quads apart by the x of their bottom-left corner. The
 * derived, parameterized fixture draws six colored full-height columns with a white 1x1 texture
 * and reads pixels back from the window. It runs once with vertex array objects and mapped buffers
 * and once with plain buffers. TearDown resets the program cache and frame hooks, which are
 * global, so one test's state does not reach the next.
 */
#include "kite/render/TextureAtlas.h"

#include "kite/core/Configuration.h"
#include "kite/render/GLFrameHooks.h"
#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramCache.h"
#include "kite/render/GLStateCache.h"
#include "kite/render/Texture2D.h"
#include "tests/support/GLTestFixture.h"

#include <array>
#include <vector>

namespace kite::test {
namespace {

using Rgba = std::array<uint8_t, 4>;
// Read back from any pixel no quad covered, since each draw test clears to opaque black first.
const Rgba kBlack = { 0, 0, 0, 255 };

// A quad marked by its left edge x, so moved quads can be told apart.
TexturedQuad markedQuad(float x)
{
    TexturedQuad quad;
    // markOf reads bl.position.x, so the mark lives there; slots never written read 0, which is
    // why every mark used is nonzero.
    quad.tl.position = Vec3(x, 1.0f, 0.0f);
    quad.bl.position = Vec3(x, 0.0f, 0.0f);
    quad.tr.position = Vec3(x + 1.0f, 1.0f, 0.0f);
    quad.br.position = Vec3(x + 1.0f, 0.0f, 0.0f);
    return quad;
}

class TextureAtlasTest : public GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        Configuration::getInstance()->gatherGPUInfo();
    }

    void TearDown() override
    {
        // Null when a test released the atlas itself and cleared the pointer.
        if (atlas)
            atlas->release();
        // The draw fixture's hooks capture its own this, so the hooks go back to defaults before
        // that object is gone.
        GLProgramCache::destroyInstance();
        glFrameHooks() = GLFrameHooks();
    }

    void makeAtlas(int64_t capacity)
    {
        atlas = new TextureAtlas();
        // A null texture is accepted; these tests look only at quads, indices and totals.
        ASSERT_TRUE(atlas->initWithTexture(nullptr, capacity));
    }

    float markOf(int64_t slot) { return atlas->getQuads()[slot].bl.position.x; }

    TextureAtlas* atlas = nullptr;
};

TEST_F(TextureAtlasTest, IndicesFollowTheFixedPatternForEveryQuadOfCapacity)
{
    makeAtlas(3);
    // Quad q owns six indices, two triangles over its four vertices: 4q, 4q+1, 4q+2 and 4q+3,
    // 4q+2, 4q+1; for q = 2 that is 8, 9, 10, 11, 10, 9.
    const std::vector<GLushort> expected = { 0, 1, 2, 3, 2, 1, 4, 5, 6, 7, 6, 5, 8, 9, 10, 11, 10, 9 };
    EXPECT_EQ(std::vector<GLushort>(atlas->getIndices(), atlas->getIndices() + 18), expected);

    // Growing to four extends the pattern: quad 3 starts at 4 * 3 = 12 and its sixth index, at 18
    // + 5 = 23, is 4 * 3 + 1 = 13.
    ASSERT_TRUE(atlas->resizeCapacity(4));
    EXPECT_EQ(atlas->getIndices()[18], 12);
    EXPECT_EQ(atlas->getIndices()[23], 13);
}

TEST_F(TextureAtlasTest, RefusesCapacitiesThatSixteenBitIndicesCannotAddress)
{
    auto* refused = new TextureAtlas();
    // Init fails both above MAX_QUADS and below zero.
    EXPECT_FALSE(refused->initWithTexture(nullptr, TextureAtlas::MAX_QUADS + 1));
    EXPECT_FALSE(refused->initWithTexture(nullptr, -1));
    refused->release();

    makeAtlas(TextureAtlas::MAX_QUADS);
    // The last quad's vertices still fit in 16 bits.
    EXPECT_EQ(atlas->getIndices()[(TextureAtlas::MAX_QUADS - 1) * 6 + 3], 65535);
    // The write at slot 3 sets the total to 4; the failed resize must then leave capacity, total
    // and that quad unchanged.
    atlas->updateQuad(markedQuad(7.0f), 3);
    EXPECT_FALSE(atlas->resizeCapacity(TextureAtlas::MAX_QUADS + 1));
    EXPECT_EQ(atlas->getCapacity(), TextureAtlas::MAX_QUADS);
    EXPECT_EQ(atlas->getTotalQuads(), 4);
    EXPECT_EQ(markOf(3), 7.0f);
}

TEST_F(TextureAtlasTest, InitRetainsTheTextureAndReleasesItWithTheAtlas)
{
    auto* texture = new Texture2D();
    atlas = new TextureAtlas();
    ASSERT_TRUE(atlas->initWithTexture(texture, 2));
    EXPECT_EQ(atlas->getTexture(), texture);
    // One reference from new, one taken by the atlas.
    EXPECT_EQ(texture->getReferenceCount(), 2u);
    // The description reports the total, not the capacity.
    EXPECT_EQ(atlas->getDescription(), "<TextureAtlas | totalQuads = 0>");
    atlas->release();
    atlas = nullptr;
    // Releasing the atlas gave up its reference, leaving only the test's.
    EXPECT_EQ(texture->getReferenceCount(), 1u);
    texture->release();
}

TEST_F(TextureAtlasTest, UpdatingPastTheTotalGrowsItAndKeepsTheSlotsBetweenZeroed)
{
    makeAtlas(8);
    // Writing slot 5 of an empty atlas raises the total to slot + 1 = 6.
    atlas->updateQuad(markedQuad(5.0f), 5);
    EXPECT_EQ(atlas->getTotalQuads(), 6);
    EXPECT_EQ(atlas->getDescription(), "<TextureAtlas | totalQuads = 6>");
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(markOf(slot), 0.0f) << slot;
    EXPECT_EQ(markOf(5), 5.0f);

    // A slot at or past the capacity is not written.
    atlas->updateQuad(markedQuad(9.0f), 8);
    // Slot 8 equals capacity 8, so nothing was written and the total stays 6.
    EXPECT_EQ(atlas->getTotalQuads(), 6);
}

TEST_F(TextureAtlasTest, InsertAndRemoveMoveTheFollowingQuadsInOrder)
{
    makeAtlas(4);
    atlas->updateQuad(markedQuad(1.0f), 0);
    atlas->updateQuad(markedQuad(2.0f), 1);

    // Quads from the insertion point onward move up one slot: [1, 2] becomes [9, 1, 2].
    atlas->insertQuad(markedQuad(9.0f), 0);
    ASSERT_EQ(atlas->getTotalQuads(), 3);
    EXPECT_EQ(markOf(0), 9.0f);
    EXPECT_EQ(markOf(1), 1.0f);
    EXPECT_EQ(markOf(2), 2.0f);

    atlas->removeQuadAtIndex(2); // the last: nothing moves
    ASSERT_EQ(atlas->getTotalQuads(), 2);
    EXPECT_EQ(markOf(0), 9.0f);
    EXPECT_EQ(markOf(1), 1.0f);

    // Removing slot 0 moves the quad behind it down, giving [1].
    atlas->removeQuadAtIndex(0);
    ASSERT_EQ(atlas->getTotalQuads(), 1);
    EXPECT_EQ(markOf(0), 1.0f);

    // Inserting past the end or into a full atlas, or removing past the total, changes nothing.
    atlas->insertQuad(markedQuad(3.0f), 2);
    atlas->removeQuadAtIndex(1);
    EXPECT_EQ(atlas->getTotalQuads(), 1);
    // Each insert at slot 1 pushes the earlier ones right: [1, 4], [1, 5, 4], then [1, 6, 5, 4],
    // which fills capacity 4.
    atlas->insertQuad(markedQuad(4.0f), 1);
    atlas->insertQuad(markedQuad(5.0f), 1);
    atlas->insertQuad(markedQuad(6.0f), 1);
    ASSERT_EQ(atlas->getTotalQuads(), 4);
    // The atlas is full, so this insert is refused and slot 0 keeps mark 1.
    atlas->insertQuad(markedQuad(7.0f), 0);
    EXPECT_EQ(atlas->getTotalQuads(), 4);
    EXPECT_EQ(markOf(0), 1.0f);
    EXPECT_EQ(markOf(3), 4.0f);

    atlas->removeAllQuads();
    EXPECT_EQ(atlas->getTotalQuads(), 0);
    // Only the total is reset; the quad data stays in the array.
    EXPECT_EQ(markOf(0), 1.0f);
}

TEST_F(TextureAtlasTest, IncreasingTheTotalStaysWithinCapacity)
{
    makeAtlas(3);
    atlas->increaseTotalQuadsWith(2);
    EXPECT_EQ(atlas->getTotalQuads(), 2);
    // 2 + 5 is clamped to the capacity, 3.
    atlas->increaseTotalQuadsWith(5);
    EXPECT_EQ(atlas->getTotalQuads(), 3);
}

// Huge counts from a caller are clamped or ignored without their sums overflowing (UBSan would stop).
TEST_F(TextureAtlasTest, HugeCountsAndRangesAreCheckedWithoutOverflow)
{
    makeAtlas(3);
    atlas->increaseTotalQuadsWith(INT64_MAX);
    EXPECT_EQ(atlas->getTotalQuads(), 3);
    // A negative count lowers the total and is clamped at 0 rather than going below it.
    atlas->increaseTotalQuadsWith(INT64_MIN);
    EXPECT_EQ(atlas->getTotalQuads(), 0);
    atlas->increaseTotalQuadsWith(1);
    atlas->increaseTotalQuadsWith(-INT64_MAX);
    EXPECT_EQ(atlas->getTotalQuads(), 0);
    // Each pair either starts or ends past capacity 3 or would overflow int64 when added; { 2, 2 }
    // ends at 4.
    for (const auto& [count, start] :
        { std::pair<int64_t, int64_t> { INT64_MAX, INT64_MAX }, { INT64_MAX, 1 }, { 1, INT64_MAX }, { 2, 2 } })
        atlas->drawNumberOfQuads(count, start);  // out of range: nothing is drawn
    // A refused range issues no GL call, so no GL error is pending.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextureAtlasTest, ResizingCutsTheTotalAndZeroesNewSlots)
{
    makeAtlas(4);
    for (int slot = 0; slot < 4; ++slot)
        atlas->updateQuad(markedQuad(slot + 1.0f), slot);

    // Resizing to the current capacity keeps every quad and the total.
    EXPECT_TRUE(atlas->resizeCapacity(4));
    EXPECT_EQ(atlas->getTotalQuads(), 4);

    // Shrinking below the total cuts it to the new capacity, dropping the quads marked 3 and 4.
    ASSERT_TRUE(atlas->resizeCapacity(2));
    EXPECT_EQ(atlas->getCapacity(), 2);
    EXPECT_EQ(atlas->getTotalQuads(), 2);

    ASSERT_TRUE(atlas->resizeCapacity(5));
    EXPECT_EQ(atlas->getTotalQuads(), 2);
    EXPECT_EQ(markOf(0), 1.0f);
    EXPECT_EQ(markOf(1), 2.0f);
    // Slots 2 and 3 held marks 3 and 4 before the shrink; growing again gives them zeroes, not the
    // old quads.
    for (int slot = 2; slot < 5; ++slot)
        EXPECT_EQ(markOf(slot), 0.0f) << slot;

    ASSERT_TRUE(atlas->resizeCapacity(0));
    EXPECT_EQ(atlas->getTotalQuads(), 0);
    // Capacity 0 is allowed, and drawing it must still be a no-op.
    atlas->drawQuads();
}

// Drawing on real GL, through the vertex-array path with a mapped buffer and through the plain one.
class TextureAtlasDrawTest : public TextureAtlasTest, public ::testing::WithParamInterface<RendererGLPaths> {
protected:
    static constexpr int kColumns = 6;
    // Six equal columns across the window, each kWidth / 6 pixels wide.
    static constexpr float kColumnWidth = static_cast<float>(kWidth) / kColumns;

    void SetUp() override
    {
        TextureAtlasTest::SetUp();
        // Maps window pixels one to one, so quad positions given in pixels land on the pixels read
        // back.
        Mat4::createOrthographicOffCenter(0.0f, kWidth, 0.0f, kHeight, -1.0f, 1.0f, &projection);
        // The atlas gets its projection and reports draw statistics through these global hooks;
        // the base TearDown resets them.
        glFrameHooks().projectionMatrix = [this] { return projection; };
        glFrameHooks().addDrawnStatistics = [this](unsigned int batches, unsigned int vertices) {
            drawnBatches += batches;
            drawnVertices += vertices;
        };
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Source replaces destination with no blending, so each read pixel is the vertex color
        // exactly.
        GL::blendFunc(GL_ONE, GL_ZERO);

        const unsigned char white[4] = { 255, 255, 255, 255 };
        texture = new Texture2D();
        // A single white texel makes the sampled color equal the vertex color.
        ASSERT_TRUE(texture->initWithData(white, 4, Texture2D::PixelFormat::RGBA8888, 1, 1, Size(1, 1)));
        atlas = new TextureAtlas();
        ASSERT_TRUE(atlas->initWithTexture(texture, kColumns, GetParam()));
        // Column c is drawn by slot c, so slot index and screen column match.
        for (int column = 0; column < kColumns; ++column)
            atlas->updateQuad(columnQuad(column * kColumnWidth, kColumnWidth, colorOf(column)), column);

        GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
        ASSERT_NE(program, nullptr);
        // The program must be in use with its built-in uniforms set before the atlas draws.
        program->use();
        program->setUniformsForBuiltins();
    }

    void TearDown() override
    {
        // The base TearDown releases the atlas and its texture reference first; the test's own
        // texture reference goes last.
        TextureAtlasTest::TearDown();
        atlas = nullptr;
        texture->release();
    }

    // A solid quad over the screen column [x, x + width), full height, in window pixels.
    static TexturedQuad columnQuad(float x, float width, Color4B color)
    {
        TexturedQuad quad;
        const float height = static_cast<float>(kHeight);
        quad.tl = { Vec3(x, height, 0.0f), color, { 0.0f, 0.0f } };
        quad.bl = { Vec3(x, 0.0f, 0.0f), color, { 0.0f, 1.0f } };
        quad.tr = { Vec3(x + width, height, 0.0f), color, { 1.0f, 0.0f } };
        quad.br = { Vec3(x + width, 0.0f, 0.0f), color, { 1.0f, 1.0f } };
        return quad;
    }

    static Color4B colorOf(int column)
    {
        // Red 40 * (c + 1), blue 255 - 40 * c: column 0 is (40, 0, 255), column 5 is (240, 0, 55),
        // so a quad in the wrong column shows.
        return Color4B(static_cast<uint8_t>(40 * (column + 1)), 0, static_cast<uint8_t>(255 - 40 * column), 255);
    }

    static Rgba rgbaOf(Color4B color) { return { color.r, color.g, color.b, color.a }; }

    static Rgba columnPixel(int column)
    {
        // Samples the middle of the column at half height: column 2 reads x = 2.5 * kColumnWidth.
        return readPixel(static_cast<int>((column + 0.5f) * kColumnWidth), kHeight / 2);
    }

    Mat4 projection;
    Texture2D* texture = nullptr;
    unsigned int drawnBatches = 0;
    unsigned int drawnVertices = 0;
};

TEST_P(TextureAtlasDrawTest, DrawsOnlyTheRequestedRunOfQuads)
{
    // Count 2 from start 3 draws slots 3 and 4 only.
    atlas->drawNumberOfQuads(2, 3);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (int column = 0; column < kColumns; ++column) {
        const Rgba expected = (column == 3 || column == 4) ? rgbaOf(colorOf(column)) : kBlack;
        EXPECT_EQ(columnPixel(column), expected) << "column " << column;
    }
    EXPECT_EQ(drawnBatches, 1u);
    // One batch of two quads at six indices each is 12 vertices.
    EXPECT_EQ(drawnVertices, 12u);

    // Nothing for an empty run or one that leaves the capacity.
    atlas->drawNumberOfQuads(0, 0);
    // Slot 5 plus two runs past capacity 6, so neither call draws and the batch count stays 1.
    atlas->drawNumberOfQuads(2, 5);
    EXPECT_EQ(drawnBatches, 1u);
    EXPECT_EQ(columnPixel(5), kBlack);

    atlas->drawQuads();
    for (int column = 0; column < kColumns; ++column)
        EXPECT_EQ(columnPixel(column), rgbaOf(colorOf(column))) << "column " << column;
    // The full draw adds six quads at six indices each, 36 vertices.
    EXPECT_EQ(drawnVertices, 12u + kColumns * 6u);
}

TEST_P(TextureAtlasDrawTest, RefillsTheVertexBufferOnlyAfterAChange)
{
    // The pointer is taken before drawing, so the draw below uploads and clears the dirty flag.
    TexturedQuad* quads = atlas->getQuads();
    atlas->drawQuads();
    ASSERT_FALSE(atlas->isDirty());

    // Written behind the atlas's back: the buffer keeps the last uploaded quads.
    const Color4B green(0, 255, 0, 255);
    quads[0] = columnQuad(0.0f, kColumnWidth, green);
    atlas->drawQuads();
    // The write through the held pointer set no flag, so the old color is drawn.
    EXPECT_EQ(columnPixel(0), rgbaOf(colorOf(0)));

    // Calling getQuads again marks the atlas dirty, so the next draw uploads the green quad.
    atlas->getQuads();
    atlas->drawQuads();
    EXPECT_EQ(columnPixel(0), rgbaOf(green));
}

TEST_P(TextureAtlasDrawTest, DrawsWhatAResizeKept)
{
    // Growing to eight keeps the six quads and their total; the update after it must reach the
    // buffer on the next draw.
    ASSERT_TRUE(atlas->resizeCapacity(kColumns + 2));
    atlas->updateQuad(columnQuad(0.0f, kColumnWidth, Color4B(255, 255, 0, 255)), 0);
    atlas->drawQuads();
    EXPECT_EQ(columnPixel(0), (Rgba { 255, 255, 0, 255 }));
    EXPECT_EQ(columnPixel(kColumns - 1), rgbaOf(colorOf(kColumns - 1)));
}

INSTANTIATE_TEST_SUITE_P(BufferPaths, TextureAtlasDrawTest,
    ::testing::Values(RendererGLPaths { true, true }, RendererGLPaths { false, false }),
    [](const ::testing::TestParamInfo<RendererGLPaths>& info) {
        return info.param.vertexArrayObjects ? std::string("VertexArrayObjects") : std::string("PlainBuffers");
    });

} // namespace
} // namespace kite::test
