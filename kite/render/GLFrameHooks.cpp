/*
 * Owns the single process-wide frame hooks and wraps each one, so GL code gets an idle driver's
 * answer for any hook the director has not filled.
 */
#include "kite/render/GLFrameHooks.h"

namespace kite {

GLFrameHooks& glFrameHooks()
{
    static GLFrameHooks hooks;
    return hooks;
}

Mat4 frameModelViewMatrix()
{
    const auto& hook = glFrameHooks().modelViewMatrix;
    return hook ? hook() : Mat4::IDENTITY;
}

Mat4 frameProjectionMatrix()
{
    const auto& hook = glFrameHooks().projectionMatrix;
    return hook ? hook() : Mat4::IDENTITY;
}

unsigned int frameTotalFrames()
{
    const auto& hook = glFrameHooks().totalFrames;
    return hook ? hook() : 0;
}

double frameAnimationInterval()
{
    const auto& hook = glFrameHooks().animationInterval;
    // An empty hook gives 1/60, about 0.0167 seconds; with 0 total frames, shader time stays 0
    // whatever this returns.
    return hook ? hook() : 1.0 / 60.0;
}

void resetFrameMatrixStacks()
{
    const auto& hook = glFrameHooks().resetMatrixStacks;
    if (hook)
        hook();
}

void addDrawnStatistics(unsigned int batches, unsigned int vertices)
{
    const auto& hook = glFrameHooks().addDrawnStatistics;
    if (hook)
        hook(batches, vertices);
}

}  // namespace kite
