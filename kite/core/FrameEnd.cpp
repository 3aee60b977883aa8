#include "kite/core/FrameEnd.h"

#include <utility>
#include <vector>

namespace kite {

namespace {

bool s_framesRunning = false;
std::vector<std::function<void()>> s_waiting;

}  // namespace

bool runAtFrameEnd(std::function<void()> work)
{
    if (!s_framesRunning)
        return false;
    s_waiting.push_back(std::move(work));
    return true;
}

void openFrames()
{
    s_framesRunning = true;
}

void endFrame()
{
    // Work taken while this runs waits for the next frame's end.
    std::vector<std::function<void()>> work;
    work.swap(s_waiting);
    for (const auto& item : work)
        item();
}

void closeFrames()
{
    s_framesRunning = false;
    endFrame();
}

}  // namespace kite
