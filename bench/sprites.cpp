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

#include "host/Display.h"
#include "kite/core/AutoreleasePool.h"
#include "kite/core/EventListenerCustom.h"
#include "kite/render/Renderer.h"
#include "kite/render/Texture2D.h"
#include "kite/render/TextureAtlas.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/GLView.h"
#include "kite/scene/Scene.h"
#include "kite/scene/Sprite.h"
#include "kite/scene/SpriteBatchNode.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 480;
constexpr int kTextureSize = 32;
// Frames left out of the figures at the start of a run, as the peers do.
constexpr int kWarmUpFrames = 10;

// Kept open to the end, as a device keeps its GL layer.
host::Display* display()
{
    static host::Display* shared = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        host::DisplayConfig config;
        config.width = kWidth;
        config.height = kHeight;
        return host::Display::open(config).release();
    }();
    return shared;
}

double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double wallSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double peakMemoryMegabytes(const rusage& usage)
{
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

double ownPeakMemoryMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return peakMemoryMegabytes(usage);
}

// The offscreen surface as the director's view; it presents through the display, as the peers do.
class OffscreenView : public kite::GLView {
public:
    static OffscreenView* create()
    {
        auto* view = new (std::nothrow) OffscreenView();
        if (!view)
            return nullptr;
        view->setFrameSize(kWidth, kHeight);
        view->autorelease();
        return view;
    }
    void end() override { release(); }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override { display()->swapBuffers(); }
    void setIMEKeyboardState(bool) override { }
};

// Where the main thread's CPU clock stood at each step of the frame.
struct FrameStamps {
    double start = 0;
    double afterUpdate = 0;
    double afterVisit = 0;
    double afterRender = 0;
};

// Visited last (highest Z): its visit marks the end of the tree walk, before the renderer draws.
class VisitEndMarker : public kite::Node {
public:
    explicit VisitEndMarker(FrameStamps* stamps) : _stamps(stamps) { }
    void visit(kite::Renderer*, const kite::Mat4&, uint32_t) override { _stamps->afterVisit = threadSeconds(); }

private:
    FrameStamps* _stamps;
};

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
            if (mover.x < 0 || mover.x > kWidth)
                mover.vx = -mover.vx;
            if (mover.y < 0 || mover.y > kHeight)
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
kite::Scene* movingSpritesScene(const Workload& work, kite::Texture2D* texture, FrameStamps* stamps)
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
        const auto x = static_cast<float>(std::rand() % kWidth);
        const auto y = static_cast<float>(std::rand() % kHeight);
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

    auto* marker = new VisitEndMarker(stamps);
    marker->autorelease();
    scene->addChild(marker, INT_MAX);
    return scene;
}

// Per-frame times of one frame, in seconds.
struct FrameTimes {
    double wall = 0;
    double update = 0;
    double visit = 0;
    double render = 0;
    int64_t drawCalls = 0;
};

// Runs a workload's scene through the director's main loop, one frame per call, with a clock that
// advances by a sixtieth of a second each frame.
class SpriteRun {
public:
    explicit SpriteRun(const Workload& work)
    {
        _director = kite::Director::getInstance();
        _director->setTimeOfDaySource([this](timeval* now) {
            *now = _clock;
            return true;
        });
        if (!_director->getOpenGLView())
            _director->setOpenGLView(OffscreenView::create());

        _texture = spriteTexture();
        _scene = movingSpritesScene(work, _texture, &_stamps);
        if (_director->getRunningScene())
            _director->replaceScene(_scene);
        else
            _director->runWithScene(_scene);
        _director->startAnimation();

        kite::EventDispatcher* events = _director->getEventDispatcher();
        _afterUpdate = events->addCustomEventListener(
            kite::Director::EVENT_AFTER_UPDATE, [this](kite::EventCustom*) { _stamps.afterUpdate = threadSeconds(); });
        _afterDraw = events->addCustomEventListener(
            kite::Director::EVENT_AFTER_DRAW, [this](kite::EventCustom*) { _stamps.afterRender = threadSeconds(); });

        // The zero frame a start begins with, then one that enters the scene and fills the buffers.
        frame();
        frame();
    }

