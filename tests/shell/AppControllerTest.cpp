/*
 * Drives the iOS shell's AppController on an SDL host, with a RecordingDelegate standing in for
 * the game and a NullAdClient that counts ad requests. Each test calls didFinishLaunching first,
 * then runRefresh once per frame, with input pushed as SDL events. The first test ends with
 * willTerminate. The checks follow the Director, the view, the banner view controller, the share
 * manager and the saved settings through that order.
 */
#include "shell/ios/AppController.h"

#include "game/ShellServices.h"
#include "host/Display.h"
#include "host/UserDefaults.h"
#include "kite/core/UserDefault.h"
#include "kite/platform/ios/Application.h"
#include "kite/platform/ios/KTDirectorCaller.h"
#include "kite/platform/ios/KTEAGLView.h"
#include "kite/scene/Director.h"
#include "kite/scene/GLView.h"
#include "kite/scene/Scene.h"
#include "kite/ui/Widget.h"
#include "shell/ios/AdClient.h"
#include "shell/ios/BannerViewController.h"
#include "shell/ios/IOSShareManager.h"
#include "tests/support/SDLEvents.h"
#include "tests/support/ScratchFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The game's delegate as the shell sees it: it notes what it is asked and runs a first scene.
class RecordingDelegate : public kite::Application {
public:
    // The view is created with these attributes, which the test checks later as its RGBA8 pixel
    // format and its depth format.
    void initGLContextAttrs() override
    {
        calls.push_back("attrs");
        kite::GLView::setGLContextAttrs({ 8, 8, 8, 8, 24, 8 });
    }
    bool applicationDidFinishLaunching() override
    {
        calls.push_back("launch");
        kite::Director* director = kite::Director::getInstance();
        // EXACT_FIT stretches the 800x480 design over each axis on its own; the resize test's
        // touch mapping relies on that.
        director->getOpenGLView()->setDesignResolutionSize(800, 480, kite::ResolutionPolicy::EXACT_FIT);
        director->setAnimationInterval(1.0 / 60.0);
        firstScene = kite::Scene::create();
        director->runWithScene(firstScene);
        return true;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    void applicationScreenSizeChanged(int width, int height) override
    {
        calls.push_back("size " + std::to_string(width) + "x" + std::to_string(height));
    }

    // Calls in the order they arrived, so tests can compare the exact sequence.
    std::vector<std::string> calls;
    kite::Scene* firstScene = nullptr;
};

class AppControllerTest : public ::testing::Test {
protected:
    // UserDefault resolves its file under XDG_DATA_HOME, so pointing it at the scratch folder puts
    // kite/UserDefaults.plist where the first test reads it.
    void SetUp() override { setenv("XDG_DATA_HOME", dataHome.path().c_str(), 1); }

