/*
 * Checks the order of Node's lifecycle hooks and when scheduled work runs. Probe logs each hook on
 * entry and again after the base call, records whether its parent was running when it entered, and
 * counts timer ticks and per-frame updates. CountingAction is a long action that counts its
 * frames. step advances the scheduler and action manager by 0.1 seconds each. The tests show that
 * timers, updates and actions registered on a stopped node wait for onEnter and halt on onExit.
 * Removal with cleanup drops them for good, while removal without cleanup keeps them for the next
 * entry.
 */
#include "kite/core/AutoreleasePool.h"
#include "kite/core/Scheduler.h"
#include "kite/scene/Action.h"
#include "kite/scene/ActionManager.h"
#include "kite/scene/Node.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kite {
namespace {

using Log = std::vector<std::string>;

// Notes each hook as it starts ("enter a") and ends ("entered a"), with whether the parent was
// running at that moment, and counts its timer and per-frame update.
class Probe : public Node {
public:
    static Probe* create(const std::string& name, Log& log)
    {
        Probe* probe = new Probe(name, log);
        probe->autorelease();
        return probe;
    }

    void onEnter() override
    {
        note("enter");
        Node::onEnter();
        note("entered");
    }
    void onExit() override
    {
        note("exit");
        Node::onExit();
        note("exited");
    }
    void onEnterTransitionDidFinish() override
    {
        note("transition finished");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override
    {
        note("transition started");
        Node::onExitTransitionDidStart();
    }
    void cleanup() override
    {
        note("cleanup");
        Node::cleanup();
    }
    void update(float dt) override
    {
        ++updates;
        Node::update(dt);
    }
    void tick(float) { ++ticks; }

    int updates = 0;
    int ticks = 0;
    bool parentRunningAtEnter = false;

private:
    Probe(std::string name, Log& log)
        : _log(log)
    {
        setName(name);
    }

    void note(const std::string& step)
    {
        _log.push_back(step + " " + getName());
        // Taken at the start of onEnter, before the base call, so it shows whether the parent was
        // already marked running when its children entered.
        if (step == "enter")
            parentRunningAtEnter = getParent() && getParent()->isRunning();
    }

    Log& _log;
};

// An endless action that counts its frames and notes when it is destroyed.
class CountingAction : public ActionInterval {
public:
    static CountingAction* create(bool* destroyed)
    {
        CountingAction* action = new CountingAction(destroyed);
        // A 1000-second duration never ends within the few 0.1-second steps these tests take.
        action->initWithDuration(1000.0f);
        action->autorelease();
        return action;
    }
    ~CountingAction() override { *_destroyed = true; }
    void update(float) override { ++frames; }

