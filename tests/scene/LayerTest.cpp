/*
 * Drives Layer's input switches through a subclass that writes every handler call to a journal,
 * prefixed by the layer's name, so each test compares whole sequences. Touches are fed through the
 * test view in GL coordinates, keys and acceleration through the director's event dispatcher, and
 * sensor samples through host::Accelerometer. Two layers are stacked in some tests to show how
 * claiming and swallowing decide which of them sees a touch. Other tests switch touch, keyboard
 * and accelerometer on and off, or remove the layer, to check when listeners exist and what the
 * switches pass on to Device and the host sensor.
 */
#include "kite/scene/Layer.h"

#include "host/Accelerometer.h"
#include "kite/core/EventAcceleration.h"
#include "kite/core/EventKeyboard.h"
#include "kite/core/Touch.h"
#include "kite/platform/ios/Device.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/Scene.h"
#include "tests/support/DirectorTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kite {
namespace {

using test::TestGLView;

// A layer that writes every handler call to a journal.
class JournalLayer : public Layer {
public:
    // The layer is autoreleased, so a test that needs it past its removal from the scene must
    // retain it, as the removal test does.
    static JournalLayer* create()
    {
        auto* layer = new JournalLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }

    // Its return value is the claim: false lets a one-by-one touch go on to the layer below, and
    // this layer then gets no moved or ended call.
    bool onTouchBegan(Touch* touch, Event*) override
    {
        note("began", touch);
        return claims;
    }
    void onTouchMoved(Touch* touch, Event*) override { note("moved", touch); }
    void onTouchEnded(Touch* touch, Event*) override { note("ended", touch); }
    // In all-at-once mode only the number of touches in the set is recorded.
    void onTouchesBegan(const std::vector<Touch*>& touches, Event*) override
    {
        journal.push_back(name + ":touchesBegan " + std::to_string(touches.size()));
    }
    void onTouchesEnded(const std::vector<Touch*>& touches, Event*) override
    {
        journal.push_back(name + ":touchesEnded " + std::to_string(touches.size()));
    }
    void onAcceleration(Acceleration* acceleration, Event*) override
    {
        // Acceleration x is truncated to an int, so 3.0 is written as 3.
        journal.push_back(name + ":acceleration " + std::to_string(static_cast<int>(acceleration->x)));
    }
    void onKeyPressed(EventKeyboard::KeyCode key, Event*) override
    {
        // Key codes are written as their integer value; KEY_BACK appears as 6 below.
        journal.push_back(name + ":pressed " + std::to_string(static_cast<int>(key)));
    }
    void onKeyReleased(EventKeyboard::KeyCode key, Event*) override
    {
        journal.push_back(name + ":released " + std::to_string(static_cast<int>(key)));
    }

    std::vector<std::string> journal;
    std::string name = "layer";
    // Set to false to refuse a touch at began.
    bool claims = true;

private:
    void note(const char* what, Touch* touch)
    {
        // The location is in GL coordinates, truncated to ints.
        const Vec2 at = touch->getLocation();
        journal.push_back(name + ":" + what + " " + std::to_string(static_cast<int>(at.x)) + ","
            + std::to_string(static_cast<int>(at.y)));
    }
};

// A running scene on an 800x480 view; touches are given in GL coordinates.
class LayerTest : public test::RunningSceneTest {
protected:
    void touchBegin(int64_t id, float x, float y)
    {
        // The view takes y measured down from the top of the 480-high window, so GL y 20 becomes
        // 460; one touch with the given id is passed each time.
        const float viewY = 480.0f - y;
        view->handleTouchesBegin(1, &id, &x, &viewY);
    }
    void touchMove(int64_t id, float x, float y)
    {
        const float viewY = 480.0f - y;
        view->handleTouchesMove(1, &id, &x, &viewY);
    }
    void touchEnd(int64_t id, float x, float y)
    {
        const float viewY = 480.0f - y;
        view->handleTouchesEnd(1, &id, &x, &viewY);
    }
};

using Journal = std::vector<std::string>;

TEST_F(LayerTest, AnInitialisedLayerCoversTheWindowFromItsBottomLeftCorner)
{
    JournalLayer* layer = JournalLayer::create();
    EXPECT_EQ(layer->getContentSize(), Size(800.0f, 480.0f));
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Ignoring the anchor for position keeps the bottom-left at world (0, 0) although the anchor
    // is the centre.
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->convertToWorldSpace(Vec2(0.0f, 0.0f)), Vec2(0.0f, 0.0f));
    layer->setTag(7);
    EXPECT_EQ(layer->getDescription(), "<Layer | Tag = 7>");
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_EQ(layer->getTouchMode(), Layer::TouchMode::ALL_AT_ONCE);
    EXPECT_TRUE(layer->isSwallowsTouches());
}

