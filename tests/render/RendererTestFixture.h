#pragma once

#include "kite/core/Configuration.h"
#include "kite/core/Types.h"
#include "kite/core/math/Mat4.h"
#include "kite/render/GLFrameHooks.h"
#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramState.h"
#include "kite/render/GLStateCache.h"
#include "kite/render/QuadCommand.h"
#include "kite/render/Renderer.h"
#include "tests/support/GLTestFixture.h"

#include <GLES2/gl2.h>
#include <memory>
#include <string>
#include <vector>

namespace kite::test {

// A renderer on the real GL context, drawing in window pixels (an orthographic projection of the
// 800 x 480 surface) through the sprites' program, with solid-colour textures to tell draws apart.
class RendererTestFixture : public GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        Configuration::getInstance()->gatherGPUInfo();
        GL::invalidateStateCache();
        glFrameHooks().projectionMatrix = [] {
            Mat4 projection;
            Mat4::createOrthographicOffCenter(0.0f, kWidth, 0.0f, kHeight, -1024.0f, 1024.0f, &projection);
            return projection;
        };
        // Commands that draw by themselves count through the frame hooks, as with the director.
        glFrameHooks().addDrawnStatistics = [this](unsigned int batches, unsigned int vertices) {
            renderer->addDrawnBatches(batches);
            renderer->addDrawnVertices(vertices);
        };
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        spriteState
            = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
        ASSERT_NE(spriteState, nullptr);
    }

    void TearDown() override
    {
        renderer.reset();
        for (GLuint texture : _textures)
            GL::deleteTexture(texture);
        glFrameHooks() = GLFrameHooks();
    }

    void startRenderer(const RendererGLPaths& paths)
    {
        renderer = std::make_unique<Renderer>();
        renderer->initGLView(paths);
    }

    // A 1 x 1 texture of one colour.
    GLuint makeTexture(const Color4B& color)
    {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        GL::bindTexture2D(texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &color);
        _textures.push_back(texture);
        return texture;
    }

    // A quad command through the sprites' program, blending off.
    void initQuad(QuadCommand& command, float globalOrder, GLuint texture, const TexturedQuad* quads, int64_t count = 1,
        const Mat4& modelView = Mat4::IDENTITY)
    {
        command.init(globalOrder, texture, spriteState, BlendFunc::DISABLE, quads, count, modelView);
    }

    // A white quad over the rectangle (x, y, width, height) in local coordinates.
    static TexturedQuad makeQuad(float x, float y, float width, float height)
    {
        TexturedQuad quad;
        quad.bl.position = Vec3(x, y, 0.0f);
        quad.br.position = Vec3(x + width, y, 0.0f);
        quad.tl.position = Vec3(x, y + height, 0.0f);
        quad.tr.position = Vec3(x + width, y + height, 0.0f);
        for (QuadVertex* vertex : { &quad.tl, &quad.bl, &quad.tr, &quad.br })
            vertex->color = Color4B::WHITE;
        quad.tl.texCoords = { 0.0f, 0.0f };
        quad.bl.texCoords = { 0.0f, 1.0f };
        quad.tr.texCoords = { 1.0f, 0.0f };
        quad.br.texCoords = { 1.0f, 1.0f };
        return quad;
    }

    static Color4B pixel(int x, int y)
    {
        const auto rgba = readPixel(x, y);
        return Color4B(rgba[0], rgba[1], rgba[2], rgba[3]);
    }

    std::unique_ptr<Renderer> renderer;
    GLProgramState* spriteState = nullptr;

private:
    std::vector<GLuint> _textures;
};

// Both buffer paths: plain buffers, and vertex-array objects with mapped buffers.
inline RendererGLPaths plainPaths()
{
    return RendererGLPaths { false, false };
}

inline RendererGLPaths extensionPaths()
{
    return RendererGLPaths { true, true };
}

// For suites that run every test on both buffer paths: the parameter picks the path, and no test
// may leave a GL error behind.
class BufferPathsTestFixture : public RendererTestFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        RendererTestFixture::SetUp();
        startRenderer(GetParam() ? extensionPaths() : plainPaths());
    }

    void TearDown() override
    {
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        RendererTestFixture::TearDown();
    }
};

inline std::string bufferPathName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "ExtensionPaths" : "PlainPaths";
}

} // namespace kite::test

namespace kite {
inline void PrintTo(const Color4B& color, std::ostream* out)
{
    *out << "(" << int(color.r) << ", " << int(color.g) << ", " << int(color.b) << ", " << int(color.a) << ")";
}
} // namespace kite
