/*
 * Exercises the Renderer against a real GL context, once on the plain buffer path and once on the
 * extension path, and judges each frame by reading back window pixels, by the renderer's batch and
 * vertex counters, or by the order in which custom commands' callbacks append to a string. Each
 * test builds quad, custom, batch or group commands on its stack, adds them, calls render, then
 * checks the result, so the commands must outlive the render call. Tests that initialise group
 * commands install the renderer as the frame renderer first and clear it again before returning.
 */
#include "kite/render/BatchCommand.h"
#include "kite/render/CustomCommand.h"
#include "kite/render/GLProgramCache.h"
#include "kite/render/GroupCommand.h"
#include "kite/render/QuadCommand.h"
#include "tests/render/RendererTestFixture.h"

#include <string>
#include <vector>

namespace kite::test {
namespace {

// An atlas of one 50 x 50 square at the origin, drawn from client memory with the current program.
class SquareAtlas : public BatchCommand::Atlas {
public:
    explicit SquareAtlas(GLuint texture)
        : _texture(texture)
    {
    }

    GLuint getTextureName() const override { return _texture; }

    // Counts each call so a test can tell how often the renderer drew the atlas, then draws the
    // square straight from a stack array; only attribute pointers are set here, so the program,
    // texture and model-view in effect are whatever the renderer bound for the batch command.
    void drawQuads() override
    {
        ++draws;
        // Interleaved layout: with a stride of sizeof(Vertex), each attribute pointer starts at
        // its field in the first element and steps to the same field in the next.
        struct Vertex {
            float x, y, z;
            Color4B color;
            float u, v;
        };
        // The order bottom-left, bottom-right, top-left, top-right lets a four-vertex triangle
        // strip cover the square with two triangles.
        const Vertex strip[] = { { 0, 0, 0, Color4B::WHITE, 0, 0 }, { 50, 0, 0, Color4B::WHITE, 1, 0 },
            { 0, 50, 0, Color4B::WHITE, 0, 1 }, { 50, 50, 0, Color4B::WHITE, 1, 1 } };
        GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
        glVertexAttribPointer(GLProgram::POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), &strip[0].x);
        // Colours are normalised unsigned bytes, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(GLProgram::COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), &strip[0].color);
        glVertexAttribPointer(GLProgram::TEX_COORD, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &strip[0].u);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