TEST_F(LayerTest, AllAtOnceModeHandsTheLayerWholeTouchSets)
{
    // In the default all-at-once mode a single touch arrives as a set of one for began and ended.
    JournalLayer* layer = JournalLayer::create();
    scene->addChild(layer);
    layer->setTouchEnabled(true);

    touchBegin(1, 10, 20);
    touchEnd(1, 10, 20);
    EXPECT_EQ(layer->journal, (Journal { "layer:touchesBegan 1", "layer:touchesEnded 1" }));
}

TEST_F(LayerTest, ModeSetWhileTouchIsOffIsUsedWhenTouchIsSwitchedOn)
{
    JournalLayer* layer = JournalLayer::create();
    scene->addChild(layer);
    // Mode and swallowing are set while touch is off; the touch sent before touch is switched on
    // is not recorded.
    layer->setTouchMode(Layer::TouchMode::ONE_BY_ONE);
    layer->setSwallowsTouches(false);
    touchBegin(1, 10, 20);
    EXPECT_TRUE(layer->journal.empty()) << "touch is still off";
    touchEnd(1, 10, 20);

    layer->setTouchEnabled(true);
    // Switching on twice must leave one listener, so each event is recorded only once.
    layer->setTouchEnabled(true);
    touchBegin(2, 10, 20);
    touchMove(2, 30, 40);
    touchEnd(2, 30, 40);
    EXPECT_EQ(layer->journal, (Journal { "layer:began 10,20", "layer:moved 30,40", "layer:ended 30,40" }))
        << "one listener, however often switched on";
}

TEST_F(LayerTest, SwallowingFollowsTheLayerFlagAndChangesWhileTouchIsOn)
{
    // The top layer is drawn last, so it gets the touch first.
    JournalLayer* bottom = JournalLayer::create();
    bottom->name = "bottom";
    JournalLayer* top = JournalLayer::create();
    top->name = "top";
    scene->addChild(bottom);
    scene->addChild(top);
    // Both layers are switched to one-by-one mode before touch is enabled, so each gets a
    // one-by-one listener.
    for (JournalLayer* layer : { bottom, top }) {
        layer->setTouchMode(Layer::TouchMode::ONE_BY_ONE);
        layer->setTouchEnabled(true);
    }

    touchBegin(1, 5, 5);
    touchEnd(1, 5, 5);
    EXPECT_EQ(top->journal, (Journal { "top:began 5,5", "top:ended 5,5" }));
    EXPECT_TRUE(bottom->journal.empty()) << "the top layer swallowed the touch it claimed";

    // Turning swallowing off while touch is on reaches the listener that already exists: the
    // bottom layer now sees the next touch too.
    top->setSwallowsTouches(false);
    top->journal.clear();
    touchBegin(2, 6, 6);
    EXPECT_EQ(top->journal, (Journal { "top:began 6,6" }));
    EXPECT_EQ(bottom->journal, (Journal { "bottom:began 6,6" }));
    touchEnd(2, 6, 6);
}

TEST_F(LayerTest, ATouchTheLayerDoesNotClaimPassesOn)
{
    JournalLayer* bottom = JournalLayer::create();
    bottom->name = "bottom";
    JournalLayer* top = JournalLayer::create();
    top->name = "top";
    // The top layer refuses at began, so only its began is recorded, while the bottom layer gets
    // both began and ended.
    top->claims = false;
    scene->addChild(bottom);
    scene->addChild(top);
    for (JournalLayer* layer : { bottom, top }) {
        layer->setTouchMode(Layer::TouchMode::ONE_BY_ONE);
        layer->setTouchEnabled(true);
    }
    touchBegin(1, 5, 5);
    touchEnd(1, 5, 5);
    EXPECT_EQ(top->journal, (Journal { "top:began 5,5" }));
    EXPECT_EQ(bottom->journal, (Journal { "bottom:began 5,5", "bottom:ended 5,5" }));
}

