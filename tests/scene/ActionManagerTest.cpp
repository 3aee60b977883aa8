/*
 * Exercises ActionManager through ProbeAction, whose start, update, stop and destruction each
 * append a line to the fixture's shared log, so each test checks order and timing by comparing
 * that log with an expected list. The fixture builds a fresh manager and two retained nodes for
 * each test, then empties the autorelease pool, so reference counts read later count only holders
 * the test knows about. Most tests add actions, call update with a time step and read the log. The
 * last two tests drive DelayTime and ProbeAction directly, with no manager.
 */
#include "kite/scene/ActionManager.h"

#include "kite/core/AutoreleasePool.h"
#include "kite/scene/ActionInterval.h"
#include "kite/scene/Node.h"
#include "tests/scene/ActionTestProbe.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

using test::ActionLog;
using test::ProbeAction;

// A manager of its own and two nodes; the probes write into one log.
class ActionManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The manager is made with new, not autoreleased, so TearDown's release is its last
        // reference; a test that releases it early must put a new one in its place, as the
        // destruction test does.
        manager = new ActionManager();
        a = Node::create();
        b = Node::create();
        // Nodes come autoreleased; retaining them and then clearing the pool leaves the fixture as
        // their only holder, so each "before" count starts from a known base.
        a->retain();
        b->retain();
        AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    }

    void TearDown() override
    {
        manager->release();
        a->release();
        b->release();
        // Clearing the pool here destroys probes that only the pool still holds while the
        // fixture's log still exists, so their "gone" lines land in this test's log.
        AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    }

    ProbeAction* probe(const std::string& name, float duration = 10.0f)
    {
        // The default ten-second duration keeps a probe running through every short update the
        // tests make.
        return ProbeAction::create(name, duration, &log);
    }

    ActionLog log;
    ActionManager* manager = nullptr;
    Node* a = nullptr;
    Node* b = nullptr;
};

TEST_F(ActionManagerTest, AddingStartsAtOnceAndStepsNodesByFirstActionThenActionsInOrder)
{
    manager->addAction(probe("b1"), b, false);
    manager->addAction(probe("a1"), a, false);
    manager->addAction(probe("b2"), b, false);
    EXPECT_EQ(log, (ActionLog { "b1 start", "a1 start", "b2 start" }));

    log.clear();
    // b got an action first, so both of b's actions step before a's, even though a1 was added
    // between b1 and b2.
    manager->update(0.5f);
    EXPECT_EQ(log, (ActionLog { "b1 0", "b2 0", "a1 0" }));
}

TEST_F(ActionManagerTest, ElementHoldsTheNodeOnlyWhileItHasActions)
{
    const uint32_t before = a->getReferenceCount();
    ProbeAction* action = probe("x", 1.0f);
    manager->addAction(action, a, false);
    EXPECT_EQ(a->getReferenceCount(), before + 1);
    EXPECT_EQ(action->getTarget(), a);

    manager->update(0.0f); // time 0
    // With duration 1 the two updates give times 0 and 1, so the action is done; the manager stops
    // it and drops it, which clears its target but keeps its original target.
    manager->update(1.0f); // time 1: done, stopped, dropped
    EXPECT_EQ(log, (ActionLog { "x start", "x 0", "x 1", "x stop" }));
    EXPECT_EQ(action->getTarget(), nullptr);
    EXPECT_EQ(action->getOriginalTarget(), a);
    EXPECT_EQ(a->getReferenceCount(), before);
    EXPECT_EQ(action->getReferenceCount(), 1u); // the pool's only

    // Removal by other paths releases without stopping.
    log.clear();
    ProbeAction* kept = probe("k");
    manager->addAction(kept, a, false);
    manager->removeAction(kept);
    manager->addAction(probe("m"), a, false);
    manager->addAction(probe("n"), a, false);
    manager->removeAllActionsFromTarget(a);
    EXPECT_EQ(log, (ActionLog { "k start", "m start", "n start" }));
    // Removal leaves no element for a, so a's count is back to its base, and no stop line was
    // logged.
    EXPECT_EQ(a->getReferenceCount(), before);
}

TEST_F(ActionManagerTest, ZeroDurationShowsTimeZeroThenOne)
{
    manager->addAction(probe("z", 0.0f), a, false);
    // A zero duration becomes a tiny positive one, so the first update shows 0, and the second
    // reaches 0.1 over that tiny duration, clamped to 1 and done; the third update finds nothing
    // left to step.
    manager->update(0.1f);
    manager->update(0.1f);
    manager->update(0.1f);
    EXPECT_EQ(log, (ActionLog { "z start", "z 0", "z 1", "z stop" }));
}

