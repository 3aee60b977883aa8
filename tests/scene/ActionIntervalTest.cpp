/*
 * Checks the interval actions by starting each one on a Node and updating it to chosen normalized
 * times, which is what a container does. The actions covered are moves, rotations, scales, fades,
 * tints, Blink, Sequence, Spawn, RepeatForever and ReverseTime. NodeState snapshots every node
 * property these actions touch, so a clone can be compared with its original. freshNode sets scale
 * Z, opacity, colour and position away from Node's defaults, so an action that resets them shows
 * up. Probes log start, update and stop calls to check the order in which containers drive their
 * parts.
 */
#include "kite/scene/ActionInterval.h"

#include "kite/core/AutoreleasePool.h"
#include "kite/scene/ActionEase.h"
#include "kite/scene/ActionInstant.h"
#include "kite/scene/ActionManager.h"
#include "kite/scene/Node.h"
#include "tests/scene/ActionTestProbe.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace kite {
namespace {

using test::ActionLog;
using test::ProbeAction;

using MakeAction = std::function<FiniteTimeAction*()>;

// Starts the action on the node and shows it at one time, as a container would.
void showAt(FiniteTimeAction* action, Node* node, float time)
{
    // A Node* argument converts to the target, and nodes passed here are never null.
    action->startWithTarget(node);
    action->update(time);
}

// Everything an action of this family can change on a node.
struct NodeState {
    Vec2 position;
    float rotationX, rotationY, scaleX, scaleY, scaleZ;
    uint8_t opacity;
    Color3B color;
    bool visible;

    explicit NodeState(const Node* node)
        : position(node->getPosition())
        , rotationX(node->getRotationSkewX())
        , rotationY(node->getRotationSkewY())
        , scaleX(node->getScaleX())
        , scaleY(node->getScaleY())
        , scaleZ(node->getScaleZ())
        , opacity(node->getOpacity())
        , color(node->getColor())
        , visible(node->isVisible())
    {
    }

    // Exact float comparison: the original and its clone run the same arithmetic from the same
    // start.
    bool operator==(const NodeState& o) const
    {
        return position == o.position && rotationX == o.rotationX && rotationY == o.rotationY && scaleX == o.scaleX
            && scaleY == o.scaleY && scaleZ == o.scaleZ && opacity == o.opacity && color == o.color
            && visible == o.visible;
    }
};

class ActionIntervalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        node = freshNode();
        // Retained so the node outlives the autorelease pool until TearDown releases it.
        node->retain();
    }
    void TearDown() override
    {
        node->release();
        AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    }

    // At (10, 20), scale Z 4, half transparent, grey.
    static Node* freshNode()
    {
        // Autoreleased, so nodes made by freshNode during a test are freed when TearDown clears
        // the pool.
        Node* fresh = Node::create();
        fresh->setPosition(Vec2(10.0f, 20.0f));
        fresh->setScaleZ(4.0f);
        fresh->setOpacity(128);
        fresh->setColor(Color3B(100, 100, 100));
        return fresh;
    }

    ActionLog log;
    Node* node = nullptr;
};

