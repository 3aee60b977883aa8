/*
 * Drawing tests for the triangles, primitive and mesh commands on a live renderer. Each test reads
 * pixels back to see what was drawn and uses the renderer's batch and vertex counters to see how
 * it was drawn. TrianglesCommandTest runs once for each value of the buffer-path parameter and
 * covers merging same-material triangles, splitting them with a quad in between, and dropping a
 * command whose index is out of range. PrimitiveCommandTest draws from a VertexBuffer both
 * directly and through an IndexBuffer. MeshCommandTest draws GL buffers it creates in SetUp and
 * checks per-mesh colour, reuse of the vertex array, restored render state and the depth-tested
 * path.
 */
#include "kite/core/AutoreleasePool.h"
#include "kite/render/MeshCommand.h"
#include "kite/render/Primitive.h"
#include "kite/render/PrimitiveCommand.h"
#include "kite/render/QuadCommand.h"
#include "kite/render/TrianglesCommand.h"
#include "tests/render/RendererTestFixture.h"

#include <vector>

namespace kite::test {
namespace {

QuadVertex vertexAt(float x, float y)
{
    // Only position and a white colour are set; every other field keeps its default.
    QuadVertex vertex;
    vertex.position = Vec3(x, y, 0.0f);
    vertex.color = Color4B::WHITE;
    return vertex;
}

class TrianglesCommandTest : public BufferPathsTestFixture {
protected:
    // A square of two triangles over (x, y, size, size).
    std::vector<QuadVertex> square(float x, float y, float size)
    {
        // The corners go bottom-left, bottom-right, top-left, top-right; squareIndices joins them
        // into triangles 0-1-2 and 3-2-1.
        return { vertexAt(x, y), vertexAt(x + size, y), vertexAt(x, y + size), vertexAt(x + size, y + size) };
    }

    // The square's two triangles in one texture, not moved.
    void initSquare(TrianglesCommand& command, GLuint texture, const std::vector<QuadVertex>& vertices)
    {
        command.init(
            0, texture, spriteState, BlendFunc::DISABLE, vertices.data(), 4, squareIndices.data(), 6, Mat4::IDENTITY);
    }

