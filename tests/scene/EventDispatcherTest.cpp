/*
 * Checks the event dispatcher on its own with fixed-priority listeners. It covers ordering,
 * refusal of unusable or duplicate listeners, stopping propagation, enabling, event kinds, and
 * removal with reference counts. It also covers listeners added or removed while a dispatch runs.
 * Each test gets a fresh, enabled dispatcher, released in TearDown with the autorelease pool's
 * contents. listen registers a custom listener that appends its label and then runs an optional
 * extra action; send dispatches a custom event by name.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kite/core/AutoreleasePool.h"
#include "kite/core/EventAcceleration.h"
#include "kite/core/EventCustom.h"
#include "kite/core/EventFocus.h"
#include "kite/core/EventKeyboard.h"
#include "kite/core/EventListenerAcceleration.h"
#include "kite/core/EventListenerCustom.h"
#include "kite/core/EventListenerKeyboard.h"
#include "kite/scene/EventDispatcher.h"

namespace kite {
namespace {

// A dispatcher of its own with listeners of fixed priority, which need no scene.
class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Made with new, so it holds one reference that TearDown releases.
        dispatcher = new EventDispatcher();
        dispatcher->setEnabled(true);
    }

    void TearDown() override
    {
        dispatcher->release();
        // Clearing the pool drops the references create() left there before the next test starts.
        AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    }

    // A listener for the event name that records its label when called.
    EventListenerCustom* listen(const std::string& eventName, int priority, const std::string& label,
        const std::function<void(EventCustom*)>& then = nullptr)
    {
        // label and then are captured by value so the callback keeps them after this call returns.
        auto* listener = EventListenerCustom::create(eventName, [this, label, then](EventCustom* event) {
            calls.push_back(label);
            if (then)
                then(event);
        });
        // Registered at once at the given priority; the listener is returned for checks on its
        // state and references.
        dispatcher->addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }

    void send(const std::string& eventName)
    {
        EventCustom event(eventName);
        dispatcher->dispatchEvent(&event);
    }

    // The calls made since the last look.
    std::vector<std::string> takeCalls()
    {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    EventDispatcher* dispatcher = nullptr;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(EventDispatcherTest, FixedPrioritiesRunLowestFirstAndEqualOnesInTheOrderAdded)
{
    // Enough listeners that an unstable sort would shuffle equal priorities.
    const int priorities[] = { 2, -1, 1, -2 };
    std::map<int, Calls> expectedByPriority;
    // 48 listeners cycle through the four priorities, twelve each, labelled like "2#0" and "-1#1".
    for (int i = 0; i < 48; ++i) {
        const int priority = priorities[i % 4];
        const std::string label = std::to_string(priority) + "#" + std::to_string(i);
        listen("tick", priority, label);
        // std::map orders its keys ascending, so walking it gives −2, −1, 1, 2, each group in the
        // order added.
        expectedByPriority[priority].push_back(label);
    }
    // A listener of another name must not be heard when "tick" is sent.
    listen("tock", -9, "other name");
    Calls expected;
    for (const auto& entry : expectedByPriority)
        expected.insert(expected.end(), entry.second.begin(), entry.second.end());

    send("tick");
    EXPECT_EQ(takeCalls(), expected);
    // A later addition re-sorts without disturbing the others.
    listen("tick", -1, "-1 last");
    // Index 24 follows the twelve −2 and twelve −1 labels, at the end of the −1 group.
    expected.insert(expected.begin() + 24, "-1 last");
    send("tick");
    EXPECT_EQ(takeCalls(), expected);
}

TEST_F(EventDispatcherTest, CustomListenersRunWithPriorityOneAndSeeTheEventTheyWereMadeFor)
{
    void* seenData = nullptr;
    // A non-null start value, so the later check shows the callback stored nullptr.
    Node* seenTarget = reinterpret_cast<Node*>(1);
    EventListenerCustom* listener = dispatcher->addCustomEventListener("director_after_draw", [&](EventCustom* event) {
        seenData = event->getUserData();
        seenTarget = event->getCurrentTarget();
    });
    ASSERT_NE(listener, nullptr);
    // addCustomEventListener registers at fixed priority 1, unpaused.
    EXPECT_EQ(listener->getFixedPriority(), 1);
    EXPECT_TRUE(listener->isRegistered());
    EXPECT_FALSE(listener->isPaused());
    EXPECT_EQ(listener->getReferenceCount(), 2u) << "held by the dispatcher and the pool";

    int payload = 7;
    EventCustom event("director_after_draw");
    event.setUserData(&payload);
    dispatcher->dispatchEvent(&event);
    // The user-data pointer reaches the listener unchanged.
    EXPECT_EQ(seenData, &payload);
    EXPECT_EQ(seenTarget, nullptr) << "fixed-priority listeners have no target";
}

TEST_F(EventDispatcherTest, ListenersThatCannotWorkOrAreListedAlreadyAreRefused)
{
    // A null callback is refused: the listener is returned but not registered, and its only
    // reference is the pool's.
    EventListenerCustom* withoutCallback = dispatcher->addCustomEventListener("tick", nullptr);
    ASSERT_NE(withoutCallback, nullptr) << "the listener is still answered";
    EXPECT_FALSE(withoutCallback->isRegistered());
    EXPECT_EQ(withoutCallback->getReferenceCount(), 1u);

    auto* zeroPriority = EventListenerCustom::create("tick", [this](EventCustom*) { calls.push_back("zero"); });
    // Fixed priority 0 is refused, so is scene-graph priority without a node, and a null listener
    // is ignored.
    dispatcher->addEventListenerWithFixedPriority(zeroPriority, 0);
    EXPECT_FALSE(zeroPriority->isRegistered()) << "priority 0 belongs to scene-graph listeners";
    dispatcher->addEventListenerWithSceneGraphPriority(zeroPriority, nullptr);
    EXPECT_FALSE(zeroPriority->isRegistered());
    dispatcher->addEventListenerWithFixedPriority(nullptr, 1);

    EventListenerCustom* twice = listen("tick", 2, "twice");
    // Adding a registered listener again is ignored: its priority stays 2 and no reference is
    // added.
    dispatcher->addEventListenerWithFixedPriority(twice, -2);
    EXPECT_EQ(twice->getFixedPriority(), 2);
    EXPECT_EQ(twice->getReferenceCount(), 2u);

    send("tick");
    // Only the one listener made by listen is heard, once.
    EXPECT_EQ(takeCalls(), (Calls { "twice" }));
}

TEST_F(EventDispatcherTest, StoppingTheEventSkipsTheListenersAfterTheCurrentOne)
{
    listen("tick", -1, "first");
    // The stopper at 1 stops the event, so priority 2 never runs, while −1 already has.
    listen("tick", 1, "stopper", [](EventCustom* event) { event->stopPropagation(); });
    listen("tick", 2, "never");
    send("tick");
    EXPECT_EQ(takeCalls(), (Calls { "first", "stopper" }));
}

TEST_F(EventDispatcherTest, DisabledDispatchersAndListenersDeliverNothing)
{
    EventListenerCustom* listener = listen("tick", 1, "tick");
    // With the dispatcher disabled nothing is delivered; once it is enabled, a disabled listener
    // is skipped but stays registered.
    dispatcher->setEnabled(false);
    send("tick");
    EXPECT_TRUE(takeCalls().empty());

    dispatcher->setEnabled(true);
    listener->setEnabled(false);
    send("tick");
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_TRUE(listener->isRegistered()) << "a disabled listener keeps its place";

    listener->setEnabled(true);
    send("tick");
    EXPECT_EQ(takeCalls(), (Calls { "tick" }));
}

TEST_F(EventDispatcherTest, EachKindReceivesOnlyItsOwnEvents)
{
    std::vector<std::string> keys;
    auto* keyboard = EventListenerKeyboard::create();
    // Key codes are logged as integers, so the expected strings depend on KEY_BACK's numeric
    // value.
    keyboard->onKeyPressed = [&](EventKeyboard::KeyCode code, Event*) {
        keys.push_back("down " + std::to_string(static_cast<int>(code)));
    };
    keyboard->onKeyReleased
        = [&](EventKeyboard::KeyCode code, Event*) { keys.push_back("up " + std::to_string(static_cast<int>(code))); };
    // Keyboard and acceleration listeners share priority 1; each must take only its own events.
    dispatcher->addEventListenerWithFixedPriority(keyboard, 1);

    Acceleration sample;
    auto* accelerometer = EventListenerAcceleration::create([&](Acceleration* acceleration, Event* event) {
        sample = *acceleration;
        // The callback is given the event's own Acceleration.
        EXPECT_EQ(acceleration, static_cast<EventAcceleration*>(event)->getAcceleration());
    });
    dispatcher->addEventListenerWithFixedPriority(accelerometer, 1);

    EventKeyboard pressed(EventKeyboard::KeyCode::KEY_BACK, true);
    EventKeyboard released(EventKeyboard::KeyCode::KEY_BACK, false);
    dispatcher->dispatchEvent(&pressed);
    dispatcher->dispatchEvent(&released);
    // A press and a release reach the keyboard listener in order.
    EXPECT_EQ(keys, (Calls { "down 6", "up 6" }));

    keyboard->onKeyPressed = nullptr;
    keyboard->onKeyReleased = nullptr;
    dispatcher->dispatchEvent(&released);
    EXPECT_EQ(keys.size(), 2u) << "a keyboard listener without callbacks does nothing";

    Acceleration tilt;
    tilt.y = -0.25;
    tilt.timestamp = 3.5;
    EventAcceleration acceleration(tilt);
    dispatcher->dispatchEvent(&acceleration);
    // sample holds a copy, so the values are still there after the dispatch.
    EXPECT_EQ(sample.y, -0.25);
    EXPECT_EQ(sample.timestamp, 3.5);

    EventFocus focus(nullptr, nullptr);
    dispatcher->dispatchEvent(&focus);
    Event mouse(Event::Type::MOUSE);
    dispatcher->dispatchEvent(&mouse);
    // The focus and mouse events add nothing to the keyboard log.
    EXPECT_EQ(keys.size(), 2u);
}

// A custom name may collide with a fixed kind's id; neither side may then be handed the other's event.
TEST_F(EventDispatcherTest, CustomNamesThatCollideWithFixedIdsNeverMixEventClasses)
{
    int keyPresses = 0;
    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyPressed = [&](EventKeyboard::KeyCode, Event*) { ++keyPresses; };
    dispatcher->addEventListenerWithFixedPriority(keyboard, 1);
    listen("__kt_keyboard", 2, "custom");

    // A custom event of that name goes only to the custom listener.
    send("__kt_keyboard");
    EXPECT_EQ(keyPresses, 0);
    EXPECT_EQ(takeCalls(), (Calls { "custom" }));

    EventKeyboard pressed(EventKeyboard::KeyCode::KEY_ENTER, true);
    // A key event goes only to the keyboard listener.
    dispatcher->dispatchEvent(&pressed);
    EXPECT_EQ(keyPresses, 1);
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(EventDispatcherTest, RemovingAListenerUnregistersAndReleasesItOnce)
{
    EventListenerCustom* listener = listen("tick", 1, "tick");
    // Retained so the references can be counted after removal.
    listener->retain();
    // Removal unregisters at once and releases the dispatcher's reference.
    dispatcher->removeEventListener(listener);
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(listener->getReferenceCount(), 2u) << "our reference and the pool's";

    // A second removal and a null removal change nothing.
    dispatcher->removeEventListener(listener);
    dispatcher->removeEventListener(nullptr);
    EXPECT_EQ(listener->getReferenceCount(), 2u);
    send("tick");
    EXPECT_TRUE(takeCalls().empty());

    // Added again, it works as before.
    dispatcher->addEventListenerWithFixedPriority(listener, 4);
    send("tick");
    EXPECT_EQ(takeCalls(), (Calls { "tick" }));
    listener->release();
}

TEST_F(EventDispatcherTest, ListenersAddedDuringADispatchWaitForTheNextEvent)
{
    // The adder logs its label first, so size 1 means the first dispatch, and it adds a −1
    // listener then. On the second send the log holds added and adder, size 2, so no more are
    // made.
    listen("tick", 1, "adder", [this](EventCustom*) {
        if (calls.size() == 1)
            listen("tick", -1, "added");
    });
    send("tick");
    EXPECT_EQ(takeCalls(), (Calls { "adder" }));
    send("tick");
    // The added listener waits for the next send, then hears first, since −1 is below 1.
    EXPECT_EQ(takeCalls(), (Calls { "added", "adder" }));
}

TEST_F(EventDispatcherTest, ListenersRemovedDuringADispatchAreSkippedAtOnceAndReleasedAtItsEnd)
{
    EventListenerCustom* later = listen("tick", 2, "later");
    later->retain();
    EventListenerCustom* self = nullptr;
    self = listen("tick", 1, "self", [&](EventCustom*) {
        // During the dispatch, self removes the later listener and then itself.
        dispatcher->removeEventListener(later);
        dispatcher->removeEventListener(self);
        EXPECT_EQ(later->getReferenceCount(), 3u) << "still listed while the dispatch runs";
    });
    send("tick");
    EXPECT_EQ(takeCalls(), (Calls { "self" }));
    // When the dispatch ends the dispatcher's reference goes, leaving the test's and the pool's.
    EXPECT_EQ(later->getReferenceCount(), 2u);
    send("tick");
    EXPECT_TRUE(takeCalls().empty());
    later->release();
}

TEST_F(EventDispatcherTest, AListenerRemovedAndAddedAgainInOneDispatchIsListedOnce)
{
    EventListenerCustom* listener = nullptr;
    bool readded = false;
    // On its first call it removes and re-adds itself within the dispatch; readded stops it doing
    // so again.
    listener = listen("tick", 1, "tick", [&](EventCustom*) {
        if (readded)
            return;
        readded = true;
        dispatcher->removeEventListener(listener);
        dispatcher->addEventListenerWithFixedPriority(listener, 1);
    });
    send("tick");
    EXPECT_EQ(takeCalls(), (Calls { "tick" }));
    EXPECT_EQ(listener->getReferenceCount(), 2u) << "one reference for the dispatcher, one for the pool";
    send("tick");
    EXPECT_EQ(takeCalls(), (Calls { "tick" }));
}

TEST_F(EventDispatcherTest, AListenerOfAnotherNameRemovedDuringADispatchIsReleasedWhenItEnds)
{
    EventListenerCustom* other = listen("tock", 1, "tock");
    other->retain();
    // Removes a "tock" listener while "tick" is being dispatched.
    listen("tick", 1, "tick", [&](EventCustom*) { dispatcher->removeEventListener(other); });
    send("tick");
    EXPECT_EQ(other->getReferenceCount(), 2u) << "the dispatcher let go without waiting for a tock";
    other->release();
}

// A listener dispatches its own event again and empties the list the outer dispatch is walking.
TEST_F(EventDispatcherTest, NestedDispatchesOfOneNameLeaveTheOuterWalkIntact)
{
    EventListenerCustom* second = listen("tick", 2, "second");
    EventListenerCustom* first = nullptr;
    int depth = 0;
    // depth limits the work to the outermost call, which removes both listeners and sends "tick"
    // again inside the dispatch.
    first = listen("tick", 1, "first", [&](EventCustom*) {
        if (++depth > 1)
            return;
        dispatcher->removeEventListener(second);
        dispatcher->removeEventListener(first);
        send("tick");
    });
    listen("tock", 1, "tock");

    send("tick");
    // The nested send calls neither listener, and second is skipped in the outer walk.
    EXPECT_EQ(takeCalls(), (Calls { "first" }));
    send("tick");
    send("tock");
    // Afterwards "tick" has no listeners, and the "tock" listener is untouched.
    EXPECT_EQ(takeCalls(), (Calls { "tock" }));
}

TEST_F(EventDispatcherTest, RemovingAllListenersKeepsTheInternalNames)
{
    listen("event_come_to_foreground", 1, "foreground");
    listen("event_renderer_recreated", -1, "renderer");
    EventListenerCustom* game = listen("game_over", 1, "game");
    game->retain();

    // Listeners with the two internal names stay; the game listener is unregistered and the
    // dispatcher's reference released.
    dispatcher->removeAllEventListeners();
    EXPECT_FALSE(game->isRegistered());
    EXPECT_EQ(game->getReferenceCount(), 2u);
    send("event_come_to_foreground");
    send("event_renderer_recreated");
    send("game_over");
    EXPECT_EQ(takeCalls(), (Calls { "foreground", "renderer" }));
    game->release();
}

}  // namespace
}  // namespace kite
