#include "kite/core/AutoreleasePool.h"
#include "kite/core/EventCustom.h"
#include "kite/core/FrameEnd.h"
#include "kite/core/Scheduler.h"
#include "kite/render/DeviceHooks.h"
#include "kite/render/Renderer.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/GLView.h"
#include "kite/scene/Node.h"
#include "kite/scene/Scene.h"

#include <GLES2/gl2.h>
#include <cfloat>

namespace kite {
namespace {

// Seconds from then to now, in single precision like the frame time itself.
float secondsBetween(const timeval& then, const timeval& now)
{
    return static_cast<float>(now.tv_sec - then.tv_sec) + static_cast<float>(now.tv_usec - then.tv_usec) / 1000000.0f;
}

} // namespace

void Director::setTimeOfDaySource(TimeOfDaySource source)
{
    _timeOfDaySource = std::move(source);
}

bool Director::readTimeOfDay(timeval* now) const
{
    if (_timeOfDaySource)
        return _timeOfDaySource(now);
    return gettimeofday(now, nullptr) == 0;
}

void Director::calculateDeltaTime()
{
    timeval now {};
    if (!readTimeOfDay(&now)) {
        _deltaTime = 0.0f;
        return;
    }

    if (_nextDeltaTimeZero) {
        _deltaTime = 0.0f;
        _nextDeltaTimeZero = false;
    } else {
        _deltaTime = secondsBetween(_lastUpdate, now);
        if (_deltaTime < 0.0f)
            _deltaTime = 0.0f;
    }
    _lastUpdate = now;
}

void Director::dispatchDirectorEvent(EventCustom* event)
{
    _eventDispatcher->dispatchEvent(event);
}

void Director::drawScene()
{
    calculateDeltaTime();
    // A zero (or clock-failure) frame time: nothing is updated, cleared, drawn or swapped.
    if (_deltaTime < FLT_EPSILON)
        return;

    if (_openGLView)
        _openGLView->pollInputEvents();

    if (!_paused) {
        _scheduler->update(_deltaTime);
        dispatchDirectorEvent(_eventAfterUpdate);
    }

    // The stencil with the depth: they share one packed buffer, which a driver fills in one pass when
    // both are cleared, but must read and mask pixel by pixel to keep the stencil. No frame reads the
    // stencil a former frame left; clipping writes its own bits before testing them.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    if (_nextScene)
        setNextScene();

    pushMatrix(MatrixStackType::MODELVIEW);

    if (_runningScene) {
        _renderer->clearDrawStats();
        _runningScene->render(_renderer);
        dispatchDirectorEvent(_eventAfterVisit);
    }

    if (_notificationNode)
        _notificationNode->visit(_renderer, Mat4::IDENTITY, 0);

    if (_displayStats)
        showStats();

    _renderer->render();
    dispatchDirectorEvent(_eventAfterDraw);

    popMatrix(MatrixStackType::MODELVIEW);

    ++_totalFrames;

    if (_openGLView)
        _openGLView->swapBuffers();

    if (_displayStats)
        calculateSecondsPerFrame();
}

void Director::pause()
{
    if (_paused)
        return;
    _oldAnimationInterval = _animationInterval;
    // Four frames a second while nothing moves.
    setAnimationInterval(1.0 / 4.0);
    _paused = true;
}

void Director::resume()
{
    if (!_paused)
        return;
    setAnimationInterval(_oldAnimationInterval);
    _paused = false;
    _deltaTime = 0.0f;
    // The time spent paused must not reach the scheduler as one long frame.
    setNextDeltaTimeZero(true);
}

void Director::calculateSecondsPerFrame()
{
    timeval now {};
    if (!readTimeOfDay(&now))
        return;
    // _lastUpdate is the start of this frame: this measures the frame's work, not the gap between frames.
    const float spf = secondsBetween(_lastUpdate, now);
    _secondsPerFrame = spf * 0.1f + _previousSecondsPerFrame * 0.9f;
    _previousSecondsPerFrame = _secondsPerFrame;
}

void DisplayLinkDirector::startAnimation()
{
    readTimeOfDay(&_lastUpdate);
    _invalid = false;
    openFrames();
    deviceSetAnimationInterval(_animationInterval);
    setNextDeltaTimeZero(true);
}

void DisplayLinkDirector::stopAnimation()
{
    _invalid = true;
    // No frame ends while stopped (in the background, at quit): what waits for one is done now.
    closeFrames();
}

void DisplayLinkDirector::setAnimationInterval(double interval)
{
    _animationInterval = interval;
    if (!_invalid) {
        stopAnimation();
        startAnimation();
    }
}

void DisplayLinkDirector::mainLoop()
{
    if (_purgeDirectorInNextLoop) {
        _purgeDirectorInNextLoop = false;
        purgeDirector();
        return;
    }
    if (_invalid)
        return;
    drawScene();
    AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    endFrame();
}

} // namespace kite
