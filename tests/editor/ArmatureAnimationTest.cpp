/*
 * Plays movements built from JSON on a loaded armature and checks the bone poses, the movement and
 * frame events, and how the play API treats bad input. Each test loads one armature file through
 * the ArmatureTest fixture and starts a movement with play or one of its variants. It then
 * advances with step and reads the body bone's world position or the callbacks it logged. Update
 * counts matter because play runs one update itself: after step(hero, k), a movement without a
 * blend-in stands at frame k.
 */
#include "kite/editor/ArmatureAnimation.h"
#include "kite/editor/DisplayManager.h"
#include "kite/editor/Tween.h"
#include "tests/editor/ArmatureTestFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kite;
using namespace kite::editor;
using namespace kite::test::json;
using kite::test::ArmatureTest;

namespace {

// One bone "body" resting at (100, 100) and the movements given.
std::string bodyFile(const std::string& movements, const std::string& version = "1.0")
{
    // The bone rests at x 100, so a key frame's x adds to that rest: x 20 shows as 120.
    return armatureFile("hero", bone("body", "", 100, 100), movements, version);
}

// A 21-frame movement whose cycle is 20 frames, so that update k stands at frame k: the body goes
// right by 20 at frame 10 and back at frame 20.
std::string swing(
    const std::string& name, bool loop, const std::string& movementExtra = "", const std::string& firstFrameExtra = "")
{
    // firstFrameExtra lands only on frame 0, so an easing given there governs the span from 0 to
    // 10, which is the span the tests sample at frame 5; movementExtra is appended after the cycle
    // member.
    return movement(name, 21, 0, loop,
        track("body", keyFrame(0, firstFrameExtra) + ", " + keyFrame(10, R"(, "x": 20)") + ", " + keyFrame(20)),
        R"(, "drTW": 20)" + movementExtra);
}

using ArmatureAnimationTest = ArmatureTest;

TEST_F(ArmatureAnimationTest, APoseIsInterpolatedBetweenKeyFrames)
{
    Armature* hero = load("hero", bodyFile(swing("swing", false)));
    ASSERT_NE(hero, nullptr);
    hero->getAnimation()->play("swing");
    // Before any step, the update that play runs leaves the body at its rest pose, frame 0.
    EXPECT_EQ(worldPosition(hero, "body"), Vec2(100, 100));
    struct Case {
        int updates;
        float x;
    };
    int done = 0;
    // The counts are cumulative: each case steps only the difference from the one before, so 5,
    // 10, 15 and 20 updates give x 110, 120, 110 and 100 by linear interpolation along 0, 20, 0.
    for (const Case& c : { Case { 5, 110 }, Case { 10, 120 }, Case { 15, 110 }, Case { 20, 100 } }) {
        step(hero, c.updates - done);
        done = c.updates;
        SCOPED_TRACE(c.updates);
        EXPECT_NEAR(worldPosition(hero, "body").x, c.x, 1e-3);
        EXPECT_NEAR(worldPosition(hero, "body").y, 100, 1e-3);
    }
}

TEST_F(ArmatureAnimationTest, TheMovementsEasingServesKeyFramesWithoutTheirOwn)
{
    struct Case {
        const char* name;
        std::string movementEasing;
        std::string frameEasing;
        float x;  // at frame 5: half way through the first span
    };
    // Each expected x is 100 plus 20 times the eased value at half the span. Quad-in gives 0.5
    // squared, 0.25, so 105. The frame's own easing overrides the movement's, giving 1 - 0.25 =
    // 0.75, so 115. The cases that expect 100 hold the first key frame. A custom easing with too
    // few parameters expects the linear 110.
    const std::vector<Case> cases = {
        { "linear", "", "", 110 },
        { "movementQuadIn", R"(, "twE": 4)", "", 100 + 20 * 0.25f },
        { "frameQuadOut", R"(, "twE": 4)", R"(, "twE": 5)", 100 + 20 * 0.75f },
        { "noInterpolation", "", R"(, "twE": 10000)", 100 },
        { "notTweened", "", R"(, "tweenFrame": false)", 100 },
        { "customWithoutAllParameters", "", R"(, "twE": -1, "twEP": [0, 1, 0])", 110 },
        { "customBezier", "", R"(, "twE": -1, "twEP": [0, 0, 0, 1, 0, 1, 0, 1])", 100 + 20 * 0.875f },
    };
    std::string movements;
    // All the cases become movements of one armature file, joined with commas, so the armature is
    // loaded only once.
    for (const Case& c : cases)
        movements += (movements.empty() ? "" : ", ") + swing(c.name, false, c.movementEasing, c.frameEasing);
    Armature* hero = load("hero", bodyFile(movements));
    ASSERT_NE(hero, nullptr);
    // Swing's blend-in is 0, so each play switches at once and restarts at frame 0; five steps
    // therefore always land half way through the first span.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero->getAnimation()->play(c.name);
        step(hero, 5);
        EXPECT_NEAR(worldPosition(hero, "body").x, c.x, 1e-3);
    }
}

