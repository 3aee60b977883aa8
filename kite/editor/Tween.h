#pragma once

#include "kite/editor/MovementData.h"
#include "kite/editor/ProcessBase.h"

namespace kite::editor {

class ArmatureAnimation;
class Bone;

// Animates one bone along its track of the movement playing. Each step it finds the key frames around
// the playhead (raising the events of the ones it passes), eases the progress between them and writes
// the pose into the bone's tween data; at each key frame it switches the bone's display, z order,
// blend function and nested-armature movement. Owned by its bone.
class Tween : public ProcessBase {
public:
    Tween() = default;
    ~Tween() override;

    virtual bool init(Bone* bone);

    virtual void play(MovementBoneData* movementBoneData, int durationTo, int durationTween, int loop, int tweenEasing);
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);

    virtual void setMovementBoneData(MovementBoneData* data) { _movementBoneData = data; }
    virtual MovementBoneData* getMovementBoneData() const { return _movementBoneData; }
    void setAnimation(ArmatureAnimation* animation) { _animation = animation; }
    ArmatureAnimation* getAnimation() const { return _animation; }

protected:
    using ProcessBase::play;

    void updateHandler() override;
    // The local, eased progress between the two key frames around the playhead at percent of the track.
    virtual float updateFrameData(float currentPercent);
    // Starts a span: from = fromFrame, between = the change to toFrame.
    virtual void setBetween(FrameData* fromFrame, FrameData* toFrame, bool limit = true);
    // Writes the pose at percent of the span into node (the bone's tween data when null).
    virtual FrameData* tweenNodeTo(float percent, FrameData* node = nullptr);
    virtual void tweenColorTo(float percent, FrameData* node);
    // What changes when a key frame is reached: display, z order, blending, nested movement.
    virtual void arriveKeyFrame(FrameData* keyFrame);

private:
    // The end of a movement that does not loop.
    float complete();
    void restartSpans();

    MovementBoneData* _movementBoneData = nullptr;  // owned by the animation data
    FrameData* _tweenData = nullptr;  // the bone's
    FrameData* _from = nullptr;
    FrameData* _between = nullptr;
    Bone* _bone = nullptr;  // the owner
    int _frameTweenEasing = 0;
    int _betweenDuration = 0;
    // The frame index at which the current span starts.
    int _totalDuration = 0;
    int _fromIndex = 0;
    int _toIndex = 0;
    ArmatureAnimation* _animation = nullptr;
    bool _passLastFrame = false;
};

}  // namespace kite::editor
