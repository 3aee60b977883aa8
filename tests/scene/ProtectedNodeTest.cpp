/*
 * Tests that a ProtectedNode keeps a second, protected child list beside its ordinary children.
 * The two lists stay apart for lookup, removal and child count, but both take part in drawing,
 * colour and opacity, the life cycle, cleanup and destruction. Noted wraps a node class so that
 * its draw, enter and exit hooks append to one Log shared by the whole tree, and each test
 * compares that log with the expected order. CountingAction shows whether an action still advances
 * after cleanup.
 */
#include "kite/scene/ProtectedNode.h"

#include "kite/core/AutoreleasePool.h"
#include "kite/scene/Action.h"
#include "kite/scene/ActionManager.h"
#include "kite/scene/Camera.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kite {
namespace {

using Log = std::vector<std::string>;

// Notes "draw <name>", "enter <name>" and "exit <name>" in a shared log as each hook starts; an enter
// under a parent that already runs is noted "enter <name> under running".
template <class Base> class Noted : public Base {
public:
    static Noted* create(const std::string& name, Log& log)
    {
        // The reference from new is handed to the current autorelease pool, so a test must retain
        // the node to keep it past a pool clear.
        Noted* node = new Noted(log);
        node->setName(name);
        node->autorelease();
        return node;
    }

    void draw(Renderer*, const Mat4&, uint32_t) override { _log.push_back("draw " + this->getName()); }
    void onEnter() override
    {
        const Node* parent = this->getParent();
        // The suffix is chosen before Base::onEnter runs, so it shows whether the parent was
        // already marked running when this child entered.
        _log.push_back("enter " + this->getName() + (parent && parent->isRunning() ? " under running" : ""));
        Base::onEnter();
    }
    void onExit() override
    {
        _log.push_back("exit " + this->getName());
        Base::onExit();
    }

private:
    explicit Noted(Log& log)
        : _log(log)
    {
    }
    // Held by reference, so the Log must outlive every hook call made on this node.
    Log& _log;
};

using Widget = Noted<ProtectedNode>;
using Part = Noted<Node>;

// An endless action that counts its frames.
class CountingAction : public ActionInterval {
public:
    static CountingAction* create()
    {
        CountingAction* action = new CountingAction();
        // The long duration keeps the action from finishing during the tests' 0.1 second steps, so
        // frames stops changing only if the action is removed.
        action->initWithDuration(1000.0f);
        action->autorelease();
        return action;
    }
    void update(float) override { ++frames; }
    int frames = 0;
};

void visitRoot(Node* root)
{
    // Noted::draw ignores both the renderer and the transform, so only the order of draws is
    // observed.
    root->visit(nullptr, Mat4::IDENTITY, 0);
}

TEST(ProtectedNode, DrawsOrdinaryThenProtectedBelowZeroAroundTheNode)
{
    Log log;
    Widget* widget = Widget::create("widget", log);
    widget->addChild(Part::create("ordinary 0", log), 0);
    widget->addProtectedChild(Part::create("protected 0", log), 0);
    widget->addChild(Part::create("ordinary -1", log), -1);
    widget->addProtectedChild(Part::create("protected -1", log), -1);
    widget->addProtectedChild(Part::create("protected 2", log), 2);

    visitRoot(widget);
    // Z -1 children draw first, ordinary before protected. The widget draws next, then protected Z
    // 0 and 2, and the ordinary Z 0 child draws last. Protected children thus sit nearer the node
    // than ordinary ones on both sides.
    EXPECT_EQ(log,
        (Log { "draw ordinary -1", "draw protected -1", "draw widget", "draw protected 0", "draw protected 2",
            "draw ordinary 0" }));

    // Reordering a protected child moves it within the protected list.
    log.clear();
    Node* protectedTwo = nullptr;
    for (Node* child : widget->getProtectedChildren()) {
        if (child->getName() == "protected 2")
            protectedTwo = child;
    }
    // At Z -5 it now precedes protected -1 but still follows ordinary -1, because each list is
    // sorted on its own.
    widget->reorderProtectedChild(protectedTwo, -5);
    visitRoot(widget);
    EXPECT_EQ(log,
        (Log { "draw ordinary -1", "draw protected 2", "draw protected -1", "draw widget", "draw protected 0",
            "draw ordinary 0" }));
    // Only the two ordinary children are counted.
    EXPECT_EQ(widget->getChildrenCount(), 2);
}

TEST(ProtectedNode, OrdinaryAndProtectedLookupsAreSeparate)
{
    Log log;
    Widget* widget = Widget::create("widget", log);
    Part* ordinary = Part::create("ordinary", log);
    Part* inner = Part::create("inner", log);
    widget->addChild(ordinary, 0, 1);
    widget->addProtectedChild(inner, 0, 2);

    EXPECT_EQ(widget->getChildByTag(2), nullptr);
    EXPECT_EQ(widget->getProtectedChildByTag(1), nullptr);
    EXPECT_EQ(widget->getChildByTag(1), ordinary);
    EXPECT_EQ(widget->getProtectedChildByTag(2), inner);
    EXPECT_EQ(ordinary->getParent(), widget);
    EXPECT_EQ(inner->getParent(), widget);
    // Name lookup ignores protected children as well.
    EXPECT_EQ(widget->getChildByName("inner"), nullptr);

    // Ordinary removal does not reach the protected list.
    widget->removeChild(inner);
    widget->removeChildByTag(2);
    EXPECT_EQ(widget->getProtectedChildByTag(2), inner);

    widget->removeProtectedChildByTag(2);
    EXPECT_EQ(widget->getProtectedChildByTag(2), nullptr);
    EXPECT_EQ(inner->getParent(), nullptr);
    widget->removeProtectedChild(ordinary);
    // The reverse also does nothing: removeProtectedChild leaves an ordinary child attached.
    EXPECT_EQ(ordinary->getParent(), widget);

    // Adding a node that already has a parent is ignored.
    widget->addProtectedChild(ordinary);
    EXPECT_TRUE(widget->getProtectedChildren().empty());
}

TEST(ProtectedNode, ProtectedChildrenAlwaysTakeTheDisplayedValues)
{
    Log log;
    Widget* widget = Widget::create("widget", log);
    Part* ordinary = Part::create("ordinary", log);
    Part* inner = Part::create("inner", log);
    inner->setOpacity(200);
    inner->setColor(Color3B(255, 100, 50));
    widget->addChild(ordinary);
    widget->addProtectedChild(inner);

    widget->setOpacity(128);
    // Protected children take the widget's opacity even with cascade off. In integer arithmetic
    // 200 * 128 / 255 = 100, while the ordinary child keeps 255.
    EXPECT_EQ(inner->getDisplayedOpacity(), 200 * 128 / 255);
    EXPECT_EQ(ordinary->getDisplayedOpacity(), 255);

    widget->setColor(Color3B(128, 128, 128));
    // Each channel scales by 128/255 and truncates: 255 -> 128, 100 -> 50, 50 -> 25.
    EXPECT_EQ(inner->getDisplayedColor(), Color3B(128, 50, 25));
    EXPECT_EQ(ordinary->getDisplayedColor(), Color3B::WHITE);

    widget->setCascadeOpacityEnabled(true);
    EXPECT_EQ(ordinary->getDisplayedOpacity(), 128);
    widget->setCascadeOpacityEnabled(false);
    EXPECT_EQ(ordinary->getDisplayedOpacity(), 255);
    // Switching cascade off also resets the protected child to its own 200.
    EXPECT_EQ(inner->getDisplayedOpacity(), 200);

    widget->setCascadeColorEnabled(true);
    widget->setCascadeColorEnabled(false);
    EXPECT_EQ(inner->getDisplayedColor(), Color3B(255, 100, 50));
}

TEST(ProtectedNode, ProtectedChildrenFollowTheLifeCycleAfterTheOrdinaryOnes)
{
    Log log;
    Widget* widget = Widget::create("widget", log);
    widget->addProtectedChild(Part::create("inner", log));
    widget->addChild(Part::create("ordinary", log));

    widget->onEnter();
    // Ordinary children enter before the widget counts as running and protected ones after it,
    // which only the suffix on inner reveals.
    EXPECT_EQ(log, (Log { "enter widget", "enter ordinary", "enter inner under running" }));
    log.clear();
    widget->onExit();
    EXPECT_EQ(log, (Log { "exit widget", "exit ordinary", "exit inner" }));
}

TEST(ProtectedNode, ChildOfARunningNodeRunsAtOnceAndCleanupStopsItsActions)
{
    Log log;
    Widget* widget = Widget::create("widget", log);
    widget->onEnter();
    // After both hooks the widget is running, so a child added now must be entered on the spot.
    widget->onEnterTransitionDidFinish();
    Part* inner = Part::create("inner", log);
    widget->addProtectedChild(inner, -1, 3);
    EXPECT_TRUE(inner->isRunning());
    EXPECT_EQ(inner->getLocalZOrder(), -1);
    EXPECT_EQ(inner->getTag(), 3);

    CountingAction* action = CountingAction::create();
    inner->runAction(action);
    inner->getActionManager()->update(0.1f);
    const int frames = action->frames;
    EXPECT_GT(frames, 0);

    // The retain keeps inner alive once removal drops the widget's reference.
    inner->retain();
    // Cleanup stops inner's actions. The next update leaves frames unchanged, and the manager's
    // reference is gone, so only the pool's remains.
    widget->removeProtectedChild(inner, true);
    EXPECT_FALSE(inner->isRunning());
    inner->getActionManager()->update(0.1f);
    EXPECT_EQ(action->frames, frames);
    EXPECT_EQ(action->getReferenceCount(), 1u); // only the pool's
    inner->release();

    // Widget cleanup reaches protected children too.
    Part* other = Part::create("other", log);
    widget->addProtectedChild(other);
    CountingAction* second = CountingAction::create();
    other->runAction(second);
    // Cleanup on the widget alone detaches second from the action manager.
    widget->cleanup();
    EXPECT_EQ(second->getReferenceCount(), 1u);
    widget->removeAllProtectedChildren();
    EXPECT_EQ(other->getParent(), nullptr);
    widget->onExit();
}

TEST(ProtectedNode, CameraMaskHidesTheWholeSubtree)
{
    Log log;
    Widget* widget = Widget::create("widget", log);
    widget->addChild(Part::create("ordinary", log));
    widget->addProtectedChild(Part::create("inner", log));
    widget->setCameraMask(2);

    Camera* camera = Camera::create();
    // visitingCamera is static, so it is reset below to keep this camera away from later tests.
    Camera::visitingCamera = camera;
    visitRoot(widget);
    EXPECT_TRUE(log.empty());

    widget->setCameraMask(3);
    visitRoot(widget);
    // Here too, the protected Z 0 child draws before the ordinary Z 0 one.
    EXPECT_EQ(log, (Log { "draw widget", "draw inner", "draw ordinary" }));
    Camera::visitingCamera = nullptr;

    log.clear();
    // Invisibility skips the protected child as well.
    widget->setVisible(false);
    visitRoot(widget);
    EXPECT_TRUE(log.empty());
}

TEST(ProtectedNode, ProtectedChildrenThatOutliveTheNodeForgetIt)
{
    Log log;
    Widget* widget = Widget::create("widget", log);
    Part* inner = Part::create("inner", log);
    inner->retain();
    widget->addProtectedChild(inner);
    // The extra retain carries the widget through the pool clear, so it is destroyed at the
    // release below.
    widget->retain();
    AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    widget->release();
    EXPECT_EQ(inner->getParent(), nullptr);
    // Destroying the widget cleared inner's parent and dropped its hold, leaving only the test's
    // own retain.
    EXPECT_EQ(inner->getReferenceCount(), 1u);
    inner->release();
}

} // namespace
} // namespace kite
