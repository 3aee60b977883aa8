#pragma once

#include "kite/core/Ref.h"

#include <cstdint>
#include <string>

namespace kite {

class Node;

// A change of one node over time. The action manager starts an action on its node when it is added,
// steps it once a frame until it is done, then stops and releases it.
//
// clone and reverse answer new autoreleased actions, or null where a class has no such copy; the
// covariant overrides below let containers copy and reverse their children without casts.
class Action : public Ref, public Clonable {
public:
    static constexpr int32_t INVALID_TAG = -1;

    ~Action() override = default;

    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    // "<Action | Tag = %d", without a closing bracket; every action describes itself this way.
    virtual std::string description() const;
    Action* clone() const override;
    // An action that plays the opposite way, or null.
    virtual Action* reverse() const;
    virtual bool isDone() const;
    // Remembers the node as both the target and the original target.
    virtual void startWithTarget(Node* target);
    // Forgets the target; the original target stays.
    virtual void stop();
    // One frame of dt seconds.
    virtual void step(float dt);
    // Shows the action at time t, 0 to 1 for interval actions (eased times may leave that range).
    virtual void update(float time);

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    // A number for the user of the action; the manager never reads it.
    int32_t getTag() const { return _tag; }
    void setTag(int32_t tag) { _tag = tag; }

protected:
    Action() = default;

    // The second phase of every create: autoreleases the action when its init succeeded, else
    // deletes it and answers null. A null action (failed allocation) answers null.
    template <class T> static T* finishCreate(T* action, bool initialised)
    {
        if (action && initialised) {
            action->autorelease();
            return action;
        }
        delete action;
        return nullptr;
    }

    Node* _originalTarget = nullptr; // not owned
    Node* _target = nullptr; // not owned; null after stop
    int32_t _tag = INVALID_TAG;
};

// An action with a duration in seconds (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }

    FiniteTimeAction* clone() const override { return nullptr; }
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    FiniteTimeAction() = default;

    float _duration = 0.0f;
};

// An action that runs over its duration: each step turns the elapsed time into a time value from 0 to
// 1 and hands it to update. The first step after a start always shows time 0.
class ActionInterval : public FiniteTimeAction {
public:
    // Seconds since the action started.
    float getElapsed() const { return _elapsed; }

    // A duration of exactly 0 becomes the float epsilon, so the time value stays defined.
    bool initWithDuration(float duration);

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInterval* clone() const override { return nullptr; }
    ActionInterval* reverse() const override { return nullptr; }

protected:
    ActionInterval() = default;

    float _elapsed = 0.0f;
    bool _firstTick = true;
};

} // namespace kite
