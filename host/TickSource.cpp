#include "host/TickSource.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

// Each scheduling gets a new serial, so a pass can tell a source it started with from a new one
// made at the same address by an action of that pass.
struct Scheduled {
    TickSource* source;
    uint64_t serial;
    bool operator==(const Scheduled& other) const { return source == other.source && serial == other.serial; }
};

std::vector<Scheduled>& scheduledSources()
{
    static std::vector<Scheduled> sources;
    return sources;
}

uint64_t s_nextSerial = 1;

std::vector<Scheduled>::iterator findScheduled(const TickSource* source)
{
    auto& sources = scheduledSources();
    return std::find_if(
        sources.begin(), sources.end(), [source](const Scheduled& entry) { return entry.source == source; });
}

double s_refreshRate = 60.0;
Clock::time_point s_nextRefresh;

void waitForRefresh()
{
    if (s_refreshRate <= 0.0)
        return;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / s_refreshRate));
    const auto now = Clock::now();
    // After a long frame (or at the start) the next refresh is one period away, not a burst of
    // refreshes that catch up.
    if (s_nextRefresh < now - period || s_nextRefresh > now + period)
        s_nextRefresh = now;
    std::this_thread::sleep_until(s_nextRefresh);
    s_nextRefresh += period;
}

} // namespace

TickSource::TickSource(Action action)
    : _action(std::move(action))
{
}

TickSource::~TickSource()
{
    invalidate();
}

void TickSource::setFrameInterval(int refreshes)
{
    _frameInterval = std::max(refreshes, 1);
}

void TickSource::schedule()
{
    if (!isScheduled())
        scheduledSources().push_back(Scheduled { this, s_nextSerial++ });
}

void TickSource::invalidate()
{
    const auto found = findScheduled(this);
    if (found != scheduledSources().end())
        scheduledSources().erase(found);
    _refreshesSinceAction = 0;
}

bool TickSource::isScheduled() const
{
    return findScheduled(this) != scheduledSources().end();
}

void TickSource::refresh()
{
    if (++_refreshesSinceAction < _frameInterval)
        return;
    _refreshesSinceAction = 0;
    // A copy: the action may destroy this source, and with it _action.
    const Action action = _action;
    if (action)
        action();
}

void TickSource::setRefreshRate(double refreshesPerSecond)
{
    s_refreshRate = refreshesPerSecond;
}

double TickSource::refreshRate()
{
    return s_refreshRate;
}

void TickSource::runRefresh()
{
    waitForRefresh();
    const std::vector<Scheduled> pass = scheduledSources();
    for (const Scheduled& entry : pass) {
        // An earlier action of this pass may have taken it off the loop or destroyed it.
        const auto& sources = scheduledSources();
        if (std::find(sources.begin(), sources.end(), entry) != sources.end())
            entry.source->refresh();
    }
}

size_t TickSource::scheduledCount()
{
    return scheduledSources().size();
}

} // namespace host