    // Read by the test after render; the renderer's own batch counters do not include these draws.
    int draws = 0;

private:
    GLuint _texture;
};

// Every drawing test runs on both buffer paths.
class RendererTest : public BufferPathsTestFixture { };

// The parameter is both the path requested and the value expected; asserting first that both
// extensions exist means a false result shows the request was honoured, not that support was
// missing.
TEST_P(RendererTest, UsesThePathsItIsGiven)
{
    // Mesa offers both extensions; the plain path must still be the one taken when asked for.
    ASSERT_TRUE(Configuration::getInstance()->supportsShareableVAO());
    ASSERT_TRUE(Configuration::getInstance()->checkForGLExtension("GL_OES_mapbuffer"));
    EXPECT_EQ(renderer->getGLPaths().vertexArrayObjects, GetParam());
    EXPECT_EQ(renderer->getGLPaths().mapBuffer, GetParam());
}

// Two quads with one texture and one program share a material, so they go out as one batch of 2 x
// 6 = 12 vertices.
TEST_P(RendererTest, QuadsOfOneMaterialShareOneDrawCall)
{
    const GLuint red = makeTexture(Color4B::RED);
    const TexturedQuad left = makeQuad(10, 10, 100, 100);
    // The second command's quad is moved by its model-view on the CPU, inside the same draw call.
    const TexturedQuad right = makeQuad(0, 0, 100, 100);
    // The right quad spans x 0..100 locally; moved by 300 it covers 300..400, while the left one
    // covers 10..110, leaving x 200 at the black clear colour.
    Mat4 moved;
    moved.translate(300, 10, 0);
    QuadCommand first;
    QuadCommand second;
    initQuad(first, 0, red, &left);
    initQuad(second, 0, red, &right, 1, moved);
    ASSERT_EQ(first.getMaterialID(), second.getMaterialID());

    renderer->addCommand(&first);
    renderer->addCommand(&second);
    renderer->render();

    EXPECT_EQ(renderer->getDrawnBatches(), 1);
    EXPECT_EQ(renderer->getDrawnVertices(), 12);
    EXPECT_EQ(pixel(50, 50), Color4B::RED);
    EXPECT_EQ(pixel(350, 50), Color4B::RED);
    EXPECT_EQ(pixel(200, 50), Color4B::BLACK);
}

// The texture is white, so the drawn pixel shows the green the vertices carry.
TEST_P(RendererTest, StagedQuadsAreTurnedAndScaledByTheirModelViewWithTheirColours)
{
    const GLuint white = makeTexture(Color4B::WHITE);
    TexturedQuad quad = makeQuad(0, 0, 100, 100);
    for (QuadVertex* vertex : { &quad.tl, &quad.bl, &quad.tr, &quad.br })
        vertex->color = Color4B::GREEN;
    // A quarter turn and half the size, then moved: (x, y) lands at (300 - y / 2, 100 + x / 2).
    Mat4 turned;
    // Column-major: m[0], m[1] is where the x axis goes (0, 0.5), m[4], m[5] where the y axis goes
    // (-0.5, 0), and m[12], m[13] the move; the local corner (100, 100) thus lands at (250, 150).
    turned.m[0] = 0.0f;
    turned.m[1] = 0.5f;
    turned.m[4] = -0.5f;
    turned.m[5] = 0.0f;
    turned.m[12] = 300.0f;
    turned.m[13] = 100.0f;
    QuadCommand command;
    initQuad(command, 0, white, &quad, 1, turned);
    renderer->addCommand(&command);
    renderer->render();

    EXPECT_EQ(pixel(275, 125), Color4B::GREEN) << "inside (250, 100)-(300, 150), in the vertices' colour";
    // Scaled but not turned, the quad would cover x 300..350, y 100..150.
    EXPECT_EQ(pixel(325, 125), Color4B::BLACK) << "where the quad would be without the turn";
    // Turned but not scaled, it would cover x 200..300, y 100..200.
    EXPECT_EQ(pixel(275, 175), Color4B::BLACK) << "where the quad would be without the scale";
}

// One quad with two textures: the materials differ, so each command is its own batch, and the
// green one, added second, covers the red.
TEST_P(RendererTest, QuadsOfDifferentMaterialsOrOfNoMaterialDrawApart)
{
    const GLuint red = makeTexture(Color4B::RED);
    const GLuint green = makeTexture(Color4B::GREEN);
    const TexturedQuad quad = makeQuad(10, 10, 100, 100);
    QuadCommand first;
    QuadCommand second;
    initQuad(first, 0, red, &quad);
    initQuad(second, 0, green, &quad);
    renderer->addCommand(&first);
    renderer->addCommand(&second);
    renderer->render();
    EXPECT_EQ(renderer->getDrawnBatches(), 2);
    EXPECT_EQ(pixel(50, 50), Color4B::GREEN);

    // A program with user uniforms gives material id 0: never merged, even with an equal twin.
    renderer->clearDrawStats();
    // Both commands use the same state object with the same uniform, yet each is drawn as its own
    // batch of 6 vertices; the counters were cleared so this frame is counted alone.
    GLProgramState* uniformState
        = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR);
    ASSERT_NE(uniformState, nullptr);
    uniformState->setUniformVec4("u_color", Vec4(1, 1, 1, 1));
    first.init(0, red, uniformState, BlendFunc::DISABLE, &quad, 1, Mat4::IDENTITY);
    second.init(0, red, uniformState, BlendFunc::DISABLE, &quad, 1, Mat4::IDENTITY);
    ASSERT_EQ(first.getMaterialID(), QuadCommand::MATERIAL_ID_DO_NOT_BATCH);
    renderer->addCommand(&first);
    renderer->addCommand(&second);
    renderer->render();
    EXPECT_EQ(renderer->getDrawnBatches(), 2);
    EXPECT_EQ(renderer->getDrawnVertices(), 12);
}

// Draw order is red over x 0..200, blue over 150..400, then red over 100..300: at x 120 and 250
// the second quad is on top, at x 350 only the blue remains, and the custom command between the
// quads forces two batches.
TEST_P(RendererTest, CustomCommandBetweenQuadsSplitsTheBatchAndRunsInItsPlace)
{
    const GLuint red = makeTexture(Color4B::RED);
    const TexturedQuad before = makeQuad(0, 0, 200, 100);
    const TexturedQuad after = makeQuad(100, 0, 200, 100);
    QuadCommand first;
    QuadCommand second;
    initQuad(first, 0, red, &before);
    initQuad(second, 0, red, &after);
    // Paints x 150..400 blue: over the first quad, under the second.
    CustomCommand paint;
    paint.init(0);
    paint.func = [] {
        // The scissor confines the clear to the strip; disabling it afterwards keeps it from
        // clipping the second quad, which must still show at x 120.
        glEnable(GL_SCISSOR_TEST);
        glScissor(150, 0, 250, 100);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    };

    renderer->addCommand(&first);
    renderer->addCommand(&paint);
    renderer->addCommand(&second);
    renderer->render();

    EXPECT_EQ(renderer->getDrawnBatches(), 2);
    EXPECT_EQ(renderer->getDrawnVertices(), 12);
    EXPECT_EQ(pixel(50, 50), Color4B::RED);
    EXPECT_EQ(pixel(120, 50), Color4B::RED); // second quad
    EXPECT_EQ(pixel(350, 50), Color4B::BLUE); // the custom command after the first quad
    EXPECT_EQ(pixel(250, 50), Color4B::RED); // the second quad after the custom command
}

// The atlas square at x 0..50, moved by 100, covers 100..150 between the red quad under it
// (0..200) and the red quad over it (140..240): at x 120 the atlas is on top, at x 145 the last
// quad is.
TEST_P(RendererTest, BatchCommandDrawsItsAtlasWithItsProgramAndModelViewBetweenQuads)
{
    const GLuint red = makeTexture(Color4B::RED);
    const GLuint blue = makeTexture(Color4B::BLUE);
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    ASSERT_NE(program, nullptr);
    SquareAtlas atlas(blue);
    Mat4 moved;
    moved.translate(100, 0, 0);
    BatchCommand batch;
    EXPECT_EQ(batch.getType(), RenderCommand::Type::BATCH_COMMAND);
    batch.init(0, program, BlendFunc::DISABLE, &atlas, moved);
    EXPECT_EQ(batch.getTextureID(), blue);
    const TexturedQuad under = makeQuad(0, 0, 200, 50);
    const TexturedQuad over = makeQuad(140, 0, 100, 50);
    QuadCommand first;
    QuadCommand last;
    initQuad(first, 0, red, &under);
    initQuad(last, 0, red, &over);
    renderer->addCommand(&first);
    renderer->addCommand(&batch);
    renderer->addCommand(&last);
    renderer->render();

    EXPECT_EQ(atlas.draws, 1);
    EXPECT_EQ(renderer->getDrawnBatches(), 2); // the two quads; the atlas counts its own draws
    EXPECT_EQ(pixel(50, 25), Color4B::RED);
    EXPECT_EQ(pixel(120, 25), Color4B::BLUE); // the atlas, moved by its model-view, over the first quad
    EXPECT_EQ(pixel(145, 25), Color4B::RED); // the last quad over the atlas
}

// Strips back 0..300, middle 100..400 and front 200..500 are added front first; sorted by global Z
// ascending they draw red, green, blue, so x 450 is covered by the front strip alone.
TEST_P(RendererTest, DrawsByGlobalZWhateverTheOrderOfAdding)
{
    const GLuint red = makeTexture(Color4B::RED);
    const GLuint green = makeTexture(Color4B::GREEN);
    const GLuint blue = makeTexture(Color4B::BLUE);
    // Overlapping strips: each later one covers the start of the one before.
    const TexturedQuad back = makeQuad(0, 0, 300, 50);
    const TexturedQuad middle = makeQuad(100, 0, 300, 50);
    const TexturedQuad front = makeQuad(200, 0, 300, 50);
    QuadCommand below;
    QuadCommand zero;
    QuadCommand above;
    initQuad(above, 1, blue, &front);
    initQuad(zero, 0, green, &middle);
    initQuad(below, -1, red, &back);
    renderer->addCommand(&above);
    renderer->addCommand(&zero);
    renderer->addCommand(&below);
    renderer->render();

    EXPECT_EQ(pixel(50, 25), Color4B::RED);
    EXPECT_EQ(pixel(150, 25), Color4B::GREEN);
    EXPECT_EQ(pixel(250, 25), Color4B::BLUE);
    EXPECT_EQ(pixel(450, 25), Color4B::BLUE);
}

TEST_P(RendererTest, CommandsOfEqualGlobalZKeepTheOrderTheyWereAddedIn)
{
    // Enough commands that an unstable sort would reorder equal keys.
    std::string drawn;
    std::vector<CustomCommand> commands(64);
    const float orders[] = { -2, -1, 1, 2 };
    for (size_t i = 0; i < commands.size(); ++i) {
        // (i * 7) % 4 gives i = 0, 1, 2, 3 the orders -2, 2, 1, -1 and then repeats, so each order
        // gets 16 of the 64 commands, interleaved; expected lists the indices order by order, each
        // group in index order.
        commands[i].init(orders[(i * 7) % 4]);
        commands[i].func = [&drawn, i] { drawn += std::to_string(i) + " "; };
    }
    std::string expected;
    for (float order : orders) {
        for (size_t i = 0; i < commands.size(); ++i) {
            if (commands[i].getGlobalOrder() == order)
                expected += std::to_string(i) + " ";
        }
    }
    // A second frame checks that the queues were emptied and that the same stable order returns
    // when the commands are added again.
    for (int frame = 0; frame < 2; ++frame) {
        drawn.clear();
        for (CustomCommand& command : commands)
            renderer->addCommand(&command);
        renderer->render();
        EXPECT_EQ(drawn, expected) << "frame " << frame;
    }
}

TEST_P(RendererTest, GroupQueueIsDrawnWhereTheGroupCommandStands)
{
    setFrameRenderer(renderer.get());
    std::string drawn;
    auto recorder = [&drawn](CustomCommand& command, float order, const char* name) {
        command.init(order);
        command.func = [&drawn, name] { drawn += name; };
    };
    CustomCommand first, last, inner1, inner2, nested1;
    recorder(first, 0, "a");
    recorder(last, 0, "z");
    recorder(inner1, -5, "1");
    recorder(inner2, 5, "2");
    recorder(nested1, 0, "n");
    GroupCommand group;
    GroupCommand nested;
    group.init(0);
    nested.init(0);
    ASSERT_GT(group.getRenderQueueID(), 0);
    ASSERT_GT(nested.getRenderQueueID(), 0);
    ASSERT_NE(group.getRenderQueueID(), nested.getRenderQueueID());

    renderer->addCommand(&first);
    renderer->addCommand(&group);
    // pushGroup sends later adds to the group's queue until the matching popGroup; the nested
    // group command itself sits in the outer group's queue.
    renderer->pushGroup(group.getRenderQueueID());
    renderer->addCommand(&inner2);
    renderer->addCommand(&nested);
    renderer->pushGroup(nested.getRenderQueueID());
    renderer->addCommand(&nested1);
    renderer->popGroup();
    renderer->addCommand(&inner1);
    renderer->popGroup();
    renderer->addCommand(&last);
    // Main queue: a, group, z at equal Z keep their adding order; the group's queue sorts inner1
    // (-5), nested (0), inner2 (5), and the nested queue holds n, which gives a1n2z.
    renderer->render();

    // Within the group: its own order by global Z, the nested group in its place.
    EXPECT_EQ(drawn, "a1n2z");
    setFrameRenderer(nullptr);
}

TEST_P(RendererTest, GroupCommandLeadingBackIntoItsOwnQueueIsSkipped)
{
    setFrameRenderer(renderer.get());
    GroupCommand group;
    group.init(0);
    int runs = 0;
    CustomCommand inside;
    inside.init(0);
    inside.func = [&runs] { ++runs; };
    // The group's queue holds the inside command and the group command itself; runs of 1 shows the
    // inside command ran once and the group was not followed back into the queue already being
    // drawn.
    renderer->addCommand(&group);
    renderer->addCommand(&inside, group.getRenderQueueID());
    renderer->addCommand(&group, group.getRenderQueueID());
    renderer->render();
    EXPECT_EQ(runs, 1);
    setFrameRenderer(nullptr);
}

TEST_P(RendererTest, StagedQuadsAreDrawnBeforeTheBufferWouldOverflow)
{
    const GLuint red = makeTexture(Color4B::RED);
    // A full buffer of quads stacked over one square, then one more quad of the same material.
    std::vector<TexturedQuad> full(Renderer::MAX_QUADS, makeQuad(0, 0, 50, 50));
    const TexturedQuad extra = makeQuad(100, 0, 50, 50);
    QuadCommand fill;
    QuadCommand overflow;
    initQuad(fill, 0, red, full.data(), static_cast<int64_t>(full.size()));
    initQuad(overflow, 0, red, &extra);
    renderer->addCommand(&fill);
    renderer->addCommand(&overflow);
    renderer->render();

    EXPECT_EQ(renderer->getDrawnBatches(), 2);
    EXPECT_EQ(renderer->getDrawnVertices(), (Renderer::MAX_QUADS + 1) * 6);
    EXPECT_EQ(pixel(25, 25), Color4B::RED);
    EXPECT_EQ(pixel(125, 25), Color4B::RED);
}

TEST_P(RendererTest, CommandLargerThanTheBufferIsDrawnInParts)
{
    const GLuint red = makeTexture(Color4B::RED);
    // One command of MAX_QUADS + 100 quads does not fit the buffer and is drawn in two batches;
    // the last quad, the only one at x 200..250, shows the tail part was drawn.
    std::vector<TexturedQuad> quads(Renderer::MAX_QUADS + 100, makeQuad(0, 0, 50, 50));
    quads.back() = makeQuad(200, 0, 50, 50);
    QuadCommand large;
    initQuad(large, 0, red, quads.data(), static_cast<int64_t>(quads.size()));
    renderer->addCommand(&large);
    renderer->render();

    EXPECT_EQ(renderer->getDrawnBatches(), 2);
    EXPECT_EQ(renderer->getDrawnVertices(), static_cast<int64_t>(quads.size()) * 6);
    EXPECT_EQ(pixel(225, 25), Color4B::RED);
}

TEST_P(RendererTest, DepthTestedCommandsComeLastWithTheDepthTestOn)
{
    std::string drawn;
    bool depthTestDuring = false;
    CustomCommand flat;
    CustomCommand deep;
    CustomCommand farther;
    // flat has the highest Z yet is drawn first, because depth-tested commands follow all the
    // others.
    flat.init(10);
    flat.func = [&drawn] { drawn += "flat "; };
    deep.init(-10);
    deep.setDepthTested(true);
    deep.func = [&] {
        drawn += "deep ";
        depthTestDuring = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    };
    farther.init(-5);
    farther.setDepthTested(true);
    farther.func = [&drawn] { drawn += "farther "; };
    renderer->addCommand(&deep);
    renderer->addCommand(&farther);
    renderer->addCommand(&flat);
    renderer->render();

    // The depth-tested list is drawn by global Z descending.
    EXPECT_EQ(drawn, "flat farther deep ");
    // The depth test is on while a depth-tested command runs and off again once render returns.
    EXPECT_TRUE(depthTestDuring);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_P(RendererTest, EmptiesEveryQueueAfterAFrame)
{
    const GLuint red = makeTexture(Color4B::RED);
    const TexturedQuad quad = makeQuad(0, 0, 50, 50);
    QuadCommand command;
    initQuad(command, 0, red, &quad);
    renderer->addCommand(&command);
    renderer->render();
    renderer->clearDrawStats();
    // Nothing was added for the second render, so zero batches shows the first frame left no
    // command queued.
    renderer->render();
    EXPECT_EQ(renderer->getDrawnBatches(), 0);
}

// Runs each RendererTest with false (plain paths) and true (extension paths), named by
// bufferPathName.
INSTANTIATE_TEST_SUITE_P(BufferPaths, RendererTest, ::testing::Values(false, true), bufferPathName);

class RendererWithoutGLViewTest : public RendererTestFixture { };

TEST_F(RendererWithoutGLViewTest, RenderOnlyEmptiesTheQueues)
{
    // Replaces the fixture's renderer with one that has no GL view yet; TearDown still resets it.
    renderer = std::make_unique<Renderer>();
    int runs = 0;
    CustomCommand command;
    command.init(0);
    command.func = [&runs] { ++runs; };
    renderer->addCommand(&command);
    renderer->render();
    EXPECT_EQ(runs, 0);

    // What was added before the GL view is gone, not drawn later.
    renderer->initGLView(plainPaths());
    renderer->render();
    EXPECT_EQ(runs, 0);
    // Only a command added after initGLView runs.
    renderer->addCommand(&command);
    renderer->render();
    EXPECT_EQ(runs, 1);
}

TEST_F(RendererWithoutGLViewTest, CommandForAMissingQueueIsDropped)
{
    renderer = std::make_unique<Renderer>();
    renderer->initGLView(plainPaths());
    int runs = 0;
    CustomCommand command;
    command.init(0);
    command.func = [&runs] { ++runs; };
    // Queue 7 and queue -1 were never created, so both adds are dropped; after the two popGroup
    // calls the plain add still reaches the main queue, and runs of 1 shows that only this add
    // ran.
    renderer->addCommand(&command, 7);
    renderer->addCommand(&command, -1);
    // The main queue is never popped off the group stack.
    renderer->popGroup();
    renderer->popGroup();
    renderer->addCommand(&command);
    renderer->render();
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace kite::test
