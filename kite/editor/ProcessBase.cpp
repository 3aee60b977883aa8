/*
 * Moves a frame clock forward by elapsed time. play starts the blend-in cycle of durationTo
 * frames, and pause, resume and stop only flip the flags that update checks. update advances the
 * frame, recomputes progress and then calls updateHandler, where subclasses act on the new
 * position.
 */
#include "kite/editor/ProcessBase.h"

#include <cmath>

namespace kite::editor {

void ProcessBase::play(int durationTo, int, int, int tweenEasing)
{
    _isComplete = false;
    _isPause = false;
    _isPlaying = true;
    _currentFrame = 0;
    _nextFrameIndex = durationTo;
    _tweenEasing = tweenEasing;
}

void ProcessBase::pause()
{
    _isPause = true;
    _isPlaying = false;
}

void ProcessBase::resume()
{
    _isPause = false;
    _isPlaying = true;
}

void ProcessBase::stop()
{
    _isComplete = true;
    _isPlaying = false;
}

void ProcessBase::update(float dt)
{
    // A stopped or paused clock, or one with no raw duration, does not move.
    if (_isComplete || _isPause || _rawDuration <= 0 || dt > 1.0f)
        return;
    if (_nextFrameIndex <= 0) {
        _currentPercent = 1;
        _currentFrame = 0;
    } else {
        // Frames gained this tick: at 1/60 s, scale 1 and an interval of 1/60 s, the step is
        // exactly one frame.
        const float step = _processScale * (dt / _animationInternal);
        // A speed so large that the step overflows stands still rather than poisoning the clock.
        if (!std::isfinite(step))
            return;
        _currentFrame += step;
        // Progress is taken before wrapping, so it can pass 1 at a cycle's end: with 10 frames,
        // 9.5 plus 1 gives a percent of 1.05 and then a frame of 0.5.
        _currentPercent = _currentFrame / static_cast<float>(_nextFrameIndex);
        _currentFrame = std::fmod(_currentFrame, static_cast<float>(_nextFrameIndex));
    }
    updateHandler();
}

int ProcessBase::getCurrentFrameIndex()
{
    // Maps progress onto the movement's frames; with a percent of 0.5 and a raw duration of 11,
    // wholeNumber gets 5.
    _curFrameIndex = wholeNumber(_currentPercent * (static_cast<float>(_rawDuration) - 1));
    return _curFrameIndex;
}

void ProcessBase::gotoFrame(int frameIndex)
{
    if (_loopType == ONCE_BLEND_IN)
        _loopType = ONCE;
    else if (_loopType == LOOP_BLEND_IN)
        _loopType = LOOP;
    _curFrameIndex = frameIndex;
    _nextFrameIndex = _durationTween;
}

}  // namespace kite::editor