TEST_F(ActionManagerTest, PausedFlagCountsOnlyForTheFirstActionOfANode)
{
    manager->addAction(probe("a1"), a, true);
    manager->addAction(probe("a2"), a, false); // joins the paused element
    manager->addAction(probe("b1"), b, false);
    manager->addAction(probe("b2"), b, true); // joins the running element
    log.clear();

    manager->update(0.1f);
    // Only b runs: a1 made a's element paused, and b2's paused flag was ignored.
    EXPECT_EQ(log, (ActionLog { "b1 0", "b2 0" }));

    log.clear();
    manager->resumeTarget(a);
    manager->pauseTarget(b);
    manager->update(0.1f);
    // The pause state belongs to the node's element, so flipping it swaps which node steps.
    EXPECT_EQ(log, (ActionLog { "a1 0", "a2 0" }));
}

TEST_F(ActionManagerTest, PausingFreezesElapsedTime)
{
    ProbeAction* action = probe("p", 1.0f);
    manager->addAction(action, a, false);
    manager->update(0.0f);
    manager->update(0.25f);
    manager->pauseTarget(a);
    manager->update(5.0f);
    // The 5-second update skipped the paused element, so elapsed stays at 0.25.
    EXPECT_FLOAT_EQ(action->getElapsed(), 0.25f);
    manager->resumeTarget(a);
    manager->update(0.25f);
    // 0.25 + 0.25 over duration 1 gives time 0.5.
    EXPECT_FLOAT_EQ(action->lastTime, 0.5f);

    // Pausing a node without actions does nothing; its first action decides.
    manager->pauseTarget(b);
    manager->addAction(probe("q"), b, false);
    log.clear();
    manager->update(0.1f);
    // p reaches (0.5 + 0.1) / 1 = 0.6, and q steps even though b was paused earlier, because
    // pausing b stored nothing while b had no element.
    EXPECT_EQ(log, (ActionLog { "p 0.6", "q 0" }));
}

TEST_F(ActionManagerTest, ActionRemovingItselfLivesThroughItsStepAndTheNextStillRuns)
{
    ProbeAction* self = probe("self");
    // The action removes itself in the middle of its own step and then keeps logging, so the
    // manager must keep it alive until the step returns.
    self->onStep = [&] {
        manager->removeAction(self);
        log.push_back("still here");
    };
    manager->addAction(self, a, false);
    manager->addAction(probe("next"), a, false);
    // Only the list holds it now.
    AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    log.clear();

    manager->update(0.1f);
    // "self gone" comes after "still here", so destruction waits until the whole step, onStep
    // included, has returned, and next still steps in this same pass.
    EXPECT_EQ(log, (ActionLog { "self 0", "still here", "self gone", "next 0" }));

    log.clear();
    manager->update(0.1f);
    // next's second step has elapsed 0.1 over duration 10, which is 0.01; self is no longer
    // listed.
    EXPECT_EQ(log, (ActionLog { "next 0.01" }));
}

TEST_F(ActionManagerTest, RemovingAllOwnActionsEndsTheNodesTurnAndFreesItsElement)
{
    const uint32_t before = a->getReferenceCount();
    ProbeAction* first = probe("first");
    // Clearing its own node's actions during the first step means second is never stepped, and a's
    // element goes away within the pass.
    first->onStep = [&] { manager->removeAllActionsFromTarget(a); };
    manager->addAction(first, a, false);
    manager->addAction(probe("second"), a, false);
    manager->addAction(probe("other"), b, false);
    log.clear();

    manager->update(0.1f);
    EXPECT_EQ(log, (ActionLog { "first 0", "other 0" }));
    EXPECT_EQ(a->getReferenceCount(), before);
    EXPECT_EQ(first->getTarget(), a); // removed, not stopped

    // The element was freed: a new first action joins the end of the order.
    manager->addAction(probe("again"), a, false);
    log.clear();
    manager->update(0.1f);
    // other steps before again because a's new element is added after b's.
    EXPECT_EQ(log, (ActionLog { "other 0.01", "again 0" }));
}

TEST_F(ActionManagerTest, RemovingAnotherNodesActionsMidPassIsSafe)
{
    ProbeAction* killer = probe("killer");
    // killer empties b's list while the pass is on a, and the pass must step over b's removed
    // element and still reach the third node.
    killer->onStep = [&] { manager->removeAllActionsFromTarget(b); };
    manager->addAction(killer, a, false);
    manager->addAction(probe("victim"), b, false);
    // A third node, held only by the pool and the manager, placed after b so the pass has to get
    // past b's removed element.
    manager->addAction(probe("c"), Node::create(), false);
    log.clear();

    manager->update(0.1f);
    EXPECT_EQ(log, (ActionLog { "killer 0", "c 0" }));
}

