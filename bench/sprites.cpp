// Moving sprites through the director: N sprites of one 32 x 32 texture, drawn at a chosen size into the
// 800 x 480 offscreen surface, each moved by its own velocity (bouncing off the window's edges) and turned
// by one degree every frame by a scheduled update. The sprites sit in sprite batches (one per 16384
// quads, the 16-bit index limit) or directly in the scene, where the renderer merges their quad commands.
// The work is the same as that of the two reference programs of the shared peers folder (the same
// random start, the same steps), so the figures can be set side by side.
//
// Three ways to run it:
//   bench_sprites [benchmark flags]                    Google Benchmark over 1,000 to 50,000 sprites
//   bench_sprites run N SIZE FRAMES batched|unbatched  one run in this process; prints one line
//   bench_sprites compare N SIZE FRAMES RUNS [PEER...] paired runs of the engine (batched and
//                                                      unbatched) and of each peer program, each in a
//                                                      fresh process, in turn; prints the medians
//
// CPU times are the main thread's: Mesa's rasteriser threads are not in them, though the driver's
// vertex work for each draw call is. Update is the scheduler, visit the tree walk (including the
// batches refreshing their quads), render the sorting, staging and issuing of the commands. Wall time
// per frame includes the swap and a glFinish, as in the peers.

#include "bench/DirectorBench.h"
#include "kite/core/AutoreleasePool.h"
#include "kite/render/Texture2D.h"
#include "kite/render/TextureAtlas.h"
#include "kite/scene/Scene.h"
#include "kite/scene/Sprite.h"
#include "kite/scene/SpriteBatchNode.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kTextureSize = 32;
// Frames left out of the figures at the start of a run, as the peers do.
constexpr int kWarmUpFrames = 10;

// Each frame moves every sprite by its own velocity, bouncing off the window's edges, and turns it by
// one degree, as the peers do: each sprite's position and rotation change every frame.
class SpriteMover : public kite::Node {
public:
    void add(kite::Sprite* sprite, float x, float y, float vx, float vy)
    {
        _movers.push_back({ sprite, x, y, vx, vy });
    }

    void update(float) override
    {
        for (Mover& mover : _movers) {
            mover.x += mover.vx;
            mover.y += mover.vy;
            if (mover.x < 0 || mover.x > bench::kWidth)
                mover.vx = -mover.vx;
            if (mover.y < 0 || mover.y > bench::kHeight)
                mover.vy = -mover.vy;
            // The peers place the corner; the sprite's anchor is its centre.
            mover.sprite->setPosition(mover.x + _halfSize, mover.y + _halfSize);
            mover.sprite->setRotation(mover.sprite->getRotation() + 1.0f);
        }
    }

    void setHalfSize(float halfSize) { _halfSize = halfSize; }

private:
    struct Mover {
        kite::Sprite* sprite; // held by its parent
        float x;
        float y;
        float vx;
        float vy;
    };
    std::vector<Mover> _movers;
    float _halfSize = 0;
};

kite::Texture2D* spriteTexture()
{
    // The peers' pattern, in the same byte order.
    std::vector<uint32_t> pixels(kTextureSize * kTextureSize);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | ((i * 7) & 0xFF) << 16 | ((i * 3) & 0xFF) << 8 | 0x80;
    auto* texture = new kite::Texture2D();
    texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size() * sizeof(uint32_t)),
        kite::Texture2D::PixelFormat::RGBA8888, kTextureSize, kTextureSize, kite::Size());
    return texture;
}

struct Workload {
    int count = 10000;
    int size = kTextureSize;
    bool batched = true;
};

// A scene of the workload's sprites, in batches or not, all moved by one scheduled mover. The start
// positions, velocities and angles come from the C library's generator seeded with 1, as in the peers.
kite::Scene* movingSpritesScene(const Workload& work, kite::Texture2D* texture)
{
    kite::Scene* scene = kite::Scene::create();
    auto* mover = new SpriteMover();
    mover->autorelease();
    mover->setHalfSize(work.size * 0.5f);
    scene->addChild(mover);
    mover->scheduleUpdate();

    kite::SpriteBatchNode* batch = nullptr;
    std::srand(1);
    for (int i = 0; i < work.count; ++i) {
        if (work.batched && (!batch || batch->getChildrenCount() == kite::TextureAtlas::MAX_QUADS)) {
            const int64_t capacity = std::min<int64_t>(work.count - i, kite::TextureAtlas::MAX_QUADS);
            batch = kite::SpriteBatchNode::createWithTexture(texture, capacity);
            scene->addChild(batch);
        }
        const auto x = static_cast<float>(std::rand() % bench::kWidth);
        const auto y = static_cast<float>(std::rand() % bench::kHeight);
        const float vx = static_cast<float>(std::rand() % 200 - 100) / 50.0f;
        const float vy = static_cast<float>(std::rand() % 200 - 100) / 50.0f;
        const auto angle = static_cast<float>(std::rand() % 360);

        kite::Sprite* sprite = kite::Sprite::createWithTexture(texture);
        sprite->setScale(static_cast<float>(work.size) / kTextureSize);
        sprite->setPosition(x + work.size * 0.5f, y + work.size * 0.5f);
        sprite->setRotation(angle);
        if (work.batched)
            batch->addChild(sprite);
        else
            scene->addChild(sprite);
        mover->add(sprite, x, y, vx, vy);
    }
    return scene;
}

