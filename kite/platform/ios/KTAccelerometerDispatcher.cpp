/*
 * Bridges the host's motion sensor to the engine. One dispatcher lives for the whole process.
 * Enabling it installs a host handler that calls accelerometer() for each sample. Each sample is
 * turned by the stored interface orientation, kept in _acceleration and sent as an
 * EventAcceleration through the director's event dispatcher.
 */
#include "kite/platform/ios/KTAccelerometerDispatcher.h"

#include "host/Accelerometer.h"
#include "kite/core/Log.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"

KTAccelerometerDispatcher* KTAccelerometerDispatcher::sharedAccelerometerDispather()
{
    // Lives as long as the process, like the device's sensor.
    static KTAccelerometerDispatcher dispatcher;
    return &dispatcher;
}

void KTAccelerometerDispatcher::setAccelerometerEnabled(bool enabled)
{
    // The handler captures this, which stays valid because the instance is a function-local
    // static. Disabling installs an empty handler, so no sample reaches the dispatcher.
    host::Accelerometer::setSampleHandler(enabled ? host::Accelerometer::SampleHandler(
                                              [this](const host::AccelerationSample& sample) { accelerometer(sample); })
                                                  : host::Accelerometer::SampleHandler());
    // The handler is set before the sensor is enabled, so the first sample already finds it.
    host::Accelerometer::setEnabled(enabled);
}

void KTAccelerometerDispatcher::setAccelerometerInterval(float interval)
{
    host::Accelerometer::setInterval(interval);
}

kite::Acceleration KTAccelerometerDispatcher::remap(const host::AccelerationSample& sample, int orientation)
{
    // The sensor reads along the device's portrait axes; the interface may be turned from them.
    kite::Acceleration acceleration;
    acceleration.x = sample.x;
    acceleration.y = sample.y;
    acceleration.z = sample.z;
    acceleration.timestamp = sample.timestamp;
    // For example, under LANDSCAPE_RIGHT a sample with x 0.5 and y -0.2 becomes x 0.2 and y 0.5; z
    // is unchanged.
    switch (static_cast<KTInterfaceOrientation>(orientation)) {
    case KTInterfaceOrientation::PORTRAIT:
        break;
    case KTInterfaceOrientation::PORTRAIT_UPSIDE_DOWN:
        acceleration.x = -sample.y;
        acceleration.y = -sample.x;
        break;
    case KTInterfaceOrientation::LANDSCAPE_RIGHT:
        acceleration.x = -sample.y;
        acceleration.y = sample.x;
        break;
    case KTInterfaceOrientation::LANDSCAPE_LEFT:
        acceleration.x = sample.y;
        acceleration.y = -sample.x;
        break;
    default:
        // An unknown orientation is logged, and the sample's axes pass through unchanged.
        kite::log("KTAccelerometerDispatcher: unknow orientation %d", orientation);
        break;
    }
    return acceleration;
}

void KTAccelerometerDispatcher::accelerometer(const host::AccelerationSample& sample)
{
    // The turned value is kept in the member, and the event is built from that stored copy.
    _acceleration = remap(sample, _orientation);
    kite::EventAcceleration event(_acceleration);
    // Without a director, the sample is still stored but no event is sent.
    if (kite::Director* director = kite::Director::getInstance())
        director->getEventDispatcher()->dispatchEvent(&event);
}
