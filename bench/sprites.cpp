// Moving sprites through the director: N sprites of one 32 x 32 texture, each moved and turned every
// frame by a scheduled update, drawn into the 800 x 480 offscreen surface by the director's main loop.
// The sprites sit in sprite batches (one per 16384 quads, the 16-bit index limit) or, for comparison,
// directly in the scene, where the renderer merges their quad commands.
//
// The benchmark's CPU time is the main thread's: Mesa's rasteriser threads are not in it, though the
// driver's vertex work for each draw call is. Counters split that time per frame into update (the
// scheduler), visit (the tree walk, including the batches refreshing their quads) and render (sorting
// and issuing the commands), and give the draw calls per frame and the process's peak memory.

#include "bench/BenchSupport.h"
#include "kite/core/AutoreleasePool.h"
#include "kite/core/Scheduler.h"
#include "kite/render/Texture2D.h"
#include "kite/render/TextureAtlas.h"
#include "kite/scene/Scene.h"
#include "kite/scene/Sprite.h"
#include "kite/scene/SpriteBatchNode.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

using bench::FrameStamps;
using bench::kHeight;
using bench::kWidth;
using bench::VisitEndMarker;
constexpr int kSpriteSize = 32;

// Moves every sprite by its own velocity, bouncing off the window's edges, and turns it by its own
// spin: each sprite's position and rotation change every frame.
class SpriteMover : public kite::Node {
public:
    void add(kite::Sprite* sprite, float vx, float vy, float spin) { _movers.push_back({ sprite, vx, vy, spin }); }

    void update(float dt) override
    {
        for (Mover& mover : _movers) {
            kite::Vec2 position = mover.sprite->getPosition() + kite::Vec2(mover.vx, mover.vy) * dt;
            if (position.x < 0 || position.x > kWidth)
                mover.vx = -mover.vx;
            if (position.y < 0 || position.y > kHeight)
                mover.vy = -mover.vy;
            mover.sprite->setPosition(position);
            mover.sprite->setRotation(mover.sprite->getRotation() + mover.spin * dt);
        }
    }

private:
    struct Mover {
        kite::Sprite* sprite;  // held by its parent
        float vx;
        float vy;
        float spin;
    };
    std::vector<Mover> _movers;
};

kite::Texture2D* spriteTexture()
{
    std::vector<uint8_t> pixels(kSpriteSize * kSpriteSize * 4, 255);
    auto* texture = new kite::Texture2D();
    texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), kite::Texture2D::PixelFormat::RGBA8888,
        kSpriteSize, kSpriteSize, kite::Size());
    return texture;
}

// A scene of count sprites, in batches or not, all moved by one scheduled mover.
kite::Scene* movingSpritesScene(int count, bool batched, kite::Texture2D* texture, FrameStamps* stamps)
{
    kite::Scene* scene = kite::Scene::create();
    auto* mover = new SpriteMover();
    mover->autorelease();
    scene->addChild(mover);
    mover->scheduleUpdate();

    kite::SpriteBatchNode* batch = nullptr;
    uint32_t seed = 12345;
    const auto next = [&seed](float range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * range;
    };
    for (int i = 0; i < count; ++i) {
        if (batched && (!batch || batch->getChildrenCount() == kite::TextureAtlas::MAX_QUADS)) {
            const int64_t capacity = std::min<int64_t>(count - i, kite::TextureAtlas::MAX_QUADS);
            batch = kite::SpriteBatchNode::createWithTexture(texture, capacity);
            scene->addChild(batch);
        }
        kite::Sprite* sprite = kite::Sprite::createWithTexture(texture);
        sprite->setPosition(next(kWidth), next(kHeight));
        sprite->setRotation(next(360));
        if (batched)
            batch->addChild(sprite);
        else
            scene->addChild(sprite);
        mover->add(sprite, next(200) - 100, next(200) - 100, next(180) - 90);
    }

    auto* marker = new VisitEndMarker(stamps);
    marker->autorelease();
    scene->addChild(marker, INT_MAX);
    return scene;
}

void BM_MovingSprites(benchmark::State& state)
{
    if (!bench::display() || !bench::display()->makeCurrent()) {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    const bool batched = state.range(1) != 0;

    bench::FrameRunner runner;
    kite::Texture2D* texture = spriteTexture();
    kite::Scene* scene = movingSpritesScene(count, batched, texture, runner.stamps());
    runner.start(scene);
    // The zero frame a start begins with, then one that enters the scene and fills the buffers.
    runner.runFrame();
    runner.runFrame();
    runner.measure(state);

    // The next run's scene replaces this one; until then it must not read the stamps of this run.
    scene->removeAllChildrenWithCleanup(true);
    kite::AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    texture->release();
}

// Sprite counts, then 1 for sprites in batches or 0 for sprites directly in the scene.
BENCHMARK(BM_MovingSprites)
    ->ArgsProduct({ { 1000, 10000, 50000 }, { 1, 0 } })
    ->ArgNames({ "sprites", "batched" })
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