TEST_F(LayerTest, SwitchingTouchOffRemovesTheListenerAndOnAgainMakesANewOne)
{
    JournalLayer* layer = JournalLayer::create();
    scene->addChild(layer);
    layer->setTouchEnabled(true);
    // Switching off removes the listener, so nothing is recorded until touch is switched on again,
    // and the new listener uses the default all-at-once mode.
    layer->setTouchEnabled(false);
    touchBegin(1, 1, 1);
    touchEnd(1, 1, 1);
    EXPECT_TRUE(layer->journal.empty());

    layer->setTouchEnabled(true);
    touchBegin(2, 1, 1);
    EXPECT_EQ(layer->journal, (Journal { "layer:touchesBegan 1" }));
    touchEnd(2, 1, 1);
}

TEST_F(LayerTest, ARemovedLayerTakesItsListenersAlong)
{
    JournalLayer* layer = JournalLayer::create();
    // Retained so the pointer survives the removal; after the release, the touches and the key are
    // dispatched without any check that follows, so the test only requires that these dispatches
    // run.
    layer->retain();
    scene->addChild(layer);
    layer->setTouchEnabled(true);
    layer->setKeyboardEnabled(true);
    scene->removeChild(layer);
    layer->release();

    touchBegin(1, 1, 1);
    touchEnd(1, 1, 1);
    EventKeyboard key(EventKeyboard::KeyCode::KEY_BACK, true);
    director->getEventDispatcher()->dispatchEvent(&key);
}

TEST_F(LayerTest, KeyboardSwitchBindsPressAndRelease)
{
    JournalLayer* layer = JournalLayer::create();
    scene->addChild(layer);
    EventKeyboard press(EventKeyboard::KeyCode::KEY_BACK, true);
    EventKeyboard lift(EventKeyboard::KeyCode::KEY_BACK, false);

    // Keyboard is off by default, so this press is not recorded.
    director->getEventDispatcher()->dispatchEvent(&press);
    EXPECT_TRUE(layer->journal.empty());

    // The alias turns on the same keyboard state that isKeyboardEnabled reports and
    // setKeyboardEnabled switches off.
    layer->setKeyboardEnabledAlias(true);
    EXPECT_TRUE(layer->isKeyboardEnabled());
    director->getEventDispatcher()->dispatchEvent(&press);
    director->getEventDispatcher()->dispatchEvent(&lift);
    EXPECT_EQ(layer->journal, (Journal { "layer:pressed 6", "layer:released 6" }));

    layer->setKeyboardEnabled(false);
    // Once the keyboard is switched off, this release adds nothing to the two entries.
    director->getEventDispatcher()->dispatchEvent(&lift);
    EXPECT_EQ(layer->journal.size(), 2u);
}

TEST_F(LayerTest, AccelerometerSwitchTurnsTheDeviceSensorOnAndReceivesSamples)
{
    JournalLayer* layer = JournalLayer::create();
    scene->addChild(layer);

    // An interval set while the accelerometer is off is not passed on to Device, which still
    // reports 0.
    layer->setAccelerometerInterval(0.5);
    EXPECT_EQ(Device::getAccelerometerInterval(), 0.0f) << "off: the interval is not passed on";

    layer->setAccelerometerEnabled(true);
    EXPECT_TRUE(Device::isAccelerometerEnabled());
    // While on, the interval reaches Device and the host sensor unchanged.
    layer->setAccelerometerInterval(0.25);
    EXPECT_EQ(Device::getAccelerometerInterval(), 0.25f);

    // The switch turned the host sensor on and connected it: a sample along the device's y axis
    // arrives as x of the landscape interface.
    EXPECT_TRUE(host::Accelerometer::isEnabled());
    EXPECT_EQ(host::Accelerometer::getInterval(), 0.25);
    // pushSample returns true when the sample is delivered; with the sensor off it returns false.
    EXPECT_TRUE(host::Accelerometer::pushSample({ 0.0, -3.0, -1.0, 1.5 }));
    EXPECT_EQ(layer->journal, (Journal { "layer:acceleration 3" }));

    layer->setAccelerometerEnabled(false);
    EXPECT_FALSE(Device::isAccelerometerEnabled());
    EXPECT_FALSE(host::Accelerometer::pushSample({ 0.0, -3.0, -1.0, 1.5 })) << "the sensor is off again";
    // A dispatched acceleration event is not recorded either, as switching off removed the layer's
    // listener.
    EventAcceleration late(Acceleration {});
    director->getEventDispatcher()->dispatchEvent(&late);
    EXPECT_EQ(layer->journal.size(), 1u) << "the listener went with the switch";
}

}  // namespace
}  // namespace kite
