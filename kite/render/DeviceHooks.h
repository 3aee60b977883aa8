#pragma once

#include <functional>

#include "kite/core/Data.h"
#include "kite/render/Texture2D.h"

namespace kite {

// The device services that the render and scene folders use. The platform folder sits above them, so
// they cannot call its Device class: the platform fills these hooks when the program starts. An empty
// hook answers what a device without the service would.
struct DeviceHooks {
    // Renders system-font text as Device::getTextureDataForText does; no text when empty.
    std::function<Data(const char* text, const FontDefinition& definition, int alignment, int& width, int& height,
        bool& hasPremultipliedAlpha)>
        textureDataForText;
    // The width and height in pixels of what textureDataForText would give, without drawing it; false
    // when it would give nothing (and always when empty).
    std::function<bool(const char* text, const FontDefinition& definition, int alignment, int& width, int& height)>
        textureSizeForText;
    // Switches the accelerometer and sets its seconds between samples; nothing when empty.
    std::function<void(bool enabled)> setAccelerometerEnabled;
    std::function<void(float seconds)> setAccelerometerInterval;
    // Tells the frame driver how many seconds lie between frames; nothing when empty.
    std::function<void(double seconds)> setAnimationInterval;
};

// The process-wide hooks, for the platform to fill.
DeviceHooks& deviceHooks();

// What the lower folders call: the hook's work, or the default of a device without the service.
Data deviceTextureDataForText(const char* text, const FontDefinition& definition, int alignment, int& width,
    int& height, bool& hasPremultipliedAlpha);
bool deviceTextureSizeForText(
    const char* text, const FontDefinition& definition, int alignment, int& width, int& height);
void deviceSetAccelerometerEnabled(bool enabled);
void deviceSetAccelerometerInterval(float seconds);
void deviceSetAnimationInterval(double seconds);

}  // namespace kite
