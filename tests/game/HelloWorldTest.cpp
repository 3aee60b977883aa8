// The main menu: its music, its requests to the shell, the music and sound switches with their
// images, the two ways into the game and the back key.
#include "game/HelloWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ContentNames.h"
#include "game/GameAudio.h"
#include "game/Global.h"
#include "game/ScreenRoutes.h"
#include "kite/core/EventKeyboard.h"
#include "kite/render/Texture2D.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/Sprite.h"
#include "kite/scene/TransitionPageTurn.h"
#include "kite/ui/Button.h"
#include "kite/ui/Helper.h"
#include "kite/ui/Scale9Sprite.h"
#include "tests/game/GameTestSupport.h"

namespace game::test {
namespace {

using Strings = std::vector<std::string>;

// What every newly shown menu asks of the shell, in this order.
const Strings kMenuRequests = { "showPromoPanel", "showAdBanner", "showAdInterstitial" };

class HelloWorldTest : public GameSceneTest {
protected:
    void SetUp() override
    {
        GameSceneTest::SetUp();
        // Leading to a picker releases the running scene; the test still tears it down.
        scene->retain();
        Global* global = Global::getInstance();
        // Global is shared across the tests in this process, so both switches are reset to on
        // before each test.
        global->musicOn = global->soundOn = true;
        // Both picker routes are replaced with makers that record which picker was asked for. They
        // return an empty scene kept in pickerScene, so a test can check where the page turn
        // leads.
        for (auto [screen, name] :
            { std::pair(Screen::NormalPicker, "picker"), std::pair(Screen::ChallengePicker, "team picker") }) {
            ScreenRoutes::setSceneMaker(screen, [this, name = std::string(name)] {
                routes.push_back(name);
                return pickerScene = kite::Scene::create();
            });
        }
    }
    void TearDown() override
    {
        // The makers capture this fixture, so they are removed before it is destroyed.
        for (Screen screen : { Screen::NormalPicker, Screen::ChallengePicker })
            ScreenRoutes::setSceneMaker(screen, nullptr);
        // A test may leave a picker or a transition running. Putting the retained menu scene back,
        // and drawing it once, lets the base TearDown clear the scene that is actually running.
        kite::Director::getInstance()->replaceScene(scene);
        frame();
        GameSceneTest::TearDown();
        // Balances the retain in SetUp.
        scene->release();
    }

    // A new menu on the running scene, drawn once; the music requests and shell calls of earlier
    // steps are forgotten.
    HelloWorld* showMenu()
    {
        music.paths.clear();
        shell.calls.clear();
        // If create fails, the null is returned without being added, and callers assert on it.
        HelloWorld* menu = HelloWorld::create();
        if (menu)
            scene->addChild(menu);
        frame();
        return menu;
    }

    kite::ui::Widget* widget(HelloWorld* menu, const char* name)
    {
        // The menu's first child is the root of its loaded layout; the named button is searched
        // for among that root's descendants.
        return kite::ui::Helper::seekWidgetByName(static_cast<kite::ui::Widget*>(menu->getChildren().at(0)), name);
    }

    // The colour drawn a little left of the switch's middle, on its disc: blue while on, grey while off.
    bool showsOn(kite::ui::Widget* button)
    {
        // Draws first so the pixel read shows the image set by the latest tap.
        frame();
        const kite::Vec2 at = middleOf(button) + kite::Vec2(-24, 0);
        const auto pixel = readPixel(static_cast<int>(at.x), static_cast<int>(at.y));
        // On means blue exceeds red by more than 60. A pixel of (40, 80, 200) reads as on; a grey
        // of (120, 120, 120) reads as off.
        return pixel[2] > pixel[0] + 60;
    }

    // The file the button shows as its normal image.
    static const kite::Texture2D* normalImage(kite::ui::Button* button)
    {
        return button->getNormalRenderer()->getSprite()->getTexture();
    }

