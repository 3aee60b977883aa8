#include "kite/editor/Tween.h"

#include "kite/editor/Armature.h"
#include "kite/editor/ArmatureAnimation.h"
#include "kite/editor/Bone.h"
#include "kite/editor/DisplayManager.h"
#include "kite/scene/TweenFunction.h"

#include <cmath>
#include <new>

namespace kite::editor {

namespace {

// The parameters a curve reads, so that a key frame with fewer gets no reads past its list.
int parametersNeeded(int curve)
{
    switch (curve) {
    case EasingCurves::CUSTOM_BEZIER:
        return 8;
    case EasingCurves::ELASTIC_IN:
    case EasingCurves::ELASTIC_OUT:
    case EasingCurves::ELASTIC_IN_OUT:
        return 1;
    default:
        return 0;
    }
}

}  // namespace

Tween::~Tween()
{
    if (_from)
        _from->release();
    if (_between)
        _between->release();
}

bool Tween::init(Bone* bone)
{
    _from = new (std::nothrow) FrameData();
    _between = new (std::nothrow) FrameData();
    if (!_from || !_between)
        return false;
    _bone = bone;
    _tweenData = bone->getTweenData();
    _tweenData->displayIndex = -1;
    _animation = bone->getArmature() ? bone->getArmature()->getAnimation() : nullptr;
    return true;
}

void Tween::play(MovementBoneData* movementBoneData, int durationTo, int durationTween, int loop, int tweenEasing)
{
    ProcessBase::play(durationTo, durationTween, loop, tweenEasing);
    _loopType = loop ? LOOP_BLEND_IN : ONCE_BLEND_IN;
    restartSpans();

    const bool otherTrack = movementBoneData != _movementBoneData;
    // A new track starts before its last key frame.
    _passLastFrame = false;
    setMovementBoneData(movementBoneData);
    _rawDuration = wholeNumber(movementBoneData->duration);

    // The tween data already holds the bone's pose relative to its rest pose, which is what the blend-in
    // starts from; the bone adds the rest pose when it composes its transform.
    FrameData* first = movementBoneData->getFrameData(0);
    _tweenData->displayIndex = first->displayIndex;

    if (_rawDuration == 0) {
        _loopType = SINGLE_FRAME;
        setBetween(durationTo == 0 ? first : _tweenData, first);
        _frameTweenEasing = EasingCurves::LINEAR;
    } else {
        // A track of a single key frame (a bone holding still) blends in like any other.
        _durationTween = wholeNumber(static_cast<float>(durationTween) * movementBoneData->scale);
        if (loop == 0 || movementBoneData->delay == 0) {
            setBetween(otherTrack && durationTo != 0 ? _tweenData : first, first);
        } else {
            // A delayed track starts part-way through its cycle.
            const float percent = updateFrameData(1 - movementBoneData->delay);
            tweenNodeTo(percent, _between);
            setBetween(_tweenData, _between);
        }
    }
    tweenNodeTo(0);
}

void Tween::gotoAndPlay(int frameIndex)
{
    ProcessBase::gotoFrame(frameIndex);
    restartSpans();
    _isPlaying = true;
    _isComplete = _isPause = false;
    // A one-frame track has only frame 0, at the start.
    _currentPercent
        = _rawDuration > 1 ? static_cast<float>(_curFrameIndex) / (static_cast<float>(_rawDuration) - 1) : 0;
    _currentFrame = static_cast<float>(_nextFrameIndex) * _currentPercent;
}

void Tween::gotoAndPause(int frameIndex)
{
    gotoAndPlay(frameIndex);
    pause();
}

float Tween::complete()
{
    _currentPercent = 1;
    _isComplete = true;
    _isPlaying = false;
    return 1;
}

void Tween::restartSpans()
{
    _betweenDuration = 0;
    _totalDuration = 0;
    _fromIndex = 0;
    _toIndex = 0;
}

void Tween::updateHandler()
{
    float percent = _currentPercent;
    if (percent >= 1) {
        switch (_loopType) {
        case SINGLE_FRAME:
        case ONCE:
            percent = complete();
            break;
        case ONCE_BLEND_IN:
            _loopType = ONCE;
            if (_durationTween <= 0) {
                percent = complete();
                break;
            }
            percent = (percent - 1) * static_cast<float>(_nextFrameIndex) / static_cast<float>(_durationTween);
            _currentPercent = percent;
            if (percent >= 1) {
                percent = complete();
                break;
            }
            _nextFrameIndex = _durationTween;
            _currentFrame = percent * static_cast<float>(_durationTween);
            restartSpans();
            break;
        case LOOP_BLEND_IN:
            _loopType = LOOP;
            _nextFrameIndex = _durationTween > 0 ? _durationTween : 1;
            if (_movementBoneData->delay == 0) {
                percent = _currentPercent = _currentFrame = 0;
            } else {
                _currentFrame = (1 - _movementBoneData->delay) * static_cast<float>(_nextFrameIndex);
                percent = _currentPercent = _currentFrame / static_cast<float>(_nextFrameIndex);
            }
            restartSpans();
            break;
        default:
            _currentFrame = std::fmod(_currentFrame, static_cast<float>(_nextFrameIndex));
            break;
        }
    }

    if (percent < 1 && _loopType < 0) {
        // The blend-in eases out of the previous pose whatever the track's easing.
        percent = _currentPercent = static_cast<float>(std::sin(percent * M_PI / 2));
    } else if (_loopType >= 0) {
        percent = updateFrameData(percent);
    }
    if (_frameTweenEasing != TWEEN_EASING_NONE)
        tweenNodeTo(percent);
}

float Tween::updateFrameData(float currentPercent)
{
    if (currentPercent > 1 && _movementBoneData->delay != 0)
        currentPercent = std::fmod(currentPercent, 1.0f);
    const float playedTime = (static_cast<float>(_rawDuration) - 1) * currentPercent;

    if (playedTime < _totalDuration
        || playedTime >= static_cast<float>(_totalDuration) + static_cast<float>(_betweenDuration)) {
        const Vector<FrameData*>& frames = _movementBoneData->frameList;
        const int length = static_cast<int>(frames.size());
        FrameData* from = frames.at(0);
        FrameData* to = from;

        if (playedTime < from->frameID) {
            setBetween(from, to);
            return _currentPercent;
        }
        if (playedTime >= frames.at(length - 1)->frameID) {
            if (_passLastFrame) {
                from = to = frames.at(length - 1);
                setBetween(from, to);
                return _currentPercent;
            }
            _passLastFrame = true;
        } else {
            _passLastFrame = false;
        }

        // From the key frame after the one used last, forward and round; each frame passed raises its
        // event once. At most one lap, so that no playhead (not even one that is not a number) loops.
        for (int visited = 0; visited < length; ++visited) {
            _fromIndex = _toIndex;
            from = frames.at(_fromIndex);
            _totalDuration = from->frameID;
            _toIndex = _fromIndex + 1 < length ? _fromIndex + 1 : 0;
            to = frames.at(_toIndex);

            if (!from->strEvent.empty() && _animation && !_animation->isIgnoreFrameEvent())
                _animation->frameEvent(_bone, from->strEvent, from->frameID, wholeNumber(playedTime));

            if (playedTime == from->frameID || (_passLastFrame && _fromIndex == length - 1))
                break;
            if (from->frameID <= playedTime && playedTime < to->frameID)
                break;
        }
        _betweenDuration = wholeNumber(static_cast<float>(to->frameID) - static_cast<float>(from->frameID));
        _frameTweenEasing = from->tweenEasing;
        setBetween(from, to, false);
    }

    float local = _betweenDuration == 0 ? 0 : (playedTime - _totalDuration) / static_cast<float>(_betweenDuration);
    const int curve = _frameTweenEasing != EasingCurves::LINEAR ? _frameTweenEasing : _tweenEasing;
    if (curve != EasingCurves::LINEAR && curve != TWEEN_EASING_NONE && !_passLastFrame) {
        // A curve is given its parameters only when the key frame has all it reads: a custom curve
        // without them is linear, an elastic one takes its default period.
        const float* params = _from->easingParamNumber >= parametersNeeded(curve) ? _from->getEasingParams() : nullptr;
        local = EasingCurves::evaluate(curve, params, local);
    }
    return local;
}

void Tween::setBetween(FrameData* fromFrame, FrameData* toFrame, bool limit)
{
    // A span between a shown and a hidden display holds the shown pose.
    if ((fromFrame->displayIndex < 0) != (toFrame->displayIndex < 0)) {
        _from->copy(fromFrame->displayIndex < 0 ? toFrame : fromFrame);
        _between->subtract(toFrame, toFrame, limit);
    } else {
        _from->copy(fromFrame);
        _between->subtract(fromFrame, toFrame, limit);
    }
    if (!fromFrame->isTween) {
        _tweenData->copy(fromFrame);
        _tweenData->isTween = true;
    }
    arriveKeyFrame(fromFrame);
}

void Tween::arriveKeyFrame(FrameData* keyFrame)
{
    if (!keyFrame)
        return;
    DisplayManager* displays = _bone->getDisplayManager();
    if (!displays->isForceChangeDisplay())
        displays->changeDisplayWithIndex(keyFrame->displayIndex, false);
    _tweenData->zOrder = keyFrame->zOrder;
    _bone->updateZOrder();
    _bone->setBlendFunc(keyFrame->blendFunc);
    Armature* nested = _bone->getChildArmature();
    if (nested && !keyFrame->strMovement.empty())
        nested->getAnimation()->play(keyFrame->strMovement);
}

FrameData* Tween::tweenNodeTo(float percent, FrameData* node)
{
    if (!node)
        node = _tweenData;
    // A key frame that is not tweened holds its pose for its whole span.
    if (!_from->isTween)
        percent = 0;
    node->x = _from->x + percent * _between->x;
    node->y = _from->y + percent * _between->y;
    node->scaleX = _from->scaleX + percent * _between->scaleX;
    node->scaleY = _from->scaleY + percent * _between->scaleY;
    node->skewX = _from->skewX + percent * _between->skewX;
    node->skewY = _from->skewY + percent * _between->skewY;
    _bone->setTransformDirty(true);
    if (_between->hasColor)
        tweenColorTo(percent, node);
    return node;
}

void Tween::tweenColorTo(float percent, FrameData* node)
{
    const auto at = [percent](int from, int change) {
        return wholeNumber(static_cast<float>(from) + static_cast<float>(change) * percent);
    };
    node->a = at(_from->a, _between->a);
    node->r = at(_from->r, _between->r);
    node->g = at(_from->g, _between->g);
    node->b = at(_from->b, _between->b);
    _bone->updateColor();
}

}  // namespace kite::editor
