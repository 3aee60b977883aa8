/*
 * Tests how a Node's components are attached, named, hooked, updated and released, using a Probe
 * component that writes each hook into a shared log of strings. Adding a component runs its
 * onEnter at once and removing it runs onExit, whether or not the owner is running. Per-frame
 * updates reach components only while the owner's update is scheduled. Several tests change the
 * component set or the tree from inside an update to check that the frame's loop survives such
 * removals. A ComponentContainer is also used on its own to check lookup by name and what its
 * destruction does.
 */
#include "kite/scene/Component.h"

#include "kite/core/Scheduler.h"
#include "kite/scene/ComponentContainer.h"
#include "kite/scene/Node.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kite {
namespace {

using Log = std::vector<std::string>;

// Notes its hooks in a shared log; onUpdate runs inside its update.
class Probe : public Component {
public:
    // The probe starts with the single reference that autorelease hands to the pool, so a
    // container or caller must retain it to keep it past the pool's drain.
    static Probe* create(const std::string& name, Log& log)
    {
        Probe* probe = new Probe(log);
        probe->setName(name);
        probe->autorelease();
        return probe;
    }

    // Each log line is the hook's word followed by the component's name, such as "enter brain",
    // which the tests then compare or count.
    void onEnter() override { _log.push_back("enter " + getName()); }
    void onExit() override { _log.push_back("exit " + getName()); }
    void update(float) override
    {
        _log.push_back("update " + getName());
        if (onUpdate)
            onUpdate();
    }