    // The recorders and the shell install themselves when built and uninstall when destroyed, so
    // they cover exactly the fixture's life.
    MusicRecorder music;
    ShellRecorder shell;
    Strings routes;
    kite::Scene* pickerScene = nullptr;
};

TEST_F(HelloWorldTest, TheMenuMusicStartsOnlyWithMusicOnAndNothingPlaying)
{
    struct Case {
        bool musicOn;
        bool alreadyPlaying;
        Strings requests;
    };
    const Case cases[] = {
        { true, false, { "Music/bg.mp3" } },
        { true, true, {} },  // back from a screen that left its music on: it goes on
        { false, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "music on " << c.musicOn << ", playing " << c.alreadyPlaying);
        // Each case starts from silence, so only the menu's own request is recorded.
        GameAudio::stopMusic();
        if (c.alreadyPlaying)
            GameAudio::playMusic("Music/select.mp3");
        Global::getInstance()->musicOn = c.musicOn;
        ASSERT_NE(showMenu(), nullptr);
        EXPECT_EQ(music.paths, c.requests);
        // With music on, something plays afterwards, either the menu's tune or the one already
        // playing.
        EXPECT_EQ(GameAudio::isMusicPlaying(), c.musicOn);
        EXPECT_EQ(shell.calls, kMenuRequests) << "promotion panel, banner and interstitial, in that order";
        // Clears the menu so that the next case builds a fresh one.
        scene->removeAllChildrenWithCleanup(true);
    }
}

TEST_F(HelloWorldTest, TheSwitchesShowTheSavedStateAndFlipItWithTheirImages)
{
    // A menu built with both switches off shows them off.
    Global* global = Global::getInstance();
    global->musicOn = global->soundOn = false;
    HelloWorld* menu = showMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->musicButton, nullptr);
    ASSERT_NE(menu->soundButton, nullptr);
    EXPECT_EQ(menu->musicButton, widget(menu, "bgMusic"));
    EXPECT_EQ(menu->soundButton, widget(menu, "sound"));
    EXPECT_FALSE(showsOn(menu->musicButton));
    EXPECT_FALSE(showsOn(menu->soundButton));
    // Built with music off, the menu requests nothing at all.
    EXPECT_EQ(music.paths, Strings {});

