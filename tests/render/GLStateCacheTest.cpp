/*
 * Tests the GL:: state cache, a layer over global GL state that calls GL only when a request
 * differs from what it remembers. It covers the current program, blend function, per-unit 2D
 * texture bindings and the active unit, the enabled vertex attribute mask, and vertex array
 * binding. GLCallCounter measures how many GL calls each request actually made, and direct GL
 * queries confirm the real state matches. The cache is global, so deletions and
 * invalidateStateCache must make it forget entries; otherwise a later request for a reused or
 * changed value would be wrongly skipped.
 */
#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "kite/core/Configuration.h"
#include "kite/render/GLFrameHooks.h"
#include "kite/render/GLStateCache.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLTestFixture.h"

namespace kite::test {
namespace {

// Saves and restores the active unit around the query. If the query left another unit active, the
// cache's memory of the active unit would be wrong for the next bind.
GLint boundTextureOnUnit(GLuint unit)
{
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0 + unit);
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glActiveTexture(static_cast<GLenum>(active));
    return texture;
}

// Reads the real enabled state of one attribute index from GL, bypassing the cache.
bool attributeEnabled(GLuint index)
{
    GLint enabled = GL_FALSE;
    glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    return enabled == GL_TRUE;
}

GLuint newTexture()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    return texture;
}

// A real program object, so that glUseProgram has something to make current.
GLuint newProgram()
{
    const GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
    const char* vertexSource = "attribute vec4 a_position; void main() { gl_Position = a_position; }";
    glShaderSource(vertex, 1, &vertexSource, nullptr);
    glCompileShader(vertex);
    const GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
    const char* fragmentSource = "void main() { gl_FragColor = vec4(1.0); }";
    glShaderSource(fragment, 1, &fragmentSource, nullptr);
    glCompileShader(fragment);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

using GLStateCacheTest = GLTestFixture;

// A repeated request for the current program is skipped. A different program goes through, and GL
// then reports it as current.
TEST_F(GLStateCacheTest, UseProgramCallsGLOnlyOnChange)
{
    const GLuint first = newProgram();
    const GLuint second = newProgram();
    GLCallCounter calls;
    GL::useProgram(first);
    GL::useProgram(first);
    EXPECT_EQ(calls.count("glUseProgram"), 1);
    GL::useProgram(second);
    EXPECT_EQ(calls.count("glUseProgram"), 2);
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), second);

    // Deleting the current program forgets it: using the name again reaches GL.
    GL::deleteProgram(second);
    GL::deleteProgram(first);
    const GLuint reused = newProgram();
    // reset() clears the counts so only the calls made by useProgram are counted.
    calls.reset();
    GL::useProgram(reused);
    EXPECT_EQ(calls.count("glUseProgram"), 1);
    GL::deleteProgram(reused);
}

// GL_ONE with GL_ZERO means plain replacement, so the cache disables blending instead of calling
// glBlendFunc. Asking for it again makes no call at all.
TEST_F(GLStateCacheTest, OneAndZeroDisablesBlendingAndIsNotRepeated)
{
    glEnable(GL_BLEND);
    GLCallCounter calls;
    GL::blendFunc(GL_ONE, GL_ZERO);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(calls.count("glDisable"), 1);
    EXPECT_EQ(calls.count("glBlendFunc"), 0);

    GL::blendFunc(GL_ONE, GL_ZERO);
    // total() covers both requests, so the second request added nothing to the one glDisable.
    EXPECT_EQ(calls.total(), 1);
}

