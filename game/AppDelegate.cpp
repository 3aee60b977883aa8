/*
 * Handles the shell's life-cycle calls. Launching sets up the director and its view, then starts
 * the first scene. The background and foreground calls come in pairs, and _musicWasPlaying carries
 * the music state from one to the other.
 */
#include "game/AppDelegate.h"

#include "game/GameAudio.h"
#include "game/GameScreens.h"
#include "game/HelloWorld.h"
#include "kite/platform/ios/GLViewImpl.h"
#include "kite/scene/Director.h"
#include "kite/scene/GLView.h"

namespace {

constexpr float kDesignWidth = 800.0f;
constexpr float kDesignHeight = 480.0f;

}  // namespace

void AppDelegate::initGLContextAttrs()
{
    kite::GLView::setGLContextAttrs({ 8, 8, 8, 8, 24, 8 });
}

bool AppDelegate::applicationDidFinishLaunching()
{
    kite::Director* director = kite::Director::getInstance();
    kite::GLView* glView = director->getOpenGLView();
    // A view is made only when the director has none, so a view the shell set keeps its place.
    if (!glView) {
        glView = kite::GLViewImpl::create("My Game");
        director->setOpenGLView(glView);
    }
    if (glView)
        glView->setDesignResolutionSize(kDesignWidth, kDesignHeight, kite::ResolutionPolicy::EXACT_FIT);
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);

    installScreenRoutes();
    director->runWithScene(HelloWorld::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    kite::Director::getInstance()->stopAnimation();
    // This is read before pauseMusic so it records the music's state at the moment the application
    // left.
    _musicWasPlaying = GameAudio::isMusicPlaying();
    GameAudio::pauseMusic();
}

void AppDelegate::applicationWillEnterForeground()
{
    kite::Director::getInstance()->startAnimation();
    if (_musicWasPlaying)
        GameAudio::resumeMusic();
    // Cleared either way, so a second foreground call without a background call in between does
    // not resume the music.
    _musicWasPlaying = false;
}
