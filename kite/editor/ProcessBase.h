#pragma once

#include "kite/core/Ref.h"
#include "kite/editor/MovementData.h"

#include <cstdint>

namespace kite::editor {

// Where a playback clock stands. Negative values are the blend-in that precedes the movement proper.
enum LoopType : int32_t {
    SINGLE_FRAME = -4,
    ONCE_BLEND_IN = -3,
    LOOP_BLEND_IN = -2,
    LOOP_BACK_BLEND_IN = -1,
    LOOP = 0,
    LOOP_BACK = 1,
    ONCE = 2,
};

// A playback clock counted in frames of 1/60 s times a speed: first a blend-in of `durationTo`
// frames, then cycles of `durationTween` frames. The animation controller runs one for the movement
// and each bone's tween one for its track; they decide in updateHandler what the end of a cycle means.
class ProcessBase : public Ref {
public:
    ProcessBase() = default;

    virtual void play(int durationTo, int durationTween, int loop, int tweenEasing);
    virtual void pause();
    virtual void resume();
    virtual void stop();
    // Advances the clock; a frame time above a second (a stall) is skipped, not caught up.
    virtual void update(float dt);

    // The frame of the movement the progress stands at.
    virtual int getCurrentFrameIndex();

    virtual void setProcessScale(float processScale) { _processScale = processScale; }
    virtual float getProcessScale() const { return _processScale; }
    virtual void setIsPause(bool pause) { _isPause = pause; }
    virtual bool isPause() const { return _isPause; }
    virtual void setIsComplete(bool complete) { _isComplete = complete; }
    virtual bool isComplete() const { return _isComplete; }
    virtual void setIsPlaying(bool playing) { _isPlaying = playing; }
    virtual bool isPlaying() const { return _isPlaying; }
    virtual float getCurrentPercent() const { return _currentPercent; }
    virtual int getRawDuration() const { return _rawDuration; }

protected:
    // Jumps to a frame of the current cycle, ending a blend-in.
    virtual void gotoFrame(int frameIndex);
    // Runs after each step of the clock.
    virtual void updateHandler() { }

    float _processScale = 1.0f;
    bool _isPause = true;
    bool _isComplete = true;
    bool _isPlaying = false;
    // Progress through the current cycle, 0 to 1.
    float _currentPercent = 0.0f;
    int _rawDuration = 0;
    int _loopType = LOOP_BACK;
    int _tweenEasing = 0;
    float _animationInternal = 1.0f / 60.0f;
    int _durationTween = 0;
    // Frames elapsed in the current cycle.
    float _currentFrame = 0.0f;
    int _curFrameIndex = 0;
    // The length of the current cycle: the blend-in first, then durationTween.
    int _nextFrameIndex = 0;
};

}  // namespace kite::editor
