/*
 * Checks that each ease action wraps an inner interval action and hands it the eased time. A table
 * pairs each ease class with a reference curve from EasingCurves and the type its reverse must
 * have, and the tests loop over every row. ProbeAction records the last time it was given and,
 * when given the fixture's log, writes its start, update and stop calls to it. Inner actions
 * reached through a reverse log as "~" and those reached through a clone log as "'". Other tests
 * cover the elastic period, Bezier control points, real moves on a Node, a Sequence inside an
 * ease, and stepping.
 */
#include "kite/scene/ActionEase.h"

#include "kite/core/AutoreleasePool.h"
#include "kite/scene/ActionInterval.h"
#include "kite/scene/Node.h"
#include "kite/scene/TweenFunction.h"
#include "tests/scene/ActionTestProbe.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <typeinfo>

namespace kite {
namespace {

using test::ActionLog;
using test::ProbeAction;

class ActionEaseTest : public ::testing::Test {
protected:
    // Clearing the current pool frees every autoreleased action and node the test created, so
    // nothing carries into the next test.
    void TearDown() override { AutoreleasePoolStack::getInstance()->getCurrentPool()->clear(); }

    // Only probes created with &log write here; looping tests clear it at the start of each case.
    ActionLog log;
};

using MakeEase = std::function<ActionEase*(ActionInterval*)>;

// The elastic curves take a period, so these wrappers fix it at 0.3 to fit the one-argument curve
// pointer in EaseCase. This matches the default period checked in
// ElasticPeriodTravelsWithCopiesAndReverses.
float elasticIn(float t)
{
    return EasingCurves::elasticIn(t, 0.3f);
}
float elasticOut(float t)
{
    return EasingCurves::elasticOut(t, 0.3f);
}
float elasticInOut(float t)
{
    return EasingCurves::elasticInOut(t, 0.3f);
}

// Each class, the curve it applies, and the class its reverse must be.
struct EaseCase {
    const char* name;
    MakeEase make;
    float (*curve)(float);
    // A reference is enough here because typeid yields objects with static storage duration.
    const std::type_info& reverseType;
};

// Turns each Ease::create into a MakeEase, so every table row is built the same way.
template <class Ease> MakeEase maker()
{
    return [](ActionInterval* inner) -> ActionEase* { return Ease::create(inner); };
}

// The In/Out pairs of Sine, Expo, Elastic, Back and Bounce reverse into each other. Quad, Cubic,
// Quart, Quint, Circ and every InOut reverse into their own class. BounceOut's reference curve is
// bounceTime, and the table has no QuartOut row.
const EaseCase kEases[] = {
    { "SineIn", maker<EaseSineIn>(), EasingCurves::sineIn, typeid(EaseSineOut) },
    { "SineOut", maker<EaseSineOut>(), EasingCurves::sineOut, typeid(EaseSineIn) },
    { "SineInOut", maker<EaseSineInOut>(), EasingCurves::sineInOut, typeid(EaseSineInOut) },
    { "QuadIn", maker<EaseQuadraticActionIn>(), EasingCurves::quadIn, typeid(EaseQuadraticActionIn) },
    { "QuadOut", maker<EaseQuadraticActionOut>(), EasingCurves::quadOut, typeid(EaseQuadraticActionOut) },
    { "QuadInOut", maker<EaseQuadraticActionInOut>(), EasingCurves::quadInOut, typeid(EaseQuadraticActionInOut) },
    { "CubicIn", maker<EaseCubicActionIn>(), EasingCurves::cubicIn, typeid(EaseCubicActionIn) },
    { "CubicOut", maker<EaseCubicActionOut>(), EasingCurves::cubicOut, typeid(EaseCubicActionOut) },
    { "CubicInOut", maker<EaseCubicActionInOut>(), EasingCurves::cubicInOut, typeid(EaseCubicActionInOut) },
    { "QuartIn", maker<EaseQuarticActionIn>(), EasingCurves::quartIn, typeid(EaseQuarticActionIn) },
    { "QuartInOut", maker<EaseQuarticActionInOut>(), EasingCurves::quartInOut, typeid(EaseQuarticActionInOut) },
    { "QuintIn", maker<EaseQuinticActionIn>(), EasingCurves::quintIn, typeid(EaseQuinticActionIn) },
    { "QuintOut", maker<EaseQuinticActionOut>(), EasingCurves::quintOut, typeid(EaseQuinticActionOut) },
    { "QuintInOut", maker<EaseQuinticActionInOut>(), EasingCurves::quintInOut, typeid(EaseQuinticActionInOut) },
    { "ExpoIn", maker<EaseExponentialIn>(), EasingCurves::expoIn, typeid(EaseExponentialOut) },
    { "ExpoOut", maker<EaseExponentialOut>(), EasingCurves::expoOut, typeid(EaseExponentialIn) },
    { "ExpoInOut", maker<EaseExponentialInOut>(), EasingCurves::expoInOut, typeid(EaseExponentialInOut) },
    { "CircIn", maker<EaseCircleActionIn>(), EasingCurves::circIn, typeid(EaseCircleActionIn) },
    { "CircOut", maker<EaseCircleActionOut>(), EasingCurves::circOut, typeid(EaseCircleActionOut) },
    { "CircInOut", maker<EaseCircleActionInOut>(), EasingCurves::circInOut, typeid(EaseCircleActionInOut) },
    { "ElasticIn", maker<EaseElasticIn>(), elasticIn, typeid(EaseElasticOut) },
    { "ElasticOut", maker<EaseElasticOut>(), elasticOut, typeid(EaseElasticIn) },
    { "ElasticInOut", maker<EaseElasticInOut>(), elasticInOut, typeid(EaseElasticInOut) },
    { "BackIn", maker<EaseBackIn>(), EasingCurves::backIn, typeid(EaseBackOut) },
    { "BackOut", maker<EaseBackOut>(), EasingCurves::backOut, typeid(EaseBackIn) },
    { "BackInOut", maker<EaseBackInOut>(), EasingCurves::backInOut, typeid(EaseBackInOut) },
    { "BounceIn", maker<EaseBounceIn>(), EasingCurves::bounceIn, typeid(EaseBounceOut) },
    { "BounceOut", maker<EaseBounceOut>(), EasingCurves::bounceTime, typeid(EaseBounceIn) },
    { "BounceInOut", maker<EaseBounceInOut>(), EasingCurves::bounceInOut, typeid(EaseBounceInOut) },
};

TEST_F(ActionEaseTest, EachClassPassesItsCurveToTheInnerAction)
{
    for (const EaseCase& c : kEases) {
        // The probe lasts 2 s and is given no log, so only its lastTime is checked.
        ProbeAction* inner = ProbeAction::create("inner", 2.0f, nullptr);
        ActionEase* ease = c.make(inner);
        ASSERT_NE(ease, nullptr) << c.name;
        // An ease takes its duration from the inner action.
        EXPECT_EQ(ease->getDuration(), 2.0f) << c.name;
        EXPECT_EQ(ease->getInnerAction(), inner) << c.name;
        // A null target is enough because the probe touches no node.
        ease->startWithTarget(nullptr);
        for (float t : { 0.0f, 0.2f, 0.5f, 0.9f, 1.0f }) {
            ease->update(t);
            // The inner action must receive curve(t), not t. The list includes both ends, 0 and 1.
            EXPECT_FLOAT_EQ(inner->lastTime, c.curve(t)) << c.name << " at " << t;
        }
        // Creating an ease around a null action fails with nullptr.
        EXPECT_EQ(c.make(nullptr), nullptr) << c.name;
    }
}

TEST_F(ActionEaseTest, ReversesAndClonesWrapTheInnerReverseAndClone)
{
    for (const EaseCase& c : kEases) {
        log.clear();
        ActionEase* ease = c.make(ProbeAction::create("inner", 2.0f, &log));
        ActionEase* reversed = ease->reverse();
        ASSERT_NE(reversed, nullptr) << c.name;
        // typeid of the dereferenced pointer gives its dynamic type, so this checks the exact
        // reverse class.
        EXPECT_EQ(typeid(*reversed), c.reverseType) << c.name;
        ActionEase* copy = ease->clone();
        ASSERT_NE(copy, nullptr) << c.name;
        EXPECT_EQ(typeid(*copy), typeid(*ease)) << c.name;

        reversed->startWithTarget(nullptr);
        copy->startWithTarget(nullptr);
        // Starting the reverse starts the inner action's reverse, and starting the copy starts the
        // inner action's clone. The original inner action never starts, so it writes nothing to
        // the log.
        EXPECT_EQ(log, (ActionLog { "inner~ start", "inner' start" })) << c.name;
        // An inner action without reverse leaves the ease without one.
        EXPECT_EQ(c.make(RotateTo::create(1, 5))->reverse(), nullptr) << c.name;
    }
}

TEST_F(ActionEaseTest, ElasticPeriodTravelsWithCopiesAndReverses)
{
    // The period here is 0.45, not the 0.3 default, so a lost period would show.
    EaseElasticOut* out = EaseElasticOut::create(MoveBy::create(1, Vec2(1, 0)), 0.45f);
    auto* reversed = dynamic_cast<EaseElasticIn*>(out->reverse());
    ASSERT_NE(reversed, nullptr);
    EXPECT_FLOAT_EQ(reversed->getPeriod(), 0.45f);
    EXPECT_FLOAT_EQ(dynamic_cast<EaseElastic*>(out->clone())->getPeriod(), 0.45f);
    // Created without a period, an elastic ease uses 0.3.
    EXPECT_FLOAT_EQ(EaseElasticInOut::create(MoveBy::create(1, Vec2(1, 0)))->getPeriod(), 0.3f);

    ProbeAction* inner = ProbeAction::create("inner", 1.0f, nullptr);
    EaseElasticInOut* inOut = EaseElasticInOut::create(inner, 0.45f);
    // Even without startWithTarget, update forwards the eased time, and that time uses the 0.45
    // period.
    inOut->update(0.3f);
    EXPECT_FLOAT_EQ(inner->lastTime, EasingCurves::elasticInOut(0.3f, 0.45f));
}

TEST_F(ActionEaseTest, BezierStartsFlatAndReversesItsControlValues)
{
    ProbeAction* inner = ProbeAction::create("inner", 1.0f, &log);
    // Created without control points.
    EaseBezierAction* bezier = EaseBezierAction::create(inner);
    bezier->startWithTarget(nullptr);
    bezier->update(0.7f);
    EXPECT_EQ(inner->lastTime, 0.0f); // no control values yet

    bezier->setBezierControlPoints(0.0f, 0.1f, 0.6f, 1.0f);
    bezier->update(0.3f);
    EXPECT_FLOAT_EQ(inner->lastTime, EasingCurves::bezierAt(0.0f, 0.1f, 0.6f, 1.0f, 0.3f));

    // The reverse uses the control values in reverse order (1, 0.6, 0.1, 0).
    EaseBezierAction* reversed = bezier->reverse();
    reversed->startWithTarget(nullptr);
    reversed->update(0.3f);
    auto* reversedInner = static_cast<ProbeAction*>(reversed->getInnerAction());
    EXPECT_FLOAT_EQ(reversedInner->lastTime, EasingCurves::bezierAt(1.0f, 0.6f, 0.1f, 0.0f, 0.3f));

    // The clone keeps the control values. Updated to 0.3 without being started, its own inner
    // action gets the same time the original's did.
    EaseBezierAction* copy = bezier->clone();
    copy->update(0.3f);
    EXPECT_FLOAT_EQ(static_cast<ProbeAction*>(copy->getInnerAction())->lastTime, inner->lastTime);
}

TEST_F(ActionEaseTest, EasedMovesFollowTheirCurve)
{
    Node* node = Node::create();
    EaseSineIn* sine = EaseSineIn::create(MoveBy::create(1, Vec2(100, 0)));
    sine->startWithTarget(node);
    sine->update(0.5f);
    // 29.29 is 100 × (1 − cos(π/4)), the sine-in value at half time, added to a start x of 0.
    EXPECT_NEAR(node->getPositionX(), 29.29f, 0.01f);

    // Back-in first moves the node backwards, until about t = 0.63.
    node->setPosition(Vec2::ZERO);
    EaseBackIn* back = EaseBackIn::create(MoveBy::create(1, Vec2(100, 0)));
    back->startWithTarget(node);
    back->update(0.3f);
    EXPECT_LT(node->getPositionX(), 0.0f);
    // Updates at 0.62 and 0.64 sit on either side of the point where the eased time turns
    // positive.
    back->update(0.62f);
    EXPECT_LT(node->getPositionX(), 0.0f);
    back->update(0.64f);
    EXPECT_GT(node->getPositionX(), 0.0f);

    // The reverse of a quadratic in stays quadratic in, around the reversed move.
    node->setPosition(Vec2::ZERO);
    // The reverse moves by −100, and quadratic-in at 0.5 gives 0.25, so the expected x is −25.
    ActionEase* reversed = EaseQuadraticActionIn::create(MoveBy::create(1, Vec2(100, 0)))->reverse();
    ASSERT_NE(dynamic_cast<EaseQuadraticActionIn*>(reversed), nullptr);
    reversed->startWithTarget(node);
    reversed->update(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), -25.0f);
}

TEST_F(ActionEaseTest, EasedTimeIsSplitByASequence)
{
    ProbeAction* first = ProbeAction::create("a", 1.0f, &log);
    ProbeAction* second = ProbeAction::create("b", 1.0f, &log);
    // Two 1 s probes make a 2 s sequence, which switches from a to b at half of the sequence time.
    EaseQuadraticActionIn* ease = EaseQuadraticActionIn::create(Sequence::create(first, second, nullptr));
    ease->startWithTarget(nullptr);
    ease->update(0.5f); // eased 0.25: half of the first
    ease->update(0.8f); // eased 0.64: 28 % of the second
    ease->stop();
    EXPECT_NEAR(second->lastTime, 0.28f, 1e-6f);
    // At eased 0.64, a is first taken to 1 and stopped before b starts and gets (0.64 − 0.5) / 0.5
    // = 0.28. The final stop reaches b only.
    EXPECT_EQ(log, (ActionLog { "a start", "a 0.5", "a 1", "a stop", "b start", "b 0.28", "b stop" }));
}

TEST_F(ActionEaseTest, OnlyTheEaseIsSteppedAndItEndsWithItsOwnTime)
{
    ProbeAction* inner = ProbeAction::create("inner", 1.0f, nullptr);
    EaseCubicActionOut* ease = EaseCubicActionOut::create(inner);
    ease->startWithTarget(nullptr);
    // The first step(0) starts the clock. Two steps of 0.5 then reach the 1 s duration.
    ease->step(0.0f);
    ease->step(0.5f);
    EXPECT_FALSE(ease->isDone());
    ease->step(0.5f);
    EXPECT_TRUE(ease->isDone());
    // The inner action is never stepped, so its elapsed time stays 0. It still got cubicOut(1) = 1
    // from the ease's final update.
    EXPECT_EQ(inner->getElapsed(), 0.0f);
    EXPECT_FLOAT_EQ(inner->lastTime, 1.0f);
}

} // namespace
} // namespace kite
