#pragma once

#include "kite/core/Data.h"
#include "kite/core/math/Geometry.h"
#include "kite/render/Texture2D.h"

#include <string>

namespace kite {

// What the engine asks of the device it runs on: the accelerometer switches and system-font text
// rendering and measuring. The platform hands these to the lower folders through DeviceHooks when the
// program starts.
class Device {
public:
    // Switching on connects the host's motion sensor: its samples reach the director's event
    // dispatcher as acceleration events, turned to the interface orientation (KTAccelerometerDispatcher).
    static void setAccelerometerEnabled(bool enabled);
    static bool isAccelerometerEnabled();
    // Seconds between samples.
    static void setAccelerometerInterval(float interval);
    static float getAccelerometerInterval();

    // Renders UTF-8 text with a system font into width x height x 4 bytes of RGBA with premultiplied
    // alpha, first row at the top. alignment holds the vertical placement in the high nibble (1 top,
    // 2 bottom, 3 centre) and the horizontal one in the low nibble (1 left, 2 right, 3 centre). When
    // nothing can be rendered the result is empty and the outputs are untouched.
    static Data getTextureDataForText(const char* text, const FontDefinition& textDefinition, int alignment, int& width,
        int& height, bool& hasPremultipliedAlpha);
    // The width and height getTextureDataForText would give the text, without drawing it; false, with
    // the outputs untouched, when it would give nothing.
    static bool getTextureSizeForText(
        const char* text, const FontDefinition& textDefinition, int alignment, int& width, int& height);
    // The size of the text's lines as getTextureDataForText lays them out in the named font and size:
    // wrapped at the box width, without the box, the stroke or the bitmap's size cap. A box side of 0
    // or less is unbounded. Zero when nothing can be rendered.
    static Size measureText(const char* text, const std::string& fontName, int fontSize, const Size& box);
};

} // namespace kite
