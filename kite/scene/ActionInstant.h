#pragma once

#include "kite/scene/Action.h"

#include <functional>

namespace kite {

// A member function a CallFunc can call on its selector target.
using CallFuncMemberCallback = void (Ref::*)();

// An action that does its work in one update and is done at once; its duration stays 0. Run on its
// own it works at the first frame after it was added; inside a sequence it works when its half of the
// sequence begins.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override;
    // Updates with time 1 whatever dt is.
    void step(float dt) override;
    void update(float time) override;

protected:
    ActionInstant() = default;
};

// Makes the target visible, whatever time it is updated with.
class Show : public ActionInstant {
public:
    static Show* create();

    void update(float time) override;
    ActionInstant* reverse() const override;
    Show* clone() const override;
};

// Makes the target invisible, whatever time it is updated with.
class Hide : public ActionInstant {
public:
    static Hide* create();

    void update(float time) override;
    ActionInstant* reverse() const override;
    Hide* clone() const override;
};

// Calls a function object, or a member callback on a retained target.
class CallFunc : public ActionInstant {
public:
    // Holds a copy of function; an empty function makes an action that does nothing.
    static CallFunc* create(const std::function<void()>& function);

    ~CallFunc() override;

    // Retains target before releasing the previous one, so passing the current target is safe.
    bool initWithTarget(Ref* target);

    // The member callback on the selector target when both are set, else the function when it is
    // not empty, else nothing.
    virtual void execute();

    void update(float time) override;
    // Calls the same function.
    CallFunc* reverse() const override;
    CallFunc* clone() const override;

protected:
    CallFunc() = default;

    Ref* _selectorTarget = nullptr; // retained
    CallFuncMemberCallback _callFunc = nullptr;
    std::function<void()> _function;
};

} // namespace kite
