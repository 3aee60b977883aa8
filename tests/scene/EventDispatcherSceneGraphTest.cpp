/*
 * Checks how the dispatcher orders and gates listeners bound to nodes of the director's running
 * scene. The fixture builds a scene and registers "tap" listeners that append a label to a shared
 * log. It runs the scene over two frames and dispatches taps, and takeCalls hands back and empties
 * the log. Tests cover order by global and local Z between fixed-priority listeners, pausing with
 * the node's running state, unregistering when a node goes away, changes made during a dispatch,
 * and touch swallowing.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kite/core/AutoreleasePool.h"
#include "kite/core/EventCustom.h"
#include "kite/core/EventListenerCustom.h"
#include "kite/core/EventListenerTouch.h"
#include "kite/core/EventTouch.h"
#include "kite/core/Touch.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/Node.h"
#include "kite/scene/Scene.h"
#include "tests/support/DirectorTestSupport.h"

namespace kite {
namespace {

using Calls = std::vector<std::string>;

// Listeners bound to the nodes of the director's running scene.
class EventDispatcherSceneGraphTest : public test::DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        dispatcher = director->getEventDispatcher();
        // Enabled explicitly so that dispatches deliver.
        dispatcher->setEnabled(true);
        scene = Scene::create();
    }

    // The first frame after runWithScene is skipped; the second makes the scene run.
    void runScene()
    {
        director->runWithScene(scene);
        frame();
        frame();
        // ASSERT ends the test if the scene did not become the running one.
        ASSERT_EQ(director->getRunningScene(), scene);
    }

    // Leaves each object with the references its owners hold, as after a frame of the main loop.
    static void drainPool() { AutoreleasePoolStack::getInstance()->getCurrentPool()->clear(); }

    Node* child(Node* parent, int localZOrder)
    {
        Node* node = Node::create();
        parent->addChild(node, localZOrder);
        return node;
    }

    // A "tap" listener bound to node that records label.
    EventListenerCustom* listen(Node* node, const std::string& label, const std::function<void()>& then = nullptr)
    {
        // label and then are captured by value so the callback keeps them after this call returns;
        // this gives it the shared log.
        auto* listener = EventListenerCustom::create("tap", [this, label, then](EventCustom*) {
            calls.push_back(label);
            if (then)
                then();
        });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    void tap()
    {
        EventCustom event("tap");
        dispatcher->dispatchEvent(&event);
    }

    Calls takeCalls()
    {
        Calls taken;
        // Swapping hands back the log and leaves it empty for the next check.
        taken.swap(calls);
        return taken;
    }

    EventDispatcher* dispatcher = nullptr;
    Scene* scene = nullptr;
    Calls calls;
};

TEST_F(EventDispatcherSceneGraphTest, TheNodeDrawnLastHearsFirstBetweenNegativeAndPositiveFixedPriorities)
{
    // parent holds front at Z 0 and back at Z −1; back holds raised with global Z 10; left and
    // right follow parent at the scene's top level.
    Node* parent = child(scene, 0);
    Node* front = child(parent, 0);
    Node* back = child(parent, -1);
    Node* raised = child(back, 0);
    raised->setGlobalZOrder(10.0f);
    Node* left = child(scene, 0);
    Node* right = child(scene, 0);
    // Added out of drawing order, so that only sorting can put them right.
    const std::pair<Node*, const char*> labelled[] = {
        { left, "left" },
        { front, "front" },
        { raised, "raised" },
        { parent, "parent" },
        { right, "right" },
        { back, "back" },
    };
    for (const auto& [node, label] : labelled)
        listen(node, label);
    // Fixed priority −5 hears before every scene-graph listener and 1 after them.
    dispatcher->addEventListenerWithFixedPriority(
        EventListenerCustom::create("tap", [this](EventCustom*) { calls.push_back("-5"); }), -5);
    dispatcher->addEventListenerWithFixedPriority(
        EventListenerCustom::create("tap", [this](EventCustom*) { calls.push_back("1"); }), 1);
    runScene();

    tap();
    // Global Z 10 beats every node of global Z 0; then siblings later in the list first, a parent
    // before its negative-Z child and after its other children.
    EXPECT_EQ(takeCalls(), (Calls { "-5", "raised", "right", "left", "front", "parent", "back", "1" }));
}

TEST_F(EventDispatcherSceneGraphTest, ChangingANodesOrderChangesWhenItHears)
{
    Node* left = child(scene, 0);
    Node* right = child(scene, 0);
    listen(left, "left");
    listen(right, "right");
    runScene();
    tap();
    EXPECT_EQ(takeCalls(), (Calls { "right", "left" }));

    // Local Z 1 puts left after right among siblings; a frame runs before the next tap.
    left->setLocalZOrder(1);
    frame();
    tap();
    EXPECT_EQ(takeCalls(), (Calls { "left", "right" }));

    // Global Z 1 lifts right above left, and the next tap shows it without another frame.
    right->setGlobalZOrder(1.0f);
    tap();
    EXPECT_EQ(takeCalls(), (Calls { "right", "left" }));
}

TEST_F(EventDispatcherSceneGraphTest, ListenersHearOnlyWhileTheirNodeRuns)
{
    runScene();
    Node* node = Node::create();
    // The extra reference keeps the node alive after removeFromParent; it is released at the end.
    node->retain();
    EventListenerCustom* listener = listen(node, "node");
    EXPECT_TRUE(listener->isRegistered());
    EXPECT_TRUE(listener->isPaused()) << "its node is not running yet";
    tap();
    EXPECT_TRUE(takeCalls().empty());

    scene->addChild(node);
    tap();
    EXPECT_EQ(takeCalls(), (Calls { "node" }));

    // The tap between pause and resume records nothing, so only one call appears.
    node->pause();
    tap();
    node->resume();
    tap();
    EXPECT_EQ(takeCalls(), (Calls { "node" }));

    node->removeFromParent();
    EXPECT_TRUE(listener->isRegistered()) << "leaving the scene only pauses";
    tap();
    EXPECT_TRUE(takeCalls().empty());
    scene->addChild(node);
    tap();
    EXPECT_EQ(takeCalls(), (Calls { "node" }));

    // A listener made for a node that runs already hears at once.
    listen(node, "second");
    tap();
    // Both listeners belong to one node and are heard in the order added.
    EXPECT_EQ(takeCalls(), (Calls { "node", "second" }));
    node->release();
}

TEST_F(EventDispatcherSceneGraphTest, ANodeThatGoesAwayTakesItsListenersWithIt)
{
    runScene();
    Node* node = child(scene, 0);
    EventListenerCustom* listener = listen(node, "node");
    // Retained so the listener outlives its node and can be inspected.
    listener->retain();
    drainPool();
    ASSERT_EQ(node->getReferenceCount(), 1u) << "only its parent holds it";

    // Its only holder lets go, so the node goes away; its listener is detached and unregistered,
    // and only the test's reference is left.
    node->removeFromParent();
    EXPECT_EQ(listener->getAssociatedNode(), nullptr);
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(listener->getReferenceCount(), 1u) << "the dispatcher let go";
    tap();
    EXPECT_TRUE(takeCalls().empty());
    listener->release();
}

TEST_F(EventDispatcherSceneGraphTest, ANodeDestroyedDuringADispatchIsNotCalledAfterwards)
{
    Node* doomed = child(scene, 0);
    Node* survivor = child(scene, 0);
    EventListenerCustom* doomedListener = listen(doomed, "doomed");
    doomedListener->retain();
    // survivor is added after doomed, so it hears first. On its first call it removes doomed,
    // whose only holder is its parent, and adds a listener while the dispatch runs.
    listen(survivor, "survivor", [&] {
        if (doomed) {
            doomed->removeFromParent();
            doomed = nullptr;
            listen(survivor, "added");
        }
    });
    runScene();
    drainPool();

    tap();
    // doomed is not called once removed, and added waits for the next tap.
    EXPECT_EQ(takeCalls(), (Calls { "survivor" }));
    EXPECT_FALSE(doomedListener->isRegistered());
    tap();
    // Both survivor listeners share one node and are heard in the order added.
    EXPECT_EQ(takeCalls(), (Calls { "survivor", "added" }));
    doomedListener->release();
}

TEST_F(EventDispatcherSceneGraphTest, TheTopmostNodeClaimsAndSwallowsATouchFirst)
{
    Calls touches;
    auto touchListener = [&](Node* node, const std::string& label) {
        auto* listener = EventListenerTouchOneByOne::create();
        // Swallowing listeners that claim the touch by returning true from onTouchBegan.
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [&touches, label](Touch*, Event* event) {
            touches.push_back(label + " began on " + (event->getCurrentTarget() ? "its node" : "nothing"));
            return true;
        };
        listener->onTouchEnded = [&touches, label](Touch*, Event*) { touches.push_back(label + " ended"); };
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    };
    Node* bottom = child(scene, 0);
    // top is added after bottom, so it is drawn last and hears first, whatever order the listeners
    // are registered in.
    Node* top = child(scene, 0);
    touchListener(top, "top");
    touchListener(bottom, "bottom");
    runScene();

    Touch touch;
    // Touch id 0 at (5, 5).
    touch.setTouchInfo(0, 5.0f, 5.0f, Vec2(5.0f, 5.0f));
    EventTouch event;
    event.setTouches({ &touch });
    event.setEventCode(EventTouch::EventCode::BEGAN);
    dispatcher->dispatchEvent(&event);
    event.setEventCode(EventTouch::EventCode::ENDED);
    dispatcher->dispatchEvent(&event);
    // bottom never hears: top claims the touch and swallows it, and the end goes to the listener
    // that claimed it.
    EXPECT_EQ(touches, (Calls { "top began on its node", "top ended" }));
}

}  // namespace
}  // namespace kite
