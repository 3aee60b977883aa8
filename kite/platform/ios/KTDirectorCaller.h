#pragma once

#include <cstdint>
#include <memory>

namespace host {
class TickSource;
}

// Drives the engine's frame loop from the display refresh: one tick source that, once per
// `interval` refreshes, makes the GL view's context current and calls the director's mainLoop. The
// only caller of mainLoop. Main thread only.
class KTDirectorCaller {
public:
    // The shared instance, made on first request (null only if that allocation fails).
    static KTDirectorCaller* sharedDirectorCaller();
    // Stops the shared instance and deletes it; the next request makes a new one.
    static void destroy();

    // (Re)starts the loop with a new tick source at the current interval.
    void startMainLoop();
    void stopMainLoop();
    // Refreshes per frame = seconds × 60, truncated; the loop runs afterwards even if it was stopped.
    // Intervals below one refresh (and values that are not a number) run one frame per refresh.
    void setAnimationInterval(double seconds);

    // One tick of the tick source.
    void doCaller();

    int32_t interval() const { return _interval; }
    // Takes effect when the loop starts again.
    void setInterval(int32_t interval) { _interval = interval; }
    bool isRunning() const { return _displayLink != nullptr; }

private:
    KTDirectorCaller();
    ~KTDirectorCaller();

    std::unique_ptr<host::TickSource> _displayLink;
    int32_t _interval = 1;
};
