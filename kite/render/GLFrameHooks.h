#pragma once

#include <functional>

#include "kite/core/math/Mat4.h"

namespace kite {

// What the GL layer reads from the frame driver (the director) and reports to the renderer. The
// render folder sits below the scene folder, so it cannot call the director itself: the director
// fills these hooks when it starts. An empty hook answers the value of an idle frame driver.
struct GLFrameHooks {
    // Top of the MODELVIEW matrix stack; identity when empty.
    std::function<Mat4()> modelViewMatrix;
    // Top of the PROJECTION matrix stack; identity when empty.
    std::function<Mat4()> projectionMatrix;
    // Frames drawn since the start; 0 when empty.
    std::function<unsigned int()> totalFrames;
    // Seconds per frame; 1/60 when empty.
    std::function<double()> animationInterval;
    // Puts the matrix stacks back to their starting state; nothing when empty.
    std::function<void()> resetMatrixStacks;
    // Adds to the renderer's drawn-batches and drawn-vertices counters; nothing when empty.
    std::function<void(unsigned int batches, unsigned int vertices)> addDrawnStatistics;
};

// The process-wide hooks, for the director and the renderer to fill.
GLFrameHooks& glFrameHooks();

// What the GL code calls: the hook's answer, or the idle default when the hook is empty.
Mat4 frameModelViewMatrix();
Mat4 frameProjectionMatrix();
unsigned int frameTotalFrames();
double frameAnimationInterval();
void resetFrameMatrixStacks();
void addDrawnStatistics(unsigned int batches, unsigned int vertices);

}  // namespace kite
