#pragma once

#include "kite/core/Types.h"
#include "kite/core/Vector.h"
#include "kite/core/math/Math.h"
#include "kite/scene/Action.h"

#include <cstdarg>
#include <cstdint>

namespace kite {

// ---- Combinations in time ----
//
// Every create answers an autoreleased action, or null when an action it needs is null or memory is
// short. A combination whose part has no reverse has no reverse either: reverse answers null.

// Runs one action, then the other. Its duration is the sum of the two.
class Sequence : public ActionInterval {
public:
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    // Actions up to a null, folded from the left: a, b, c give Sequence(Sequence(a, b), c). A single
    // action is paired with an ExtraAction. Null when the first is null.
    static Sequence* create(FiniteTimeAction* first, ...) __attribute__((sentinel));
    static Sequence* createWithVariableList(FiniteTimeAction* first, va_list args);
    // The same fold; null when actions is empty.
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);

    ~Sequence() override;

    // False when either action is null.
    bool initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    Sequence* clone() const override;
    // The second's reverse, then the first's.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    // Stops the action updated last.
    void stop() override;
    // Updates (never steps) the part that owns time t; a part left behind is brought to its end, or
    // back to its start when time goes backwards, and stopped.
    void update(float time) override;

protected:
    Sequence() = default;

    FiniteTimeAction* _actions[2] = { nullptr, nullptr }; // retained
    float _split = 0.0f; // fraction of the duration at which the second action starts
    int32_t _last = -1; // index of the action updated last, -1 for none
};

// Runs two actions at once. The shorter one is padded with a delay, so both end together.
class Spawn : public ActionInterval {
public:
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    // Folded from the left like Sequence::create.
    static Spawn* create(FiniteTimeAction* first, ...) __attribute__((sentinel));
    static Spawn* createWithVariableList(FiniteTimeAction* first, va_list args);
    static Spawn* create(const Vector<FiniteTimeAction*>& actions);

    ~Spawn() override;

    // False when either action is null.
    bool initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

protected:
    Spawn() = default;

    FiniteTimeAction* _first = nullptr; // retained
    FiniteTimeAction* _second = nullptr; // retained
};

// Restarts its action whenever it ends; only removal ends it. Time left over from the frame in which
// the action ended is carried into the next round.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);

    ~RepeatForever() override;

    bool initWithAction(ActionInterval* action);
    ActionInterval* getInnerAction() const { return _innerAction; }

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;

protected:
    RepeatForever() = default;

    ActionInterval* _innerAction = nullptr; // retained
};

// Does nothing for its duration.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;

protected:
    DelayTime() = default;
};

// Plays a copy of an action backwards in time.
class ReverseTime : public ActionInterval {
public:
    // Keeps a clone of action, never action itself.
    static ReverseTime* create(FiniteTimeAction* action);

    ~ReverseTime() override;

    bool initWithAction(FiniteTimeAction* action);

    ReverseTime* clone() const override;
    // A clone of the action played forwards; null when that action is not an interval action.
    ActionInterval* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

protected:
    ReverseTime() = default;

    FiniteTimeAction* _other = nullptr; // retained
};

// Fills the empty half of a sequence or spawn made from one action: no time, no work, always done.
class ExtraAction : public FiniteTimeAction {
public:
    static ExtraAction* create();

    ExtraAction* clone() const override;
    ExtraAction* reverse() const override;

protected:
    ExtraAction() = default;
};

// ---- Position ----

// Moves the node by an offset. Moves of other actions made meanwhile are kept, so two moves running on
// one node add up.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& offset);

    bool initWithDuration(float duration, const Vec2& offset);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    MoveBy() = default;

    Vec2 _positionDelta;
    Vec2 _startPosition;
    Vec2 _previousPosition;
};

// Moves the node to a position: a MoveBy whose offset is measured when it starts. Its reverse is the
// MoveBy back over that offset (zero before the first start).
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);

    bool initWithDuration(float duration, const Vec2& position);

    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    MoveTo() = default;

    Vec2 _endPosition;
};

// ---- Rotation and scale (degrees; no reverse for the absolute forms) ----

// Turns the node to an angle the short way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);

    bool initWithDuration(float duration, float angle);

    RotateTo* clone() const override;
    RotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    RotateTo() = default;

    // Brings start into (-360, 360) and sets difference to the turn of at most 180 degrees either way.
    void calculateAngles(float& start, float& difference, float destination);

    Vec3 _dstAngle;
    Vec3 _startAngle;
    Vec3 _diffAngle;
};

// Turns the node by an angle; the two-angle form turns the rotation skews apart, the Vec3 form drives
// the three-dimensional rotation.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float angle);
    static RotateBy* create(float duration, float angleX, float angleY);
    static RotateBy* create(float duration, const Vec3& angle3D);

    bool initWithDuration(float duration, float angleX, float angleY);
    bool initWithDuration(float duration, const Vec3& angle3D);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    RotateBy() = default;

    bool _is3D = false;
    Vec3 _angle;
    Vec3 _startAngle;
};

// Scales the node to X, Y and Z factors.
class ScaleTo : public ActionInterval {
public:
    // The same factor for X, Y and Z.
    static ScaleTo* create(float duration, float scale);
    // Z goes to 1.
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    bool initWithDuration(float duration, float scaleX, float scaleY, float scaleZ);

    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    ScaleTo() = default;

    float _startScaleX = 0.0f;
    float _startScaleY = 0.0f;
    float _startScaleZ = 0.0f;
    float _endScaleX = 0.0f;
    float _endScaleY = 0.0f;
    float _endScaleZ = 0.0f;
    float _deltaX = 0.0f;
    float _deltaY = 0.0f;
    float _deltaZ = 0.0f;
};

// ---- Appearance ----

// Hides the node in the first half and shows it in the second half of each of count equal slices of
// the duration; stopping restores the visibility the node had at the start. Count 0 keeps it hidden.
class Blink : public ActionInterval {
public:
    // A negative count is taken as 0.
    static Blink* create(float duration, int32_t blinks);

    bool initWithDuration(float duration, int32_t blinks);

    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

protected:
    Blink() = default;

    int32_t _times = 0;
    bool _originalState = false;
};

// Fades the node's opacity to a value. Values an eased time pushes outside 0..255 are held at the
// nearer bound.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);

    bool initWithDuration(float duration, uint8_t opacity);

    // The node's opacity when this action last started.
    uint8_t getOpacityAtStart() const { return _fromOpacity; }

    FadeTo* clone() const override;
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    FadeTo() = default;

    uint8_t _toOpacity = 0;
    uint8_t _fromOpacity = 0;
};

// Fades to full opacity, or, when made by reversing a FadeOut, back to where that fade started.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);

    ~FadeIn() override;

    // Retained, so a reversed fade never reads a partner that is gone.
    void setReverseAction(FadeTo* partner);

    FadeIn* clone() const override;
    // A FadeOut back to the opacity this fade starts from.
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    FadeIn() = default;

    FadeTo* _reverseAction = nullptr;
};

// Fades to transparent, or, when made by reversing a FadeIn, back to where that fade started.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);

    ~FadeOut() override;

    // Retained, so a reversed fade never reads a partner that is gone.
    void setReverseAction(FadeTo* partner);

    FadeOut* clone() const override;
    // A FadeIn back to the opacity this fade starts from.
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    FadeOut() = default;

    FadeTo* _reverseAction = nullptr;
};

// Tints the node's colour to a value, channel by channel.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);

    bool initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue);

    TintTo* clone() const override;
    TintTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    TintTo() = default;

    Color3B _to;
    Color3B _from;
};

} // namespace kite
