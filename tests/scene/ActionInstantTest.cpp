/*
 * Checks the instant actions CallFunc, Show and Hide. They act on their first update, whatever
 * time they are given, and the ActionManager then drops them. They reverse and clone into working
 * actions. The fixture owns a manager created with new and releases it before clearing the
 * autorelease pool. Counter serves as a Ref-counted member-callback target, so tests can watch its
 * reference count as calls and copies take and drop it.
 */
#include "kite/scene/ActionInstant.h"

#include "kite/core/AutoreleasePool.h"
#include "kite/scene/ActionInterval.h"
#include "kite/scene/ActionManager.h"
#include "kite/scene/Node.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

class ActionInstantTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        node = Node::create();
        // Not autoreleased, so TearDown must release it.
        manager = new ActionManager();
    }
    void TearDown() override
    {
        manager->release();
        // The manager is released first so it drops its actions and node before the pool frees
        // them.
        AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    }

    Node* node = nullptr;
    ActionManager* manager = nullptr;
};

// Counts its calls; a member callback target.
class Counter : public Ref {
public:
    void bump() { ++calls; }
    int calls = 0;
};

TEST_F(ActionInstantTest, WorksAtTheFirstFrameThenIsDropped)
{
    int calls = 0;
    CallFunc* call = CallFunc::create([&] { ++calls; });
    manager->addAction(call, node, false);
    manager->addAction(Hide::create(), node, false);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(node->isVisible());

    // An update of 0 seconds is enough to fire the instant actions.
    manager->update(0.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(node->isVisible());
    // After running, the action has been stopped, which clears its target.
    EXPECT_EQ(call->getTarget(), nullptr); // stopped
    // A second frame does not call it again, because the manager has removed it.
    manager->update(0.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(call->getDuration(), 0.0f);
}

TEST_F(ActionInstantTest, ShowAndHideIgnoreTheirTime)
{
    node->setVisible(false);
    // The second Show is first updated with time 0.
    Sequence* shows = Sequence::create(Show::create(), Show::create(), nullptr);
    shows->startWithTarget(node);
    // Both Shows run within this one update of 0.
    shows->update(0.0f);
    EXPECT_TRUE(node->isVisible());

    Hide* hide = Hide::create();
    hide->startWithTarget(node);
    // Hide takes effect at time 0 as well.
    hide->update(0.0f);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionInstantTest, ShowAndHideReverseIntoEachOther)
{
    // A Show reverses into a Hide, and that Hide reverses back into a Show.
    FiniteTimeAction* hide = Show::create()->reverse();
    ASSERT_NE(dynamic_cast<Hide*>(hide), nullptr);
    EXPECT_NE(dynamic_cast<Show*>(hide->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Show*>(Show::create()->clone()), nullptr);
    EXPECT_NE(dynamic_cast<Hide*>(Hide::create()->clone()), nullptr);
}

TEST_F(ActionInstantTest, CallFuncCopiesCallTheSameFunction)
{
    int calls = 0;
    CallFunc* call = CallFunc::create([&] { ++calls; });
    // The reverse and the clone both hold the same lambda. Calling execute and update(0.5) on them
    // gives two calls in total.
    call->reverse()->execute();
    call->clone()->update(0.5f);
    EXPECT_EQ(calls, 2);

    // Executing a CallFunc with no function, directly or through a clone, is expected to do
    // nothing.
    CallFunc* empty = CallFunc::create(nullptr);
    empty->execute();
    empty->clone()->execute();
}

TEST_F(ActionInstantTest, CallFuncMemberCallbackTravelsWithItsTarget)
{
    // The member form is only set up by subclasses and copies.
    class MemberCall : public CallFunc {
    public:
        static MemberCall* create(Counter* counter)
        {
            // Built with new, so the factory must autorelease it itself.
            auto* call = new MemberCall();
            call->initWithTarget(counter);
            // Giving the same target a second time must not add a second retain, as the count of 2
            // below shows.
            call->initWithTarget(counter); // the same target again is safe
            // The cast gives the member pointer the callback type that CallFunc stores.
            call->_callFunc = static_cast<CallFuncMemberCallback>(&Counter::bump);
            call->autorelease();
            return call;
        }
    };
    auto* counter = new Counter();
    MemberCall* call = MemberCall::create(counter);
    // The count is 2: one from new and one held by the call.
    EXPECT_EQ(counter->getReferenceCount(), 2u);
    CallFunc* copy = call->clone();
    copy->execute();
    call->execute();
    EXPECT_EQ(counter->calls, 2);
    // The clone retains the same target, bringing the count to 3.
    EXPECT_EQ(counter->getReferenceCount(), 3u);

    AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    // Freeing both calls releases their holds, leaving only the reference from new.
    EXPECT_EQ(counter->getReferenceCount(), 1u);
    counter->release();
}

TEST_F(ActionInstantTest, CallFuncMayRemoveTheActionsOfItsOwnNode)
{
    int later = 0;
    // The first callback clears every action on the node while the manager is updating it. The
    // second callback must then never run, this frame or the next.
    manager->addAction(CallFunc::create([&] { manager->removeAllActionsFromTarget(node); }), node, false);
    manager->addAction(CallFunc::create([&] { ++later; }), node, false);
    manager->update(0.0f);
    manager->update(0.0f);
    EXPECT_EQ(later, 0);
}

} // namespace
} // namespace kite