    ~SpriteRun()
    {
        kite::EventDispatcher* events = _director->getEventDispatcher();
        events->removeEventListener(_afterUpdate);
        events->removeEventListener(_afterDraw);
        // The next run's scene replaces this one; until then it must not read the stamps of this run.
        _scene->removeAllChildrenWithCleanup(true);
        kite::AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
        _texture->release();
    }

    SpriteRun(const SpriteRun&) = delete;
    SpriteRun& operator=(const SpriteRun&) = delete;

    FrameTimes frame()
    {
        _clock.tv_usec += 16667;
        _clock.tv_sec += _clock.tv_usec / 1000000;
        _clock.tv_usec %= 1000000;
        const double wallStart = wallSeconds();
        _stamps.start = threadSeconds();
        _director->mainLoop();
        glFinish();
        FrameTimes times;
        times.wall = wallSeconds() - wallStart;
        times.update = _stamps.afterUpdate - _stamps.start;
        times.visit = _stamps.afterVisit - _stamps.afterUpdate;
        times.render = _stamps.afterRender - _stamps.afterVisit;
        times.drawCalls = _director->getRenderer()->getDrawnBatches();
        return times;
    }

private:
    kite::Director* _director = nullptr;
    timeval _clock { 1000, 0 };
    FrameStamps _stamps;
    kite::Texture2D* _texture = nullptr;
    kite::Scene* _scene = nullptr;
    kite::EventListenerCustom* _afterUpdate = nullptr;
    kite::EventListenerCustom* _afterDraw = nullptr;
};

void BM_MovingSprites(benchmark::State& state)
{
    if (!display() || !display()->makeCurrent()) {
        state.SkipWithError("no OpenGL ES 2.0 context");
        return;
    }
    Workload work;
    work.count = static_cast<int>(state.range(0));
    work.batched = state.range(1) != 0;
    SpriteRun run(work);

    FrameTimes sum;
    for (auto _ : state) {
        const FrameTimes times = run.frame();
        sum.update += times.update;
        sum.visit += times.visit;
        sum.render += times.render;
        sum.drawCalls += times.drawCalls;
    }

    const auto perFrameMs
        = [](double seconds) { return benchmark::Counter(seconds * 1e3, benchmark::Counter::kAvgIterations); };
    state.counters["update_ms"] = perFrameMs(sum.update);
    state.counters["visit_ms"] = perFrameMs(sum.visit);
    state.counters["render_ms"] = perFrameMs(sum.render);
    state.counters["draw_calls"]
        = benchmark::Counter(static_cast<double>(sum.drawCalls), benchmark::Counter::kAvgIterations);
    state.counters["peak_MB"] = ownPeakMemoryMegabytes();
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
    if (!display() || !display()->makeCurrent()) {
        std::fprintf(stderr, "no OpenGL ES 2.0 context\n");
        return 1;
    }

    FrameTimes sum;
    double best = 1e9;
    {
        SpriteRun run(work);
        for (int frame = 0; frame < frames; ++frame) {
            const FrameTimes times = run.frame();
            if (frame < kWarmUpFrames)
                continue;
            sum.wall += times.wall;
            sum.update += times.update;
            sum.visit += times.visit;
            sum.render += times.render;
            sum.drawCalls += times.drawCalls;
            best = std::min(best, times.wall);
        }
    }
    const int counted = frames - kWarmUpFrames;
    const double perFrame = 1e3 / counted;
    const double cpuNsPerSprite = (sum.update + sum.visit + sum.render) * 1e9 / counted / work.count;
    std::printf("engine=kite-%s n=%d size=%d frames=%d mean_ms=%.3f min_ms=%.3f update_ms=%.3f visit_ms=%.3f "
                "render_ms=%.3f cpu_ns_per_sprite=%.1f draw_calls=%.1f peak_MB=%.1f\n",
        mode.c_str(), work.count, work.size, counted, sum.wall * perFrame, best * 1e3, sum.update * perFrame,
        sum.visit * perFrame, sum.render * perFrame, cpuNsPerSprite,
        static_cast<double>(sum.drawCalls) / counted, ownPeakMemoryMegabytes());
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
    contender.peakMB.push_back(peakMemoryMegabytes(usage));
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
