// The program's entry point. Until the game exists it launches the engine the way the application
// shell will: GL context attributes, surface formats, the view on the host display (800x480, a
// window when a display exists, offscreen otherwise), the engine's GL view, the director, and the
// frame driver, here on a small demo scene of the engine's drawing (a colour layer and spinning,
// drifting sprites). It runs until the window closes or, with --frames N, for N display refreshes.
#include "host/Display.h"
#include "host/InputEvents.h"
#include "host/TickSource.h"
#include "kite/platform/ios/Application.h"
#include "kite/platform/ios/GLViewImpl.h"
#include "kite/platform/ios/KTDirectorCaller.h"
#include "kite/platform/ios/KTEAGLView.h"
#include "kite/scene/ActionEase.h"
#include "kite/scene/ActionInterval.h"
#include "kite/scene/Director.h"
#include "kite/scene/GLView.h"
#include "kite/scene/LayerColor.h"
#include "kite/scene/Scene.h"
#include "kite/scene/Sprite.h"

#include <cstdlib>
#include <cstring>

namespace {

// A colour layer and a ring of kites that turn and bob: the engine's own demo until the game runs.
kite::Scene* createDemoScene()
{
    kite::Scene* scene = kite::Scene::create();
    kite::LayerColor* sky = kite::LayerColor::create(kite::Color4B(40, 90, 160, 255), 800, 480);
    if (!scene || !sky)
        return nullptr;
    scene->addChild(sky);
    constexpr int kKites = 12;
    for (int i = 0; i < kKites; ++i) {
        kite::Sprite* sprite = kite::Sprite::create("demo/kite.png");
        if (!sprite)
            break;
        sprite->setPosition(kite::Vec2(70.0f + i * 60.0f, 240.0f));
        kite::MoveBy* rise = kite::MoveBy::create(1.0f + 0.1f * i, kite::Vec2(0, 120));
        kite::ActionInterval* bob = kite::Sequence::create(kite::EaseSineInOut::create(rise),
            kite::EaseSineInOut::create(rise->reverse()), nullptr);
        sprite->runAction(kite::RepeatForever::create(bob));
        sprite->runAction(kite::RepeatForever::create(kite::RotateBy::create(2.0f + 0.2f * i, 360)));
        sky->addChild(sprite);
    }
    return scene;
}

// Stands in for the game's application delegate.
class PlayApplication : public kite::Application {
public:
    void initGLContextAttrs() override { kite::GLView::setGLContextAttrs({ 8, 8, 8, 8, 24, 8 }); }

    bool applicationDidFinishLaunching() override
    {
        kite::Director* director = kite::Director::getInstance();
        kite::Scene* scene = createDemoScene();
        if (!director || !director->getOpenGLView() || !scene)
            return false;
        director->getOpenGLView()->setDesignResolutionSize(800, 480, kite::ResolutionPolicy::EXACT_FIT);
        director->setAnimationInterval(1.0 / 60.0);
        director->runWithScene(scene);
        return true;
    }

    void applicationDidEnterBackground() override { kite::Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { kite::Director::getInstance()->startAnimation(); }
};

// What the application controller hears from the window: quitting, and going to the background
// (minimised) and back, which it forwards to the application.
class AppController : public host::InputHandler {
public:
    explicit AppController(kite::Application* application)
        : _application(application)
    {
    }

    void quitRequested() override { _quit = true; }
    void windowMinimised(uint32_t) override { _application->applicationDidEnterBackground(); }
    void windowRestored(uint32_t) override { _application->applicationWillEnterForeground(); }
    bool quit() const { return _quit; }

private:
    kite::Application* _application;
    bool _quit = false;
};

// The number after --frames, or -1 (run until the window closes).
long framesToRun(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0)
            return std::strtol(argv[i + 1], nullptr, 10);
    }
    return -1;
}

int launchAndRun(PlayApplication& application, long frames)
{
    application.initGLContextAttrs();
    kite::GLViewImpl::chooseSurfaceFormats();
    KTEAGLView* view = KTEAGLView::viewWithFrame(
        KTEAGLView::mainScreenBounds(), kite::GLViewImpl::getPixelFormat(), kite::GLViewImpl::getDepthFormat());
    if (!view)
        return 1;
    kite::GLViewImpl* glView = kite::GLViewImpl::createWithEAGLView(view);
    kite::Director* director = kite::Director::getInstance();
    if (!glView || !director)
        return 1;
    director->setOpenGLView(glView);
    // Headless there is no screen to wait for: frames run back to back.
    if (view->context()->isHeadless())
        host::TickSource::setRefreshRate(0);

    application.run();
    if (!KTDirectorCaller::sharedDirectorCaller()->isRunning())
        return 1; // the launch failed

    AppController controller(&application);
    host::InputEvents::addHandler(&controller);
    for (long refresh = 0; !controller.quit() && (frames < 0 || refresh < frames); ++refresh) {
        host::InputEvents::pump();
        view->layoutIfNeeded();
        host::TickSource::runRefresh();
    }
    host::InputEvents::removeHandler(&controller);

    // The director purges itself on its next tick; that ends the GL view and the frame driver.
    director->end();
    director->mainLoop();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    PlayApplication application;
    return launchAndRun(application, framesToRun(argc, argv));
}