// A workload's scene running through the director, one frame per call; frames are presented, as the
// peers present theirs.
class SpriteRun {
public:
    // False when no GL context can be had.
    bool open(const Workload& work)
    {
        if (!_frames.open(true))
            return false;
        _texture = spriteTexture();
        _frames.start(movingSpritesScene(work, _texture));
        return true;
    }

    ~SpriteRun()
    {
        if (!_texture)
            return;
        _frames.finish();
        kite::AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
        _texture->release();
    }

    bench::DirectorFrames& frames() { return _frames; }

private:
    bench::DirectorFrames _frames;
    kite::Texture2D* _texture = nullptr;
};

void BM_MovingSprites(benchmark::State& state)
{
    Workload work;
    work.count = static_cast<int>(state.range(0));
    work.batched = state.range(1) != 0;
    SpriteRun run;
    if (!run.open(work)) {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return;
    }
    for (auto _ : state)
        run.frames().measureFrame();
    run.frames().report(state);
}

// Sprite counts, then 1 for sprites in batches or 0 for sprites directly in the scene.
BENCHMARK(BM_MovingSprites)
    ->ArgsProduct({ { 1000, 10000, 50000 }, { 1, 0 } })
    ->ArgNames({ "sprites", "batched" })
    ->Unit(benchmark::kMillisecond);

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

bool parseCount(const char* text, int minimum, int& value)
{
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || parsed < minimum || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

// `run N SIZE FRAMES batched|unbatched`: one line of per-frame figures in the peers' form, followed by
// the engine's own split of the main thread's time.
int runOnce(int argc, char** argv)
{
    Workload work;
    int frames = 0;
    const std::string mode = argc > 5 ? argv[5] : "";
    if (argc != 6 || !parseCount(argv[2], 1, work.count) || !parseCount(argv[3], 1, work.size)
        || !parseCount(argv[4], kWarmUpFrames + 1, frames) || (mode != "batched" && mode != "unbatched")) {
        std::fprintf(stderr, "usage: %s run N SIZE FRAMES batched|unbatched (FRAMES > %d)\n", argv[0], kWarmUpFrames);
        return 2;
    }
    work.batched = mode == "batched";

    bench::FrameTimes sum;
    double best = 1e9;
    {
        SpriteRun run;
        if (!run.open(work)) {
            std::fprintf(stderr, "no OpenGL ES 2.0 context\n");
            return 1;
        }
        for (int frame = 0; frame < frames; ++frame) {
            const bench::FrameTimes times = run.frames().runFrame();
            if (frame < kWarmUpFrames)
                continue;
            sum += times;
            best = std::min(best, times.wall);
        }
    }
    const int counted = frames - kWarmUpFrames;
    const double perFrame = 1e3 / counted;
    const double cpuNsPerSprite = sum.cpu() * 1e9 / counted / work.count;
    std::printf("engine=kite-%s n=%d size=%d frames=%d mean_ms=%.3f min_ms=%.3f update_ms=%.3f visit_ms=%.3f "
                "render_ms=%.3f cpu_ns_per_sprite=%.1f draw_calls=%.1f peak_MB=%.1f\n",
        mode.c_str(), work.count, work.size, counted, sum.wall * perFrame, best * 1e3, sum.update * perFrame,
        sum.visit * perFrame, sum.render * perFrame, cpuNsPerSprite,
        static_cast<double>(sum.drawCalls) / counted, bench::ownPeakMemoryMegabytes());
    return 0;
}

// One program of the comparison and the figures of its runs.
struct Contender {
    std::string label;
    std::vector<std::string> arguments;
    std::vector<double> meanMs;
    std::vector<double> minMs;
    std::vector<double> peakMB;
    // The engine's split of the main thread's time per frame, by the names of kEngineFields.
    std::vector<std::vector<double>> engineMs;
};

// The fields of the engine's line shown beside the wall times.
const char* const kEngineFields[] = { "update_ms", "visit_ms", "render_ms" };
constexpr size_t kEngineFieldCount = sizeof(kEngineFields) / sizeof(kEngineFields[0]);

// The number after "key=" in a line of output, or a negative value when it is not there.
double fieldOf(const std::string& line, const char* key)
{
    const std::string pattern = std::string(" ") + key + "=";
    const size_t at = line.find(pattern);
    return at == std::string::npos ? -1.0 : std::atof(line.c_str() + at + pattern.size());
}

// Runs the program in a fresh process with this process's environment (so with the same malloc
// settings and processor affinity) and records the figures of the line it prints.
bool runContender(Contender& contender)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> arguments;
        for (std::string& argument : contender.arguments)
            arguments.push_back(argument.data());
        arguments.push_back(nullptr);
        execv(arguments[0], arguments.data());
        std::perror(arguments[0]);
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(pipeEnds[0], buffer, sizeof(buffer))) > 0)
        output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    rusage usage {};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed: %s\n", contender.label.c_str(), output.c_str());
        return false;
    }
    const double mean = fieldOf(output, "mean_ms");
    if (mean < 0) {
        std::fprintf(stderr, "%s printed no mean_ms: %s\n", contender.label.c_str(), output.c_str());
        return false;
    }
    contender.meanMs.push_back(mean);
    contender.minMs.push_back(fieldOf(output, "min_ms"));
    contender.peakMB.push_back(bench::peakMemoryMegabytes(usage));
    contender.engineMs.resize(kEngineFieldCount);
    for (size_t field = 0; field < kEngineFieldCount; ++field) {
        const double value = fieldOf(output, kEngineFields[field]);
        if (value >= 0)
            contender.engineMs[field].push_back(value);
    }
    return true;
}

