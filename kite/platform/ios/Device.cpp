#include "kite/platform/ios/Device.h"

namespace kite {

namespace {

bool g_accelerometerEnabled = false;
float g_accelerometerInterval = 0.0f;

} // namespace

void Device::setAccelerometerEnabled(bool enabled)
{
    g_accelerometerEnabled = enabled;
}

bool Device::isAccelerometerEnabled()
{
    return g_accelerometerEnabled;
}

void Device::setAccelerometerInterval(float interval)
{
    g_accelerometerInterval = interval;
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