TEST_F(ActionIntervalTest, MovesAtTimes)
{
    struct Case {
        const char* name;
        MakeAction make;
        float time;
        Vec2 expected;
    };
    // MoveBy at half: (10 + 50, 20 − 25) = (60, −5). MoveTo covers (100, 100) from (10, 20), so a
    // quarter gives (35, 45). At 1.5 it overshoots to (160, 170); duration plays no part in
    // update.
    const Case cases[] = {
        { "by, start", [] { return MoveBy::create(1.0f, Vec2(100.0f, -50.0f)); }, 0.0f, Vec2(10.0f, 20.0f) },
        { "by, half", [] { return MoveBy::create(1.0f, Vec2(100.0f, -50.0f)); }, 0.5f, Vec2(60.0f, -5.0f) },
        { "by, end", [] { return MoveBy::create(1.0f, Vec2(100.0f, -50.0f)); }, 1.0f, Vec2(110.0f, -30.0f) },
        { "to, quarter", [] { return MoveTo::create(2.0f, Vec2(110.0f, 120.0f)); }, 0.25f, Vec2(35.0f, 45.0f) },
        { "to, end", [] { return MoveTo::create(2.0f, Vec2(110.0f, 120.0f)); }, 1.0f, Vec2(110.0f, 120.0f) },
        { "to, overshoot", [] { return MoveTo::create(2.0f, Vec2(110.0f, 120.0f)); }, 1.5f, Vec2(160.0f, 170.0f) },
    };
    for (const Case& c : cases) {
        // Reset every case, because MoveTo measures its offset at start.
        node->setPosition(Vec2(10.0f, 20.0f));
        showAt(c.make(), node, c.time);
        EXPECT_EQ(node->getPosition(), c.expected) << c.name;
    }
}

TEST_F(ActionIntervalTest, MovesOnOneNodeAddUp)
{
    auto* manager = new ActionManager();
    // Two MoveBys on one node add their offsets rather than overwrite each other. After 2 s of
    // frames the node is at (10 + 100, 20 + 50).
    manager->addAction(MoveBy::create(1.0f, Vec2(100.0f, 0.0f)), node, false);
    manager->addAction(MoveBy::create(1.0f, Vec2(0.0f, 50.0f)), node, false);
    for (int frame = 0; frame < 4; ++frame)
        manager->update(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(110.0f, 70.0f));
    manager->release();

    // A MoveTo reverses to the MoveBy back over the offset it measured at its start.
    MoveTo* to = MoveTo::create(1.0f, Vec2(40.0f, 0.0f));
    EXPECT_EQ(to->reverse()->getDuration(), 1.0f);
    // From (110, 70), the MoveTo to (40, 0) measures (−70, −70). The reverse asked for after that
    // start moves (+70, +70), which brings the node back.
    showAt(to, node, 1.0f);
    showAt(to->reverse(), node, 1.0f);
    EXPECT_EQ(node->getPosition(), Vec2(110.0f, 70.0f));
}

TEST_F(ActionIntervalTest, RotationsAtTimes)
{
    struct Case {
        const char* name;
        float startX, startY;
        MakeAction make;
        float time;
        float expectedX, expectedY;
    };
    // RotateTo turns the short way: 350 to 10 is +20, so half time gives 360. −350 already equals
    // 10, so the angle is left at −350. From 810 the turn to 0 ends at 0, not 720. RotateBy adds
    // to the current angle: 30 + 45 = 75 at half of 90, and its reverse of (30, 60) from 30 gives
    // (0, −30).
    const Case cases[] = {
        { "to: 350 -> 10 turns +20", 350, 350, [] { return RotateTo::create(1, 10); }, 0.5f, 360, 360 },
        { "to: 350 -> 10, end", 350, 350, [] { return RotateTo::create(1, 10); }, 1.0f, 370, 370 },
        { "to: -350 is already 10", -350, -350, [] { return RotateTo::create(1, 10); }, 1.0f, -350, -350 },
        { "to: 810 is 90, turns -90", 810, 810, [] { return RotateTo::create(1, 0); }, 1.0f, 0, 0 },
        { "to: skews apart", 0, 30, [] { return RotateTo::create(1, 90); }, 0.5f, 45, 60 },
        { "by", 30, 30, [] { return RotateBy::create(1, 90); }, 0.5f, 75, 75 },
        { "by, two angles", 30, 30, [] { return RotateBy::create(1, 30, 60); }, 1.0f, 60, 90 },
        { "by, reversed", 30, 30, [] { return RotateBy::create(1, 30, 60)->reverse(); }, 1.0f, 0, -30 },
    };
    for (const Case& c : cases) {
        node->setRotationSkewX(c.startX);
        node->setRotationSkewY(c.startY);
        showAt(c.make(), node, c.time);
        EXPECT_FLOAT_EQ(node->getRotationSkewX(), c.expectedX) << c.name;
        EXPECT_FLOAT_EQ(node->getRotationSkewY(), c.expectedY) << c.name;
    }

    node->setRotation3D(Vec3(0, 0, 10));
    RotateBy* turn3D = RotateBy::create(1, Vec3(10, 20, 30));
    showAt(turn3D->reverse(), node, 0.5f);
    // The reverse of (10, 20, 30) at half adds (−5, −10, −15) to (0, 0, 10).
    EXPECT_EQ(node->getRotation3D(), Vec3(-5, -10, -5));
}

