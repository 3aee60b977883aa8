#pragma once

// What the frame benchmarks share: the offscreen GL surface, a director view over it, the clocks, and
// running a scene frame by frame while adding up where the main thread's time went.

#include "host/Display.h"
#include "kite/core/EventListenerCustom.h"
#include "kite/core/math/Mat4.h"
#include "kite/render/Renderer.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/GLView.h"
#include "kite/scene/Node.h"
#include "kite/scene/Scene.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <new>
#include <sys/resource.h>
#include <sys/time.h>

namespace bench {

constexpr int kWidth = 800;
constexpr int kHeight = 480;

// Kept open to the end, as a device keeps its GL layer.
inline host::Display* display()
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

// The main thread's CPU clock: Mesa's rasteriser threads are not in it.
inline double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double peakMemoryMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The offscreen surface as the director's view; presenting is the display's business, not timed.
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
    void swapBuffers() override { }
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

// Runs a scene through the director's main loop on a clock that moves by one 60 Hz refresh a frame.
// Each frame's update and draw ends are stamped through the director's events; the scene stamps the
// end of its visit with a VisitEndMarker over stamps().
class FrameRunner {
public:
    FrameRunner()
    {
        _director->setTimeOfDaySource([this](timeval* now) {
            *now = _clock;
            return true;
        });
        if (!_director->getOpenGLView())
            _director->setOpenGLView(OffscreenView::create());
        kite::EventDispatcher* events = _director->getEventDispatcher();
        _afterUpdate = events->addCustomEventListener(
            kite::Director::EVENT_AFTER_UPDATE, [this](kite::EventCustom*) { _stamps.afterUpdate = threadSeconds(); });
        _afterDraw = events->addCustomEventListener(
            kite::Director::EVENT_AFTER_DRAW, [this](kite::EventCustom*) { _stamps.afterRender = threadSeconds(); });
    }
    ~FrameRunner()
    {
        _director->getEventDispatcher()->removeEventListener(_afterUpdate);
        _director->getEventDispatcher()->removeEventListener(_afterDraw);
    }
    FrameRunner(const FrameRunner&) = delete;
    FrameRunner& operator=(const FrameRunner&) = delete;

    FrameStamps* stamps() { return &_stamps; }

    // Runs (or replaces the running scene with) scene and starts the animation.
    void start(kite::Scene* scene)
    {
        if (_director->getRunningScene())
            _director->replaceScene(scene);
        else
            _director->runWithScene(scene);
        _director->startAnimation();
    }

    void runFrame()
    {
        _clock.tv_usec += 16667;
        _clock.tv_sec += _clock.tv_usec / 1000000;
        _clock.tv_usec %= 1000000;
        _stamps.start = threadSeconds();
        _director->mainLoop();
        glFinish();
    }

    // One frame per iteration; counters give update, visit and render milliseconds and draw calls per
    // frame, and the process's peak memory.
    void measure(benchmark::State& state)
    {
        double update = 0;
        double visit = 0;
        double render = 0;
        int64_t drawCalls = 0;
        for (auto _ : state) {
            runFrame();
            update += _stamps.afterUpdate - _stamps.start;
            visit += _stamps.afterVisit - _stamps.afterUpdate;
            render += _stamps.afterRender - _stamps.afterVisit;
            drawCalls += _director->getRenderer()->getDrawnBatches();
        }
        const auto perFrame
            = [](double value) { return benchmark::Counter(value, benchmark::Counter::kAvgIterations); };
        state.counters["update_ms"] = perFrame(update * 1e3);
        state.counters["visit_ms"] = perFrame(visit * 1e3);
        state.counters["render_ms"] = perFrame(render * 1e3);
        state.counters["draw_calls"] = perFrame(static_cast<double>(drawCalls));
        state.counters["peak_MB"] = peakMemoryMegabytes();
    }

private:
    kite::Director* _director = kite::Director::getInstance();
    timeval _clock { 1000, 0 };
    FrameStamps _stamps;
    kite::EventListenerCustom* _afterUpdate = nullptr;
    kite::EventListenerCustom* _afterDraw = nullptr;
};

}  // namespace bench
