/*
 * Tests GLProgramState, the per-program state kept by GLProgramStateCache. A state holds values or
 * callbacks for a program's user uniforms and its vertex attributes, and uploads them on apply.
 * Built-in programs come from GLProgramCache by name, while buildProgram links a custom program
 * that the test owns through ReleaseRef pointers. TearDown destroys the state cache before the
 * program cache, so states drop their program references first. The tests cover sharing by key,
 * removal, which uniforms get values, per-type upload with change tracking, callbacks against
 * values, attribute masks and a real draw.
 */
#include <array>
#include <memory>
#include <vector>
#include <string>

#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramCache.h"
#include "kite/render/GLProgramState.h"
#include "kite/render/GLProgramStateCache.h"
#include "kite/render/GLStateCache.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLTestFixture.h"

namespace kite::test {
namespace {

struct ReleaseRef {
    // Drops a reference rather than deleting, since the objects are reference counted.
    void operator()(Ref* object) const { object->release(); }
};

class GLProgramStateTest : public GLTestFixture {
protected:
    void TearDown() override
    {
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
    }

    // A linked program kept by the test (the state cache holds its own reference to it).
    GLProgram* buildProgram(const char* vertex, const char* fragment)
    {
        auto* program = new GLProgram();
        // Stored at once, so the program is released even if a check below fails.
        ownPrograms.emplace_back(program);
        EXPECT_TRUE(program->initWithSources(vertex, fragment));
        EXPECT_TRUE(program->link());
        program->updateUniforms();
        return program;
    }

    static std::array<float, 16> uniformFloats(GLProgram* program, const char* name)
    {
        // 16 floats hold a mat4, the largest value read here. Zero-filling makes unread entries
        // compare as 0.
        std::array<float, 16> values{};
        glGetUniformfv(program->getProgram(), program->getUniformLocation(name), values.data());
        return values;
    }