TEST_F(ActionIntervalTest, ScalesAtTimes)
{
    struct Case {
        const char* name;
        MakeAction make;
        float time;
        float x, y, z;
    };
    // The two-value ScaleTo also takes Z from 4 to 1, giving 2.5 at half. The one-value form sets
    // all three axes.
    const Case cases[] = {
        { "x y, half", [] { return ScaleTo::create(1, 2, 3); }, 0.5f, 1.5f, 2.0f, 2.5f },
        { "x y puts z back to 1", [] { return ScaleTo::create(1, 2, 3); }, 1.0f, 2.0f, 3.0f, 1.0f },
        { "uniform", [] { return ScaleTo::create(1, 2); }, 1.0f, 2.0f, 2.0f, 2.0f },
    };
    for (const Case& c : cases) {
        node->setScale(1.0f);
        node->setScaleZ(4.0f);
        showAt(c.make(), node, c.time);
        EXPECT_FLOAT_EQ(node->getScaleX(), c.x) << c.name;
        EXPECT_FLOAT_EQ(node->getScaleY(), c.y) << c.name;
        EXPECT_FLOAT_EQ(node->getScaleZ(), c.z) << c.name;
    }
}

TEST_F(ActionIntervalTest, FadesAndTintsAtTimes)
{
    struct Case {
        const char* name;
        uint8_t start;
        MakeAction make;
        float time;
        uint8_t expected;
    };
    // Results are truncated: 255 + (128 − 255) × 0.5 = 191.5 gives 191, and FadeIn from 0 at half
    // gives 127. Times past the end clamp to 0 or 255. A negative time extrapolates: 50 + 50 ×
    // (−0.4) = 30.
    const Case cases[] = {
        { "to 128 from 255 at half is 191", 255, [] { return FadeTo::create(1, 128); }, 0.5f, 191 },
        { "in", 0, [] { return FadeIn::create(1); }, 0.5f, 127 },
        { "out", 200, [] { return FadeOut::create(1); }, 0.25f, 150 },
        { "eased below 0 holds at 0", 255, [] { return FadeTo::create(1, 0); }, 1.3f, 0 },
        { "eased past 255 holds at 255", 0, [] { return FadeTo::create(1, 255); }, 1.2f, 255 },
        { "eased before the start", 50, [] { return FadeTo::create(1, 100); }, -0.4f, 30 },
    };
    for (const Case& c : cases) {
        node->setOpacity(c.start);
        showAt(c.make(), node, c.time);
        EXPECT_EQ(node->getOpacity(), c.expected) << c.name;
    }

    node->setColor(Color3B(0, 255, 100));
    // At half each channel truncates to 127 and blue stays 100. At 1.5 the channels would reach
    // 382 and −127, and they clamp to 255 and 0.
    showAt(TintTo::create(1, 255, 0, 100), node, 0.5f);
    EXPECT_EQ(node->getColor(), Color3B(127, 127, 100));
    node->setColor(Color3B(0, 255, 100));
    showAt(TintTo::create(1, 255, 0, 100), node, 1.5f);
    EXPECT_EQ(node->getColor(), Color3B(255, 0, 100));
}

