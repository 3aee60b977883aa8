#pragma once

#include "kite/platform/ios/Application.h"

// The game's application object: tells the shell which GL surface to make, sets the director up and
// runs the main menu when launching has finished, and holds the frame loop and the music while the
// application is in the background. The shell reaches it only through kite::Application (its shared
// instance); exactly one lives, a global object of the program.
class AppDelegate : private kite::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    // Colour 8/8/8/8, depth 24, stencil 8.
    void initGLContextAttrs() override;
    // An 800 x 480 design area stretched over the whole screen, no statistics, 60 frames a second,
    // the screens' routes plugged in and the main menu running. Makes a GL view first when the shell
    // has not given the director one. True.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop and holds the music; sound effects play on.
    void applicationDidEnterBackground() override;
    // Starts the frame loop again and lets the music go on, when it was playing as the application
    // left: music switched off meanwhile stays silent.
    void applicationWillEnterForeground() override;

private:
    bool _musicWasPlaying = false;
};
