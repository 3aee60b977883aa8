#pragma once

#include "kite/scene/Action.h"

namespace kite {

// Runs an interval action at a changed pace: each frame the inner action is updated with an eased time
// instead of the linear one, which the back and elastic curves push outside 0..1. Only the ease action
// is stepped; it is done when its own time, the inner duration, is up.
//
// Each concrete class applies one curve of EasingCurves. create answers an autoreleased action, or null
// for a null inner action; clone and reverse wrap the inner action's clone or reverse, and answer null
// when the inner action has no reverse.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;

    // Takes the inner action's duration and retains it. False for null.
    bool initWithAction(ActionInterval* action);

    virtual ActionInterval* getInnerAction() { return _inner; }

    // Only the concrete classes copy or reverse.
    ActionEase* clone() const override { return nullptr; }
    ActionEase* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

protected:
    ActionEase() = default;

    ActionInterval* _inner = nullptr; // retained
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);

    void update(float time) override;
    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseSineIn() = default;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);

    void update(float time) override;
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseSineOut() = default;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);

    void update(float time) override;
    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseSineInOut() = default;
};

// Reverses to itself, not to the Out form.
class EaseQuadraticActionIn : public ActionEase {
public:
    static EaseQuadraticActionIn* create(ActionInterval* action);

    void update(float time) override;
    EaseQuadraticActionIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseQuadraticActionIn() = default;
};

// Reverses to itself, not to the In form.
class EaseQuadraticActionOut : public ActionEase {
public:
    static EaseQuadraticActionOut* create(ActionInterval* action);

    void update(float time) override;
    EaseQuadraticActionOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseQuadraticActionOut() = default;
};

class EaseQuadraticActionInOut : public ActionEase {
public:
    static EaseQuadraticActionInOut* create(ActionInterval* action);

    void update(float time) override;
    EaseQuadraticActionInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseQuadraticActionInOut() = default;
};

// Reverses to itself, not to the Out form.
class EaseCubicActionIn : public ActionEase {
public:
    static EaseCubicActionIn* create(ActionInterval* action);

    void update(float time) override;
    EaseCubicActionIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseCubicActionIn() = default;
};

// Reverses to itself, not to the In form.
class EaseCubicActionOut : public ActionEase {
public:
    static EaseCubicActionOut* create(ActionInterval* action);

    void update(float time) override;
    EaseCubicActionOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseCubicActionOut() = default;
};

class EaseCubicActionInOut : public ActionEase {
public:
    static EaseCubicActionInOut* create(ActionInterval* action);

    void update(float time) override;
    EaseCubicActionInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseCubicActionInOut() = default;
};

class EaseQuarticActionIn : public ActionEase {
public:
    static EaseQuarticActionIn* create(ActionInterval* action);

    void update(float time) override;
    EaseQuarticActionIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseQuarticActionIn() = default;
};

class EaseQuarticActionOut : public ActionEase {
public:
    static EaseQuarticActionOut* create(ActionInterval* action);

    void update(float time) override;
    EaseQuarticActionOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseQuarticActionOut() = default;
};

class EaseQuarticActionInOut : public ActionEase {
public:
    static EaseQuarticActionInOut* create(ActionInterval* action);

    void update(float time) override;
    EaseQuarticActionInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseQuarticActionInOut() = default;
};

// Reverses to itself, not to the Out form.
class EaseQuinticActionIn : public ActionEase {
public:
    static EaseQuinticActionIn* create(ActionInterval* action);

    void update(float time) override;
    EaseQuinticActionIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseQuinticActionIn() = default;
};

// Reverses to itself, not to the In form.
class EaseQuinticActionOut : public ActionEase {
public:
    static EaseQuinticActionOut* create(ActionInterval* action);

    void update(float time) override;
    EaseQuinticActionOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseQuinticActionOut() = default;
};

class EaseQuinticActionInOut : public ActionEase {
public:
    static EaseQuinticActionInOut* create(ActionInterval* action);

    void update(float time) override;
    EaseQuinticActionInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseQuinticActionInOut() = default;
};

// Reaches only 0.999 at the end.
class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);

    void update(float time) override;
    EaseExponentialIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseExponentialIn() = default;
};

class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);

    void update(float time) override;
    EaseExponentialOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseExponentialOut() = default;
};

class EaseExponentialInOut : public ActionEase {
public:
    static EaseExponentialInOut* create(ActionInterval* action);

    void update(float time) override;
    EaseExponentialInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseExponentialInOut() = default;
};

// Reverses to itself, not to the Out form.
class EaseCircleActionIn : public ActionEase {
public:
    static EaseCircleActionIn* create(ActionInterval* action);

    void update(float time) override;
    EaseCircleActionIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseCircleActionIn() = default;
};

// Reverses to itself, not to the In form.
class EaseCircleActionOut : public ActionEase {
public:
    static EaseCircleActionOut* create(ActionInterval* action);

    void update(float time) override;
    EaseCircleActionOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseCircleActionOut() = default;
};

class EaseCircleActionInOut : public ActionEase {
public:
    static EaseCircleActionInOut* create(ActionInterval* action);

    void update(float time) override;
    EaseCircleActionInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseCircleActionInOut() = default;
};

// Starts by going backwards.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);

    void update(float time) override;
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseBackIn() = default;
};

// Overshoots the end, then comes back.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);

    void update(float time) override;
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseBackOut() = default;
};

class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* action);

    void update(float time) override;
    EaseBackInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseBackInOut() = default;
};

// Base of the elastic eases: the period of the oscillation, 0.3 unless given.
class EaseElastic : public ActionEase {
public:
    bool initWithAction(ActionInterval* action, float period);

    float getPeriod() const { return _period; }
    void setPeriod(float period) { _period = period; }

protected:
    EaseElastic() = default;

    float _period = 0.3f;
};

class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action);
    static EaseElasticIn* create(ActionInterval* action, float period);

    void update(float time) override;
    EaseElasticIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseElasticIn() = default;
};

class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action);
    static EaseElasticOut* create(ActionInterval* action, float period);

    void update(float time) override;
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseElasticOut() = default;
};

class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create(ActionInterval* action);
    static EaseElasticInOut* create(ActionInterval* action, float period);

    void update(float time) override;
    EaseElasticInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseElasticInOut() = default;
};

// Base of the bouncing eases.
class EaseBounce : public ActionEase {
protected:
    EaseBounce() = default;
};

class EaseBounceIn : public EaseBounce {
public:
    static EaseBounceIn* create(ActionInterval* action);

    void update(float time) override;
    EaseBounceIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseBounceIn() = default;
};

class EaseBounceOut : public EaseBounce {
public:
    static EaseBounceOut* create(ActionInterval* action);

    void update(float time) override;
    EaseBounceOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseBounceOut() = default;
};

class EaseBounceInOut : public EaseBounce {
public:
    static EaseBounceInOut* create(ActionInterval* action);

    void update(float time) override;
    EaseBounceInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    EaseBounceInOut() = default;
};

// Eases along a cubic Bezier over four control values, all 0 until set. The reverse takes them in the
// opposite order.
class EaseBezierAction : public ActionEase {
public:
    static EaseBezierAction* create(ActionInterval* action);

    virtual void setBezierControlPoints(float first, float second, float third, float fourth);

    void update(float time) override;
    EaseBezierAction* clone() const override;
    EaseBezierAction* reverse() const override;

protected:
    EaseBezierAction() = default;

    float _p0 = 0.0f;
    float _p1 = 0.0f;
    float _p2 = 0.0f;
    float _p3 = 0.0f;
};

} // namespace kite