    kite::TextureCache* textures = kite::Director::getInstance()->getTextureCache();
    struct Step {
        // A pointer to member lets one table drive taps on either switch.
        kite::ui::Button* HelloWorld::*button;
        bool musicOn, soundOn;
        const char* image;
        Strings requests;  // added by the tap
    };
    // The switches are tapped alternately, and each tap flips only its own flag. The music
    // listener records "(pause)" and "(resume)" for these taps; the sound switch adds nothing.
    const Step steps[] = {
        { &HelloWorld::musicButton, true, false, content::musicOnImage, { "(resume)" } },
        { &HelloWorld::soundButton, true, true, content::soundOnImage, {} },
        { &HelloWorld::musicButton, false, true, content::musicOffImage, { "(pause)" } },
        { &HelloWorld::soundButton, false, false, content::soundOffImage, {} },
        { &HelloWorld::musicButton, true, false, content::musicOnImage, { "(resume)" } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.image);
        kite::ui::Button* button = menu->*step.button;
        music.paths.clear();
        tap(button);
        EXPECT_EQ(global->musicOn, step.musicOn);
        EXPECT_EQ(global->soundOn, step.soundOn);
        EXPECT_EQ(music.paths, step.requests) << "switched on, the music is only resumed, never started again";
        EXPECT_EQ(normalImage(button), textures->getTextureForKey(step.image));
        // The drawn colour is checked against the flag of the tapped switch only.
        EXPECT_EQ(showsOn(button), button == menu->musicButton ? step.musicOn : step.soundOn);
    }
    EXPECT_EQ(routes, Strings {});
}

TEST_F(HelloWorldTest, MusicSwitchedOffAndOnGoesOnWhereItWasHeld)
{
    HelloWorld* menu = showMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(GameAudio::isMusicPlaying());
    tap(menu->musicButton);
    EXPECT_FALSE(GameAudio::isMusicPlaying());
    tap(menu->musicButton);
    EXPECT_TRUE(GameAudio::isMusicPlaying());
    // The menu starts the tune once; after that the switch only pauses and resumes it.
    EXPECT_EQ(music.paths, (Strings { "Music/bg.mp3", "(pause)", "(resume)" }));
}

TEST_F(HelloWorldTest, StartAndChallengeStopTheMusicAndTurnThePageToTheirPicker)
{
    const std::pair<const char*, const char*> buttons[] = { { "start", "picker" }, { "challenge", "team picker" } };
    for (const auto& [button, picker] : buttons) {
        SCOPED_TRACE(button);
        routes.clear();
        // The earlier iteration left pickerScene running, so the menu scene is put back before the
        // next button is tried.
        kite::Director::getInstance()->replaceScene(scene);
        frame();
        HelloWorld* menu = showMenu();
        ASSERT_NE(menu, nullptr);
        tap(widget(menu, button));
        EXPECT_EQ(routes, Strings { picker });
        // The menu tune, then the empty path that stands for the stop caused by the tap.
        EXPECT_EQ(music.paths, (Strings { "Music/bg.mp3", "" }));
        EXPECT_FALSE(GameAudio::isMusicPlaying());

        // One more frame makes the page turn the running scene.
        frame();
        auto* pageTurn = dynamic_cast<kite::TransitionPageTurn*>(kite::Director::getInstance()->getRunningScene());
        ASSERT_NE(pageTurn, nullptr);
        EXPECT_FLOAT_EQ(pageTurn->getDuration(), 1.0f);
        EXPECT_EQ(pageTurn->getInScene(), pickerScene);
        // The page turn lasts 1 s; 70 frames at 60 Hz are about 1.17 s, which is enough for it to
        // finish.
        frames(70);
        EXPECT_EQ(kite::Director::getInstance()->getRunningScene(), pickerScene);
        scene->removeAllChildrenWithCleanup(true);
    }
}

TEST_F(HelloWorldTest, APressThatDoesNotEndOnAButtonDoesNothing)
{
    HelloWorld* menu = showMenu();
    ASSERT_NE(menu, nullptr);
    music.paths.clear();
    // For each button, one press is dragged off and released away from it, and another is
    // cancelled in place. Neither may count as a tap.
    for (const char* name : { "start", "challenge", "bgMusic", "sound" }) {
        SCOPED_TRACE(name);
        kite::ui::Widget* button = widget(menu, name);
        pressAndSlideOff(button);
        const kite::Vec2 at = middleOf(button);
        touchAt(&kite::GLView::handleTouchesBegin, at);
        touchAt(&kite::GLView::handleTouchesCancel, at);
    }
    frame();
    EXPECT_EQ(routes, Strings {});
    EXPECT_EQ(music.paths, Strings {});
    EXPECT_TRUE(Global::getInstance()->musicOn);
    EXPECT_TRUE(Global::getInstance()->soundOn);
    EXPECT_EQ(kite::Director::getInstance()->getRunningScene(), scene);
}

TEST_F(HelloWorldTest, TheBackKeyEndsTheAudioAndOtherKeysDoNothing)
{
    HelloWorld* menu = showMenu();
    ASSERT_NE(menu, nullptr);
    music.paths.clear();
    kite::EventDispatcher* dispatcher = kite::Director::getInstance()->getEventDispatcher();
    // Releases of the menu and enter keys must be ignored.
    for (auto key : { kite::EventKeyboard::KeyCode::KEY_MENU, kite::EventKeyboard::KeyCode::KEY_ENTER }) {
        kite::EventKeyboard released(key, false);
        dispatcher->dispatchEvent(&released);
    }
    kite::EventKeyboard pressed(kite::EventKeyboard::KeyCode::KEY_BACK, true);
    dispatcher->dispatchEvent(&pressed);
    EXPECT_EQ(music.paths, Strings {}) << "only the release of the back key acts";
    EXPECT_TRUE(GameAudio::isMusicPlaying());

    kite::EventKeyboard released(kite::EventKeyboard::KeyCode::KEY_BACK, false);
    dispatcher->dispatchEvent(&released);
    // The release of the back key stops the music, which is recorded as an empty path.
    EXPECT_EQ(music.paths, Strings { "" });
    EXPECT_FALSE(GameAudio::isMusicPlaying());
    frame();
    // The back key only ends the audio; the menu scene stays running.
    EXPECT_EQ(kite::Director::getInstance()->getRunningScene(), scene) << "the game keeps running";
}

}  // namespace
}  // namespace game::test
