/*
 * Plays the movements of one armature's animation data. play looks up a movement, sets the frame
 * clock of ProcessBase with its durations and loop mode, and starts one tween for each bone the
 * movement animates. Each update advances the clock, then those tweens, then hands out queued
 * events. Frame and movement events are queued while the clock and tweens run, and deliverEvents
 * later passes them to the target-method pair and to the std::function listener. A list of
 * movements plays by chaining: each entry plays once, and its completion, seen in updateHandler,
 * starts the next.
 */
#include "kite/editor/ArmatureAnimation.h"

#include "kite/core/Log.h"
#include "kite/editor/Armature.h"
#include "kite/editor/Bone.h"
#include "kite/editor/DisplayManager.h"
#include "kite/editor/Tween.h"

#include <cmath>

namespace kite::editor {

ArmatureAnimation::~ArmatureAnimation()
{
    // The animation data and the user object are retained by their setters, so both are released
    // here.
    if (_animationData)
        _animationData->release();
    if (_userObject)
        _userObject->release();
}

bool ArmatureAnimation::init(Armature* armature)
{
    _armature = armature;
    _tweenList.clear();
    return true;
}

bool ArmatureAnimation::hasMovement(const std::string& name) const
{
    return _animationData && _animationData->getMovement(name);
}

ssize_t ArmatureAnimation::getMovementCount() const
{
    return _animationData ? static_cast<ssize_t>(_animationData->movementNames.size()) : 0;
}

void ArmatureAnimation::play(const std::string& movementName, int durationTo, int loop)
{
    MovementData* movement = _animationData ? _animationData->getMovement(movementName) : nullptr;
    if (!movement) {
        log("Armature: \"%s\" has no movement \"%s\"", _armature->getName().c_str(), movementName.c_str());
        return;
    }
    _movementData = movement;
    _rawDuration = movement->duration;
    _movementID = movementName;
    // Durations are counted in frames; the process scale multiplies the caller's speed by the
    // movement's own scale, so speed 2 with scale 0.5 plays at 1.
    _processScale = _speedScale * movement->scale;

    // -1 takes the blend-in length from the movement, and a negative loop likewise takes the
    // movement's own loop flag as 1 or 0.
    if (durationTo == -1)
        durationTo = movement->durationTo;
    // A durationTween of 0 falls back to the movement's raw duration.
    const int durationTween = movement->durationTween == 0 ? _rawDuration : movement->durationTween;
    const int tweenEasing = movement->tweenEasing;
    if (loop < 0)
        loop = movement->loop ? 1 : 0;

    // Cleared so that a direct call ends any list being played; updateMovementList sets it again
    // after its own call.
    _onMovementList = false;
    ProcessBase::play(durationTo, durationTween, loop, tweenEasing);
    // A zero-length movement is a single frame and completes at once; otherwise the clock first
    // blends in over durationTo, then updateHandler switches it to the loop or once mode.
    if (_rawDuration == 0) {
        _loopType = SINGLE_FRAME;
    } else {
        _loopType = loop ? LOOP_BLEND_IN : ONCE_BLEND_IN;
        _durationTween = durationTween;
    }

    _tweenList.clear();
    for (Bone* bone : _armature->getBoneList()) {
        MovementBoneData* track = movement->getMovementBoneData(bone->getName());
        Tween* tween = bone->getTween();
        if (track && !track->frameList.empty()) {
            _tweenList.pushBack(tween);
            // The track's own duration is overwritten with the movement's on each play.
            track->duration = static_cast<float>(movement->duration);
            tween->play(track, durationTo, durationTween, loop, tweenEasing);
            tween->setProcessScale(_processScale);
            // A bone whose display is another armature passes the scale on, so the nested skeleton
            // plays at the same rate.
            if (Armature* nested = bone->getChildArmature())
                nested->getAnimation()->setSpeedScale(_processScale);
        } else if (!bone->isIgnoreMovementBoneData()) {
            // A bone the movement does not animate is not shown in it.
            bone->getDisplayManager()->changeDisplayWithIndex(-1, false);
            // Tweens of hidden bones are stopped and left out of the tween list, so pause, resume
            // and update skip them.
            tween->stop();
        }
    }
    // The first pose shows at once.
    _armature->update(0);
}

void ArmatureAnimation::playByIndex(int index, int durationTo, int loop)
{
    playWithIndex(index, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop)
{
    // namesOfIndexes returns nothing when an index is out of range, so an empty result means
    // failure.
    const std::vector<std::string> names = namesOfIndexes({ index });
    if (names.empty()) {
        log("Armature: \"%s\" has no movement %d (it has %zd)", _armature->getName().c_str(), index,
            getMovementCount());
        return;
    }
    play(names.front(), durationTo, loop);
}

std::vector<std::string> ArmatureAnimation::namesOfIndexes(const std::vector<int>& indexes) const
{
    std::vector<std::string> names;
    for (int index : indexes) {
        // A single bad index empties the whole result; with 3 movements, {0, 3} gives no names.
        if (index < 0 || index >= getMovementCount())
            return {};
        names.push_back(_animationData->movementNames[static_cast<size_t>(index)]);
    }
    return names;
}

void ArmatureAnimation::playWithNames(const std::vector<std::string>& movementNames, int durationTo, bool loop)
{
    if (movementNames.empty()) {
        log("Armature: \"%s\" was given no movements to play", _armature->getName().c_str());
        return;
    }
    // Every name is checked before any state changes, so a bad list leaves the current movement
    // playing.
    for (const std::string& name : movementNames) {
        if (!hasMovement(name)) {
            log("Armature: \"%s\" has no movement \"%s\"", _armature->getName().c_str(), name.c_str());
            return;
        }
    }
    _movementList = movementNames;
    _movementListLoop = loop;
    _movementListDurationTo = durationTo;
    _onMovementList = true;
    _movementIndex = 0;
    updateMovementList();
}

void ArmatureAnimation::playWithIndexes(const std::vector<int>& movementIndexes, int durationTo, bool loop)
{
    const std::vector<std::string> names = namesOfIndexes(movementIndexes);
    if (names.empty()) {
        log("Armature: \"%s\" has not every movement of the list (it has %zd)", _armature->getName().c_str(),
            getMovementCount());
        return;
    }
    playWithNames(names, durationTo, loop);
}

void ArmatureAnimation::updateMovementList()
{
    if (!_onMovementList || _movementIndex >= _movementList.size())
        return;
    // Each entry plays once, so that its completion starts the next.
    play(_movementList[_movementIndex], _movementListDurationTo, 0);
    ++_movementIndex;
    // Example: with three looping names, the index wraps to 0 after the third is started, so the
    // next completion restarts the first; without looping it reaches 3 and the list stops.
    if (_movementListLoop && _movementIndex >= _movementList.size())
        _movementIndex = 0;
    _onMovementList = true;
}

void ArmatureAnimation::gotoAndPlay(int frameIndex)
{
    // Valid frames run from 0 to duration - 1.
    if (!_movementData || frameIndex < 0 || frameIndex >= _movementData->duration) {
        log("Armature: \"%s\" cannot go to frame %d of movement \"%s\"", _armature->getName().c_str(), frameIndex,
            _movementID.c_str());
        return;
    }
    const bool ignoreFrameEvent = _ignoreFrameEvent;
    // Frame events are marked ignored during the jump, and the caller's setting is restored at the
    // end.
    _ignoreFrameEvent = true;
    _isPlaying = true;
    _isComplete = _isPause = false;

    ProcessBase::gotoFrame(frameIndex);
    // A one-frame movement has only frame 0, at the start.
    const int lastFrame = _movementData->duration - 1;
    // Example: frame 30 of a 61-frame movement gives a percent of 30/60 = 0.5.
    _currentPercent = lastFrame > 0 ? static_cast<float>(_curFrameIndex) / static_cast<float>(lastFrame) : 0;
    _currentFrame = static_cast<float>(_nextFrameIndex) * _currentPercent;
    for (Tween* tween : _tweenList)
        tween->gotoAndPlay(frameIndex);
    _armature->update(0);
    _ignoreFrameEvent = ignoreFrameEvent;
}

void ArmatureAnimation::gotoAndPause(int frameIndex)
{
    gotoAndPlay(frameIndex);
    // Jumps first so the pose of that frame shows, then holds it there.
    pause();
}

void ArmatureAnimation::pause()
{
    for (Tween* tween : _tweenList)
        tween->pause();
    ProcessBase::pause();
}

void ArmatureAnimation::resume()
{
    for (Tween* tween : _tweenList)
        tween->resume();
    ProcessBase::resume();
}

void ArmatureAnimation::stop()
{
    for (Tween* tween : _tweenList)
        tween->stop();
    // Stopped tweens are dropped from the list, so pause and resume no longer reach them until the
    // next play.
    _tweenList.clear();
    ProcessBase::stop();
}

void ArmatureAnimation::setSpeedScale(float speedScale)
{
    // An unchanged speed returns early, so nested armatures are not visited again.
    if (speedScale == _speedScale)
        return;
    _speedScale = speedScale;
    // Without a movement the scale is just the speed; play recomputes it from the movement.
    _processScale = _movementData ? speedScale * _movementData->scale : speedScale;
    for (Bone* bone : _armature->getBoneList()) {
        bone->getTween()->setProcessScale(_processScale);
        if (Armature* nested = bone->getChildArmature())
            nested->getAnimation()->setSpeedScale(_processScale);
    }
}

void ArmatureAnimation::setAnimationData(AnimationData* data)
{
    if (data == _animationData)
        return;
    // The new data is retained before the old one is released, and the controller holds that
    // reference until the data is replaced or the controller is destroyed.
    if (data)
        data->retain();
    if (_animationData)
        _animationData->release();
    _animationData = data;
}

void ArmatureAnimation::setUserObject(Ref* userObject)
{
    if (userObject == _userObject)
        return;
    if (userObject)
        userObject->retain();
    if (_userObject)
        _userObject->release();
    _userObject = userObject;
}

void ArmatureAnimation::update(float dt)
{
    // The clock runs first and may queue movement events, the tweens then queue frame events, and
    // both are delivered after.
    ProcessBase::update(dt);
    // By index: a key frame may start a nested movement, never change this list, but stay safe.
    for (ssize_t i = 0; i < _tweenList.size(); ++i)
        _tweenList.at(i)->update(dt);
    deliverEvents();
}

void ArmatureAnimation::deliverEvents()
{
    if (_frameEventQueue.empty() && _movementEventQueue.empty())
        return;
    // A callback may remove the armature: it lasts to the end of the frame.
    _armature->retain();
    _armature->autorelease();

    while (!_frameEventQueue.empty()) {
        const FrameEvent event = std::move(_frameEventQueue.front());
        _frameEventQueue.pop();
        // Set for each callback and cleared afterwards, so after delivery the flag is false
        // whatever it was before.
        _ignoreFrameEvent = true;
        if (_frameEventTarget && _frameEventCallFunc)
            (_frameEventTarget->*_frameEventCallFunc)(
                event.bone, event.frameEventName, event.originFrameIndex, event.currentFrameIndex);
        if (_frameEventListener)
            _frameEventListener(event.bone, event.frameEventName, event.originFrameIndex, event.currentFrameIndex);
        _ignoreFrameEvent = false;
    }
    // Movement events are delivered only after every queued frame event.
    while (!_movementEventQueue.empty()) {
        const MovementEvent event = std::move(_movementEventQueue.front());
        _movementEventQueue.pop();
        if (_movementEventTarget && _movementEventCallFunc)
            (_movementEventTarget->*_movementEventCallFunc)(event.armature, event.movementType, event.movementID);
        if (_movementEventListener)
            _movementEventListener(event.armature, event.movementType, event.movementID);
    }
}

void ArmatureAnimation::updateHandler()
{
    // Acts only once the clock reaches the end of its current stretch, at a percent of 1 or more.
    if (_currentPercent < 1)
        return;
    switch (_loopType) {
    case SINGLE_FRAME:
    case ONCE:
        _currentPercent = 1;
        _isComplete = true;
        _isPlaying = false;
        movementEvent(_armature, COMPLETE, _movementID);
        // In a list, the completion starts the next entry.
        updateMovementList();
        break;
    case ONCE_BLEND_IN:
        _loopType = ONCE;
        // The blend-in has ended: the overshoot past 1 becomes frames of the blend and then a
        // share of the tween duration. Example: percent 1.2 over a 10-frame blend gives frame 2,
        // and with durationTween 40 the percent becomes 0.05.
        _currentFrame = (_currentPercent - 1) * static_cast<float>(_nextFrameIndex);
        _currentPercent = _currentFrame / static_cast<float>(_durationTween);
        // When the overshoot already covers the whole movement, the mode stays ONCE with a percent
        // of 1 or more, and the next call completes it.
        if (_currentPercent >= 1)
            break;
        _nextFrameIndex = _durationTween;
        movementEvent(_armature, START, _movementID);
        break;
    case LOOP_BLEND_IN:
        _loopType = LOOP;
        // Looping keeps only the fractional part, so 1.3 becomes 0.3.
        _currentPercent = std::fmod(_currentPercent, 1.0f);
        _currentFrame = _nextFrameIndex == 0 ? 0 : std::fmod(_currentFrame, static_cast<float>(_nextFrameIndex));
        // A zero tween duration becomes 1, so the later fmod never works with a zero length.
        _nextFrameIndex = _durationTween > 0 ? _durationTween : 1;
        movementEvent(_armature, START, _movementID);
        break;
    default:
        // A plain loop wraps the frame count and reports each completed pass.
        _currentFrame = std::fmod(_currentFrame, static_cast<float>(_nextFrameIndex));
        movementEvent(_armature, LOOP_COMPLETE, _movementID);
        break;
    }
}

void ArmatureAnimation::setMovementEventCallFunc(Ref* target, SEL_MovementEventCallFunc callFunc)
{
    _movementEventTarget = target;
    _movementEventCallFunc = callFunc;
}

void ArmatureAnimation::setFrameEventCallFunc(Ref* target, SEL_FrameEventCallFunc callFunc)
{
    _frameEventTarget = target;
    _frameEventCallFunc = callFunc;
}

void ArmatureAnimation::setMovementEventCallFunc(
    std::function<void(Armature*, MovementEventType, const std::string&)> listener)
{
    _movementEventListener = std::move(listener);
}

void ArmatureAnimation::setFrameEventCallFunc(std::function<void(Bone*, const std::string&, int, int)> listener)
{
    _frameEventListener = std::move(listener);
}

void ArmatureAnimation::frameEvent(
    Bone* bone, const std::string& frameEventName, int originFrameIndex, int currentFrameIndex)
{
    // Events are queued only when some callback is set, so without listeners the queues stay empty
    // and deliverEvents returns at once.
    if ((_frameEventTarget && _frameEventCallFunc) || _frameEventListener)
        _frameEventQueue.push({ bone, frameEventName, originFrameIndex, currentFrameIndex });
}

void ArmatureAnimation::movementEvent(Armature* armature, MovementEventType movementType, const std::string& movementID)
{
    if ((_movementEventTarget && _movementEventCallFunc) || _movementEventListener)
        _movementEventQueue.push({ armature, movementType, movementID });
}

}  // namespace kite::editor
