#include "kite/platform/ios/Device.h"

#include "host/Accelerometer.h"
#include "kite/core/EventAcceleration.h"
#include "kite/platform/ios/Application.h"
#include "kite/render/DeviceHooks.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"

namespace kite {

namespace {

bool g_accelerometerEnabled = false;
float g_accelerometerInterval = 0.0f;

// The sensor reads along the device's portrait axes; the game's interface is held landscape with the
// home side on the right, so x and y turn a quarter round before they reach the engine.
void dispatchAcceleration(const host::AccelerationSample& sample)
{
    Acceleration acceleration;
    acceleration.x = -sample.y;
    acceleration.y = sample.x;
    acceleration.z = sample.z;
    acceleration.timestamp = sample.timestamp;
    EventAcceleration event(acceleration);
    if (Director* director = Director::getInstance())
        director->getEventDispatcher()->dispatchEvent(&event);
}

// The render and scene folders reach the device through hooks; they are filled before main runs.
bool installDeviceHooks()
{
    DeviceHooks& hooks = deviceHooks();
    hooks.textureDataForText = &Device::getTextureDataForText;
    hooks.setAccelerometerEnabled = &Device::setAccelerometerEnabled;
    hooks.setAccelerometerInterval = &Device::setAccelerometerInterval;
    hooks.setAnimationInterval = [](double seconds) {
        if (Application* application = Application::getInstance())
            application->setAnimationInterval(seconds);
    };
    return true;
}

[[maybe_unused]] const bool g_deviceHooksInstalled = installDeviceHooks();

} // namespace

void Device::setAccelerometerEnabled(bool enabled)
{
    g_accelerometerEnabled = enabled;
    host::Accelerometer::setSampleHandler(enabled ? &dispatchAcceleration : host::Accelerometer::SampleHandler());
    host::Accelerometer::setEnabled(enabled);
}

bool Device::isAccelerometerEnabled()
{
    return g_accelerometerEnabled;
}

void Device::setAccelerometerInterval(float interval)
{
    g_accelerometerInterval = interval;
    host::Accelerometer::setInterval(interval);
}

float Device::getAccelerometerInterval()
{
    return g_accelerometerInterval;
}

Data Device::getTextureDataForText(const char* /*text*/, const FontDefinition& /*textDefinition*/, int /*alignment*/,
    int& /*width*/, int& /*height*/, bool& /*hasPremultipliedAlpha*/)
{
    // No font rasteriser is wired in yet, so no text can be rendered.
    return Data();
}

} // namespace kite
