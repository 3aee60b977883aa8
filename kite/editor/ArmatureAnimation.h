#pragma once

#include "kite/editor/MovementData.h"
#include "kite/editor/ProcessBase.h"
#include "kite/editor/Tween.h"

#include <functional>
#include <queue>
#include <string>
#include <vector>

namespace kite::editor {

class Armature;
class Bone;

enum MovementEventType : int32_t {
    START = 0,
    COMPLETE = 1,
    LOOP_COMPLETE = 2,
};

using SEL_MovementEventCallFunc = void (Ref::*)(Armature*, MovementEventType, const std::string&);
using SEL_FrameEventCallFunc = void (Ref::*)(Bone*, const std::string&, int, int);

struct FrameEvent {
    Bone* bone;
    std::string frameEventName;
    int originFrameIndex;
    int currentFrameIndex;
};

struct MovementEvent {
    Armature* armature;
    MovementEventType movementType;
    std::string movementID;
};

// Plays the movements of one armature: by name, index or list, with a blend-in from the previous pose,
// one cycle length and looping. Its own clock decides when a movement starts, loops and completes; each
// animated bone's tween poses the bone. Movement and frame events raised during an update are delivered
// at its end, frame events first, to a target's member function and then to a listener.
//
// Made and owned by its armature.
class ArmatureAnimation : public ProcessBase {
public:
    ArmatureAnimation() = default;
    ~ArmatureAnimation() override;

    virtual bool init(Armature* armature);

    // The process's own play (frame counts and easing) stays callable beside the movement's.
    using ProcessBase::play;
    // durationTo -1 and a negative loop take the movement's own; loop 0 plays once, above 0 loops.
    // A name the animation does not have changes nothing.
    virtual void play(const std::string& movementName, int durationTo = -1, int loop = -1);
    virtual void playByIndex(int index, int durationTo = -1, int loop = -1);
    virtual void playWithIndex(int index, int durationTo = -1, int loop = -1);
    // Plays the movements one after another (each once), from the first again when loop is set. An
    // empty list or one with an unknown movement changes nothing.
    virtual void playWithNames(const std::vector<std::string>& movementNames, int durationTo = -1, bool loop = true);
    virtual void playWithIndexes(const std::vector<int>& movementIndexes, int durationTo = -1, bool loop = true);
    // Jumps to a frame of the movement playing, without raising the frame events jumped over.
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);

    void pause() override;
    void resume() override;
    void stop() override;
    void update(float dt) override;

    // The user's speed; the movement's own scale multiplies it.
    virtual void setSpeedScale(float speedScale);
    virtual float getSpeedScale() const { return _speedScale; }
    virtual void setAnimationScale(float animationScale) { setSpeedScale(animationScale); }
    virtual float getAnimationScale() const { return getSpeedScale(); }

    virtual void setAnimationData(AnimationData* data);
    virtual AnimationData* getAnimationData() const { return _animationData; }
    const std::string& getCurrentMovementID() const { return _movementID; }
    MovementData* getCurrentMovementData() const { return _movementData; }
    ssize_t getMovementCount() const;

    virtual Ref* getUserObject() { return _userObject; }
    virtual const Ref* getUserObject() const { return _userObject; }
    virtual void setUserObject(Ref* userObject);

    void setMovementEventCallFunc(Ref* target, SEL_MovementEventCallFunc callFunc);
    void setFrameEventCallFunc(Ref* target, SEL_FrameEventCallFunc callFunc);
    void setMovementEventCallFunc(std::function<void(Armature*, MovementEventType, const std::string&)> listener);
    void setFrameEventCallFunc(std::function<void(Bone*, const std::string&, int, int)> listener);

    // Queued only when someone listens.
    void frameEvent(Bone* bone, const std::string& frameEventName, int originFrameIndex, int currentFrameIndex);
    void movementEvent(Armature* armature, MovementEventType movementType, const std::string& movementID);
    bool isIgnoreFrameEvent() const { return _ignoreFrameEvent; }

protected:
    void updateHandler() override;
    // Starts the next movement of the list being played.
    void updateMovementList();

private:
    // The movement names the indexes stand for; empty when one is outside the animation.
    std::vector<std::string> namesOfIndexes(const std::vector<int>& indexes) const;
    bool hasMovement(const std::string& name) const;
    void deliverEvents();

    AnimationData* _animationData = nullptr;
    float _speedScale = 1.0f;
    MovementData* _movementData = nullptr;  // owned by the animation data
    Armature* _armature = nullptr;  // the owner
    std::string _movementID;
    Vector<Tween*> _tweenList;
    bool _ignoreFrameEvent = false;
    std::queue<FrameEvent> _frameEventQueue;
    std::queue<MovementEvent> _movementEventQueue;
    std::vector<std::string> _movementList;
    bool _onMovementList = false;
    bool _movementListLoop = false;
    size_t _movementIndex = 0;
    int _movementListDurationTo = -1;
    Ref* _userObject = nullptr;

    Ref* _movementEventTarget = nullptr;  // not retained
    SEL_MovementEventCallFunc _movementEventCallFunc = nullptr;
    Ref* _frameEventTarget = nullptr;  // not retained
    SEL_FrameEventCallFunc _frameEventCallFunc = nullptr;
    std::function<void(Armature*, MovementEventType, const std::string&)> _movementEventListener;
    std::function<void(Bone*, const std::string&, int, int)> _frameEventListener;
};

}  // namespace kite::editor
