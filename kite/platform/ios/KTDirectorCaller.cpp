/*
 * Drives the engine from display ticks. One shared caller, created on demand and deleted by
 * destroy, owns a host::TickSource only while the loop runs. Each tick makes the GL view's context
 * current and then runs the director's mainLoop. An animation interval given in seconds is
 * converted to a whole number of 60 Hz refreshes, and the loop restarts with it.
 */
#include "kite/platform/ios/KTDirectorCaller.h"

#include "host/TickSource.h"
#include "kite/platform/ios/KTEAGLView.h"
#include "kite/scene/Director.h"
#include "kite/scene/GLView.h"

#include <cmath>
#include <limits>
#include <new>

namespace {

// The shared caller is owned here; only destroy deletes it.
KTDirectorCaller* s_sharedDirectorCaller = nullptr;

// For example, 0.25 s gives 15 refreshes and 0.01 s truncates to 0, which becomes 1. NaN also
// fails the check and gives 1. Very large values are clamped to the int32_t maximum.
int32_t refreshesPerFrame(double seconds)
{
    const double refreshes = std::trunc(seconds * 60.0);
    if (!(refreshes >= 1.0))
        return 1;
    if (refreshes >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(refreshes);
}

} // namespace

KTDirectorCaller* KTDirectorCaller::sharedDirectorCaller()
{
    if (!s_sharedDirectorCaller)
        s_sharedDirectorCaller = new (std::nothrow) KTDirectorCaller();
    return s_sharedDirectorCaller;
}

void KTDirectorCaller::destroy()
{
    if (!s_sharedDirectorCaller)
        return;
    s_sharedDirectorCaller->stopMainLoop();
    delete s_sharedDirectorCaller;
    s_sharedDirectorCaller = nullptr;
}

KTDirectorCaller::KTDirectorCaller() = default;

KTDirectorCaller::~KTDirectorCaller() = default;

void KTDirectorCaller::startMainLoop()
{
    // The old tick source is destroyed before the new one is made, so there is never more than
    // one.
    stopMainLoop();
    // The callback captures this. The tick source is owned by this object, so it is destroyed
    // together with it.
    _displayLink = std::make_unique<host::TickSource>([this] { doCaller(); });
    _displayLink->setFrameInterval(_interval);
    _displayLink->schedule();
}

void KTDirectorCaller::stopMainLoop()
{
    _displayLink.reset();
}

void KTDirectorCaller::setAnimationInterval(double seconds)
{
    stopMainLoop();
    _interval = refreshesPerFrame(seconds);
    startMainLoop();
}

void KTDirectorCaller::doCaller()
{
    kite::Director* director = kite::Director::getInstance();
    if (!director)
        return;
    // The view's context is made current first, so the frame's GL calls go to that view's surface.
    if (kite::GLView* glView = director->getOpenGLView()) {
        if (auto* view = static_cast<KTEAGLView*>(glView->getEAGLView()))
            view->makeContextCurrent();
    }
    // May end the director, and with it this caller: nothing of this object is used after it.
    director->mainLoop();
}
