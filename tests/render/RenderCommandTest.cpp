/*
 * Tests the render command classes and the render queue. QuadCommand's material ID is either
 * MATERIAL_ID_DO_NOT_BATCH or the xxHash32 of program, texture and blend factors; each expected
 * value is recomputed with expectedMaterialID, so the test fails if init hashes anything else.
 * RenderQueue must sort stably by global order and return null outside its range, and
 * CustomCommand's callable is optional. GroupCommand takes a render-queue ID from the renderer
 * installed with setFrameRenderer, gives it back when destroyed or re-initialised, and must cope
 * with the renderer going away first.
 */
#include "kite/render/CustomCommand.h"
#include "kite/render/GroupCommand.h"
#include "kite/render/QuadCommand.h"
#include "kite/render/RenderQueue.h"
#include "kite/render/Renderer.h"
#include "tests/render/RendererTestFixture.h"

#include <xxhash.h>

namespace kite::test {
namespace {

// Hashes the four values as consecutive int32s with seed 0, in the order program, texture, blend
// source, blend destination; init has to hash the same bytes in the same order for the IDs to
// match.
uint32_t expectedMaterialID(GLuint program, GLuint texture, const BlendFunc& blend)
{
    const int32_t material[4] = { static_cast<int32_t>(program), static_cast<int32_t>(texture),
        static_cast<int32_t>(blend.src), static_cast<int32_t>(blend.dst) };
    return XXH32(material, sizeof(material), 0);
}

class QuadCommandTest : public RendererTestFixture {
protected:
    TexturedQuad quad = makeQuad(0, 0, 10, 10);
};

TEST_F(QuadCommandTest, MaterialIDHashesProgramTextureAndBlendFactors)
{
    QuadCommand command;
    EXPECT_EQ(command.getType(), RenderCommand::Type::QUAD_COMMAND);
    // Before init, a command reports that it must not be batched.
    EXPECT_EQ(command.getMaterialID(), QuadCommand::MATERIAL_ID_DO_NOT_BATCH);

    command.init(3, 7, spriteState, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1, Mat4::IDENTITY);
    const GLuint program = spriteState->getGLProgram()->getProgram();
    EXPECT_EQ(command.getMaterialID(), expectedMaterialID(program, 7, BlendFunc::ALPHA_PREMULTIPLIED));
    // The integer order passed to init is read back as a float.
    EXPECT_EQ(command.getGlobalOrder(), 3.0f);

    QuadCommand twin;
    twin.init(0, 7, spriteState, BlendFunc::ALPHA_PREMULTIPLIED, &quad, 1, Mat4::IDENTITY);
    // The twin differs only in global order, so the order is not part of the material ID.
    EXPECT_EQ(twin.getMaterialID(), command.getMaterialID());

    QuadCommand otherBlend;
    otherBlend.init(0, 7, spriteState, BlendFunc::ALPHA_NON_PREMULTIPLIED, &quad, 1, Mat4::IDENTITY);
    EXPECT_NE(otherBlend.getMaterialID(), command.getMaterialID());
}

TEST_F(QuadCommandTest, ReinitialisingFollowsEachChangeOfMaterial)
{
    GLProgramState* other = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    ASSERT_NE(other, nullptr);
    const GLuint spriteProgram = spriteState->getGLProgram()->getProgram();
    const GLuint otherProgram = other->getGLProgram()->getProgram();
    const BlendFunc premultiplied = BlendFunc::ALPHA_PREMULTIPLIED;
    const BlendFunc sourceChanged { GL_SRC_ALPHA, premultiplied.dst };
    struct Case {
        GLuint texture;
        GLProgramState* state;
        BlendFunc blend;
        uint32_t expected;
    } const cases[] = {
        { 7, spriteState, premultiplied, expectedMaterialID(spriteProgram, 7, premultiplied) },
        { 7, spriteState, premultiplied, expectedMaterialID(spriteProgram, 7, premultiplied) },
        { 8, spriteState, premultiplied, expectedMaterialID(spriteProgram, 8, premultiplied) },
        { 8, other, premultiplied, expectedMaterialID(otherProgram, 8, premultiplied) },
        { 8, other, sourceChanged, expectedMaterialID(otherProgram, 8, sourceChanged) },
    };
    QuadCommand command;
    // One command is re-initialised through every row. The second row repeats the first, so an
    // unchanged init must give the same ID; each later row changes one input, and the ID must
    // follow it.
    for (const Case& c : cases) {
        command.init(0, c.texture, c.state, c.blend, &quad, 1, Mat4::IDENTITY);
        EXPECT_EQ(command.getMaterialID(), c.expected) << "texture " << c.texture;
    }
}

TEST_F(QuadCommandTest, StateWithUserUniformsNeverBatches)
{
    GLProgramState* uniformState
        = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR);
    ASSERT_NE(uniformState, nullptr);
    QuadCommand command;
    command.init(0, 7, uniformState, BlendFunc::DISABLE, &quad, 1, Mat4::IDENTITY);
    EXPECT_EQ(command.getMaterialID(), QuadCommand::MATERIAL_ID_DO_NOT_BATCH);
    // No program state: nothing to compare materials by.
    command.init(0, 7, nullptr, BlendFunc::DISABLE, &quad, 1, Mat4::IDENTITY);
    // A null state also gives the do-not-batch ID rather than a hash.
    EXPECT_EQ(command.getMaterialID(), QuadCommand::MATERIAL_ID_DO_NOT_BATCH);
}

TEST_F(QuadCommandTest, StateWhoseProgramGainsUserUniformsStopsBatchingAtTheNextInit)
{
    const char* vertex = "attribute vec4 a_position;\nvoid main() { gl_Position = KT_MVPMatrix * a_position; }\n";
    const char* plain = "void main() { gl_FragColor = vec4(1.0); }\n";
    const char* tinted = "uniform vec4 u_tint;\nvoid main() { gl_FragColor = u_tint; }\n";
    auto* program = new GLProgram();
    ASSERT_TRUE(program->initWithSources(vertex, plain));
    ASSERT_TRUE(program->link());
    program->updateUniforms();
    GLProgramState* state = GLProgramState::forProgram(program);
    ASSERT_NE(state, nullptr);
    QuadCommand command;
    command.init(0, 7, state, BlendFunc::DISABLE, &quad, 1, Mat4::IDENTITY);
    // With no uniforms of its own, the program's state gets a hashed ID.
    EXPECT_NE(command.getMaterialID(), QuadCommand::MATERIAL_ID_DO_NOT_BATCH);

    // Same texture, blend and state: only the program behind the state now has a uniform.
    ASSERT_TRUE(program->initWithSources(vertex, tinted));
    ASSERT_TRUE(program->link());
    program->updateUniforms();
    ASSERT_FALSE(program->getUniforms().empty());
    command.init(0, 7, state, BlendFunc::DISABLE, &quad, 1, Mat4::IDENTITY);
    // The state object is unchanged, so this result shows the check is made again at each init,
    // not once when the state is created.
    EXPECT_EQ(command.getMaterialID(), QuadCommand::MATERIAL_ID_DO_NOT_BATCH);
    program->release();
}

TEST(RenderQueueTest, ListsBySignOfGlobalZAndSortsStably)
{
    std::vector<CustomCommand> commands(100);
    RenderQueue queue;
    for (size_t i = 0; i < commands.size(); ++i) {
        // Orders 2, 1, 0, -1, -2 repeating: lists long enough that an unstable sort reorders equal keys.
        commands[i].init(2.0f - static_cast<float>(i % 5));
        queue.push_back(&commands[i]);
    }
    ASSERT_EQ(queue.size(), 100);
    queue.sort();

    // Starts below the lowest order in use (-2), so the first command always passes.
    float lastOrder = -3.0f;
    const RenderCommand* lastOfOrder = nullptr;
    for (int64_t i = 0; i < queue.size(); ++i) {
        const RenderCommand* command = queue[i];
        ASSERT_NE(command, nullptr);
        ASSERT_GE(command->getGlobalOrder(), lastOrder);
        // The commands sit in one vector in insertion order, so a higher address means a later
        // push_back; among equal orders the addresses must rise.
        if (command->getGlobalOrder() == lastOrder)
            EXPECT_GT(command, lastOfOrder) << "equal orders left insertion order at " << i;
        lastOrder = command->getGlobalOrder();
        lastOfOrder = command;
    }
    // Indexes outside the queue, above or below, return null instead of reading past the lists.
    EXPECT_EQ(queue[100], nullptr);
    EXPECT_EQ(queue[-1], nullptr);
    queue.clear();
    EXPECT_EQ(queue.size(), 0);
    EXPECT_EQ(queue[0], nullptr);
}

TEST(CustomCommandTest, ExecuteWithoutCallableDoesNothing)
{
    CustomCommand command;
    EXPECT_EQ(command.getType(), RenderCommand::Type::CUSTOM_COMMAND);
    // With no callable set, execute must return without doing anything.
    command.execute();
    int runs = 0;
    command.func = [&runs] { ++runs; };
    command.execute();
    EXPECT_EQ(runs, 1);
}

TEST(GroupCommandTest, FreedQueueIsReusedInsteadOfCreatingAnother)
{
    Renderer renderer;
    setFrameRenderer(&renderer);
    int firstID = -1;
    {
        GroupCommand first;
        GroupCommand second;
        firstID = first.getRenderQueueID();
        EXPECT_EQ(first.getType(), RenderCommand::Type::GROUP_COMMAND);
        // The first group command gets ID 1 and the second gets 2.
        EXPECT_EQ(firstID, 1);
        EXPECT_EQ(second.getRenderQueueID(), 2);
    }
    GroupCommand reused;
    // Once both are destroyed, a new command takes the lowest free ID, 1.
    EXPECT_EQ(reused.getRenderQueueID(), firstID);
    GroupCommand another;
    EXPECT_EQ(another.getRenderQueueID(), 2);
    // Only the two queues ever asked for exist besides the main one.
    EXPECT_EQ(renderer.createRenderQueue(), 3);

    // init gives the id back and takes the lowest free one.
    reused.init(4);
    EXPECT_EQ(reused.getRenderQueueID(), firstID);
    EXPECT_EQ(reused.getGlobalOrder(), 4.0f);
    // Clears the global renderer so later tests do not see this stack object after it is gone.
    setFrameRenderer(nullptr);
}

TEST(GroupCommandTest, OutlivesItsRendererAndWorksWithoutOne)
{
    auto renderer = std::make_unique<Renderer>();
    setFrameRenderer(renderer.get());
    auto command = std::make_unique<GroupCommand>();
    EXPECT_EQ(command->getRenderQueueID(), 1);
    // The renderer goes first, as at the director's purge; the command's release must stay safe.
    renderer.reset();
    EXPECT_EQ(frameRenderer(), nullptr);
    command->init(0);
    // With the renderer gone, init keeps the existing ID instead of asking for a new one.
    EXPECT_EQ(command->getRenderQueueID(), 1);
    command.reset();

    GroupCommand orphan;
    // Without a frame renderer no queue can be created, so the ID stays -1.
    EXPECT_EQ(orphan.getRenderQueueID(), -1);
}

} // namespace
} // namespace kite::test
