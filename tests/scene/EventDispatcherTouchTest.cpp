/*
 * Checks how the EventDispatcher delivers touch events to one-by-one and all-at-once listeners
 * that are registered with a fixed priority. Each test gets a fresh dispatcher and two touches: a
 * with id 0 at (10, 10) and b with id 1 at (90, 90). The helpers register listeners whose
 * callbacks append strings to the shared calls log. send wraps a list of touches in an EventTouch
 * and dispatches it. takeCalls drains the log, so each expectation sees only the calls made since
 * the previous drain.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "kite/core/AutoreleasePool.h"
#include "kite/core/EventListenerCustom.h"
#include "kite/core/EventListenerTouch.h"
#include "kite/core/EventTouch.h"
#include "kite/core/Touch.h"
#include "kite/scene/EventDispatcher.h"

namespace kite {
namespace {

using Calls = std::vector<std::string>;
using Code = EventTouch::EventCode;

// Touch delivery through listeners of fixed priority; the scene-graph order is tested with nodes.
class EventDispatcherTouchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dispatcher is built with new and enabled before any listener is added; TearDown
        // releases it.
        dispatcher = new EventDispatcher();
        dispatcher->setEnabled(true);
        a.setTouchInfo(0, 10.0f, 10.0f, Vec2(10.0f, 10.0f));
        b.setTouchInfo(1, 90.0f, 90.0f, Vec2(90.0f, 90.0f));
    }

    void TearDown() override
    {
        dispatcher->release();
        // Clearing the current pool releases the listeners made by create() during the test, so
        // none of them outlives the fixture.
        AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    }

    // Only the fixture's two touches have names; any other pointer becomes "?", which no
    // expectation contains.
    std::string name(Touch* touch) const { return touch == &a ? "A" : touch == &b ? "B" : "?"; }

    // Records "<label> <phase> <touch>"; in BEGAN claims the touches whose names are in claims.
    EventListenerTouchOneByOne* oneByOne(
        int priority, const std::string& label, const std::string& claims, bool swallow = false)
    {
        // The claims string is searched for the touch's name, so "AB" claims both touches, "A"
        // claims only a, and "" claims none.
        auto* listener = EventListenerTouchOneByOne::create();
        // The [=] capture copies label and claims and captures the fixture's this pointer, so
        // calls and name refer to the fixture that outlives the listener.
        listener->onTouchBegan = [=](Touch* touch, Event*) {
            calls.push_back(label + " began " + name(touch));
            return claims.find(name(touch)) != std::string::npos;
        };
        listener->onTouchMoved = [=](Touch* touch, Event*) { calls.push_back(label + " moved " + name(touch)); };
        listener->onTouchEnded = [=](Touch* touch, Event*) { calls.push_back(label + " ended " + name(touch)); };
        listener->onTouchCancelled
            = [=](Touch* touch, Event*) { calls.push_back(label + " cancelled " + name(touch)); };
        listener->setSwallowTouches(swallow);
        dispatcher->addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }

    // Records "<label> <phase> <touches>".
    EventListenerTouchAllAtOnce* allAtOnce(int priority, const std::string& label)
    {
        auto* listener = EventListenerTouchAllAtOnce::create();
        // Builds one callback per phase; names are joined in the event's touch order, so { &a, &b
        // } logs "AB".
        auto record = [=](const std::string& phase) {
            return [=](const std::vector<Touch*>& touches, Event*) {
                std::string names;
                for (Touch* touch : touches)
                    names += name(touch);
                calls.push_back(label + " " + phase + " " + names);
            };
        };
        listener->onTouchesBegan = record("began");
        listener->onTouchesMoved = record("moved");
        listener->onTouchesEnded = record("ended");
        listener->onTouchesCancelled = record("cancelled");
        dispatcher->addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }

    void send(Code code, std::initializer_list<Touch*> touches)
    {
        // The event lives on the stack and exists only during dispatchEvent.
        EventTouch event;
        event.setEventCode(code);
        event.setTouches(touches);
        dispatcher->dispatchEvent(&event);
    }

    Calls takeCalls()
    {
        Calls taken;
        // Swapping leaves calls empty for the next batch.
        taken.swap(calls);
        return taken;
    }

    EventDispatcher* dispatcher = nullptr;
    Touch a;
    Touch b;
    Calls calls;
};

TEST_F(EventDispatcherTouchTest, OnlyClaimedTouchesReachTheLaterPhases)
{
    EventListenerTouchOneByOne* listener = oneByOne(1, "L", "A");
    send(Code::BEGAN, { &a, &b });
    EXPECT_EQ(takeCalls(), (Calls { "L began A", "L began B" }));
    EXPECT_EQ(listener->getClaimedTouches(), std::vector<Touch*> { &a });

    // b was declined in BEGAN, so only a reaches the later phases, and CANCELLED for b reaches
    // nobody; ENDED for a empties the claimed list.
    send(Code::MOVED, { &a, &b });
    send(Code::ENDED, { &a });
    send(Code::CANCELLED, { &b });
    EXPECT_EQ(takeCalls(), (Calls { "L moved A", "L ended A" }));
    EXPECT_TRUE(listener->getClaimedTouches().empty());
}

TEST_F(EventDispatcherTouchTest, ASwallowedTouchGoesNoFurtherInAnyPhase)
{
    oneByOne(-2, "swallower", "A", true);
    oneByOne(-1, "after", "AB");
    allAtOnce(1, "all");

    // The one-by-one pass runs touch by touch. The swallower claims and swallows a, so "after" and
    // "all" never see a. It declines b, which then goes on to both of them, and the all-at-once
    // listener receives only b.
    send(Code::BEGAN, { &a, &b });
    EXPECT_EQ(takeCalls(), (Calls { "swallower began A", "swallower began B", "after began B", "all began B" }));
    send(Code::MOVED, { &a, &b });
    EXPECT_EQ(takeCalls(), (Calls { "swallower moved A", "after moved B", "all moved B" }));
    send(Code::ENDED, { &a, &b });
    EXPECT_EQ(takeCalls(), (Calls { "swallower ended A", "after ended B", "all ended B" }));
}

TEST_F(EventDispatcherTouchTest, WithoutSwallowingEveryListenerSeesEveryTouch)
{
    oneByOne(-2, "first", "AB");
    oneByOne(-1, "second", "A");
    allAtOnce(1, "all");
    send(Code::BEGAN, { &a, &b });
    // Without swallowing, both one-by-one listeners get a, then both get b, and only after that
    // pass does the all-at-once listener get both touches together.
    EXPECT_EQ(
        takeCalls(), (Calls { "first began A", "second began A", "first began B", "second began B", "all began AB" }));
}

TEST_F(EventDispatcherTouchTest, SwallowingWorksWithoutAllAtOnceListeners)
{
    oneByOne(-2, "swallower", "A", true);
    oneByOne(-1, "after", "AB");
    send(Code::BEGAN, { &a, &b });
    send(Code::ENDED, { &a, &b });
    EXPECT_EQ(takeCalls(),
        (Calls { "swallower began A", "swallower began B", "after began B", "swallower ended A", "after ended B" }));
}

TEST_F(EventDispatcherTouchTest, AListenerThatRemovesItselfInBeganNeitherClaimsNorSwallows)
{
    // Retained so the listener can still be inspected after the dispatcher drops it. The refcount
    // of 2 at the end is this retain plus the create() autorelease still pending in the pool.
    EventListenerTouchOneByOne* quitter = EventListenerTouchOneByOne::create();
    quitter->retain();
    quitter->setSwallowTouches(true);
    quitter->onTouchBegan = [&](Touch*, Event*) {
        calls.push_back("quitter began");
        // Removal happens during its own callback, so its true return neither claims a nor
        // swallows it, and b is not offered to it at all.
        dispatcher->removeEventListener(quitter);
        return true;
    };
    quitter->onTouchMoved = [&](Touch*, Event*) { calls.push_back("quitter moved"); };
    dispatcher->addEventListenerWithFixedPriority(quitter, -1);
    allAtOnce(1, "all");

    send(Code::BEGAN, { &a, &b });
    EXPECT_TRUE(quitter->getClaimedTouches().empty());
    EXPECT_EQ(takeCalls(), (Calls { "quitter began", "all began AB" })) << "skipped for B at once";
    send(Code::MOVED, { &a });
    EXPECT_EQ(takeCalls(), (Calls { "all moved A" }));
    EXPECT_EQ(quitter->getReferenceCount(), 2u) << "released by the dispatcher";
    quitter->release();
}

TEST_F(EventDispatcherTouchTest, StoppingATouchEventEndsBothPasses)
{
    EventListenerTouchOneByOne* stopper = oneByOne(-1, "stopper", "A");
    stopper->onTouchBegan = [&](Touch* touch, Event* event) {
        calls.push_back("stopper began " + name(touch));
        // Stopping in the BEGAN for a also keeps b from every listener and skips the all-at-once
        // pass.
        event->stopPropagation();
        return true;
    };
    oneByOne(1, "after", "AB");
    allAtOnce(2, "all");
    send(Code::BEGAN, { &a, &b });
    EXPECT_EQ(takeCalls(), (Calls { "stopper began A" }));
}

TEST_F(EventDispatcherTouchTest, ListenersAddedDuringATouchWaitForTheNextEvent)
{
    // adder claims nothing and, during its first BEGAN, registers "added" at priority -1, ahead of
    // itself.
    EventListenerTouchOneByOne* adder = oneByOne(1, "adder", "");
    bool added = false;
    adder->onTouchBegan = [&](Touch* touch, Event*) {
        calls.push_back("adder began " + name(touch));
        if (!added) {
            added = true;
            oneByOne(-1, "added", "AB");
        }
        return false;
    };
    send(Code::BEGAN, { &a, &b });
    // The new listener gets neither touch of the running event; on the next event its lower
    // priority puts it first.
    EXPECT_EQ(takeCalls(), (Calls { "adder began A", "adder began B" }));
    send(Code::BEGAN, { &a });
    EXPECT_EQ(takeCalls(), (Calls { "added began A", "adder began A" }));
}

TEST_F(EventDispatcherTouchTest, TheCloneOfAOneByOneListenerCarriesItsClaimsAndSwallowing)
{
    EventListenerTouchOneByOne* original = oneByOne(1, "L", "AB", true);
    send(Code::BEGAN, { &a, &b });
    takeCalls();

    // The clone copies the claimed touches, the swallow flag and the callbacks, but it is not
    // registered with any dispatcher.
    EventListenerTouchOneByOne* copy = original->clone();
    EXPECT_EQ(copy->getClaimedTouches(), (std::vector<Touch*> { &a, &b }));
    EXPECT_TRUE(copy->isSwallowTouches());
    EXPECT_FALSE(copy->isRegistered());
    // The copied callback ignores its event, so a null event is accepted and the call is still
    // logged under the original's label.
    EXPECT_TRUE(copy->onTouchBegan(&a, nullptr));
    EXPECT_EQ(takeCalls(), (Calls { "L began A" }));
}

// A custom listener named like a touch id sits in the touch lists; it must be passed over.
TEST_F(EventDispatcherTouchTest, CustomListenersNamedLikeTouchIdsAreNotTouchListeners)
{
    // The custom listener carries the one-by-one touch listener id; the dispatcher must not invoke
    // it for a touch event, so "impostor" never appears.
    auto* impostor = EventListenerCustom::create(
        EventListenerTouchOneByOne::LISTENER_ID, [&](EventCustom*) { calls.push_back("impostor"); });
    dispatcher->addEventListenerWithFixedPriority(impostor, -1);
    oneByOne(1, "L", "A");
    send(Code::BEGAN, { &a });
    EXPECT_EQ(takeCalls(), (Calls { "L began A" }));
}

}  // namespace
}  // namespace kite
