#pragma once

#include <cstddef>
#include <functional>

namespace host {

// The display link: while scheduled on the refresh loop it runs its action once every
// `frameInterval` display refreshes. Main thread only.
//
// The refresh loop stands for the screen's vertical refresh: 60 times a second by default (a window
// on a real display), or back to back when the rate is set to 0 (headless runs, which go as fast
// as they are driven). Tests call refresh() on a source, or runRefresh(), to drive frames without
// waiting for real time.
class TickSource {
public:
    using Action = std::function<void()>;

    explicit TickSource(Action action);
    // Takes the source off the refresh loop.
    ~TickSource();

    TickSource(const TickSource&) = delete;
    TickSource& operator=(const TickSource&) = delete;

    // Refreshes per action; values below 1 mean every refresh.
    void setFrameInterval(int refreshes);
    int frameInterval() const { return _frameInterval; }

    // Puts the source on the refresh loop (once, however often it is called) or takes it off.
    void schedule();
    void invalidate();
    bool isScheduled() const;

    // One display refresh reaching this source: runs the action on every frameInterval-th one. The
    // action may invalidate or destroy this source.
    void refresh();

    // --- The refresh loop ---
    // Refreshes per second; 0 (or less) runs them back to back.
    static void setRefreshRate(double refreshesPerSecond);
    static double refreshRate();
    // Waits until the next refresh is due, then refreshes every scheduled source once, in the
    // order they were scheduled. Sources scheduled during the pass wait for the next one.
    static void runRefresh();
    static size_t scheduledCount();

private:
    Action _action;
    int _frameInterval = 1;
    int _refreshesSinceAction = 0;
};

} // namespace host