TEST_F(ArmatureAnimationTest, AMovementChangeBlendsInFromTheCurrentPose)
{
    // Reach has a single key frame at x 40, so its target pose is 140.
    const std::string reach = movement("reach", 10, 0, false, track("body", keyFrame(0, R"(, "x": 40)")));
    Armature* hero = load("hero", bodyFile(swing("swing", false) + ", " + reach));
    ASSERT_NE(hero, nullptr);
    hero->getAnimation()->play("swing");
    step(hero, 5);
    ASSERT_NEAR(worldPosition(hero, "body").x, 110, 1e-3);

    // The second argument asks for a 10-update blend, overriding reach's own blend-in of 0.
    hero->getAnimation()->play("reach", 10);
    EXPECT_NEAR(worldPosition(hero, "body").x, 110, 1e-3) << "the blend starts where the bone is";
    step(hero, 5);
    // Worked: half way through the blend the weight is sin(0.5 * pi / 2), about 0.707, so x is
    // about 110 + 21.21 = 131.21.
    EXPECT_NEAR(worldPosition(hero, "body").x, 110 + 30 * std::sin(M_PI / 4), 1e-3) << "eased by a quarter sine";
    step(hero, 5);
    EXPECT_NEAR(worldPosition(hero, "body").x, 140, 1e-3);
}

// The movement events of an armature, with the update that raised them (0: during play).
struct EventLog {
    // Each callback copies the current *update, so the caller must keep that int alive and advance
    // it before each step; events raised inside play carry whatever the int held then, 0 in these
    // tests.
    void listen(Armature* armature, int* update)
    {
        armature->getAnimation()->setMovementEventCallFunc(
            [this, update](Armature*, MovementEventType type, const std::string& name) {
                events.push_back({ type, name, *update });
            });
    }
    // operator== lets whole logs be compared at once with EXPECT_EQ.
    struct Entry {
        MovementEventType type;
        std::string movement;
        int update;
        bool operator==(const Entry& other) const
        {
            return type == other.type && movement == other.movement && update == other.update;
        }
    };
    std::vector<Entry> events;
};

TEST_F(ArmatureAnimationTest, ALoopingMovementStartsAfterItsBlendInAndLoopsEveryCycle)
{
    // Idle is 20 frames long, loops, and has a 5-update blend-in.
    Armature* hero
        = load("hero", bodyFile(movement("idle", 20, 5, true, track("body", keyFrame(0) + ", " + keyFrame(19)))));
    ASSERT_NE(hero, nullptr);
    int update = 0;
    EventLog log;
    log.listen(hero, &update);
    hero->getAnimation()->play("idle");
    for (update = 1; update <= 50; ++update)
        step(hero, 1);
    // START arrives when the blend-in ends at update 5, then LOOP_COMPLETE comes every 20 updates,
    // at 25 and 45; update 50 is mid-cycle, so no third loop has completed.
    const std::vector<EventLog::Entry> expected
        = { { START, "idle", 5 }, { LOOP_COMPLETE, "idle", 25 }, { LOOP_COMPLETE, "idle", 45 } };
    EXPECT_EQ(log.events, expected);
    EXPECT_TRUE(hero->getAnimation()->isPlaying());
}

TEST_F(ArmatureAnimationTest, AOneShotMovementCompletesAfterItsLength)
{
    Armature* hero
        = load("hero", bodyFile(movement("punch", 30, 0, false, track("body", keyFrame(0) + ", " + keyFrame(29)))));
    ASSERT_NE(hero, nullptr);
    int update = 0;
    EventLog log;
    log.listen(hero, &update);
    // Without a blend-in the update that play runs itself ends it: 31 updates in all.
    hero->getAnimation()->play("punch");
    // After updates 1 to 29 the movement is still playing; the single step below is the one that
    // ends it.
    for (update = 1; update < 30; ++update)
        step(hero, 1);
    EXPECT_TRUE(hero->getAnimation()->isPlaying());
    step(hero, 1);
    EXPECT_FALSE(hero->getAnimation()->isPlaying());
    // START carries update 0 because play raises it itself when there is no blend-in.
    const std::vector<EventLog::Entry> expected = { { START, "punch", 0 }, { COMPLETE, "punch", 30 } };
    EXPECT_EQ(log.events, expected);

    // Further steps after completion must raise no more events.
    step(hero, 1);
    step(hero, 1);
    EXPECT_EQ(log.events.size(), 2u) << "nothing after completion";
}