    std::function<void()> onUpdate;

private:
    explicit Probe(Log& log)
        : _log(log)
    {
    }
    // Only a reference to the log is kept, so each test declares its log before the nodes and
    // probes that write into it.
    Log& _log;
};

// Counts exact matches only, so "update a" does not also count "update ab".
int count(const Log& log, const std::string& entry)
{
    int n = 0;
    for (const std::string& line : log)
        n += line == entry;
    return n;
}

void frame(Node* node)
{
    // Advances the node's scheduler by one frame of 0.016 seconds, which runs whatever per-frame
    // work is scheduled, including the owner's update.
    node->getScheduler()->update(0.016f);
}

TEST(Component, NamesAreUniquePerNode)
{
    Log log;
    Node* node = Node::create();
    Probe* first = Probe::create("brain", log);
    Probe* second = Probe::create("brain", log);
    EXPECT_TRUE(node->addComponent(first));
    // A second component with a name already in use is refused: it gets no owner and runs no
    // onEnter, so the log keeps only the first entry.
    EXPECT_FALSE(node->addComponent(second));
    EXPECT_EQ(first->getOwner(), node);
    EXPECT_EQ(second->getOwner(), nullptr);
    EXPECT_EQ(log, (Log { "enter brain" }));

    // The empty name is a name like any other.
    EXPECT_TRUE(node->addComponent(Probe::create("", log)));
    EXPECT_FALSE(node->addComponent(Probe::create("", log)));
    EXPECT_FALSE(node->addComponent(nullptr));
}

TEST(Component, HooksFollowAttachmentNotTheOwnersRunningState)
{
    Log log;
    Node* node = Node::create();
    ASSERT_FALSE(node->isRunning());
    Probe* probe = Probe::create("a", log);
    node->addComponent(probe);
    EXPECT_EQ(log, (Log { "enter a" }));
    // Two references: the autorelease pool's from create and the container's from addComponent.
    // Removal drops the container's, leaving 1.
    EXPECT_EQ(probe->getReferenceCount(), 2u); // the pool's and the container's

    EXPECT_TRUE(node->removeComponent("a"));
    EXPECT_EQ(log, (Log { "enter a", "exit a" }));
    EXPECT_EQ(probe->getOwner(), nullptr);
    EXPECT_EQ(probe->getReferenceCount(), 1u);

    // The same probe can be added again after removal, and removing it by pointer runs its onExit
    // a second time.
    node->addComponent(probe);
    EXPECT_TRUE(node->removeComponent(probe));
    EXPECT_EQ(count(log, "exit a"), 2);
}

TEST(Component, RemovingWhatIsNotThereReportsFalse)
{
    Log log;
    Node* node = Node::create();
    Probe* probe = Probe::create("a", log);
    EXPECT_FALSE(node->removeComponent("a"));
    EXPECT_FALSE(node->removeComponent(probe));

    node->addComponent(Probe::create("b", log));
    EXPECT_FALSE(node->removeComponent("a"));
    EXPECT_FALSE(node->removeComponent(probe));
    // A null pointer is refused too, and none of these failed removals runs an exit hook.
    EXPECT_FALSE(node->removeComponent(static_cast<Component*>(nullptr)));
    EXPECT_EQ(count(log, "exit a"), 0);
}

TEST(Component, UpdatesRunOnlyWhileTheOwnersUpdateIsScheduled)
{
    Log log;
    Node* node = Node::create();
    node->onEnter();
    node->addComponent(Probe::create("a", log));
    // The node is running but its update was never scheduled, so this frame reaches no component.
    frame(node);
    EXPECT_EQ(count(log, "update a"), 0);

    node->scheduleUpdate();
    frame(node);
    frame(node);
    EXPECT_EQ(count(log, "update a"), 2);

    node->unscheduleUpdate();
    frame(node);
    EXPECT_EQ(count(log, "update a"), 2);
    node->onExit();
}

TEST(Component, RemoveAllStopsTheOwnersUpdate)
{
    Log log;
    Node* node = Node::create();
    node->onEnter();
    node->addComponent(Probe::create("a", log));
    node->addComponent(Probe::create("b", log));
    node->scheduleUpdate();
    // Removing every component also unschedules the owner's update, which is why component "c",
    // added afterwards, gets no update.
    node->removeAllComponents();
    EXPECT_EQ(count(log, "exit a") + count(log, "exit b"), 2);

    // Even a component added afterwards gets no updates until the node schedules again.
    node->addComponent(Probe::create("c", log));
    frame(node);
    EXPECT_EQ(count(log, "update c"), 0);

    // Without components the node's own schedule is left alone.
    int updates = 0;
    Node* plain = Node::create();
    plain->onEnter();
    // This per-frame callback is keyed on the plain node but is separate from its update. Calling
    // removeAllComponents on a node with no components must not cancel it, so it still fires once.
    plain->getScheduler()->schedulePerFrame([&updates](float) { ++updates; }, plain, 0, false);
    plain->removeAllComponents();
    frame(plain);
    EXPECT_EQ(updates, 1);
    plain->onExit();
    plain->cleanup();
    node->onExit();
}

TEST(Component, ComponentsMayRemoveComponentsWhileUpdating)
{
    Log log;
    Node* node = Node::create();
    node->onEnter();
    node->scheduleUpdate();
    // Held by the container only, so a removal frees them in the middle of the loop.
    std::vector<Probe*> probes;
    for (const char* name : { "a", "b", "c", "d" }) {
        Probe* probe = Probe::create(name, log);
        probe->retain();
        probes.push_back(probe);
    }
    for (Probe* probe : probes) {
        node->addComponent(probe);
        probe->release();
    }
    // Whoever updates first removes every other one and itself.
    for (Probe* probe : probes) {
        probe->onUpdate = [node, probe] {
            for (const char* name : { "a", "b", "c", "d" }) {
                // The C string is compared with the probe's std::string name, so this compares
                // text, not pointers.
                if (name != probe->getName())
                    node->removeComponent(name);
            }
            node->removeComponent(probe);
        };
    }
    frame(node);
    int updates = 0;
    for (const char* name : { "a", "b", "c", "d" })
        updates += count(log, std::string("update ") + name);
    // Only one probe updates. Whichever runs first removes the other three and itself, and the
    // loop must skip the ones already removed.
    EXPECT_EQ(updates, 1);
    // Each of the four runs onExit once: three are removed by name and the updating one by
    // pointer.
    EXPECT_EQ(count(log, "exit a") + count(log, "exit b") + count(log, "exit c") + count(log, "exit d"), 4);
    // A second frame with no components left must run without touching the removed probes.
    frame(node);
    node->onExit();
    node->cleanup();
}

TEST(Component, ComponentMayRemoveItsOwnerFromTheTree)
{
    Log log;
    Node* root = Node::create();
    Node* owner = new Node();
    root->addChild(owner);
    // After this release the root holds the only reference, so detaching the owner inside an
    // update could free it in the middle of its own loop.
    owner->release(); // held by the root only
    root->onEnter();
    owner->scheduleUpdate();

    Probe* first = Probe::create("a", log);
    Probe* second = Probe::create("b", log);
    first->onUpdate = [owner] { owner->removeFromParentAndCleanup(false); };
    // When the second component runs, its call finds the owner already detached from the root.
    second->onUpdate = [owner] { owner->removeFromParentAndCleanup(false); };
    owner->addComponent(first);
    owner->addComponent(second);
    frame(root);
    // Both ran within the one frame: the owner lived through the loop and went after it.
    EXPECT_EQ(count(log, "update a") + count(log, "update b"), 2);
    EXPECT_EQ(root->getChildrenCount(), 0);
    frame(root);
    root->onExit();
}

TEST(Component, ContainerFilesByNameAndStartsEmpty)
{
    Log log;
    Node* owner = Node::create();
    // A container built directly on the stack for the owner. Lookup, removal and removeAll on it
    // while empty give null, false and no effect.
    ComponentContainer container(owner);
    EXPECT_TRUE(container.isEmpty());
    EXPECT_EQ(container.get("a"), nullptr);
    EXPECT_FALSE(container.remove("a"));
    container.removeAll();

    Probe* probe = Probe::create("a", log);
    EXPECT_TRUE(container.add(probe));
    EXPECT_FALSE(container.isEmpty());
    EXPECT_EQ(container.get("a"), probe);
    EXPECT_TRUE(container.remove("a"));
    EXPECT_TRUE(container.isEmpty());

    // The container's end releases what it holds, without exit hooks.
    container.add(probe);
    log.clear();
    {
        ComponentContainer scoped(owner);
        scoped.add(Probe::create("scoped", log));
    }
    // Destroying the scoped container releases its probe without an exit hook, so only the enter
    // line remains.
    EXPECT_EQ(log, (Log { "enter scoped" }));

    Component* base = Component::create();
    EXPECT_TRUE(base->isEnabled());
    base->setEnabled(false);
    EXPECT_FALSE(base->isEnabled());
    // A plain Component starts enabled and can be disabled, and serializing with a null argument
    // reports true.
    EXPECT_TRUE(base->serialize(nullptr));
}

} // namespace
} // namespace kite
