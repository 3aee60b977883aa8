/*
 * Implements the ease wrappers. Each one retains an inner interval action and copies its duration.
 * It forwards start and stop to that action, and on every update hands it an eased time from
 * EasingCurves in place of the linear one. Macros generate create, update, clone and reverse for
 * the plain curves, and, with a period, for the elastic ones; the Bezier form is written out
 * because it carries four control values. Every create goes through finishCreate, and clone and
 * reverse call create on the inner action's clone or reverse, so a null inner copy or reverse
 * yields a null ease.
 */
#include "kite/scene/ActionEase.h"

#include "kite/scene/TweenFunction.h"

#include <new>

namespace kite {

// ---- ActionEase ----

ActionEase::~ActionEase()
{
    // _inner stays null when initWithAction never succeeded, so only a retained action is
    // released.
    if (_inner)
        _inner->release();
}

bool ActionEase::initWithAction(ActionInterval* action)
{
    if (!action)
        return false;
    // The duration is copied once here, and a zero becomes epsilon; a later change to the inner
    // action's duration is not seen by the ease.
    ActionInterval::initWithDuration(action->getDuration());
    // Retaining before releasing the old inner action means that re-initialising with the same
    // action never drops its count to zero in between.
    action->retain();
    if (_inner)
        _inner->release();
    _inner = action;
    return true;
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // _inner is used without a check, so this needs a successful initWithAction first; actions
    // built through create always have one.
    _inner->startWithTarget(target);
}

void ActionEase::stop()
{
    // The inner action is stopped while the ease still has its own target, then the base clears
    // that target.
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float time)
{
    // The base wrapper passes the time through unchanged; each concrete class replaces this with
    // its curve.
    _inner->update(time);
}

// ---- The curve classes ----
//
// Each line: the class, the eased time its inner action is updated with, and the class of its reverse.
// The quadratic, cubic, quartic, quintic and circle classes reverse to their own class, not to the
// opposite form; existing animations rely on that.

#define KITE_DEFINE_EASE(Name, easedTime, ReverseName)                                                                 \
    Name* Name::create(ActionInterval* action)                                                                         \
    {                                                                                                                  \
        auto* ease = new (std::nothrow) Name();                                                                        \
        return finishCreate(ease, ease && ease->initWithAction(action));                                               \
    }                                                                                                                  \
    void Name::update(float time)                                                                                      \
    {                                                                                                                  \
        _inner->update(easedTime);                                                                                     \
    }                                                                                                                  \
    Name* Name::clone() const                                                                                          \
    {                                                                                                                  \
        return create(_inner->clone());                                                                                \
    }                                                                                                                  \
    ActionEase* Name::reverse() const                                                                                  \
    {                                                                                                                  \
        return ReverseName::create(_inner->reverse());                                                                 \
    }

// For example, EaseSineIn's reverse is an EaseSineOut wrapping the inner action's reverse, and its
// clone is an EaseSineIn wrapping the inner clone. An inner action that answers null for either
// gives a null ease, because create then fails its init.
KITE_DEFINE_EASE(EaseSineIn, EasingCurves::sineIn(time), EaseSineOut)
KITE_DEFINE_EASE(EaseSineOut, EasingCurves::sineOut(time), EaseSineIn)
KITE_DEFINE_EASE(EaseSineInOut, EasingCurves::sineInOut(time), EaseSineInOut)
KITE_DEFINE_EASE(EaseQuadraticActionIn, EasingCurves::quadIn(time), EaseQuadraticActionIn)
KITE_DEFINE_EASE(EaseQuadraticActionOut, EasingCurves::quadOut(time), EaseQuadraticActionOut)
KITE_DEFINE_EASE(EaseQuadraticActionInOut, EasingCurves::quadInOut(time), EaseQuadraticActionInOut)
KITE_DEFINE_EASE(EaseCubicActionIn, EasingCurves::cubicIn(time), EaseCubicActionIn)
KITE_DEFINE_EASE(EaseCubicActionOut, EasingCurves::cubicOut(time), EaseCubicActionOut)
KITE_DEFINE_EASE(EaseCubicActionInOut, EasingCurves::cubicInOut(time), EaseCubicActionInOut)
KITE_DEFINE_EASE(EaseQuarticActionIn, EasingCurves::quartIn(time), EaseQuarticActionIn)
KITE_DEFINE_EASE(EaseQuarticActionOut, EasingCurves::quartOut(time), EaseQuarticActionOut)
KITE_DEFINE_EASE(EaseQuarticActionInOut, EasingCurves::quartInOut(time), EaseQuarticActionInOut)
KITE_DEFINE_EASE(EaseQuinticActionIn, EasingCurves::quintIn(time), EaseQuinticActionIn)
KITE_DEFINE_EASE(EaseQuinticActionOut, EasingCurves::quintOut(time), EaseQuinticActionOut)
KITE_DEFINE_EASE(EaseQuinticActionInOut, EasingCurves::quintInOut(time), EaseQuinticActionInOut)
KITE_DEFINE_EASE(EaseExponentialIn, EasingCurves::expoIn(time), EaseExponentialOut)
KITE_DEFINE_EASE(EaseExponentialOut, EasingCurves::expoOut(time), EaseExponentialIn)
KITE_DEFINE_EASE(EaseExponentialInOut, EasingCurves::expoInOut(time), EaseExponentialInOut)
KITE_DEFINE_EASE(EaseCircleActionIn, EasingCurves::circIn(time), EaseCircleActionIn)
KITE_DEFINE_EASE(EaseCircleActionOut, EasingCurves::circOut(time), EaseCircleActionOut)
KITE_DEFINE_EASE(EaseCircleActionInOut, EasingCurves::circInOut(time), EaseCircleActionInOut)
KITE_DEFINE_EASE(EaseBackIn, EasingCurves::backIn(time), EaseBackOut)
KITE_DEFINE_EASE(EaseBackOut, EasingCurves::backOut(time), EaseBackIn)
KITE_DEFINE_EASE(EaseBackInOut, EasingCurves::backInOut(time), EaseBackInOut)
KITE_DEFINE_EASE(EaseBounceIn, EasingCurves::bounceIn(time), EaseBounceOut)
KITE_DEFINE_EASE(EaseBounceOut, EasingCurves::bounceTime(time), EaseBounceIn)
KITE_DEFINE_EASE(EaseBounceInOut, EasingCurves::bounceInOut(time), EaseBounceInOut)

#undef KITE_DEFINE_EASE

// ---- Elastic ----

bool EaseElastic::initWithAction(ActionInterval* action, float period)
{
    // The base init runs first, so a null action leaves the period untouched and answers false.
    if (!ActionEase::initWithAction(action))
        return false;
    // Any period is accepted as given, with no range check.
    _period = period;
    return true;
}

// As above, with the period carried into the copy and the reverse.
#define KITE_DEFINE_ELASTIC_EASE(Name, curve, ReverseName)                                                             \
    Name* Name::create(ActionInterval* action)                                                                         \
    {                                                                                                                  \
        return create(action, 0.3f);                                                                                   \
    }                                                                                                                  \
    Name* Name::create(ActionInterval* action, float period)                                                           \
    {                                                                                                                  \
        auto* ease = new (std::nothrow) Name();                                                                        \
        return finishCreate(ease, ease && ease->initWithAction(action, period));                                       \
    }                                                                                                                  \
    void Name::update(float time)                                                                                      \
    {                                                                                                                  \
        _inner->update(curve(time, _period));                                                                          \
    }                                                                                                                  \
    Name* Name::clone() const                                                                                          \
    {                                                                                                                  \
        return create(_inner->clone(), _period);                                                                       \
    }                                                                                                                  \
    ActionEase* Name::reverse() const                                                                                  \
    {                                                                                                                  \
        return ReverseName::create(_inner->reverse(), _period);                                                        \
    }

// Elastic copies and reverses keep the period: an EaseElasticIn with period 0.45 reverses to an
// EaseElasticOut with period 0.45. The one-argument create uses 0.3.
KITE_DEFINE_ELASTIC_EASE(EaseElasticIn, EasingCurves::elasticIn, EaseElasticOut)
KITE_DEFINE_ELASTIC_EASE(EaseElasticOut, EasingCurves::elasticOut, EaseElasticIn)
KITE_DEFINE_ELASTIC_EASE(EaseElasticInOut, EasingCurves::elasticInOut, EaseElasticInOut)

#undef KITE_DEFINE_ELASTIC_EASE

// ---- Bezier ----

EaseBezierAction* EaseBezierAction::create(ActionInterval* action)
{
    // The control values are not set here and stay 0 until setBezierControlPoints is called.
    auto* ease = new (std::nothrow) EaseBezierAction();
    return finishCreate(ease, ease && ease->initWithAction(action));
}

void EaseBezierAction::setBezierControlPoints(float first, float second, float third, float fourth)
{
    _p0 = first;
    _p1 = second;
    _p2 = third;
    _p3 = fourth;
}

void EaseBezierAction::update(float time)
{
    // The four stored values and the linear time go to bezierAt; with the defaults all four are 0.
    _inner->update(EasingCurves::bezierAt(_p0, _p1, _p2, _p3, time));
}

EaseBezierAction* EaseBezierAction::clone() const
{
    // create takes no control values, so they are copied afterwards, and only when the copy
    // exists.
    EaseBezierAction* copy = create(_inner->clone());
    if (copy)
        copy->setBezierControlPoints(_p0, _p1, _p2, _p3);
    return copy;
}

EaseBezierAction* EaseBezierAction::reverse() const
{
    // The values are taken in the opposite order: control values 0, 0.2, 0.8, 1 become 1, 0.8,
    // 0.2, 0 on the reverse, which wraps the inner action's reverse.
    EaseBezierAction* reversed = create(_inner->reverse());
    if (reversed)
        reversed->setBezierControlPoints(_p3, _p2, _p1, _p0);
    return reversed;
}

} // namespace kite