TEST_F(ArmatureAnimationTest, FrameEventsPassedInOneStepArriveInOrder)
{
    // The events sit on frames 2 and 3, both inside the first step once the speed is 3.
    const std::string frames = keyFrame(0) + ", " + keyFrame(2, R"(, "evt": "first")") + ", "
        + keyFrame(3, R"(, "evt": "second")") + ", " + keyFrame(9);
    Armature* hero = load("hero", bodyFile(movement("combo", 10, 0, false, track("body", frames), R"(, "drTW": 9)")));
    ASSERT_NE(hero, nullptr);
    struct Seen {
        std::string name;
        int origin;
        int current;
    };
    std::vector<Seen> seen;
    hero->getAnimation()->setFrameEventCallFunc([&seen](Bone* bone, const std::string& name, int origin, int current) {
        EXPECT_EQ(bone->getName(), "body");
        seen.push_back({ name, origin, current });
    });
    // With a speed scale of 3, one step moves the playhead from frame 0 to frame 3, passing both
    // event key frames.
    hero->getAnimation()->setSpeedScale(3);  // three frames a step
    hero->getAnimation()->play("combo");
    ASSERT_TRUE(seen.empty());
    step(hero, 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, "first");
    EXPECT_EQ(seen[0].origin, 2);
    EXPECT_EQ(seen[1].name, "second");
    EXPECT_EQ(seen[1].origin, 3);
    // origin is the key frame's own index and current is where the step left the playhead, so both
    // events of one step share current.
    EXPECT_EQ(seen[0].current, seen[1].current) << "both carry the playhead of the step";
}

TEST_F(ArmatureAnimationTest, MovementListsPlayInTurn)
{
    const std::string first = movement("first", 4, 0, true, track("body", keyFrame(0, R"(, "x": 10)")));
    const std::string second = movement("second", 4, 0, true, track("body", keyFrame(0, R"(, "x": 20)")));
    Armature* hero = load("hero", bodyFile(first + ", " + second));
    ASSERT_NE(hero, nullptr);
    ArmatureAnimation* animation = hero->getAnimation();

    for (bool loop : { false, true }) {
        SCOPED_TRACE(loop);
        // The index list {0, 1} plays the movements in file order; with loop false, the last one
        // stays current once the list is done.
        animation->playWithIndexes({ 0, 1 }, 0, loop);
        EXPECT_EQ(animation->getCurrentMovementID(), "first");
        step(hero, 4);
        EXPECT_EQ(animation->getCurrentMovementID(), "second");
        // Second's key frame sets x 20 on top of the rest x of 100.
        EXPECT_NEAR(worldPosition(hero, "body").x, 120, 1e-3);
        step(hero, 4);
        // After 8 updates a looped list is back on first, while an unlooped list stops on second
        // with isPlaying false.
        EXPECT_EQ(animation->getCurrentMovementID(), loop ? "first" : "second");
        EXPECT_EQ(animation->isPlaying(), loop);
    }
}

TEST_F(ArmatureAnimationTest, UnknownMovementsBadIndicesAndEmptyListsChangeNothing)
{
    // Swing is looped here, so it is still playing when the checks below run.
    Armature* hero = load("hero", bodyFile(swing("swing", true)));
    ASSERT_NE(hero, nullptr);
    ArmatureAnimation* animation = hero->getAnimation();
    animation->play("swing");
    step(hero, 5);
    // The percent is captured after 5 updates; none of the calls below may change it, the current
    // movement or the pose.
    const float percent = animation->getCurrentPercent();

    animation->play("nope");
    // The file holds one movement, so indices 1 and -1 are out of range; frames 21 and -1 below
    // lie outside swing's frames 0 to 20.
    animation->playWithIndex(1);
    animation->playWithIndex(-1);
    animation->playWithNames({});
    // A single unknown name spoils the whole list: nothing from it is played.
    animation->playWithNames({ "swing", "nope" });
    animation->playWithIndexes({ 0, 7 });
    animation->gotoAndPlay(21);
    animation->gotoAndPlay(-1);
    EXPECT_EQ(animation->getCurrentMovementID(), "swing");
    EXPECT_FLOAT_EQ(animation->getCurrentPercent(), percent);
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_NEAR(worldPosition(hero, "body").x, 110, 1e-3);
}

