#pragma once

#include <functional>

namespace kite {

// Lets code below the director put work off until the frame under way ends, so that what one frame
// changes is finished in one go (the settings store writes a frame's changes as one file). The frame
// driver above (the director) opens frames while its animation runs, ends each one after its loop
// and closes them when it stops (background, quit, purge), which runs the work still waiting.
// Main thread only.

// Takes the work to run when the current frame ends. False while no frames run: nothing will end
// them, so the caller does the work at once.
bool runAtFrameEnd(std::function<void()> work);

// For the frame driver: frames run from now on.
void openFrames();
// For the frame driver: the frame has ended; runs its waiting work in the order it was taken.
void endFrame();
// For the frame driver: runs the waiting work; no frames run from now on.
void closeFrames();

}  // namespace kite
