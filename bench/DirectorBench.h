#pragma once

// What the director benchmarks share: a view over the offscreen GL surface, and frames of the
// director's main loop on a fake clock whose main-thread CPU time is split into update (the
// scheduler), visit (the tree walk) and render (sorting and issuing the commands).

#include "bench/OffscreenDisplay.h"
#include "kite/core/EventListenerCustom.h"
#include "kite/render/Renderer.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/GLView.h"
#include "kite/scene/Node.h"
#include "kite/scene/Scene.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <new>
#include <sys/resource.h>
#include <sys/time.h>

namespace bench {

// The main thread's CPU clock: Mesa's rasteriser threads are not in it, though the driver's vertex
// work for each draw call is.
inline double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double wallSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double peakMemoryMegabytes(const rusage& usage)
{
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

inline double ownPeakMemoryMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return peakMemoryMegabytes(usage);
}

// The offscreen surface as the director's view. Presenting is left out of the timing unless the
// benchmark compares whole frames with programs that present theirs.
class OffscreenView : public kite::GLView {
public:
    static OffscreenView* create(bool presentsFrames)
    {
        auto* view = new (std::nothrow) OffscreenView();
        if (!view)
            return nullptr;
        view->_presentsFrames = presentsFrames;
        view->setFrameSize(kWidth, kHeight);
        view->autorelease();
        return view;
    }
    void end() override { release(); }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override
    {
        if (_presentsFrames)
            display()->swapBuffers();
    }
    void setIMEKeyboardState(bool) override { }

private:
    bool _presentsFrames = false;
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

// Seconds a frame (or a sum of frames) took, and its draw calls.
struct FrameTimes {
    double wall = 0;
    double update = 0;
    double visit = 0;
    double render = 0;
    int64_t drawCalls = 0;

    double cpu() const { return update + visit + render; }
    FrameTimes& operator+=(const FrameTimes& frame)
    {
        wall += frame.wall;
        update += frame.update;
        visit += frame.visit;
        render += frame.render;
        drawCalls += frame.drawCalls;
        return *this;
    }
};

// Runs a scene through the director's main loop, 60 frames a second of fake time, and adds up where
// the time of the measured frames went.
class DirectorFrames {
public:
    // False when no GL context can be had. The first call in a process chooses whether frames are
    // presented (the view is made once).
    bool open(bool presentsFrames = false)
    {
        if (!display() || !display()->makeCurrent())
            return false;
        _director = kite::Director::getInstance();
        _director->setTimeOfDaySource([this](timeval* now) {
            *now = _clock;
            return true;
        });
        if (!_director->getOpenGLView())
            _director->setOpenGLView(OffscreenView::create(presentsFrames));
        return true;
    }

    // The same, telling the benchmark when it cannot run.
    bool open(benchmark::State& state)
    {
        if (open())
            return true;
        state.SkipWithError("no OpenGL ES 2.0 context");
        return false;
    }

    // Runs the scene with the end marker on top, then the zero frame a start begins with and one that
    // enters the scene and fills the buffers.
    void start(kite::Scene* scene)
    {
        _scene = scene;
        auto* marker = new VisitEndMarker(&_stamps);
        marker->autorelease();
        scene->addChild(marker, INT_MAX);
        if (_director->getRunningScene())
            _director->replaceScene(scene);
        else
            _director->runWithScene(scene);
        _director->startAnimation();
        kite::EventDispatcher* events = _director->getEventDispatcher();
        _afterUpdate = events->addCustomEventListener(
            kite::Director::EVENT_AFTER_UPDATE, [this](kite::EventCustom*) { _stamps.afterUpdate = threadSeconds(); });
        _afterDraw = events->addCustomEventListener(
            kite::Director::EVENT_AFTER_DRAW, [this](kite::EventCustom*) { _stamps.afterRender = threadSeconds(); });
        runFrame();
        runFrame();
    }

    // One frame, not added to the total.
    FrameTimes runFrame()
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

    void measureFrame() { total += runFrame(); }

    // update_ms, visit_ms, render_ms and draw_calls per frame, and the peak memory.
    void report(benchmark::State& state) const
    {
        state.counters["update_ms"] = perFrame(total.update * 1e3);
        state.counters["visit_ms"] = perFrame(total.visit * 1e3);
        state.counters["render_ms"] = perFrame(total.render * 1e3);
        state.counters["draw_calls"] = perFrame(static_cast<double>(total.drawCalls));
        state.counters["peak_MB"] = ownPeakMemoryMegabytes();
    }

    static benchmark::Counter perFrame(double value)
    {
        return benchmark::Counter(value, benchmark::Counter::kAvgIterations);
    }

    // Stops timing; the next run's scene replaces this one, which must no longer read the stamps.
    void finish()
    {
        kite::EventDispatcher* events = _director->getEventDispatcher();
        events->removeEventListener(_afterUpdate);
        events->removeEventListener(_afterDraw);
        _scene->removeAllChildrenWithCleanup(true);
    }

    // The measured frames, summed.
    FrameTimes total;

private:
    kite::Director* _director = nullptr;
    kite::Scene* _scene = nullptr;
    timeval _clock { 1000, 0 };
    FrameStamps _stamps;
    kite::EventListenerCustom* _afterUpdate = nullptr;
    kite::EventListenerCustom* _afterDraw = nullptr;
};

}  // namespace bench
