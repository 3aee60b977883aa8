/*
 * Checks that the static accelerometer passes a sample to its one handler only while it is enabled
 * and a handler is set; pushSample's result tells whether the sample was delivered. The state is
 * process-wide, so each test sets what it relies on.
 */
#include "host/Accelerometer.h"

#include <gtest/gtest.h>
#include <vector>

namespace host {
namespace {

TEST(AccelerometerTest, SamplesReachTheHandlerOnlyWhileTheSensorIsOn)
{
    std::vector<AccelerationSample> received;
    Accelerometer::setSampleHandler([&](const AccelerationSample& sample) { received.push_back(sample); });

    EXPECT_FALSE(Accelerometer::isEnabled());
    // While the sensor is off the handler is not called and the push reports false.
    EXPECT_FALSE(Accelerometer::pushSample({ 1.0, 2.0, 3.0, 0.5 }));

    Accelerometer::setEnabled(true);
    Accelerometer::setInterval(0.1);
    EXPECT_TRUE(Accelerometer::pushSample({ 1.0, 2.0, 3.0, 0.5 }));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].y, 2.0);
    EXPECT_EQ(received[0].timestamp, 0.5);
    EXPECT_EQ(Accelerometer::getInterval(), 0.1);

    Accelerometer::setSampleHandler(nullptr);
    EXPECT_FALSE(Accelerometer::pushSample({})) << "no handler: dropped";
}

TEST(AccelerometerTest, AHandlerMayReplaceItselfWhileCalled)
{
    int calls = 0;
    Accelerometer::setEnabled(true);
    Accelerometer::setSampleHandler([&](const AccelerationSample&) {
        ++calls;
        // The handler clears itself while it runs; the next push finds no handler, which is why
        // the handler ran only once.
        Accelerometer::setSampleHandler(nullptr);
    });
    EXPECT_TRUE(Accelerometer::pushSample({}));
    EXPECT_FALSE(Accelerometer::pushSample({}));
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace host