    const std::vector<GLushort> squareIndices { 0, 1, 2, 3, 2, 1 };
};

TEST_P(TrianglesCommandTest, TrianglesOfOneMaterialMergeWithTheirIndicesMoved)
{
    const GLuint red = makeTexture(Color4B::RED);
    const auto left = square(0, 0, 50);
    const auto right = square(100, 0, 50);
    TrianglesCommand first;
    TrianglesCommand second;
    EXPECT_EQ(first.getType(), RenderCommand::Type::TRIANGLES_COMMAND);
    initSquare(first, red, left);
    initSquare(second, red, right);
    ASSERT_NE(first.getMaterialID(), 0u);
    ASSERT_EQ(first.getMaterialID(), second.getMaterialID());
    renderer->addCommand(&first);
    renderer->addCommand(&second);
    renderer->render();

    // Both commands share a material, so they merge into one batch; 12 drawn vertices is 6 indices
    // from each square.
    EXPECT_EQ(renderer->getDrawnBatches(), 1);
    EXPECT_EQ(renderer->getDrawnVertices(), 12);
    EXPECT_EQ(pixel(25, 25), Color4B::RED);
    EXPECT_EQ(pixel(125, 25), Color4B::RED);
    // The gap between the squares (x 50 to 100) keeps the clear colour.
    EXPECT_EQ(pixel(75, 25), Color4B::BLACK);
}

TEST_P(TrianglesCommandTest, QuadBetweenTrianglesSplitsThem)
{
    const GLuint red = makeTexture(Color4B::RED);
    const GLuint green = makeTexture(Color4B::GREEN);
    const auto left = square(0, 0, 50);
    const auto right = square(100, 0, 50);
    TrianglesCommand first;
    TrianglesCommand second;
    initSquare(first, red, left);
    initSquare(second, red, right);
    const TexturedQuad cover = makeQuad(25, 0, 100, 50);
    QuadCommand between;
    initQuad(between, 0, green, &cover);
    renderer->addCommand(&first);
    renderer->addCommand(&between);
    renderer->addCommand(&second);
    renderer->render();

    // The green quad has another material and sits between them in order, so the two red squares
    // cannot merge across it, giving three batches.
    EXPECT_EQ(renderer->getDrawnBatches(), 3);
    EXPECT_EQ(pixel(40, 25), Color4B::GREEN); // the quad over the first square
    EXPECT_EQ(pixel(110, 25), Color4B::RED); // the second square over the quad
}

TEST_P(TrianglesCommandTest, IndexPastTheCommandsVerticesIsNotDrawn)
{
    const GLuint red = makeTexture(Color4B::RED);
    const auto vertices = square(0, 0, 50);
    // Index 4 refers past the 4 vertices (0 to 3) given to init.
    const std::vector<GLushort> bad { 0, 1, 2, 3, 2, 4 };
    TrianglesCommand command;
    command.init(0, red, spriteState, BlendFunc::DISABLE, vertices.data(), 4, bad.data(), 6, Mat4::IDENTITY);
    renderer->addCommand(&command);
    renderer->render();
    // The whole command is skipped, not just the bad triangle: nothing is drawn at all.
    EXPECT_EQ(renderer->getDrawnBatches(), 0);
    EXPECT_EQ(pixel(25, 25), Color4B::BLACK);
}

// Each test runs with false and then true, labelled by bufferPathName.
INSTANTIATE_TEST_SUITE_P(BufferPaths, TrianglesCommandTest, ::testing::Values(false, true), bufferPathName);

class PrimitiveCommandTest : public RendererTestFixture { };

// Position (2 floats) and colour (4 bytes) per vertex.
struct ColouredPoint {
    // x and y fill bytes 0 to 7 and the colour starts at byte 8, matching the stream offsets 0 and
    // 8 set below.
    float x, y;
    Color4B color;
};

TEST_F(PrimitiveCommandTest, DrawsArraysAndElementsAndCountsTheDraws)
{
    startRenderer(RendererGLPaths::fromConfiguration());
    AutoreleasePool pool("primitive test");
    GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR);
    ASSERT_NE(state, nullptr);
    const ColouredPoint points[] = { { 0, 0, Color4B::BLUE }, { 100, 0, Color4B::BLUE }, { 0, 100, Color4B::BLUE },
        { 100, 100, Color4B::BLUE } };
    VertexBuffer* buffer = VertexBuffer::create(sizeof(ColouredPoint), 4);
    ASSERT_NE(buffer, nullptr);
    ASSERT_TRUE(buffer->updateVertices(points, 4, 0));
    // Writing 4 vertices from index 1 would need 5 slots in a 4-vertex buffer, so the call is
    // refused.
    EXPECT_FALSE(buffer->updateVertices(points, 4, 1)); // past the end
    VertexData* data = VertexData::create();
    data->setStream(buffer, { GLProgram::POSITION, 2, GL_FLOAT, GL_FALSE, 0 });
    data->setStream(buffer, { GLProgram::COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, 8 });

    // The lower-left triangle from arrays, the upper-right one from indices 3, 2, 1.
    Primitive* arrays = Primitive::create(data, nullptr, GL_TRIANGLES);
    // Vertices 0, 1 and 2 form the lower-left triangle (0,0), (100,0), (0,100).
    arrays->setCount(3);
    IndexBuffer* indices = IndexBuffer::create(IndexBuffer::IndexType::INDEX_TYPE_SHORT_16, 4);
    const GLushort upper[] = { 0, 3, 2, 1 };
    ASSERT_TRUE(indices->updateIndices(upper, 4, 0));
    Primitive* elements = Primitive::create(data, indices, GL_TRIANGLES);
    // Start 1 skips index 0, so the three indices drawn are 3, 2, 1: the upper-right triangle.
    elements->setStart(1);
    elements->setCount(3);

    PrimitiveCommand lower;
    PrimitiveCommand upperCommand;
    EXPECT_EQ(lower.getType(), RenderCommand::Type::PRIMITIVE_COMMAND);
    lower.init(0, 0, state, BlendFunc::DISABLE, arrays, Mat4::IDENTITY);
    upperCommand.init(0, 0, state, BlendFunc::DISABLE, elements, Mat4::IDENTITY);
    renderer->addCommand(&lower);
    renderer->addCommand(&upperCommand);
    renderer->render();

