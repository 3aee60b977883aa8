/*
 * Tests how KTAccelerometerDispatcher turns raw host accelerometer samples by the interface
 * orientation and delivers them to acceleration listeners. The first test calls remap directly.
 * The fixture builds on a running scene, adds a fixed-priority listener that copies each delivered
 * acceleration, and samples are injected through host::Accelerometer::pushSample. The dispatcher
 * and the sensor setting are shared, so TearDown turns the sensor off, restores orientation 3 and
 * removes the listener.
 */
#include "kite/platform/ios/KTAccelerometerDispatcher.h"

#include "host/Accelerometer.h"
#include "kite/core/EventListenerAcceleration.h"
#include "kite/platform/ios/Device.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"
#include "tests/support/DirectorTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace kite {
namespace {

TEST(KTAccelerometerDispatcherTest, SamplesTurnWithTheInterfaceOrientation)
{
    // The values are x, y, z and timestamp in aggregate order. Only x and y are turned.
    const host::AccelerationSample sample { 0.1, 0.2, 0.9, 4.5 };
    const struct {
        int orientation;
        double x;
        double y;
    } cases[] = {
        { 1, 0.1, 0.2 },  // portrait
        { 2, -0.2, -0.1 },  // upside down
        { 3, -0.2, 0.1 },  // landscape right
        { 4, 0.2, -0.1 },  // landscape left
        { 0, 0.1, 0.2 },  // unknown: as read
        { 7, 0.1, 0.2 },
    };
    // Orientation 2 gives (-y,-x), so (0.1,0.2) becomes (-0.2,-0.1). Orientation 3 gives (-y,x)
    // and 4 gives (y,-x). A value of 0, or one outside 1..4 such as 7, passes the sample through
    // as read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        const Acceleration turned = KTAccelerometerDispatcher::remap(sample, c.orientation);
        EXPECT_DOUBLE_EQ(turned.x, c.x);
        EXPECT_DOUBLE_EQ(turned.y, c.y);
        EXPECT_DOUBLE_EQ(turned.z, 0.9);
        EXPECT_DOUBLE_EQ(turned.timestamp, 4.5);
    }
}

class KTAccelerometerDispatchTest : public test::RunningSceneTest {
protected:
    void TearDown() override
    {
        Device::setAccelerometerEnabled(false);
        // 3 is the starting orientation, as the test checks. Restoring it keeps later tests
        // independent of this one.
        KTAccelerometerDispatcher::sharedAccelerometerDispather()->setInterfaceOrientation(3);
        director->getEventDispatcher()->removeEventListener(listener);
    }

    EventListenerAcceleration* listen()
    {
        // Stores a copy of each delivered acceleration, in delivery order.
        listener = EventListenerAcceleration::create(
            [this](Acceleration* acceleration, Event*) { received.push_back(*acceleration); });
        director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        return listener;
    }

    EventListenerAcceleration* listener = nullptr;
    std::vector<Acceleration> received;
};

TEST_F(KTAccelerometerDispatchTest, InjectedSamplesReachListenersTurnedWhileTheSensorIsOn)
{
    KTAccelerometerDispatcher* dispatcher = KTAccelerometerDispatcher::sharedAccelerometerDispather();
    EXPECT_EQ(dispatcher->interfaceOrientation(), 3) << "landscape right unless set";
    listen();

    // pushSample reports whether the sample was delivered. While the sensor is off it returns
    // false.
    EXPECT_FALSE(host::Accelerometer::pushSample({ 0.1, 0.2, 0.9, 1.0 })) << "off: nothing is delivered";
    Device::setAccelerometerEnabled(true);
    Device::setAccelerometerInterval(0.05f);
    EXPECT_DOUBLE_EQ(host::Accelerometer::getInterval(), 0.05f);

    // At orientation 3 this sample becomes (-0.2,0.1). After the switch to 4, the next one becomes
    // (0.2,-0.1).
    EXPECT_TRUE(host::Accelerometer::pushSample({ 0.1, 0.2, 0.9, 1.0 }));
    dispatcher->setInterfaceOrientation(4);
    EXPECT_TRUE(host::Accelerometer::pushSample({ 0.1, 0.2, 0.9, 2.0 }));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_DOUBLE_EQ(received[0].x, -0.2);
    EXPECT_DOUBLE_EQ(received[0].y, 0.1);
    EXPECT_DOUBLE_EQ(received[1].x, 0.2);
    EXPECT_DOUBLE_EQ(received[1].y, -0.1);
    EXPECT_DOUBLE_EQ(received[1].timestamp, 2.0);

    Device::setAccelerometerEnabled(false);
    // Turning the sensor off again stops delivery, so received stays at two.
    EXPECT_FALSE(host::Accelerometer::pushSample({ 0.1, 0.2, 0.9, 3.0 }));
    EXPECT_EQ(received.size(), 2u);
}

}  // namespace
}  // namespace kite