    std::vector<std::unique_ptr<GLProgram, ReleaseRef>> ownPrograms;
};

TEST_F(GLProgramStateTest, StatesOfBuiltinProgramsAreSharedByKey)
{
    GLProgramState* first = GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor_noMVP");
    GLProgramState* second = GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor_noMVP");
    ASSERT_NE(first, nullptr);
    // The same name yields the same cached state.
    EXPECT_EQ(first, second);
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram("ShaderPositionTextureColor_noMVP");
    EXPECT_EQ(first->getGLProgram(), program);
    EXPECT_EQ(GLProgramState::forProgram(program), first);
    // The cache holds the only reference; the state holds one on its program.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(program->getReferenceCount(), 2u);

    EXPECT_NE(GLProgramState::getOrCreateWithGLProgramName("ShaderPositionColor"), first);
    // Names are matched exactly, so "NoMVP" finds nothing.
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor_NoMVP"), nullptr);
    EXPECT_EQ(GLProgramState::forProgram(nullptr), nullptr);
}

TEST_F(GLProgramStateTest, RemovingTheStatesLetsThemAndTheirProgramsGo)
{
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram("ShaderPositionTexture");
    GLProgramState* state = GLProgramState::forProgram(program);
    state->retain();
    // Removal drops the cache's reference, leaving only the test's retain. forProgram then builds
    // a new state. The second removal drops that one, and the final release frees the old state,
    // so only the cache's reference to the program remains.
    GLProgramStateCache::getInstance()->removeAllGLProgramState();
    EXPECT_EQ(state->getReferenceCount(), 1u);
    EXPECT_NE(GLProgramState::forProgram(program), state);
    GLProgramStateCache::getInstance()->removeAllGLProgramState();
    state->release();
    EXPECT_EQ(program->getReferenceCount(), 1u);
}

TEST_F(GLProgramStateTest, HoldsValuesForUserUniformsOnly)
{
    GLProgramState* alphaTest = GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColorAlphaTest");
    ASSERT_NE(alphaTest, nullptr);
    // Neither the KT_ built-in uniforms nor the MVP matrix get a value in the state.
    EXPECT_EQ(alphaTest->getUniformValue("KT_alpha_value"), nullptr);
    EXPECT_EQ(alphaTest->getUniformValue("KT_MVPMatrix"), nullptr);

    GLProgramState* glow = GLProgramState::getOrCreateWithGLProgramName("ShaderLabelDFGlow");
    ASSERT_NE(glow->getUniformValue("u_textColor"), nullptr);
    ASSERT_NE(glow->getUniformValue("u_effectColor"), nullptr);
    // The value points at the program's own uniform record.
    EXPECT_EQ(glow->getUniformValue("u_textColor")->getUniform(), glow->getGLProgram()->getUniform("u_textColor"));
    EXPECT_EQ(glow->getUniformValue("u_missing"), nullptr);
    // Unknown names are ignored.
    glow->setUniformVec4("u_missing", Vec4(1, 2, 3, 4));
    glow->setUniformCallback("u_missing", [](GLProgram*, Uniform*) { FAIL(); });
    // Applying after setting unknown names must not run the callback.
    glow->apply(Mat4::IDENTITY);
}

const char* const kAllTypesVertex = "attribute vec4 a_position; void main() { gl_Position = a_position; }";
// Every uniform feeds the colour, so each stays active in the linked program.
const char* const kAllTypesFragment = R"(
    uniform int u_int;
    uniform float u_float;
    uniform vec2 u_vec2;
    uniform vec3 u_vec3;
    uniform vec4 u_vec4;
    uniform mat4 u_mat4;
    uniform mat3 u_mat3;
    uniform sampler2D u_texture;
    void main() {
        gl_FragColor = texture2D(u_texture, u_vec2) * u_vec4 * u_mat4 * float(u_int) * u_float
            + vec4(u_vec3 * u_mat3, 1.0);
    })";

TEST_F(GLProgramStateTest, ApplyUploadsEveryUniformByItsType)
{
    GLProgram* program = buildProgram(kAllTypesVertex, kAllTypesFragment);
    GLProgramState* state = GLProgramState::forProgram(program);
    GLuint texture = 0;
    glGenTextures(1, &texture);

    Mat4 matrix;
    // The translation sits in column-major elements 12 to 14, so element 13 holds 2.0.
    matrix.translate(1.0f, 2.0f, 3.0f);
    state->setUniformInt("u_int", 3);
    state->setUniformFloat("u_float", 0.5f);
    state->setUniformVec2("u_vec2", Vec2(1.0f, 2.0f));
    state->setUniformVec3("u_vec3", Vec3(3.0f, 4.0f, 5.0f));
    state->setUniformVec4("u_vec4", Vec4(6.0f, 7.0f, 8.0f, 9.0f));
    state->setUniformMat4("u_mat4", matrix);
    // Texture unit 1: apply binds the texture on that unit and sets the sampler to 1.
    state->setUniformTexture("u_texture", texture, 1);

    GLCallCounter calls;
    state->apply(Mat4::IDENTITY);
    // A mat3 has no upload of its own in a program state.
    EXPECT_EQ(calls.count("glUniformMatrix3fv"), 0);

    GLint integer = 0;
    glGetUniformiv(program->getProgram(), program->getUniformLocation("u_int"), &integer);
    EXPECT_EQ(integer, 3);
    EXPECT_EQ(uniformFloats(program, "u_float")[0], 0.5f);
    EXPECT_EQ(uniformFloats(program, "u_vec2")[1], 2.0f);
    EXPECT_EQ(uniformFloats(program, "u_vec3")[2], 5.0f);
    EXPECT_EQ(uniformFloats(program, "u_vec4")[3], 9.0f);
    EXPECT_EQ(uniformFloats(program, "u_mat4")[13], 2.0f);
    GLint unit = -1;
    glGetUniformiv(program->getProgram(), program->getUniformLocation("u_texture"), &unit);
    EXPECT_EQ(unit, 1);
    // Selects unit 1 so the binding query reads that unit.
    glActiveTexture(GL_TEXTURE1);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), texture);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), program->getProgram());

    // Nothing changed: the next apply sends nothing at all.
    calls.reset();
    // Nothing changed, so the program is not even made current again.
    state->apply(Mat4::IDENTITY);
    EXPECT_EQ(calls.total(), 0);

    state->setUniformFloat("u_float", 0.25f);
    // One changed value gives exactly one GL call.
    state->apply(Mat4::IDENTITY);
    EXPECT_EQ(calls.total(), 1);
    EXPECT_EQ(uniformFloats(program, "u_float")[0], 0.25f);
}

