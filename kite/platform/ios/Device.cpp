/*
 * Implements Device's static calls on this host. At static initialisation it fills DeviceHooks
 * with pointers to these calls, so other engine code reaches the device only through those hooks.
 * The accelerometer switches record each setting in file-level variables and forward it to the
 * shared KTAccelerometerDispatcher. The text calls turn a FontDefinition, or a font name, size and
 * box, into a host::TextStyle and leave drawing and measuring to host::TextRasterizer.
 */
#include "kite/platform/ios/Device.h"

#include "host/TextRasterizer.h"
#include "kite/platform/ios/Application.h"
#include "kite/platform/ios/KTAccelerometerDispatcher.h"
#include "kite/render/DeviceHooks.h"

#include <cstdlib>
#include <cstring>

namespace kite {

namespace {

// The getters return these copies, not the sensor's state: the last values set, or false and 0
// before any call.
bool g_accelerometerEnabled = false;
float g_accelerometerInterval = 0.0f;

// The render and scene folders reach the device through hooks; they are filled before main runs.
bool installDeviceHooks()
{
    DeviceHooks& hooks = deviceHooks();
    hooks.textureDataForText = &Device::getTextureDataForText;
    hooks.textureSizeForText = &Device::getTextureSizeForText;
    hooks.setAccelerometerEnabled = &Device::setAccelerometerEnabled;
    hooks.setAccelerometerInterval = &Device::setAccelerometerInterval;
    // The animation interval goes to the Application instance; when there is none yet, the request
    // is dropped.
    hooks.setAnimationInterval = [](double seconds) {
        if (Application* application = Application::getInstance())
            application->setAnimationInterval(seconds);
    };
    return true;
}

// The value itself is never read: its initialiser is what runs the install, and [[maybe_unused]]
// keeps the compiler from warning about the unread constant.
[[maybe_unused]] const bool g_deviceHooksInstalled = installDeviceHooks();

// Shared by both text paths. measureText needs only the font and the box, so alignment, colours
// and stroke keep TextStyle's defaults there.
host::TextStyle fontStyle(const std::string& fontName, int fontSize, const Size& box)
{
    host::TextStyle style;
    style.fontName = fontName;
    style.fontSize = fontSize;
    style.boxWidth = box.width;
    style.boxHeight = box.height;
    return style;
}

// Everything of the definition the text's drawing reads.
host::TextStyle textStyle(const FontDefinition& textDefinition, int alignment)
{
    // Only the red, green and blue channels of the fill and stroke colours are copied; no alpha
    // value is taken from the definition.
    host::TextStyle style = fontStyle(textDefinition._fontName, textDefinition._fontSize, textDefinition._dimensions);
    style.alignment = alignment;
    style.fill[0] = textDefinition._fontFillColor.r;
    style.fill[1] = textDefinition._fontFillColor.g;
    style.fill[2] = textDefinition._fontFillColor.b;
    style.stroke = textDefinition._stroke._strokeEnabled;
    style.strokeColor[0] = textDefinition._stroke._strokeColor.r;
    style.strokeColor[1] = textDefinition._stroke._strokeColor.g;
    style.strokeColor[2] = textDefinition._stroke._strokeColor.b;
    style.strokeSize = textDefinition._stroke._strokeSize;
    return style;
}

}  // namespace

void Device::setAccelerometerEnabled(bool enabled)
{
    g_accelerometerEnabled = enabled;
    KTAccelerometerDispatcher::sharedAccelerometerDispather()->setAccelerometerEnabled(enabled);
}

bool Device::isAccelerometerEnabled()
{
    return g_accelerometerEnabled;
}

void Device::setAccelerometerInterval(float interval)
{
    g_accelerometerInterval = interval;
    KTAccelerometerDispatcher::sharedAccelerometerDispather()->setAccelerometerInterval(interval);
}

float Device::getAccelerometerInterval()
{
    return g_accelerometerInterval;
}

Data Device::getTextureDataForText(const char* text, const FontDefinition& textDefinition, int alignment, int& width,
    int& height, bool& hasPremultipliedAlpha)
{
    host::TextBitmap bitmap;
    // On a failed render the result is an empty Data, and width, height and the alpha flag keep
    // whatever the caller passed in.
    if (!host::TextRasterizer::render(text, textStyle(textDefinition, alignment), bitmap))
        return Data();
    // bitmap is a local that goes away at return, so its pixels are copied into a separate malloc
    // buffer. If that allocation fails, the result is empty and the outputs are again left
    // untouched.
    auto* bytes = static_cast<unsigned char*>(std::malloc(bitmap.rgba.size()));
    if (!bytes)
        return Data();
    std::memcpy(bytes, bitmap.rgba.data(), bitmap.rgba.size());
    Data data;
    data.fastSet(bytes, static_cast<int64_t>(bitmap.rgba.size()));
    // The outputs are written only on success. The rasterizer's bitmap is always reported as
    // premultiplied.
    width = bitmap.width;
    height = bitmap.height;
    hasPremultipliedAlpha = true;
    return data;
}

bool Device::getTextureSizeForText(
    const char* text, const FontDefinition& textDefinition, int alignment, int& width, int& height)
{
    // Builds the same style as getTextureDataForText, so the size returned here matches the bitmap
    // that call would produce.
    return host::TextRasterizer::bitmapSize(text, textStyle(textDefinition, alignment), width, height);
}

Size Device::measureText(const char* text, const std::string& fontName, int fontSize, const Size& box)
{
    int width = 0;
    int height = 0;
    // A failed measure returns Size::ZERO; the local zeros are never converted.
    if (!host::TextRasterizer::measure(text, fontStyle(fontName, fontSize, box), width, height))
        return Size::ZERO;
    return Size(static_cast<float>(width), static_cast<float>(height));
}

}  // namespace kite
