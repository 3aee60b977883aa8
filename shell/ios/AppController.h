#pragma once

#include "game/ShellServices.h"
#include "host/InputEvents.h"
#include "shell/ios/ShellSettings.h"

#include <memory>

namespace kite {
class Application;
}
class AdClient;
class BannerViewController;
class KTEAGLView;

// The application controller: turns the launch into a running engine on the host (the view on the
// screen, the banner view controller over it, the engine's GL view and the director, the game's
// application delegate), pumps the window system's events once a display refresh, forwards going to
// the background and back and the window's new sizes to the delegate, relays the game's five requests to the banner view
// controller (it is the game's shell services from launch to quit), and ends the engine when the
// program quits. Main thread only.
class AppController : public ShellServices, private host::InputHandler {
public:
    // application: the game's delegate. The ad client must outlive the controller.
    AppController(kite::Application& application, const ShellSettings& settings, AdClient& adClient);
    ~AppController() override;

    AppController(const AppController&) = delete;
    AppController& operator=(const AppController&) = delete;

    // The launch, in the order the engine relies on: the delegate's GL context attributes, the surface
    // formats (16-bit colour and depth when the display refuses what was asked), the view on the host's
    // screen, the engine's GL view given to the director, the banner view controller over it, the
    // delegate's launch with the frame driver, the share routine. False when no view opens or the
    // launch fails.
    bool didFinishLaunching();
    // One display refresh: the window system's events, a pending layout (the delegate then hears a new
    // window size), then a frame when one is due.
    void runRefresh();
    bool isQuitRequested() const { return _quitRequested; }
    // Ends the engine: stops the promotion panel's worker, ends the director (its GL view and the
    // frame driver with it), writes the settings out and ends the audio. Runs once.
    void willTerminate();

    // The game's requests, relayed to the banner view controller: the promotion panel, the banner and
    // the interstitial.
    void hideMyBanner();
    void showMyBanner();
    void hideAdBanner() override;
    void showAdBanner() override;
    void showAdInterstitial() override;
    void hidePromoPanel() override { hideMyBanner(); }
    void showPromoPanel() override { showMyBanner(); }

    BannerViewController* bannerViewController() const { return _bannerViewController.get(); }
    KTEAGLView* view() const { return _view; }

    // The process entry's work, for the delegate constructed before main: launches, runs until the
    // window closes (or for "--frames N" refreshes), ends. The process's exit status.
    static int main(int argc, char** argv);

private:
    KTEAGLView* createView();
    void relay(void (BannerViewController::*request)());

    // As the root view controller after a rotation: the delegate hears the view's size in pixels.
    void viewDidResize();

    void quitRequested() override { _quitRequested = true; }
    void windowMinimised(uint32_t windowId) override;
    void windowRestored(uint32_t windowId) override;
    void windowSizeChanged(uint32_t windowId) override;

    kite::Application& _application;
    ShellSettings _settings;
    AdClient& _adClient;
    KTEAGLView* _view = nullptr;  // retained
    std::unique_ptr<BannerViewController> _bannerViewController;
    bool _quitRequested = false;
    // The view's window changed size during this refresh's events.
    bool _viewResized = false;
    bool _terminated = false;
};