    // Settings go to a folder of this test's own, so writing them out can be seen.
    const kite::test::ScratchFolder dataHome{"shell"};
    RecordingDelegate delegate;
    NullAdClient ads;
};

TEST_F(AppControllerTest, TheLaunchRunsTheFirstSceneOnTheSecondFrameAndQuittingWritesTheSettings)
{
    AppController controller(delegate, ShellSettings(), ads);
    ASSERT_TRUE(controller.didFinishLaunching());
    // initGLContextAttrs must come before applicationDidFinishLaunching.
    EXPECT_EQ(delegate.calls, (std::vector<std::string> { "attrs", "launch" }));
    kite::Director* director = kite::Director::getInstance();
    ASSERT_NE(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getOpenGLView()->getEAGLView(), controller.view());
    EXPECT_EQ(controller.view()->pixelFormat(), kEAGLColorFormatRGBA8);
    EXPECT_EQ(controller.view()->depthFormat(), 0x88F0u);
    EXPECT_TRUE(KTDirectorCaller::sharedDirectorCaller()->isRunning());
    // Loading the banner view controller at launch makes one banner request and one interstitial
    // load.
    EXPECT_EQ(ads.bannerRequests(), 1) << "the banner view controller loaded";
    EXPECT_EQ(ads.interstitialLoads(), 1);
    ASSERT_TRUE(IOSShareManager::getInstance()->share(kite::Vec2()));
    // SDL_GetClipboardText returns a copy that the caller frees with SDL_free.
    char* shared = SDL_GetClipboardText();
    EXPECT_EQ(std::string(shared), ShellSettings().shareMessage + " " + ShellSettings().shareLink)
        << "the share routine has the settings' message and link";
    SDL_free(shared);

    // The scene passed to runWithScene only becomes the running scene on the second frame.
    controller.runRefresh();
    EXPECT_EQ(director->getRunningScene(), nullptr) << "the first frame draws nothing";
    controller.runRefresh();
    EXPECT_EQ(director->getRunningScene(), delegate.firstScene);

    // Minimising the window sends the game to the background, restoring it brings it back.
    kite::test::SDLEventPusher push;
    // Window events only reach the controller when they carry its window's id.
    push.setWindow(controller.view()->windowId());
    push.windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    push.windowEvent(SDL_WINDOWEVENT_RESTORED);
    // Both events are handled within one frame, in the order they were pushed.
    controller.runRefresh();
    EXPECT_EQ(delegate.calls, (std::vector<std::string> { "attrs", "launch", "background", "foreground" }));

    // The game's requests, through its bridge functions, reach the banner view controller.
    hideAdBanner();
    EXPECT_FALSE(controller.bannerViewController()->isBannerInView());
    showAdBanner();
    EXPECT_TRUE(controller.bannerViewController()->isBannerInView());
    showAdInterstitial();
    hidePromoPanel();
    showPromoPanel();
    // Between them, the bridge calls made one more banner request and one more interstitial load.
    EXPECT_EQ(ads.bannerRequests(), 2);
    EXPECT_EQ(ads.interstitialLoads(), 2);

    kite::UserDefault::getInstance()->setBoolForKey("written", true);
    const std::string settingsFile = (dataHome.path() / "kite/UserDefaults.plist").string();
    // Reading the file directly with host::UserDefaults shows the value has not reached disk yet.
    EXPECT_FALSE(host::UserDefaults(settingsFile).boolForKey("written")) << "a change waits for its frame's end";
    // Quitting writes the settings, stops the director caller and drops the banner view
    // controller.
    controller.willTerminate();
    EXPECT_EQ(host::UserDefaults(settingsFile).boolForKey("written"), true) << "the settings are written out at quit";
    EXPECT_FALSE(KTDirectorCaller::sharedDirectorCaller()->isRunning()) << "the director ended";
    EXPECT_EQ(controller.bannerViewController(), nullptr);
    showAdBanner();
    EXPECT_EQ(ads.bannerRequests(), 2) << "after quitting the requests reach nothing";
}

TEST_F(AppControllerTest, AResizedWindowIsFollowedByTheEngineAndTheDelegateAndTouchesFindTheirWidgets)
{
    AppController controller(delegate, ShellSettings(), ads);
    ASSERT_TRUE(controller.didFinishLaunching());
    controller.runRefresh();
    controller.runRefresh();
    kite::Director* director = kite::Director::getInstance();
    ASSERT_EQ(director->getRunningScene(), delegate.firstScene);

    // Two widgets side by side over the 800x480 design.
    struct Half {
        const char* name;
        float x;
    };
    std::vector<std::string> tapped;
    // The left widget covers design x 0 to 400 and the right one 400 to 800, each at the full 480
    // height, anchored at its bottom-left corner.
    for (const Half& half : { Half { "left", 0.0f }, Half { "right", 400.0f } }) {
        kite::ui::Widget* widget = kite::ui::Widget::create();
        widget->setAnchorPoint(kite::Vec2::ZERO);
        widget->setContentSize(kite::Size(400, 480));
        widget->setPosition(kite::Vec2(half.x, 0.0f));
        widget->setTouchEnabled(true);
        const std::string name = half.name;
        // tapped is captured by reference and the name by value; only an ENDED event records a
        // tap.
        widget->addTouchEventListener([&tapped, name](kite::Ref*, kite::ui::Widget::TouchEventType type) {
            if (type == kite::ui::Widget::TouchEventType::ENDED)
                tapped.push_back(name);
        });
        delegate.firstScene->addChild(widget);
    }

    // The window is resized behind the controller's back; it notices on the next refresh.
    SDL_SetWindowSize(controller.view()->context()->window(), 1136, 640);
    controller.runRefresh();
    EXPECT_EQ(delegate.calls.back(), "size 1136x640") << "the delegate hears the new size in pixels";
    kite::GLView* glView = director->getOpenGLView();
    EXPECT_EQ(glView->getFrameSize(), kite::Size(1136, 640));
    EXPECT_EQ(glView->getDesignResolutionSize(), kite::Size(800, 480));
    EXPECT_EQ(glView->getResolutionPolicy(), kite::ResolutionPolicy::EXACT_FIT);

    // Window x 500 was on the right widget at the old width; at 1136 it is design x 352, the left one.
    kite::test::SDLEventPusher push(controller.view()->windowId());
    // At width 1136, EXACT_FIT maps window x through 800 / 1136, so 500 gives about 352 (the left
    // widget) and 600 about 423 (the right one). At height 640, y 320 becomes design y 240.
    for (int x : { 500, 600 }) {
        push.mouseButton(SDL_MOUSEBUTTONDOWN, x, 320);
        push.mouseButton(SDL_MOUSEBUTTONUP, x, 320);
        controller.runRefresh();
    }
    EXPECT_EQ(tapped, (std::vector<std::string> { "left", "right" }));
}

}  // namespace