TEST_F(ActionIntervalTest, BlinkHidesTheFirstHalfOfEachSliceAndRestoresAtStop)
{
    struct Case {
        int blinks;
        float time;
        bool visible;
    };
    // With 5 blinks each slice is 0.2 long and the node is hidden in the first half of each slice.
    // One blink at 0.4 is in its hidden half. Zero and negative counts leave the node hidden at
    // 0.9.
    const Case cases[] = {
        { 5, 0.05f, false },
        { 5, 0.15f, true },
        { 5, 0.25f, false },
        { 5, 0.35f, true },
        { 5, 0.95f, true },
        { 1, 0.4f, false },
        { 0, 0.9f, false },
        { -3, 0.9f, false },
    };
    for (const Case& c : cases) {
        node->setVisible(true);
        showAt(Blink::create(1, c.blinks), node, c.time);
        EXPECT_EQ(node->isVisible(), c.visible) << c.blinks << " blinks at " << c.time;
    }

    // Run to its end: time 1 changes nothing, stop restores the visibility at start.
    auto* manager = new ActionManager();
    node->setVisible(true);
    manager->addAction(Blink::create(1, 5), node, false);
    // The first frame starts the blink. At 0.45 the node is 0.05 into the third slice and hidden.
    // A further 0.6 passes the end, and stop restores the visibility it had at start.
    manager->update(0.0f);
    manager->update(0.45f);
    EXPECT_FALSE(node->isVisible());
    manager->update(0.6f);
    EXPECT_TRUE(node->isVisible());
    manager->release();
}

