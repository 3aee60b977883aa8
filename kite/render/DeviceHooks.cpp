/*
 * Holds one process-wide set of device hooks and forwards each call to its hook, answering as a
 * device without the service would when the hook is empty.
 */
#include "kite/render/DeviceHooks.h"

namespace kite {

DeviceHooks& deviceHooks()
{
    // A function-local static is built on first call, so the hooks can be filled from code that
    // runs during static initialisation.
    static DeviceHooks hooks;
    return hooks;
}

Data deviceTextureDataForText(const char* text, const FontDefinition& definition, int alignment, int& width,
    int& height, bool& hasPremultipliedAlpha)
{
    const auto& hook = deviceHooks().textureDataForText;
    return hook ? hook(text, definition, alignment, width, height, hasPremultipliedAlpha) : Data();
}

bool deviceTextureSizeForText(
    const char* text, const FontDefinition& definition, int alignment, int& width, int& height)
{
    const auto& hook = deviceHooks().textureSizeForText;
    // Short-circuits on an empty hook, which leaves width and height untouched.
    return hook && hook(text, definition, alignment, width, height);
}

void deviceSetAccelerometerEnabled(bool enabled)
{
    if (const auto& hook = deviceHooks().setAccelerometerEnabled)
        hook(enabled);
}

void deviceSetAccelerometerInterval(float seconds)
{
    if (const auto& hook = deviceHooks().setAccelerometerInterval)
        hook(seconds);
}

void deviceSetAnimationInterval(double seconds)
{
    if (const auto& hook = deviceHooks().setAnimationInterval)
        hook(seconds);
}

}  // namespace kite
