/*
 * Tests the listener kinds (touch one by one, touch all at once, keyboard, acceleration and
 * custom) and the Touch and event objects they handle. create returns objects held only by the
 * current autorelease pool, so TearDown clears that pool after each test. The tests check each
 * listener's starting state, which callbacks make each kind available, that clone gives a fresh
 * listener with copied callbacks, how Touch tracks its previous points, and what each event type
 * holds when it is made.
 */
#include <gtest/gtest.h>

#include <string>

#include "kite/core/AutoreleasePool.h"
#include "kite/core/EventAcceleration.h"
#include "kite/core/EventCustom.h"
#include "kite/core/EventFocus.h"
#include "kite/core/EventKeyboard.h"
#include "kite/core/EventListenerAcceleration.h"
#include "kite/core/EventListenerCustom.h"
#include "kite/core/EventListenerKeyboard.h"
#include "kite/core/EventListenerTouch.h"
#include "kite/core/EventTouch.h"
#include "kite/core/Touch.h"

namespace kite {
namespace {

class EventListenerTest : public ::testing::Test {
protected:
    // Clearing the pool releases what create made during the test.
    void TearDown() override { AutoreleasePoolStack::getInstance()->getCurrentPool()->clear(); }
};

TEST_F(EventListenerTest, EveryKindIsMadeUnregisteredPausedAndEnabledUnderItsId)
{
    struct Case {
        EventListener* listener;
        EventListener::Type type;
        std::string listenerID;
    };
    // Each built-in kind has a fixed ID, while a custom listener uses its event name as its ID.
    const Case cases[] = {
        { EventListenerTouchOneByOne::create(), EventListener::Type::TOUCH_ONE_BY_ONE, "__kt_touch_one_by_one" },
        { EventListenerTouchAllAtOnce::create(), EventListener::Type::TOUCH_ALL_AT_ONCE, "__kt_touch_all_at_once" },
        { EventListenerKeyboard::create(), EventListener::Type::KEYBOARD, "__kt_keyboard" },
        { EventListenerAcceleration::create(nullptr), EventListener::Type::ACCELERATION, "__kt_acceleration" },
        { EventListenerCustom::create("game_over", nullptr), EventListener::Type::CUSTOM, "game_over" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listenerID);
        ASSERT_NE(c.listener, nullptr);
        EXPECT_EQ(c.listener->getType(), c.type);
        EXPECT_EQ(c.listener->getListenerID(), c.listenerID);
        EXPECT_FALSE(c.listener->isRegistered());
        // New listeners start unregistered and paused, but enabled, with priority 0 and no node.
        EXPECT_TRUE(c.listener->isPaused());
        EXPECT_TRUE(c.listener->isEnabled());
        EXPECT_EQ(c.listener->getFixedPriority(), 0);
        EXPECT_EQ(c.listener->getAssociatedNode(), nullptr);
        // The only reference is the pool's.
        EXPECT_EQ(c.listener->getReferenceCount(), 1u);
        EXPECT_TRUE(AutoreleasePoolStack::getInstance()->getCurrentPool()->contains(c.listener));
    }
}

TEST_F(EventListenerTest, AvailabilityFollowsTheCallbacksEachKindNeeds)
{
    auto* oneByOne = EventListenerTouchOneByOne::create();
    // Every touch callback except onTouchBegan is set.
    oneByOne->onTouchMoved = [](Touch*, Event*) {};
    oneByOne->onTouchEnded = [](Touch*, Event*) {};
    oneByOne->onTouchCancelled = [](Touch*, Event*) {};
    EXPECT_FALSE(oneByOne->checkAvailable()) << "a one-by-one listener cannot claim without onTouchBegan";
    oneByOne->onTouchBegan = [](Touch*, Event*) { return true; };
    EXPECT_TRUE(oneByOne->checkAvailable());

    auto* allAtOnce = EventListenerTouchAllAtOnce::create();
    // For the all-at-once kind, the keyboard kind and the others below, one callback is enough.
    // Acceleration and custom listeners need a non-null callback passed to create.
    EXPECT_FALSE(allAtOnce->checkAvailable());
    allAtOnce->onTouchesCancelled = [](const std::vector<Touch*>&, Event*) {};
    EXPECT_TRUE(allAtOnce->checkAvailable());

    auto* keyboard = EventListenerKeyboard::create();
    EXPECT_FALSE(keyboard->checkAvailable());
    keyboard->onKeyReleased = [](EventKeyboard::KeyCode, Event*) {};
    EXPECT_TRUE(keyboard->checkAvailable());

    EXPECT_FALSE(EventListenerAcceleration::create(nullptr)->checkAvailable());
    EXPECT_TRUE(EventListenerAcceleration::create([](Acceleration*, Event*) {})->checkAvailable());

    EXPECT_FALSE(EventListenerCustom::create("game_over", nullptr)->checkAvailable());
    EXPECT_TRUE(EventListenerCustom::create("game_over", [](EventCustom*) {})->checkAvailable());
}

TEST_F(EventListenerTest, ClonesAreFreshListenersOfTheSameKindWithTheSameCallbacks)
{
    int calls = 0;
    auto* allAtOnce = EventListenerTouchAllAtOnce::create();
    allAtOnce->onTouchesEnded = [&calls](const std::vector<Touch*>&, Event*) { ++calls; };
    // clone gives a distinct object. Calling its callback increments the shared counter, so the
    // callback was copied along with its captured reference.
    EventListenerTouchAllAtOnce* allAtOnceCopy = allAtOnce->clone();
    ASSERT_NE(allAtOnceCopy, allAtOnce);
    allAtOnceCopy->onTouchesEnded({}, nullptr);
    EXPECT_EQ(calls, 1);
    // Callbacks left unset stay empty in the clone.
    EXPECT_FALSE(allAtOnceCopy->onTouchesBegan);

    auto* keyboard = EventListenerKeyboard::create();
    keyboard->onKeyPressed = [&calls](EventKeyboard::KeyCode, Event*) { ++calls; };
    EventListenerKeyboard* keyboardCopy = keyboard->clone();
    keyboardCopy->onKeyPressed(EventKeyboard::KeyCode::KEY_BACK, nullptr);
    EXPECT_EQ(calls, 2);

    EventListenerCustom* custom = EventListenerCustom::create("game_over", [&calls](EventCustom*) { ++calls; });
    EventListenerCustom* customCopy = custom->clone();
    EXPECT_EQ(customCopy->getListenerID(), "game_over");
    EXPECT_EQ(customCopy->getType(), EventListener::Type::CUSTOM);
    customCopy->onCustomEvent(nullptr);
    EXPECT_EQ(calls, 3);

    auto* acceleration = EventListenerAcceleration::create([&calls](Acceleration*, Event*) { ++calls; });
    EventListenerAcceleration* accelerationCopy = acceleration->clone();
    accelerationCopy->onAccelerationEvent(nullptr, nullptr);
    EXPECT_EQ(calls, 4);

    // Clones start in the same state as new listeners, each with a single reference.
    for (EventListener* copy :
        std::initializer_list<EventListener*> { allAtOnceCopy, keyboardCopy, customCopy, accelerationCopy }) {
        EXPECT_FALSE(copy->isRegistered());
        EXPECT_TRUE(copy->isPaused());
        EXPECT_EQ(copy->getReferenceCount(), 1u);
    }
}

TEST_F(EventListenerTest, TouchCapturesItsStartOnTheFirstMoveAndShiftsPointsAfterwards)
{
    Touch touch;
    // The two floats are the point in the view, and the Vec2 is what getLocation reports.
    touch.setTouchInfo(3, 10.0f, 20.0f, Vec2(10.0f, 460.0f));
    EXPECT_EQ(touch.getId(), 3);
    EXPECT_TRUE(touch.getLocationInView().equals(Vec2(10.0f, 20.0f)));
    // On the first call, the previous point equals the current one.
    EXPECT_TRUE(touch.getPreviousLocationInView().equals(Vec2(10.0f, 20.0f))) << "no earlier point to report";
    EXPECT_TRUE(touch.getPreviousLocation().equals(Vec2(10.0f, 460.0f)));

    // On the second call, the previous points are those of the first call.
    touch.setTouchInfo(3, 30.0f, 50.0f, Vec2(30.0f, 430.0f));
    EXPECT_TRUE(touch.getLocationInView().equals(Vec2(30.0f, 50.0f)));
    EXPECT_TRUE(touch.getPreviousLocationInView().equals(Vec2(10.0f, 20.0f)));
    EXPECT_TRUE(touch.getLocation().equals(Vec2(30.0f, 430.0f)));
    EXPECT_TRUE(touch.getPreviousLocation().equals(Vec2(10.0f, 460.0f)));
    // A third call shifts again: the previous points become the second call's.
    touch.setTouchInfo(3, 35.0f, 55.0f, Vec2(35.0f, 425.0f));
    EXPECT_TRUE(touch.getPreviousLocationInView().equals(Vec2(30.0f, 50.0f)));
    EXPECT_TRUE(touch.getPreviousLocation().equals(Vec2(30.0f, 430.0f)));
}

TEST_F(EventListenerTest, EventsStartUnstoppedWithoutTargetAndKeepWhatTheyCarry)
{
    EventTouch touches;
    EXPECT_EQ(touches.getType(), Event::Type::TOUCH);
    EXPECT_TRUE(touches.getTouches().empty());
    // The touch list starts empty but has room reserved for at least MAX_TOUCHES.
    EXPECT_GE(touches.getTouches().capacity(), static_cast<size_t>(EventTouch::MAX_TOUCHES));
    EXPECT_FALSE(touches.isStopped());
    EXPECT_EQ(touches.getCurrentTarget(), nullptr);
    touches.stopPropagation();
    EXPECT_TRUE(touches.isStopped());

    EventCustom custom("director_after_draw");
    EXPECT_EQ(custom.getType(), Event::Type::CUSTOM);
    EXPECT_EQ(custom.getEventName(), "director_after_draw");
    // User data starts null.
    EXPECT_EQ(custom.getUserData(), nullptr);

    Acceleration sample;
    sample.x = 0.5;
    sample.z = -1.0;
    sample.timestamp = 12.25;
    EventAcceleration acceleration(sample);
    sample.x = 9.0;
    EXPECT_EQ(acceleration.getType(), Event::Type::ACCELERATION);
    EXPECT_EQ(acceleration.getAcceleration()->x, 0.5) << "the event holds a copy";
    EXPECT_EQ(acceleration.getAcceleration()->z, -1.0);
    EXPECT_EQ(acceleration.getAcceleration()->timestamp, 12.25);
    // The event's Acceleration holds a single reference.
    EXPECT_EQ(acceleration.getAcceleration()->getReferenceCount(), 1u);

    // The pointer is only stored and compared in this test, never followed.
    auto* losing = reinterpret_cast<ui::Widget*>(0x10);
    EventFocus focus(losing, nullptr);
    EXPECT_EQ(focus.getType(), Event::Type::FOCUS);
    EXPECT_EQ(focus.getWidgetLosingFocus(), losing);
    EXPECT_EQ(focus.getWidgetGettingFocus(), nullptr);
}

}  // namespace
}  // namespace kite
