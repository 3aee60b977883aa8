/*
 * Runs the shell application: main builds a controller with a NullAdClient and settings from the
 * environment, launches, then refreshes until quit or a frame limit, and finally terminates.
 * Launching creates the GL view (with one fallback format), gives it to the director, sets up the
 * banner controller and the shell services, then starts the application. Each refresh pumps input,
 * applies any pending resize of the engine's window, then ticks. Window notices arrive through the
 * input handler registered in the constructor. willTerminate runs its teardown once, so the
 * destructor's later call does nothing.
 */
#include "shell/ios/AppController.h"

#include "host/Display.h"
#include "host/TickSource.h"
#include "host/UserDefaults.h"
#include "kite/audio/SimpleAudioEngine.h"
#include "kite/core/Log.h"
#include "kite/platform/ios/Application.h"
#include "kite/platform/ios/GLViewImpl.h"
#include "kite/platform/ios/KTDirectorCaller.h"
#include "kite/platform/ios/KTEAGLView.h"
#include "kite/scene/Director.h"
#include "kite/scene/GLView.h"
#include "shell/ios/BannerViewController.h"
#include "shell/ios/IOSShareManager.h"

#include <cstdlib>
#include <cstring>

namespace {

// The depth format of 16-bit depth and no stencil: what a display that refuses 24/8 is asked for.
constexpr uint32_t kDepth16 = 0x81A5;

// The number after --frames, or -1 (run until the window closes).
long framesToRun(int argc, char** argv)
{
    // The bound i + 1 < argc ignores a trailing --frames that has no value, and the first --frames
    // wins. strtol gives 0 for text that is not a number, so "--frames x" runs no refreshes, while
    // "--frames 120" runs 120.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0)
            return std::strtol(argv[i + 1], nullptr, 10);
    }
    return -1;
}

}  // namespace

AppController::AppController(kite::Application& application, const ShellSettings& settings, AdClient& adClient)
    : _application(application), _settings(settings), _adClient(adClient)
{
    kite::Application::setDesktopOpenerAllowed(settings.openLinksOnDesktop);
    // The handler stays registered for the controller's lifetime; the destructor removes it before
    // tearing down.
    host::InputEvents::addHandler(this);
}

AppController::~AppController()
{
    host::InputEvents::removeHandler(this);
    willTerminate();
}

KTEAGLView* AppController::createView()
{
    _application.initGLContextAttrs();
    kite::GLViewImpl::chooseSurfaceFormats();
    const kite::Rect bounds = KTEAGLView::mainScreenBounds();
    KTEAGLView* view
        = KTEAGLView::viewWithFrame(bounds, kite::GLViewImpl::getPixelFormat(), kite::GLViewImpl::getDepthFormat());
    if (!view) {
        kite::log("AppController: the display refused the surface asked for; trying 16-bit colour and depth");
        view = KTEAGLView::viewWithFrame(bounds, kEAGLColorFormatRGB565, kDepth16);
    }
    return view;
}

bool AppController::didFinishLaunching()
{
    _view = createView();
    if (!_view)
        return false;
    // The view is held until willTerminate releases it.
    _view->retain();

    kite::Director* director = kite::Director::getInstance();
    kite::GLViewImpl* glView = kite::GLViewImpl::createWithEAGLView(_view);
    if (!director || !glView)
        return false;
    // The GL view is set before the banner controller and services are created, so they start on a
    // running display.
    director->setOpenGLView(glView);
    // Headless there is no screen to wait for: frames run back to back.
    if (_view->context()->isHeadless())
        host::TickSource::setRefreshRate(0);

    // Over the game, with the first banner and interstitial requested and the promotion list on its way.
    _bannerViewController = std::make_unique<BannerViewController>(
        _adClient, _settings, [this](const std::string& link) { _application.openURL(link.c_str()); });
    _bannerViewController->viewDidLoad();
    // The game's first scene already asks for the banner and the panel.
    ShellServices::install(this);

    _application.run();
    IOSShareManager* share = IOSShareManager::getInstance();
    share->setViewController(_view);
    share->setShareLink(_settings.shareLink);
    share->setShareMessage(_settings.shareMessage);
    // Launching succeeds only if the frame driver is running after run().
    return KTDirectorCaller::sharedDirectorCaller()->isRunning();
}

