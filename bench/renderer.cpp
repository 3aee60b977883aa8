// Sprites through the renderer: N one-quad commands of one texture, each filled and added every frame
// as a sprite's draw does, then sorted, staged, uploaded and drawn on the offscreen GL surface.
// glFinish ends each frame so the GPU's work lands in the wall time; CPU time is reported beside it.

#include "kite/render/Renderer.h"

#include "bench/OffscreenDisplay.h"
#include "kite/core/Configuration.h"
#include "kite/render/GLFrameHooks.h"
#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramState.h"
#include "kite/render/GLStateCache.h"
#include "kite/render/QuadCommand.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using bench::display;
using bench::kHeight;
using bench::kWidth;

// 16 x 16 quads placed over the window, moved a little each so no two share a model-view.
struct Sprites {
    explicit Sprites(int count)
        : quads(static_cast<size_t>(count))
        , transforms(static_cast<size_t>(count))
    {
        for (int i = 0; i < count; ++i) {
            kite::TexturedQuad& quad = quads[static_cast<size_t>(i)];
            quad.bl.position = kite::Vec3(0, 0, 0);
            quad.br.position = kite::Vec3(16, 0, 0);
            quad.tl.position = kite::Vec3(0, 16, 0);
            quad.tr.position = kite::Vec3(16, 16, 0);
            for (kite::QuadVertex* vertex : { &quad.tl, &quad.bl, &quad.tr, &quad.br })
                vertex->color = kite::Color4B::WHITE;
            quad.tl.texCoords = { 0, 0 };
            quad.bl.texCoords = { 0, 1 };
            quad.tr.texCoords = { 1, 0 };
            quad.br.texCoords = { 1, 1 };
            transforms[static_cast<size_t>(i)].translate(
                static_cast<float>((i * 37) % (kWidth - 16)), static_cast<float>((i * 53) % (kHeight - 16)), 0);
        }
    }

    std::vector<kite::TexturedQuad> quads;
    std::vector<kite::Mat4> transforms;
};

void BM_RenderQuadsOfOneTexture(benchmark::State& state)
{
    if (!display() || !display()->makeCurrent()) {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    const bool extensions = state.range(1) != 0;
    kite::Configuration::getInstance()->gatherGPUInfo();
    kite::GL::invalidateStateCache();
    kite::glFrameHooks().projectionMatrix = [] {
        kite::Mat4 projection;
        kite::Mat4::createOrthographicOffCenter(0, kWidth, 0, kHeight, -1024, 1024, &projection);
        return projection;
    };
    glViewport(0, 0, kWidth, kHeight);

    kite::GLProgramState* programState = kite::GLProgramState::getOrCreateWithGLProgramName(
        kite::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    kite::GL::bindTexture2D(texture);
    const kite::Color4B white = kite::Color4B::WHITE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);

    auto renderer = std::make_unique<kite::Renderer>();
    renderer->initGLView(kite::RendererGLPaths { extensions, extensions });
    Sprites sprites(count);
    std::vector<kite::QuadCommand> commands(static_cast<size_t>(count));

    int64_t drawCalls = 0;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        renderer->clearDrawStats();
        for (size_t i = 0; i < commands.size(); ++i) {
            commands[i].init(0, texture, programState, kite::BlendFunc::ALPHA_PREMULTIPLIED, &sprites.quads[i], 1,
                sprites.transforms[i]);
            renderer->addCommand(&commands[i]);
        }
        renderer->render();
        glFinish();
        drawCalls = renderer->getDrawnBatches();
    }

    state.counters["draw_calls_per_frame"] = static_cast<double>(drawCalls);
    // CPU seconds per quad (the time unit's inverse rate over the quads of all frames).
    state.counters["cpu_per_quad"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    renderer.reset();
    kite::GL::deleteTexture(texture);
    kite::glFrameHooks() = kite::GLFrameHooks();
}

// Quad counts, then 0 for plain buffers or 1 for vertex-array objects with mapped buffers.
BENCHMARK(BM_RenderQuadsOfOneTexture)
    ->ArgsProduct({ { 1000, 10000, 50000 }, { 0, 1 } })
    ->ArgNames({ "quads", "extensions" })
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
