// Particles through the director: 10,000 live particles, in one emitter or spread over several, each
// moved, turned, resized and recoloured every frame by its emitter's update and drawn as quads into the
// 800 x 480 offscreen surface by the director's main loop. The emitters' quad commands share one
// material, so the renderer may merge them.
//
// Counters split the main thread's CPU time per frame into update (the emitters stepping their
// particles and writing the quads), visit (the tree walk submitting the commands) and render (sorting,
// batching and issuing the draws), and give the draw calls per frame and the process's peak memory.

#include "bench/DirectorBench.h"
#include "kite/core/AutoreleasePool.h"
#include "kite/render/Texture2D.h"
#include "kite/scene/ParticleSystemQuad.h"
#include "kite/scene/Scene.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

constexpr int kLiveParticles = 10000;

kite::Texture2D* dotTexture()
{
    std::vector<uint8_t> pixels(8 * 8 * 4, 255);
    auto* texture = new kite::Texture2D();
    texture->initWithData(
        pixels.data(), static_cast<ssize_t>(pixels.size()), kite::Texture2D::PixelFormat::RGBA8888, 8, 8, kite::Size());
    return texture;
}

// An emitter whose particles live far longer than the run, so its pool fills in the first update and
// stays full; they fly out under gravity, spinning, shrinking and fading.
kite::ParticleSystemQuad* emitter(int particles, kite::Texture2D* texture, float x)
{
    auto* system = new (std::nothrow) kite::ParticleSystemQuad();
    system->initWithTotalParticles(particles);
    system->autorelease();
    system->setTexture(texture);
    system->setDuration(kite::ParticleSystem::DURATION_INFINITY);
    system->setLife(1000.0f);
    system->setEmissionRate(1e6f);
    system->setPosition(x, 100.0f);
    system->setPosVar(kite::Vec2(40.0f, 20.0f));
    system->setAngle(90.0f);
    system->setAngleVar(60.0f);
    system->setSpeed(60.0f);
    system->setSpeedVar(30.0f);
    system->setGravity(kite::Vec2(0.0f, -5.0f));
    system->setRadialAccel(2.0f);
    system->setTangentialAccel(3.0f);
    system->setStartSize(12.0f);
    system->setStartSizeVar(4.0f);
    system->setEndSize(2.0f);
    system->setStartSpin(0.0f);
    system->setEndSpin(720.0f);
    system->setStartColor(kite::Color4F(1.0f, 0.6f, 0.2f, 1.0f));
    system->setStartColorVar(kite::Color4F(0.0f, 0.2f, 0.2f, 0.0f));
    system->setEndColor(kite::Color4F(0.8f, 0.1f, 0.0f, 0.2f));
    return system;
}

void BM_LiveParticles(benchmark::State& state)
{
    bench::DirectorFrames frames;
    if (!frames.open(state))
        return;
    const int emitters = static_cast<int>(state.range(0));

    kite::Texture2D* texture = dotTexture();
    kite::Scene* scene = kite::Scene::create();
    std::vector<kite::ParticleSystemQuad*> systems;
    for (int i = 0; i < emitters; ++i) {
        const float x = bench::kWidth * (i + 0.5f) / static_cast<float>(emitters);
        systems.push_back(emitter(kLiveParticles / emitters, texture, x));
        scene->addChild(systems.back());
    }
    frames.start(scene);

    // One more frame fills the pools.
    frames.runFrame();
    int live = 0;
    for (kite::ParticleSystemQuad* system : systems)
        live += system->getParticleCount();
    if (live == kLiveParticles) {
        for (auto _ : state)
            frames.measureFrame();
        frames.report(state);
    } else {
        state.SkipWithError("the pools did not fill");
    }

    frames.finish();
    kite::AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    texture->release();
}

// The 10,000 particles in one emitter, or shared by 4 or 10 emitters.
BENCHMARK(BM_LiveParticles)->Arg(1)->Arg(4)->Arg(10)->ArgName("emitters")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
