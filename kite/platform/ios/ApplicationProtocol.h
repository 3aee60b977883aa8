#pragma once

#include <cstdint>

namespace kite {

// What every platform's application object answers. The game's application delegate implements the
// launch and background hooks; the platform implements the rest.
class ApplicationProtocol {
public:
    // Languages by the number the game can switch on.
    enum class LanguageType : int32_t {
        ENGLISH = 0,
        CHINESE = 1,
        FRENCH = 2,
        ITALIAN = 3,
        GERMAN = 4,
        SPANISH = 5,
        DUTCH = 6,
        RUSSIAN = 7,
        KOREAN = 8,
        JAPANESE = 9,
        HUNGARIAN = 10,
        PORTUGUESE = 11,
        ARABIC = 12,
        NORWEGIAN = 13,
        POLISH = 14,
    };

    // Kinds of device.
    enum class Platform : int32_t {
        OS_IPHONE = 4,
        OS_IPAD = 5,
    };

    // The application outlives the engine: this is where the script-engine holder and the
    // autorelease pool stack go, in that order.
    virtual ~ApplicationProtocol();

    // Configures the director and runs the first scene; false stops the launch.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // Frame interval in seconds.
    virtual void setAnimationInterval(double interval) = 0;
    // Sets the GL view's context attributes before the surface is created.
    virtual void initGLContextAttrs() { }
    virtual LanguageType getCurrentLanguage() = 0;
    // Two-letter code of the preferred language.
    virtual const char* getCurrentLanguageCode() = 0;
    virtual Platform getTargetPlatform() = 0;
    virtual bool openURL(const char* url) = 0;
    // New surface size in pixels after a rotation.
    virtual void applicationScreenSizeChanged(int newWidth, int newHeight) = 0;
};

} // namespace kite