TEST_F(ArmatureAnimationTest, GoingToAFrameJumpsThereWithoutItsEvents)
{
    // The "hit" event sits on frame 10, which gotoAndPlay(15) jumps over.
    const std::string frames = keyFrame(0) + ", " + keyFrame(10, R"(, "x": 20, "evt": "hit")") + ", " + keyFrame(20);
    const std::string oneFrame = movement("pose", 1, 0, false, track("body", keyFrame(0, R"(, "x": 5)")));
    Armature* hero = load("hero", bodyFile(movement("swing", 21, 0, false, track("body", frames)) + ", " + oneFrame));
    ASSERT_NE(hero, nullptr);
    int events = 0;
    hero->getAnimation()->setFrameEventCallFunc([&events](Bone*, const std::string&, int, int) { ++events; });
    hero->getAnimation()->play("swing");
    // Frame 15 lies half way back from 120 to 100, so x is 110, and the event at frame 10 that was
    // skipped is not raised.
    hero->getAnimation()->gotoAndPlay(15);
    EXPECT_NEAR(worldPosition(hero, "body").x, 110, 1e-3);
    EXPECT_EQ(events, 0);

    hero->getAnimation()->play("pose");
    hero->getAnimation()->gotoAndPlay(0);
    // Pose has a single frame, so its percent at frame 0 must be exactly 0.
    EXPECT_EQ(hero->getAnimation()->getCurrentPercent(), 0.0f) << "a one-frame movement stands at its start";
    // Pose's key frame adds x 5 to the rest x of 100.
    EXPECT_NEAR(worldPosition(hero, "body").x, 105, 1e-3);
}

TEST_F(ArmatureAnimationTest, ClockRules)
{
    const std::string still = movement("still", 0, 0, true, track("body", keyFrame(0, R"(, "x": 7)")));
    // Here swing's movement speed "sc" of 0.5 halves the user's speed of 2.
    Armature* hero = load("hero", bodyFile(swing("swing", true, R"(, "sc": 0.5)") + ", " + still));
    ASSERT_NE(hero, nullptr);
    ArmatureAnimation* animation = hero->getAnimation();
    animation->setSpeedScale(2);
    animation->play("swing");
    // Traced: 2 * 0.5 = 1, so one step is still one frame and five steps reach x 110.
    EXPECT_FLOAT_EQ(animation->getProcessScale(), 1.0f) << "the user's speed times the movement's";
    step(hero, 5);
    EXPECT_NEAR(worldPosition(hero, "body").x, 110, 1e-3);

    // A delta of 1.5 passed straight to update must not move the playhead, so x stays 110.
    hero->update(1.5f);
    EXPECT_NEAR(worldPosition(hero, "body").x, 110, 1e-3) << "a stalled frame is skipped";

    int events = 0;
    animation->setMovementEventCallFunc([&events](Armature*, MovementEventType, const std::string&) { ++events; });
    // Still has a duration of 0, and its key frame sets x 7 over the rest of 100.
    animation->play("still");
    EXPECT_NEAR(worldPosition(hero, "body").x, 107, 1e-3) << "a single-frame movement shows its pose at once";
    // Ten steps raise no movement event, yet the movement still counts as playing.
    step(hero, 10);
    EXPECT_EQ(events, 0) << "and its clock never runs";
    EXPECT_TRUE(animation->isPlaying());
}

TEST_F(ArmatureAnimationTest, BonesWithoutATrackAreHiddenUnlessTheyIgnoreMovements)
{
    // Arm and leg are children of body.
    const std::string bones
        = bone("body", "", 100, 100) + ", " + bone("arm", "body", 10, 0) + ", " + bone("leg", "body", 0, -10);
    const std::string both = movement("both", 10, 0, true,
        track("body", keyFrame(0)) + ", " + track("arm", keyFrame(0)) + ", " + track("leg", keyFrame(0)));
    const std::string bodyOnly = movement("bodyOnly", 10, 0, true, track("body", keyFrame(0)));
    Armature* hero = load("hero", armatureFile("hero", bones, both + ", " + bodyOnly));
    ASSERT_NE(hero, nullptr);
    // Before any play, the armature shows the first pose, in which arm has a display.
    EXPECT_NE(hero->getBone("arm")->getDisplayRenderNode(), nullptr) << "the first pose shows every display";
    // Leg is marked to ignore movements, so bodyOnly, which has no track for it, keeps leg's
    // display while arm's is hidden.
    hero->getBone("leg")->setIgnoreMovementBoneData(true);
    hero->getAnimation()->play("bodyOnly");
    EXPECT_EQ(hero->getBone("arm")->getDisplayRenderNode(), nullptr);
    EXPECT_NE(hero->getBone("leg")->getDisplayRenderNode(), nullptr);
    EXPECT_NE(hero->getBone("body")->getDisplayRenderNode(), nullptr);
}

}  // namespace