TEST_F(ActionIntervalTest, SequenceOfTwoInstantActionsRunsBothInItsFirstFrame)
{
    int first = 0, second = 0;
    Sequence* sequence
        = Sequence::create(CallFunc::create([&] { ++first; }), CallFunc::create([&] { ++second; }), nullptr);
    // The expected duration is std::numeric_limits<float>::epsilon(), not zero, even though both
    // parts are instant.
    EXPECT_FLOAT_EQ(sequence->getDuration(), 1.1920929e-7f);

    auto* manager = new ActionManager();
    manager->addAction(sequence, node, false);
    // Both callbacks run in the first frame, and later frames run neither again.
    manager->update(0.1f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    manager->update(0.1f);
    manager->update(0.1f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    manager->release();
}

TEST_F(ActionIntervalTest, SequenceHandsTimeToItsHalves)
{
    Sequence* sequence
        = Sequence::create(ProbeAction::create("a", 1, &log), ProbeAction::create("b", 3, &log), nullptr);
    EXPECT_FLOAT_EQ(sequence->getDuration(), 4.0f);
    sequence->startWithTarget(node);
    sequence->update(0.125f);
    sequence->update(0.625f); // a finishes, b starts
    sequence->update(0.125f); // back again: b rewinds, a restarts
    sequence->stop();
    EXPECT_EQ(log,
        (ActionLog {
            "a start", "a 0.5", "a 1", "a stop", "b start", "b 0.5", "b 0", "b stop", "a start", "a 0.5", "a stop" }));

    // Jumping straight into the second half still runs the first to its end.
    log.clear();
    sequence->startWithTarget(node);
    // a gets 1 and stops before b starts. b is left running, so no stop is logged for b.
    sequence->update(1.0f);
    EXPECT_EQ(log, (ActionLog { "a start", "a 1", "a stop", "b start", "b 1" }));
}

TEST_F(ActionIntervalTest, SequenceOfInstantThenIntervalRunsBothInItsFirstFrame)
{
    node->setVisible(false);
    ProbeAction* probe = ProbeAction::create("p", 1, &log);
    auto* manager = new ActionManager();
    manager->addAction(Sequence::create(Show::create(), probe, nullptr), node, false);
    // In the first frame, Show acts and the probe is started and updated at 0.
    manager->update(0.3f);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(log, (ActionLog { "p start", "p 0" }));
    manager->release();
}

TEST_F(ActionIntervalTest, SequenceFoldsFromTheLeftAndPadsASingleAction)
{
    // The one-action form adds an unlogged partner after a. The sequence lasts 2 s, and at 1.0 a
    // has run to its end and stopped.
    Sequence* single = Sequence::create(ProbeAction::create("a", 2, &log), nullptr);
    ASSERT_NE(single, nullptr);
    EXPECT_FLOAT_EQ(single->getDuration(), 2.0f);
    showAt(single, node, 1.0f);
    EXPECT_EQ(log, (ActionLog { "a start", "a 1", "a stop" }));

    Vector<FiniteTimeAction*> three;
    three.pushBack(ProbeAction::create("a", 1, &log));
    three.pushBack(ProbeAction::create("b", 1, &log));
    three.pushBack(ProbeAction::create("c", 2, &log));
    // The three actions fold as Sequence(Sequence(a, b), c), with durations 1 + 1 + 2 = 4. At
    // 0.75, c gets (0.75 − 0.5) / 0.5 = 0.5.
    Sequence* folded = Sequence::create(three);
    ASSERT_NE(folded, nullptr);
    EXPECT_FLOAT_EQ(folded->getDuration(), 4.0f);
    // Sequence(Sequence(a, b), c): at 0.5 the inner pair ends and c starts.
    log.clear();
    showAt(folded, node, 0.75f);
    EXPECT_EQ(log, (ActionLog { "a start", "a 1", "a stop", "b start", "b 1", "b stop", "c start", "c 0.5" }));

    // An empty list or a null first action gives nullptr for both Sequence and Spawn.
    EXPECT_EQ(Sequence::create(Vector<FiniteTimeAction*>()), nullptr);
    EXPECT_EQ(Sequence::create(static_cast<FiniteTimeAction*>(nullptr), nullptr), nullptr);
    EXPECT_EQ(Spawn::create(Vector<FiniteTimeAction*>()), nullptr);
    EXPECT_EQ(Spawn::create(static_cast<FiniteTimeAction*>(nullptr), nullptr), nullptr);
}

TEST_F(ActionIntervalTest, SpawnPadsTheShorterAction)
{
    node->setOpacity(0);
    // The Spawn lasts as long as its longest action, 2 s. At half, the 1 s fade has already
    // reached 255 and the move has covered half its 100.
    Spawn* spawn = Spawn::create(MoveBy::create(2, Vec2(100, 0)), FadeIn::create(1), nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 2.0f);
    showAt(spawn, node, 0.5f);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getPosition(), Vec2(60, 20));

    // Padding works on either side, and the reverse keeps the order.
    log.clear();
    Spawn* padded
        = Spawn::createWithTwoActions(ProbeAction::create("short", 1, &log), ProbeAction::create("long", 4, &log));
    // The short action is padded to 4 s. Reversed, it runs in the last quarter, so 0.875 gives it
    // (0.875 − 0.75) / 0.25 = 0.5. The long action starts first and gets the full 0.875.
    showAt(padded->reverse(), node, 0.875f);
    EXPECT_EQ(log, (ActionLog { "long~ start", "short~ start", "short~ 0.5", "long~ 0.875" }));
}

TEST_F(ActionIntervalTest, RepeatForeverCarriesTheTimePastTheEnd)
{
    RepeatForever* repeat = RepeatForever::create(MoveBy::create(1, Vec2(100, 0)));
    auto* manager = new ActionManager();
    manager->addAction(repeat, node, false);
    manager->update(0.7f); // time 0
    // Position 160 is the 10 start, plus one full 100, plus half of the next 100.
    manager->update(2.5f); // ends at +100, carries 1.5 s, reduced to 0.5 s
    EXPECT_EQ(node->getPosition(), Vec2(160, 20));
    EXPECT_FLOAT_EQ(repeat->getInnerAction()->getElapsed(), 0.5f);
    EXPECT_FALSE(repeat->isDone());
    manager->update(0.25f);
    // 0.25 s more takes the inner move to 0.75, so x is 110 + 75.
    EXPECT_EQ(node->getPosition(), Vec2(185, 20));
    EXPECT_EQ(repeat->getElapsed(), 0.0f);
    manager->release();
}

TEST_F(ActionIntervalTest, ReverseTimePlaysACopyBackwards)
{
    MoveBy* move = MoveBy::create(1, Vec2(100, 0));
    ReverseTime* backwards = ReverseTime::create(move);
    // Time 0.25 played backwards puts the move at 0.75, so x is 10 + 75 = 85.
    showAt(backwards, node, 0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(85, 20));
    EXPECT_EQ(move->getTarget(), nullptr); // the original is never run

    // The reverse of a ReverseTime is a MoveBy, but a different object from the move it was built
    // from.
    ActionInterval* forwards = backwards->reverse();
    ASSERT_NE(dynamic_cast<MoveBy*>(forwards), nullptr);
    EXPECT_NE(forwards, move);
    EXPECT_EQ(ReverseTime::create(nullptr), nullptr);
}

TEST_F(ActionIntervalTest, FadeInAndItsReverseReturnToTheOpacityBefore)
{
    node->setOpacity(100);
    FadeIn* in = FadeIn::create(1);
    auto* manager = new ActionManager();
    // The reverse is created before the fade starts. It still returns to the 100 opacity that the
    // FadeIn found at its start.
    manager->addAction(Sequence::create(in, in->reverse(), nullptr), node, false);
    manager->update(0.0f);
    manager->update(1.0f);
    EXPECT_EQ(node->getOpacity(), 255);
    manager->update(1.0f);
    EXPECT_EQ(node->getOpacity(), 100);
    manager->release();
}

TEST_F(ActionIntervalTest, ReversedFadeKeepsItsPartnerAlive)
{
    node->setOpacity(40);
    FadeOut* out = FadeOut::create(1);
    showAt(out, node, 1.0f);
    // The reverse holds its partner. After the pool clears, the partner's only reference is the
    // one held by back.
    FadeTo* back = out->reverse();
    back->retain();
    AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(out->getReferenceCount(), 1u); // held by its reverse only

    showAt(back, node, 1.0f);
    EXPECT_EQ(node->getOpacity(), 40);
    back->release(); // and the partner goes with it

    // A clone has no partner and fades to its default.
    node->setOpacity(90);
    FadeIn* in = FadeIn::create(1);
    FadeTo* reversed = in->reverse();
    showAt(in, node, 1.0f);
    // The copy has no partner and fades to 0. The reverse itself returns to the 90 that the FadeIn
    // started from.
    showAt(reversed->clone(), node, 1.0f);
    EXPECT_EQ(node->getOpacity(), 0);
    showAt(reversed, node, 1.0f);
    EXPECT_EQ(node->getOpacity(), 90);
}

TEST_F(ActionIntervalTest, ContainersAroundAnActionWithoutReverseHaveNoReverse)
{
    // Each "To" action has no reverse. Sequence, Spawn, RepeatForever and ease wrappers around one
    // return nullptr from reverse too, whatever side the action is on.
    const MakeAction noReverse[] = {
        [] { return RotateTo::create(1, 90); },
        [] { return ScaleTo::create(1, 2); },
        [] { return FadeTo::create(1, 9); },
        [] { return TintTo::create(1, 1, 2, 3); },
    };
    for (const MakeAction& make : noReverse) {
        EXPECT_EQ(make()->reverse(), nullptr);
        EXPECT_EQ(Sequence::create(make(), DelayTime::create(1), nullptr)->reverse(), nullptr);
        EXPECT_EQ(Sequence::create(DelayTime::create(1), make(), nullptr)->reverse(), nullptr);
        EXPECT_EQ(Spawn::create(make(), DelayTime::create(3), nullptr)->reverse(), nullptr);
        EXPECT_EQ(RepeatForever::create(static_cast<ActionInterval*>(make()))->reverse(), nullptr);
        EXPECT_EQ(EaseSineIn::create(static_cast<ActionInterval*>(make()))->reverse(), nullptr);
    }
    // A null action on either side of createWithTwoActions, or passed to RepeatForever, gives
    // nullptr.
    EXPECT_EQ(Sequence::createWithTwoActions(DelayTime::create(1), nullptr), nullptr);
    EXPECT_EQ(Spawn::createWithTwoActions(nullptr, DelayTime::create(1)), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
}

TEST_F(ActionIntervalTest, ReversesPlayTheOppositeWay)
{
    Sequence* sequence
        = Sequence::create(ProbeAction::create("a", 1, &log), ProbeAction::create("b", 3, &log), nullptr);
    // The reverse plays b~ first, over 3/4 of the time, so 0.5 gives it 0.5 / 0.75 ≈ 0.666667.
    showAt(sequence->reverse(), node, 0.5f);
    EXPECT_EQ(log, (ActionLog { "b~ start", "b~ 0.666667" }));

    EXPECT_EQ(MoveBy::create(2, Vec2(3, -4))->reverse()->getDuration(), 2.0f);
    showAt(MoveBy::create(2, Vec2(3, -4))->reverse(), node, 1.0f);
    // The reverse moves by (−3, 4) from (10, 20).
    EXPECT_EQ(node->getPosition(), Vec2(7, 24));
    EXPECT_FLOAT_EQ(DelayTime::create(2.5f)->reverse()->getDuration(), 2.5f);
    node->setVisible(true);
    // A reversed Blink still blinks: with 2 slices of 0.5, time 0.1 falls in a hidden half.
    showAt(Blink::create(1, 2)->reverse(), node, 0.1f);
    EXPECT_FALSE(node->isVisible());
    EXPECT_NE(ExtraAction::create()->reverse(), nullptr);
}

TEST_F(ActionIntervalTest, ClonesBehaveLikeTheirOriginals)
{
    const MakeAction makers[] = {
        [] { return MoveBy::create(2, Vec2(30, 40)); },
        [] { return MoveTo::create(2, Vec2(-30, 40)); },
        [] { return RotateTo::create(2, 120); },
        [] { return RotateBy::create(2, 20, 50); },
        [] { return RotateBy::create(2, Vec3(20, 50, 70)); },
        [] { return ScaleTo::create(2, 3, 4); },
        [] { return Blink::create(2, 3); },
        [] { return FadeTo::create(2, 3); },
        [] { return FadeIn::create(2); },
        [] { return FadeOut::create(2); },
        [] { return TintTo::create(2, 1, 2, 3); },
        [] { return ReverseTime::create(MoveBy::create(2, Vec2(5, 5))); },
        [] { return Sequence::create(MoveBy::create(1, Vec2(5, 0)), RotateBy::create(1, 30), nullptr); },
        [] { return Spawn::create(ScaleTo::create(1, 5), FadeOut::create(2), nullptr); },
    };
    // Each original and its clone run on separate fresh nodes to time 0.4, and their NodeState
    // snapshots are compared.
    for (size_t i = 0; i < sizeof makers / sizeof makers[0]; ++i) {
        FiniteTimeAction* original = makers[i]();
        FiniteTimeAction* copy = original->clone();
        ASSERT_NE(copy, nullptr) << i;
        EXPECT_EQ(copy->getDuration(), original->getDuration()) << i;
        Node* first = freshNode();
        Node* second = freshNode();
        showAt(original, first, 0.4f);
        showAt(copy, second, 0.4f);
        EXPECT_TRUE(NodeState(first) == NodeState(second)) << i;
        // Guards against a maker that changes nothing, which would make the equality above pass
        // trivially.
        EXPECT_FALSE(NodeState(first) == NodeState(freshNode())) << i << " changed nothing";
    }
    // DelayTime changes no node property, so only the clone's duration is checked.
    EXPECT_FLOAT_EQ(DelayTime::create(2)->clone()->getDuration(), 2.0f);
}

} // namespace
} // namespace kite
