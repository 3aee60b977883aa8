// The game's application object: the surface it asks for, the director it sets up with the main menu
// first, and the frame loop and music it holds while the application is in the background.
#include "game/AppDelegate.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameAudio.h"
#include "game/Global.h"
#include "game/HelloWorld.h"
#include "game/ScreenRoutes.h"
#include "host/UserDefaults.h"
#include "kite/audio/SimpleAudioEngine.h"
#include "kite/platform/ios/Application.h"
#include "kite/scene/Director.h"
#include "kite/scene/GLView.h"
#include "kite/ui/Helper.h"
#include "tests/game/GameTestSupport.h"

namespace game::test {
namespace {

using Strings = std::vector<std::string>;

// The delegate launched on a view of a 4:3 screen, as the shell would, with the game's sounds and
// shell requests recorded.
class AppDelegateTest : public kite::test::DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        view = kite::test::TestGLView::create(1024.0f, 768.0f);
        director->setOpenGLView(view);
        Global* global = Global::getInstance();
        global->musicOn = global->soundOn = true;
    }
    void TearDown() override { GameAudio::end(); }

    // Launches and draws the two frames that bring the first scene on.
    void launch()
    {
        ASSERT_TRUE(delegate.applicationDidFinishLaunching());
        frame();
        frame();
    }

    HelloWorld* runningMenu() const
    {
        kite::Scene* running = director->getRunningScene();
        if (!running)
            return nullptr;
        for (kite::Node* child : running->getChildren()) {
            if (auto* menu = dynamic_cast<HelloWorld*>(child))
                return menu;
        }
        return nullptr;
    }

    // Leaves for the background and comes back.
    void backgroundAndBack()
    {
        auto* frameLoop = dynamic_cast<kite::DisplayLinkDirector*>(director);
        ASSERT_NE(frameLoop, nullptr);
        delegate.applicationDidEnterBackground();
        EXPECT_TRUE(frameLoop->isInvalid()) << "no frames in the background";
        delegate.applicationWillEnterForeground();
        EXPECT_FALSE(frameLoop->isInvalid());
    }

    ScratchSettings settings;
    MusicRecorder music;
    ShellRecorder shell;
    AppDelegate delegate;
    kite::test::TestGLView* view = nullptr;
};

TEST_F(AppDelegateTest, AsksForAColourDepthAndStencilSurface)
{
    // The shell asks the shared application, which the delegate became when it was made.
    ASSERT_NE(kite::Application::getInstance(), nullptr);
    kite::Application::getInstance()->initGLContextAttrs();
    const kite::GLContextAttrs attrs = kite::GLView::getGLContextAttrs();
    EXPECT_EQ((std::vector<int> { attrs.redBits, attrs.greenBits, attrs.blueBits, attrs.alphaBits, attrs.depthBits,
                  attrs.stencilBits }),
        (std::vector<int> { 8, 8, 8, 8, 24, 8 }));
}

TEST_F(AppDelegateTest, LaunchingStretchesTheDesignAreaOverTheScreenAndRunsTheMenu)
{
    director->setDisplayStats(true);
    launch();
    EXPECT_EQ(view->getDesignResolutionSize(), kite::Size(800, 480));
    EXPECT_EQ(view->getResolutionPolicy(), kite::ResolutionPolicy::EXACT_FIT);
    // A 4:3 screen: the 5:3 design area fills it, stretched more upwards than across.
    EXPECT_FLOAT_EQ(view->getScaleX(), 1024.0f / 800.0f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 768.0f / 480.0f);
    EXPECT_EQ(view->getVisibleSize(), kite::Size(800, 480));
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);

    ASSERT_NE(runningMenu(), nullptr);
    EXPECT_EQ(music.paths, Strings { "Music/bg.mp3" });
    EXPECT_EQ(shell.calls, (Strings { "showPromoPanel", "showAdBanner", "showAdInterstitial" }));

    // The screens' routes are plugged in: the way back to the menu builds a new one.
    ScreenRoutes::goTo(Screen::MainMenu);
    frame();
    ASSERT_NE(runningMenu(), nullptr);
}

TEST_F(AppDelegateTest, TheMusicComesBackFromTheBackgroundOnlyIfItWasPlaying)
{
    launch();
    HelloWorld* menu = runningMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(GameAudio::isMusicPlaying());

    // Playing as the application left: held there and let go on after.
    music.paths.clear();
    backgroundAndBack();
    EXPECT_EQ(music.paths, (Strings { "(pause)", "(resume)" }));
    EXPECT_TRUE(GameAudio::isMusicPlaying());

    // Switched off in the menu (held where it was): the return does not bring it back.
    menu->onMusicToggle(nullptr, kite::ui::Widget::TouchEventType::ENDED);
    ASSERT_FALSE(Global::getInstance()->musicOn);
    for (int pair = 0; pair < 2; ++pair) {
        music.paths.clear();
        backgroundAndBack();
        EXPECT_EQ(music.paths, Strings { "(pause)" });
        EXPECT_FALSE(GameAudio::isMusicPlaying());
    }

    // Switched on again, it goes on, and goes on after the next return too.
    menu->onMusicToggle(nullptr, kite::ui::Widget::TouchEventType::ENDED);
    EXPECT_TRUE(GameAudio::isMusicPlaying());
    backgroundAndBack();
    EXPECT_TRUE(GameAudio::isMusicPlaying());
}

TEST_F(AppDelegateTest, ProgressSavedBeforeLeavingForTheBackgroundIsOnDiskThere)
{
    launch();
    Global* global = Global::getInstance();
    global->challengeLevel = 3;
    global->save();
    const auto savedLevel = [this] { return host::UserDefaults(settings.storePath()).integerForKey("ChallengeLevel"); };
    EXPECT_FALSE(savedLevel()) << "the save waits for its frame's end";
    // A program in the background may be ended without another frame.
    delegate.applicationDidEnterBackground();
    EXPECT_EQ(savedLevel(), 3);
    delegate.applicationWillEnterForeground();
}

TEST_F(AppDelegateTest, SoundEffectsPlayOnInTheBackground)
{
    launch();
    auto* audio = kite::audio::SimpleAudioEngine::getInstance();
    const uint32_t effect = audio->playEffect("Music/press.mp3", true);
    ASSERT_LT(effect, 0xFEEDBABu) << "the effect played";
    auto state = [effect] {
        ALint value = 0;
        alGetSourcei(effect, AL_SOURCE_STATE, &value);
        return value;
    };
    ASSERT_EQ(state(), AL_PLAYING);
    delegate.applicationDidEnterBackground();
    EXPECT_EQ(state(), AL_PLAYING);
    delegate.applicationWillEnterForeground();
    EXPECT_EQ(state(), AL_PLAYING);
    audio->stopEffect(effect);
}

}  // namespace
}  // namespace game::test