// `compare N SIZE FRAMES RUNS [PEER...]`: each round runs every contender once, starting one further
// along each round, so that no program always runs first or after the same neighbour.
int compare(int argc, char** argv)
{
    int count = 0;
    int size = 0;
    int frames = 0;
    int runs = 0;
    if (argc < 6 || !parseCount(argv[2], 1, count) || !parseCount(argv[3], 1, size)
        || !parseCount(argv[4], kWarmUpFrames + 1, frames) || !parseCount(argv[5], 1, runs)) {
        std::fprintf(stderr, "usage: %s compare N SIZE FRAMES RUNS [PEER_PROGRAM...]\n", argv[0]);
        return 2;
    }
    char self[4096];
    const ssize_t selfLength = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (selfLength <= 0)
        return 1;
    self[selfLength] = '\0';

    std::vector<Contender> contenders;
    for (const char* mode : { "batched", "unbatched" })
        contenders.push_back({ std::string("kite-") + mode, { self, "run", argv[2], argv[3], argv[4], mode } });
    for (int i = 6; i < argc; ++i) {
        const std::string program = argv[i];
        const std::string label = program.substr(program.find_last_of('/') + 1);
        // The peers take N FRAMES SIZE.
        contenders.push_back({ label, { program, argv[2], argv[4], argv[3] } });
    }

    for (int round = 0; round < runs; ++round) {
        for (size_t k = 0; k < contenders.size(); ++k) {
            if (!runContender(contenders[(k + round) % contenders.size()]))
                return 1;
        }
    }

    const char* tunables = std::getenv("GLIBC_TUNABLES");
    std::printf("sprites=%d size=%d frames=%d runs=%d GLIBC_TUNABLES=%s (medians of the runs)\n", count, size,
        frames, runs, tunables ? tunables : "(unset)");
    std::printf("%-24s %10s %10s %10s", "program", "mean_ms", "min_ms", "peak_MB");
    for (const char* field : kEngineFields)
        std::printf(" %10s", field);
    for (size_t k = 2; k < contenders.size(); ++k)
        std::printf("  vs %-16s", contenders[k].label.c_str());
    std::printf("\n");
    for (const Contender& contender : contenders) {
        const double mean = median(contender.meanMs);
        std::printf("%-24s %10.3f %10.3f %10.1f", contender.label.c_str(), mean, median(contender.minMs),
            median(contender.peakMB));
        for (const std::vector<double>& values : contender.engineMs) {
            if (values.empty())
                std::printf(" %10s", "-");
            else
                std::printf(" %10.3f", median(values));
        }
        for (size_t k = 2; k < contenders.size(); ++k)
            std::printf("  %19.2fx", mean / median(contenders[k].meanMs));
        std::printf("\n");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "run") == 0)
        return runOnce(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "compare") == 0)
        return compare(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