    // Primitive commands are not merged: two draws of 3 vertices each.
    EXPECT_EQ(renderer->getDrawnBatches(), 2);
    EXPECT_EQ(renderer->getDrawnVertices(), 6);
    EXPECT_EQ(pixel(20, 20), Color4B::BLUE);
    EXPECT_EQ(pixel(80, 80), Color4B::BLUE);
    // (150, 50) lies outside both triangles.
    EXPECT_EQ(pixel(150, 50), Color4B::BLACK);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

class MeshCommandTest : public RendererTestFixture {
protected:
    void SetUp() override
    {
        RendererTestFixture::SetUp();
        startRenderer(RendererGLPaths::fromConfiguration());
        meshState = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_3D_POSITION);
        ASSERT_NE(meshState, nullptr);
        // Three floats per vertex, so the stride is 12 bytes.
        meshState->setVertexAttribPointer(GLProgram::ATTRIBUTE_NAME_POSITION, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
        const float square[] = { 0, 0, 0, 100, 0, 0, 0, 100, 0, 100, 100, 0 };
        const GLushort indices[] = { 0, 1, 2, 3, 2, 1 };
        glGenBuffers(1, &vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(square), square, GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glGenBuffers(1, &indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

    void TearDown() override
    {
        // Any GL error left by the test is caught here, before the buffers are deleted.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteBuffers(1, &indexBuffer);
        RendererTestFixture::TearDown();
    }

    void initMesh(MeshCommand& command, const Mat4& modelView, const Vec4& color)
    {
        // Draws all 6 indices of the square as unsigned shorts with the fixture's two buffers.
        command.init(0, 0, meshState, BlendFunc::DISABLE, vertexBuffer, indexBuffer, GL_TRIANGLES, GL_UNSIGNED_SHORT, 6,
            modelView);
        command.setDisplayColor(color);
    }

    GLProgramState* meshState = nullptr;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
};

TEST_F(MeshCommandTest, MeshesOfOneMaterialDrawInOneBatchEachWithItsOwnColour)
{
    MeshCommand first;
    MeshCommand second;
    EXPECT_EQ(first.getType(), RenderCommand::Type::MESH_COMMAND);
    Mat4 moved;
    moved.translate(200, 0, 0);
    initMesh(first, Mat4::IDENTITY, Vec4(0, 1, 0, 1));
    initMesh(second, moved, Vec4(0, 0, 1, 1));
    ASSERT_EQ(first.getMaterialID(), second.getMaterialID());
    renderer->addCommand(&first);
    renderer->addCommand(&second);
    renderer->render();

    // Even with equal material IDs, each mesh is drawn on its own, with its own colour and
    // transform: 2 draws and 6 indices each.
    EXPECT_EQ(renderer->getDrawnBatches(), 2);
    EXPECT_EQ(renderer->getDrawnVertices(), 12);
    EXPECT_EQ(pixel(50, 50), Color4B::GREEN);
    // The second mesh is moved 200 to the right, so its square covers x 200 to 300.
    EXPECT_EQ(pixel(250, 50), Color4B::BLUE);
    // The vertex array is built once, at the first batch, with the state's position attribute.
    EXPECT_NE(first.getVertexArrayObject(), 0u);

    // Drawn again in a later frame through the kept vertex array.
    glClear(GL_COLOR_BUFFER_BIT);
    renderer->addCommand(&first);
    renderer->render();
    EXPECT_EQ(pixel(50, 50), Color4B::GREEN);
}

TEST_F(MeshCommandTest, RenderStateIsRestoredAfterTheBatch)
{
    MeshCommand mesh;
    initMesh(mesh, Mat4::IDENTITY, Vec4(1, 0, 0, 1));
    mesh.setCullFaceEnabled(true);
    mesh.setCullFace(GL_FRONT);
    mesh.setDepthTestEnabled(true);
    mesh.setDepthWriteEnabled(true);
    renderer->addCommand(&mesh);
    renderer->render();

    // Counter-clockwise triangles face the viewer: culling the front leaves nothing.
    EXPECT_EQ(pixel(20, 20), Color4B::BLACK);
    // Culling and depth testing are turned off again after the mesh's batch.
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    // Depth writes stay on, so that the next frame's clear still reaches the depth buffer.
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);
}

TEST_F(MeshCommandTest, DepthTestedMeshDrawsWithoutBatching)
{
    MeshCommand mesh;
    initMesh(mesh, Mat4::IDENTITY, Vec4(0, 1, 0, 1));
    mesh.setDepthTested(true);
    renderer->addCommand(&mesh);
    renderer->render();
    // The depth-tested mesh is still drawn once.
    EXPECT_EQ(renderer->getDrawnBatches(), 1);
    EXPECT_EQ(pixel(20, 20), Color4B::GREEN);
    // This path never builds a vertex array, unlike the batched path in the first mesh test.
    EXPECT_EQ(mesh.getVertexArrayObject(), 0u);
}

} // namespace
} // namespace kite::test