    int frames = 0;

private:
    explicit CountingAction(bool* destroyed)
        : _destroyed(destroyed)
    {
    }
    bool* _destroyed;
};

void step(Node* node)
{
    // The tests pass root here and still drive the child's timers and actions, as both use the
    // same scheduler and action manager.
    node->getScheduler()->update(0.1f);
    node->getActionManager()->update(0.1f);
}

TEST(NodeLifecycle, ChildrenEnterBeforeTheParentRunsAndExitAfterItStops)
{
    Log log;
    Probe* root = Probe::create("root", log);
    Probe* a = Probe::create("a", log);
    Probe* b = Probe::create("b", log);
    root->addChild(a);
    a->addChild(b);
    EXPECT_TRUE(log.empty());

    root->onEnter();
    // The base onEnter enters the children before it returns, so each "entered" comes child first
    // and the root finishes last.
    EXPECT_EQ(log, (Log { "enter root", "enter a", "enter b", "entered b", "entered a", "entered root" }));
    EXPECT_TRUE(root->isRunning() && a->isRunning() && b->isRunning());
    // Children enter while their parent is not yet running.
    EXPECT_FALSE(a->parentRunningAtEnter);
    EXPECT_FALSE(b->parentRunningAtEnter);

    log.clear();
    root->onExit();
    EXPECT_EQ(log, (Log { "exit root", "exit a", "exit b", "exited b", "exited a", "exited root" }));
    EXPECT_FALSE(root->isRunning() || a->isRunning() || b->isRunning());
}

TEST(NodeLifecycle, ChildOfARunningParentEntersAtOnce)
{
    Log log;
    Probe* root = Probe::create("root", log);
    root->onEnter();

    Probe* early = Probe::create("early", log);
    root->addChild(early);
    EXPECT_TRUE(early->isRunning());
    EXPECT_TRUE(early->parentRunningAtEnter);

    root->onEnterTransitionDidFinish();
    log.clear();
    Probe* late = Probe::create("late", log);
    root->addChild(late);
    // Once the parent's transition has finished, a child added later gets the transition hook
    // right after entering.
    EXPECT_EQ(log, (Log { "enter late", "entered late", "transition finished late" }));

    // Entering again clears the flag: a child added then gets no transition hook.
    root->onExit();
    root->onEnter();
    log.clear();
    root->addChild(Probe::create("again", log));
    EXPECT_EQ(log, (Log { "enter again", "entered again" }));

    log.clear();
    root->removeChild(late);
    // Plain removeChild runs the exit transition hook, then exit, then cleanup.
    EXPECT_EQ(log, (Log { "transition started late", "exit late", "exited late", "cleanup late" }));
    EXPECT_FALSE(late->isRunning());
    root->onExit();
}

TEST(NodeLifecycle, WorkRegisteredWhileStoppedWaitsForEnter)
{
    Log log;
    Probe* node = Probe::create("node", log);
    bool destroyed = false;
    CountingAction* action = CountingAction::create(&destroyed);
    node->runAction(action);
    node->schedule(static_cast<ScheduleMemberCallback>(&Probe::tick));
    node->scheduleUpdate();

    // Before onEnter, steps run no timer, update or action.
    step(node);
    step(node);
    EXPECT_EQ(node->updates, 0);
    EXPECT_EQ(node->ticks, 0);
    EXPECT_EQ(action->frames, 0);

    node->onEnter();
    step(node);
    step(node);
    EXPECT_GT(node->updates, 0);
    EXPECT_GT(node->ticks, 0);
    EXPECT_GT(action->frames, 0);

    node->onExit();
    const int updates = node->updates, ticks = node->ticks, frames = action->frames;
    step(node);
    EXPECT_EQ(node->updates, updates);
    EXPECT_EQ(node->ticks, ticks);
    EXPECT_EQ(action->frames, frames);
    // Cleanup unregisters everything the node scheduled or ran.
    node->cleanup();
}

TEST(NodeLifecycle, RemovalWithoutCleanupKeepsActionsAndTimersForTheNextEntry)
{
    Log log;
    Probe* root = Probe::create("root", log);
    Probe* child = Probe::create("child", log);
    bool destroyed = false;
    CountingAction* action = CountingAction::create(&destroyed);
    root->addChild(child);
    root->onEnter();
    child->runAction(action);
    // An interval of 0 fires the timer on every step.
    child->schedule(static_cast<ScheduleMemberCallback>(&Probe::tick), 0.0f);

    child->retain();
    // The retain keeps the child alive once the parent lets go; removing it without cleanup stops
    // it but keeps its work registered.
    root->removeChild(child, false);
    step(child);
    // The counts are taken after one step while detached, so any later increase comes from the new
    // entry.
    const int ticks = child->ticks, frames = action->frames;

    root->addChild(child);
    step(root);
    step(root);
    EXPECT_GT(child->ticks, ticks);
    EXPECT_GT(action->frames, frames);

    // With cleanup both are gone for good, even after entering again.
    root->removeChild(child, true);
    root->addChild(child);
    const int ticksAfterCleanup = child->ticks, framesAfterCleanup = action->frames;
    step(root);
    EXPECT_EQ(child->ticks, ticksAfterCleanup);
    EXPECT_EQ(action->frames, framesAfterCleanup);
    EXPECT_EQ(action->getReferenceCount(), 1u); // only the pool's: the manager let it go

    root->onExit();
    // Cleanup runs before the release so nothing stays registered for the nodes that the pool
    // frees.
    root->cleanup();
    child->release();
}

TEST(NodeLifecycle, UnscheduleStopsOneTimerAndCleanupReachesTheSubtree)
{
    Log log;
    Probe* root = Probe::create("root", log);
    Probe* child = Probe::create("child", log);
    root->addChild(child);
    root->onEnter();
    child->scheduleOnce(static_cast<ScheduleMemberCallback>(&Probe::tick), 0.0f);
    root->schedule(static_cast<ScheduleMemberCallback>(&Probe::tick), 0.0f);
    for (int i = 0; i < 4; ++i)
        step(root);
    // scheduleOnce with no delay fires exactly once over four steps, while root's repeating timer
    // keeps firing.
    EXPECT_EQ(child->ticks, 1);
    EXPECT_GT(root->ticks, 1);

    root->unschedule(static_cast<ScheduleMemberCallback>(&Probe::tick));
    root->unschedule(nullptr);
    const int rootTicks = root->ticks;
    step(root);
    // After both unschedule calls, a step leaves root's count unchanged.
    EXPECT_EQ(root->ticks, rootTicks);

    child->scheduleUpdate();
    step(root);
    EXPECT_EQ(child->updates, 1);
    log.clear();
    root->cleanup();
    // Cleanup starts at the node it is called on and then reaches its children.
    EXPECT_EQ(log, (Log { "cleanup root", "cleanup child" }));
    step(root);
    // The child is still running but its update no longer fires after cleanup.
    EXPECT_EQ(child->updates, 1);
    root->onExit();
}

TEST(NodeLifecycle, HooksThatChangeTheTreeWhileItIsWalkedAreSafe)
{
    Node* root = Node::create();
    Node* first = Node::create();
    root->addChild(first);
    // Held by the parent only, so removing them frees them in the middle of the walk.
    Node* second = new Node();
    Node* third = new Node();
    root->addChild(second);
    root->addChild(third);
    // These releases leave the parent as the only owner.
    second->release();
    third->release();

    // The first child to enter removes its siblings (and so releases them).
    first->setOnEnterCallback([&] {
        root->removeChild(second);
        root->removeChild(third);
    });
    // first's enter callback removes the other two while the parent is walking its children; the
    // test expects the walk to finish with only first left, running.
    root->onEnter();
    EXPECT_TRUE(first->isRunning());
    EXPECT_EQ(root->getChildrenCount(), 1);

    // A child that leaves during removal of all children removes itself once more.
    Node* leaving = Node::create();
    root->addChild(leaving);
    leaving->setOnExitCallback([leaving] { leaving->removeFromParent(); });
    // leaving's exit callback calls removeFromParent while removeAllChildren is already removing
    // it; the test expects the parent to end up empty and leaving detached and stopped.
    root->removeAllChildren();
    EXPECT_EQ(root->getChildrenCount(), 0);
    EXPECT_EQ(leaving->getParent(), nullptr);
    EXPECT_FALSE(leaving->isRunning());
    root->onExit();
}

TEST(NodeLifecycle, NodeDroppedWithoutCleanupLeavesNothingScheduled)
{
    Log log;
    Probe* node = Probe::create("node", log);
    node->retain();
    // Clearing the pool leaves the test's retain as the only reference, so the release below frees
    // the node while its update and timer are still registered.
    AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    node->onEnter();
    node->scheduleUpdate();
    node->schedule(static_cast<ScheduleMemberCallback>(&Probe::tick));
    Scheduler* scheduler = node->getScheduler();
    // Dropped without cleanup: the scheduler must not call it afterwards.
    node->release();
    scheduler->update(0.1f);
    scheduler->update(0.1f);
}

} // namespace
} // namespace kite