// Any other pair enables blending and sets the function once. Repeats are skipped, a change in
// either factor is sent, and setBlending always calls GL.
TEST_F(GLStateCacheTest, OtherBlendFunctionsEnableBlendingWithThatFunction)
{
    GLCallCounter calls;
    GL::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GL::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(calls.count("glEnable"), 1);
    EXPECT_EQ(calls.count("glBlendFunc"), 1);

    // A change of one factor goes through; setBlending itself is never cached.
    GL::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(calls.count("glBlendFunc"), 2);
    GL::setBlending(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(calls.count("glBlendFunc"), 3);
}

// Binding the same texture on units 0 and 1 costs one unit switch and one bind each, so even unit
// 0 was switched to. Repeating the bind on the active unit costs nothing.
TEST_F(GLStateCacheTest, TextureBindsSwitchUnitsOnlyWhenNeeded)
{
    const GLuint texture = newTexture();
    GLCallCounter calls;
    GL::bindTexture2DN(0, texture);
    GL::bindTexture2DN(1, texture);
    EXPECT_EQ(calls.count("glBindTexture"), 2);
    EXPECT_EQ(calls.count("glActiveTexture"), 2);

    GL::bindTexture2DN(1, texture);
    // Still four calls in total: the repeated bind on unit 1 added none.
    EXPECT_EQ(calls.total(), 4);
    EXPECT_EQ(boundTextureOnUnit(0), static_cast<GLint>(texture));
    EXPECT_EQ(boundTextureOnUnit(1), static_cast<GLint>(texture));

    // Unit 1 is still active: binding another texture there needs no switch.
    calls.reset();
    const GLuint other = newTexture();
    GL::bindTexture2DN(1, other);
    EXPECT_EQ(calls.count("glActiveTexture"), 0);
    EXPECT_EQ(calls.count("glBindTexture"), 1);
    // bindTexture2D is unit 0.
    GL::bindTexture2D(texture);
    // Unit 0 already holds this texture, so no bind is sent. The count stays at the one bind made
    // on unit 1.
    EXPECT_EQ(calls.count("glBindTexture"), 1);
    GL::bindTexture2D(other);
    EXPECT_EQ(boundTextureOnUnit(0), static_cast<GLint>(other));
}

// The texture was bound on units 0 and 3 before deletion. Both entries must be forgotten, because
// binding a freed name creates a new texture that GL must really bind.
TEST_F(GLStateCacheTest, DeletingATextureForgetsItOnEveryUnit)
{
    const GLuint texture = newTexture();
    GL::bindTexture2DN(0, texture);
    GL::bindTexture2DN(3, texture);
    GL::deleteTexture(texture);
    EXPECT_FALSE(glIsTexture(texture));

    // Binding a free name makes a new texture under it: the cache must not believe it is still bound.
    GLCallCounter calls;
    GL::bindTexture2DN(0, texture);
    GL::bindTexture2DN(3, texture);
    EXPECT_EQ(calls.count("glBindTexture"), 2);
    EXPECT_TRUE(glIsTexture(texture));
    EXPECT_EQ(boundTextureOnUnit(3), static_cast<GLint>(texture));
}

// A unit at kMaxTextureUnits is beyond the cache's table. The request is refused with a message
// naming the unit, and GL is not called at all.
TEST_F(GLStateCacheTest, UnitsBeyondTheCacheAreRefused)
{
    const GLuint texture = newTexture();
    GLCallCounter calls;
    testing::internal::CaptureStdout();
    GL::bindTexture2DN(GL::kMaxTextureUnits, texture);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(calls.total(), 0);
    EXPECT_NE(output.find("texture unit 16"), std::string::npos) << output;
}

// The argument is a bit mask of attribute indices, and only bits that change cause a call. 3
// enables indices 0 and 1. 7 then adds only index 2. 1 disables indices 1 and 2 and keeps 0. The
// same mask again costs nothing, and VERTEX_ATTRIB_FLAG_NONE disables index 0.
TEST_F(GLStateCacheTest, EnableVertexAttribsTouchesOnlyChangedBits)
{
    GLCallCounter calls;
    GL::enableVertexAttribs(3);
    EXPECT_EQ(calls.count("glEnableVertexAttribArray"), 2);
    calls.reset();

    GL::enableVertexAttribs(7);
    EXPECT_EQ(calls.count("glEnableVertexAttribArray"), 1);
    EXPECT_EQ(calls.count("glDisableVertexAttribArray"), 0);
    EXPECT_TRUE(attributeEnabled(2));

    calls.reset();
    GL::enableVertexAttribs(1);
    EXPECT_EQ(calls.count("glEnableVertexAttribArray"), 0);
    EXPECT_EQ(calls.count("glDisableVertexAttribArray"), 2);
    EXPECT_TRUE(attributeEnabled(0));
    EXPECT_FALSE(attributeEnabled(1));
    EXPECT_FALSE(attributeEnabled(2));

    calls.reset();
    GL::enableVertexAttribs(1);
    EXPECT_EQ(calls.total(), 0);
    GL::enableVertexAttribs(VERTEX_ATTRIB_FLAG_NONE);
    EXPECT_FALSE(attributeEnabled(0));
}

// invalidateStateCache must call the resetMatrixStacks hook and forget every remembered state,
// including the active unit. After it, each of the same requests reaches GL again.
TEST_F(GLStateCacheTest, InvalidatingForgetsEverythingIncludingTheActiveUnit)
{
    int stackResets = 0;
    glFrameHooks().resetMatrixStacks = [&] { ++stackResets; };
    const GLuint program = newProgram();
    const GLuint texture = newTexture();
    GL::useProgram(program);
    GL::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    GL::bindTexture2DN(2, texture);
    GL::enableVertexAttribs(1);

    // Someone outside the cache changes the active unit; after an invalidation the cache must not
    // trust its memory of unit 2 being active.
    glActiveTexture(GL_TEXTURE0);
    GL::invalidateStateCache();
    EXPECT_EQ(stackResets, 1);

    GLCallCounter calls;
    GL::useProgram(program);
    GL::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    GL::bindTexture2DN(2, texture);
    EXPECT_EQ(calls.count("glUseProgram"), 1);
    EXPECT_EQ(calls.count("glBlendFunc"), 1);
    EXPECT_EQ(calls.count("glActiveTexture"), 1);
    EXPECT_EQ(calls.count("glBindTexture"), 1);
    EXPECT_EQ(boundTextureOnUnit(2), static_cast<GLint>(texture));
    // The texture went to unit 2 only; unit 0 was never given it.
    EXPECT_EQ(boundTextureOnUnit(0), 0);

    // The attribute mask is known to be empty again: index 0 is enabled once more.
    GL::enableVertexAttribs(1);
    EXPECT_EQ(calls.count("glEnableVertexAttribArray"), 1);
    // The hook captures stackResets by reference. It is replaced before that local goes out of
    // scope so no later call can reach it.
    glFrameHooks() = GLFrameHooks();
    GL::deleteProgram(program);
}

// bindVAO must do nothing until gatherGPUInfo has found support for shareable vertex arrays, and
// then bind the given array.
TEST_F(GLStateCacheTest, VertexArraysAreBoundOnlyWhenSupported)
{
    auto currentArray = [] {
        GLint bound = 0;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING_OES, &bound);
        return static_cast<GLuint>(bound);
    };
    auto generate = reinterpret_cast<PFNGLGENVERTEXARRAYSOESPROC>(eglGetProcAddress("glGenVertexArraysOES"));
    auto remove = reinterpret_cast<PFNGLDELETEVERTEXARRAYSOESPROC>(eglGetProcAddress("glDeleteVertexArraysOES"));
    ASSERT_NE(generate, nullptr);
    GLuint array = 0;
    generate(1, &array);

    // Before the GPU has been probed nothing is known to be supported.
    GL::bindVAO(array);
    EXPECT_EQ(currentArray(), 0u);

    Configuration::getInstance()->gatherGPUInfo();
    ASSERT_TRUE(Configuration::getInstance()->supportsShareableVAO());
    GL::bindVAO(array);
    EXPECT_EQ(currentArray(), array);
    // Enabling attributes works on the default vertex array.
    GL::enableVertexAttribs(1);
    EXPECT_EQ(currentArray(), 0u);
    remove(1, &array);
}

}  // namespace
}  // namespace kite::test