TEST_F(ActionManagerTest, ActionsAddedDuringThePassAreSteppedInTheSamePass)
{
    ProbeAction* spawner = probe("spawner");
    bool added = false;
    spawner->onStep = [&] {
        if (added)
            return;
        added = true;
        // Adds to the node being stepped and to a node with no element yet; both actions start at
        // once and then step later in this same pass.
        manager->addAction(probe("sameNode"), a, false);
        manager->addAction(probe("newNode"), b, false);
    };
    manager->addAction(spawner, a, false);
    log.clear();

    manager->update(0.1f);
    EXPECT_EQ(log, (ActionLog { "spawner 0", "sameNode start", "newNode start", "sameNode 0", "newNode 0" }));
}

TEST_F(ActionManagerTest, BadArgumentsDoNothing)
{
    // Every call here gets a null, unknown or missing argument, and none of them may start, step
    // or log anything; pausing a, which has no element, stores nothing.
    manager->addAction(nullptr, a, false);
    manager->addAction(probe("orphan"), nullptr, false);
    manager->removeAction(nullptr);
    manager->removeAction(probe("never added"));
    manager->removeAllActionsFromTarget(nullptr);
    manager->removeAllActionsFromTarget(a);
    manager->pauseTarget(a);
    manager->resumeTarget(nullptr);
    manager->update(0.1f);
    EXPECT_TRUE(log.empty());
}

TEST_F(ActionManagerTest, DestructionReleasesActionsAndNodesWithoutStopping)
{
    const uint32_t before = a->getReferenceCount();
    manager->addAction(probe("x"), a, false);
    manager->addAction(probe("y"), b, false);
    AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    log.clear();

    // After the pool clear only the manager holds the probes, so releasing it destroys them
    // without stopping them and returns the nodes to their base counts; the new manager keeps
    // TearDown's release valid.
    manager->release();
    manager = new ActionManager();
    EXPECT_EQ(log, (ActionLog { "x gone", "y gone" }));
    EXPECT_EQ(a->getReferenceCount(), before);
}

TEST_F(ActionManagerTest, ListGrowsPastItsFirstCapacity)
{
    // Nine actions on one node push its list past its first capacity, and all nine must still step
    // in the order they were added.
    for (int i = 0; i < 9; ++i)
        manager->addAction(probe(std::to_string(i), 1.0f), a, false);
    log.clear();
    manager->update(0.0f);
    EXPECT_EQ(log.size(), 9u);
    EXPECT_EQ(log.back(), "8 0");
}

TEST(Action, DescribesItselfByTag)
{
    DelayTime* delay = DelayTime::create(1.0f);
    // -1 is the tag an action reports when none was set.
    EXPECT_EQ(delay->description(), "<Action | Tag = -1");
    delay->setTag(42);
    EXPECT_EQ(delay->description(), "<Action | Tag = 42");
}

TEST(ActionInterval, FirstStepShowsTimeZeroWhateverItsLength)
{
    ActionLog log;
    ProbeAction* action = ProbeAction::create("p", 2.0f, &log);
    action->startWithTarget(nullptr);
    // The first step logs 0 although dt 5 is longer than the duration, and it adds nothing to
    // elapsed; the later steps add 1, 0.5, 0.5 and 1, so elapsed ends at 3 and the times read 0.5,
    // 0.75 and 1, clamped at 1.
    action->step(5.0f);
    action->step(1.0f);
    action->step(0.5f);
    EXPECT_FALSE(action->isDone());
    action->step(0.5f);
    EXPECT_TRUE(action->isDone());
    action->step(1.0f); // stays at 1
    EXPECT_EQ(log, (ActionLog { "p start", "p 0", "p 0.5", "p 0.75", "p 1", "p 1" }));
    EXPECT_FLOAT_EQ(action->getElapsed(), 3.0f);
    // Only an exact zero is replaced.
    action->initWithDuration(-1.0f);
    EXPECT_FLOAT_EQ(action->getDuration(), -1.0f);
    action->initWithDuration(0.0f);
    EXPECT_FLOAT_EQ(action->getDuration(), 1.1920929e-7f);
    // Destroys the probe while this test's local log still exists, because its destructor writes
    // "gone" into that log.
    AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
}

} // namespace
} // namespace kite