TEST_F(GLProgramStateTest, ACallbackReplacesTheValueUntilAValueReplacesIt)
{
    GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTexture_uColor");
    GLProgram* program = state->getGLProgram();
    int calls = 0;
    // The callback gets the program and the uniform record, and uploads the value itself.
    state->setUniformCallback("u_color", [&](GLProgram* given, Uniform* uniform) {
        ++calls;
        EXPECT_EQ(given, program);
        EXPECT_EQ(uniform->name, "u_color");
        given->setUniformVec4(uniform->location, 0.5f, 0.5f, 0.5f, 0.5f);
    });
    state->apply(Mat4::IDENTITY);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(uniformFloats(program, "u_color")[0], 0.5f);

    // A value replaces the callback, so the callback does not run again.
    state->setUniformVec4("u_color", Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    state->apply(Mat4::IDENTITY);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(uniformFloats(program, "u_color")[0], 1.0f);
}

TEST_F(GLProgramStateTest, AttributesStartDisabledAndApplyOnceSet)
{
    GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor");
    ASSERT_NE(state->getVertexAttribValue("a_color"), nullptr);
    EXPECT_FALSE(state->getVertexAttribValue("a_color")->isEnabled());
    EXPECT_EQ(state->getVertexAttribValue("a_missing"), nullptr);

    GLCallCounter calls;
    state->apply(Mat4::IDENTITY);
    // No attribute has been set, so the mask is 0 and nothing is enabled.
    EXPECT_EQ(state->getVertexAttribsFlags(), 0u);
    EXPECT_EQ(calls.count("glEnableVertexAttribArray"), 0);
    EXPECT_EQ(calls.count("glVertexAttribPointer"), 0);

    // Set after the first apply: the mask must follow.
    static const GLubyte colors[16] = {};
    state->setVertexAttribPointer("a_color", 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colors);
    int texCoordCalls = 0;
    // An attribute with a callback counts as enabled. The callback gets the attribute at the
    // TEX_COORD index.
    state->setVertexAttribCallback("a_texCoord", [&](VertexAttrib* attribute) {
        ++texCoordCalls;
        EXPECT_EQ(attribute->index, static_cast<GLuint>(GLProgram::TEX_COORD));
    });
    calls.reset();
    state->apply(Mat4::IDENTITY);
    // Both attributes are enabled, but only a_color has a pointer, and the callback runs once.
    EXPECT_EQ(state->getVertexAttribsFlags(), VERTEX_ATTRIB_FLAG_COLOR | VERTEX_ATTRIB_FLAG_TEX_COORD);
    EXPECT_EQ(calls.count("glEnableVertexAttribArray"), 2);
    EXPECT_EQ(calls.count("glVertexAttribPointer"), 1);
    EXPECT_EQ(texCoordCalls, 1);
    GLvoid* pointer = nullptr;
    glGetVertexAttribPointerv(GLProgram::COLOR, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    EXPECT_EQ(pointer, colors);

    // Without the mask step only the pointers are set.
    calls.reset();
    state->applyAttributes(false);
    EXPECT_EQ(calls.count("glEnableVertexAttribArray"), 0);
    EXPECT_EQ(calls.count("glVertexAttribPointer"), 1);
}

TEST_F(GLProgramStateTest, DrawsWithItsUniformsAndAttributes)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    GL::blendFunc(GL_ONE, GL_ZERO);
    // With no array buffer bound, the attribute pointer is read as client memory.
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // The left half of the view in clip space; the frame driver's matrices are the identity.
    static const GLfloat corners[8] = {-1.0f, -1.0f, 0.0f, -1.0f, -1.0f, 1.0f, 0.0f, 1.0f};
    GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName("ShaderPosition_uColor");
    state->setUniformVec4("u_color", Vec4(0.0f, 1.0f, 0.0f, 1.0f));
    state->setVertexAttribPointer("a_position", 2, GL_FLOAT, GL_FALSE, 0, corners);
    state->apply(Mat4::IDENTITY);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    // Pixel x 100 of the 800-wide view is in the drawn left half, while x 700 is not.
    EXPECT_EQ(readPixel(100, 240), (std::array<uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(readPixel(700, 240), (std::array<uint8_t, 4>{0, 0, 0, 255}));
    // Disables all attributes, so later tests start with none enabled.
    GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_NONE);
}

}  // namespace
}  // namespace kite::test
