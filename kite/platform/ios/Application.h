#pragma once

#include "kite/platform/ios/ApplicationProtocol.h"

namespace kite {

// The engine's application object: the one shared instance through which the shell reaches the
// game's launch and background hooks and the director sets the frame rate. The game's delegate
// derives from it; constructing one makes it the shared instance. Main thread only.
class Application : public ApplicationProtocol {
public:
    // The shared instance: the most recently constructed application still alive, or null.
    static Application* getInstance();

    Application();
    // Clears the shared instance when it is this one.
    ~Application() override;

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Launches the game and, when that succeeds, starts the frame driver. 0 either way.
    int run();

    // Restarts the frame driver at this interval (seconds; 1/60 is one frame per display refresh).
    void setAnimationInterval(double interval) override;
    // From the first preferred language of the user; English for any language not in the list.
    LanguageType getCurrentLanguage() override;
    // At most two characters, in a buffer the next call overwrites.
    const char* getCurrentLanguageCode() override;
    Platform getTargetPlatform() override;
    // Opens an http or https page in the desktop's browser, when the shell allows that; otherwise the
    // link is only logged. False when nothing was opened (not allowed, not a web address, no opener).
    bool openURL(const char* url) override;
    // Off until the shell's settings allow it.
    static void setDesktopOpenerAllowed(bool allowed);
    // Told the view's new size in pixels after the window changed size (the device's rotation). The
    // engine's GL view has followed already; nothing more to do here.
    void applicationScreenSizeChanged(int newWidth, int newHeight) override;
};

}  // namespace kite