void AppController::runRefresh()
{
    host::InputEvents::pump();
    if (_view)
        _view->layoutIfNeeded();
    // After the events, when the engine's view has taken the new size whatever order the window's
    // notices reached the handlers in.
    if (_viewResized) {
        // The flag is cleared before the handler runs, so a resize reported during viewDidResize
        // waits for the next refresh.
        _viewResized = false;
        viewDidResize();
    }
    host::TickSource::runRefresh();
}

void AppController::willTerminate()
{
    if (_terminated)
        return;
    _terminated = true;
    // Services are uninstalled first, so no banner request reaches the controller while it is
    // being destroyed.
    ShellServices::install(nullptr);
    if (_bannerViewController)
        _bannerViewController->promoPanel().stop();
    _bannerViewController.reset();
    if (kite::Director* director = kite::Director::getInstance(); director && _view) {
        // The director purges itself on its next frame; that ends the GL view and the frame driver.
        director->end();
        // A single mainLoop call makes the director act on end() now instead of on a frame that
        // will not come.
        director->mainLoop();
    }
    if (_view) {
        _view->release();
        _view = nullptr;
    }
    // User defaults are synchronised and audio is shut down last, after the director and the view
    // are gone.
    host::UserDefaults::standard().synchronize();
    kite::audio::SimpleAudioEngine::end();
}

void AppController::viewDidResize()
{
    kite::Director* director = kite::Director::getInstance();
    kite::GLView* glView = director ? director->getOpenGLView() : nullptr;
    // Nothing happens unless the director, its GL view and the EAGL view all exist.
    if (auto* view = glView ? static_cast<KTEAGLView*>(glView->getEAGLView()) : nullptr)
        _application.applicationScreenSizeChanged(view->getWidth(), view->getHeight());
}

void AppController::windowSizeChanged(uint32_t windowId)
{
    // Only the engine's own window counts; the resize itself is applied in the next runRefresh.
    if (_view && windowId == _view->windowId())
        _viewResized = true;
}

void AppController::windowMinimised(uint32_t)
{
    _application.applicationDidEnterBackground();
}

void AppController::windowRestored(uint32_t)
{
    _application.applicationWillEnterForeground();
}

void AppController::relay(void (BannerViewController::*request)())
{
    // All five banner requests pass through here, so a request after willTerminate has reset the
    // controller is ignored.
    if (_bannerViewController)
        (_bannerViewController.get()->*request)();
}

void AppController::hideMyBanner()
{
    relay(&BannerViewController::hideMyview);
}
void AppController::showMyBanner()
{
    relay(&BannerViewController::showMyview);
}
void AppController::hideAdBanner()
{
    relay(&BannerViewController::hideBanner);
}
void AppController::showAdBanner()
{
    relay(&BannerViewController::showBanner);
}
void AppController::showAdInterstitial()
{
    relay(&BannerViewController::showInit);
}

int AppController::main(int argc, char** argv)
{
    kite::Application* application = kite::Application::getInstance();
    if (!application) {
        kite::log("AppController: no application delegate was constructed");
        return 1;
    }
    NullAdClient adClient;
    AppController controller(*application, ShellSettings::fromEnvironment(), adClient);
    if (!controller.didFinishLaunching())
        return 1;
    const long frames = framesToRun(argc, argv);
    // A negative count runs until quit is requested. With --frames 3, refreshes 0, 1 and 2 run.
    for (long refresh = 0; !controller.isQuitRequested() && (frames < 0 || refresh < frames); ++refresh)
        controller.runRefresh();
    controller.willTerminate();
    return 0;
}
