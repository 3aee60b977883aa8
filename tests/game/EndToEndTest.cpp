// The whole game played by a script, from the launch the shell makes, on the generated bundle: each
// step taps the widgets and menu items the player would, found by their names, and checks the screen
// it reaches, the widgets' values and the saved progress. Each screen passed is saved as a screenshot.
#include "game/AppDelegate.h"
#include "game/ChallengeSelectScene.h"
#include "game/ContentNames.h"
#include "game/EndScene.h"
#include "game/FightScene.h"
#include "game/Global.h"
#include "game/HelloWorld.h"
#include "game/Hero.h"
#include "game/HeroAI.h"
#include "game/HerosAnim.h"
#include "game/ScreenRoutes.h"
#include "game/SelectScene.h"
#include "game/TrainingScene.h"
#include "game/Vs.h"
#include "host/UserDefaults.h"
#include "kite/render/Texture2D.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/Sprite.h"
#include "kite/ui/Button.h"
#include "kite/ui/ImageView.h"
#include "kite/ui/Scale9Sprite.h"
#include "kite/ui/TextAtlas.h"
#include "tests/game/ScriptedPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace game::test {
namespace {

using Strings = std::vector<std::string>;

// Frames of the fight's opening banners, after which the fighters move and "pause" is live.
constexpr int kBannerFrames = 150;

class EndToEnd : public ScriptedPlayer {
protected:
    void TearDown() override
    {
        GameAudio::stopMusic();
        ScriptedPlayer::TearDown();
    }

    // The launch as the shell makes it: the delegate sets the director up, plugs the screens' routes
    // in and runs the menu, which shows on the second frame.
    void launch()
    {
        ASSERT_TRUE(delegate.applicationDidFinishLaunching());
        ASSERT_NE(runUntilScreen<HelloWorld>(2), nullptr) << "the menu shows on the second frame";
    }

    // The widget (a button's normal look, an image view) shows the image now.
    static bool shows(kite::ui::Widget* widget, const std::string& image)
    {
        kite::ui::Scale9Sprite* look = nullptr;
        if (auto* button = dynamic_cast<kite::ui::Button*>(widget))
            look = button->getNormalRenderer();
        else if (auto* view = dynamic_cast<kite::ui::ImageView*>(widget))
            look = dynamic_cast<kite::ui::Scale9Sprite*>(view->getRendererNode());
        return look && look->getSprite() && look->getSprite()->getTexture() == texture(image);
    }
    static kite::Texture2D* texture(const std::string& image)
    {
        return kite::Director::getInstance()->getTextureCache()->getTextureForKey(image);
    }

    // In how many of the next frames the widget shows.
    int framesShown(const std::string& name, int frameCount)
    {
        int shown = 0;
        for (int i = 0; i < frameCount; ++i) {
            frame();
            shown += widget(name) != nullptr;
        }
        return shown;
    }

    // What a later run of the program would find in the settings file.
    host::UserDefaults onDisk() const { return host::UserDefaults(settings.storePath()); }

    // The fight from its first frame to the end of the opening banners.
    FightScene* fightStarted()
    {
        // A fight that has ended may still show while the next screen is on its way.
        const auto freshFight = [this] {
            FightScene* fight = screen<FightScene>();
            return fight && !fight->knockedOut ? fight : nullptr;
        };
        if (runUntil([&] { return freshFight() != nullptr; }, 200) < 0)
            return nullptr;
        FightScene* fight = freshFight();
        frames(kBannerFrames);
        return fight;
    }

    // Knocks the opponent (or the player) out and runs the pose to the result on the fight.
    // The frames from the blow to the result are counted in knockOutFrames.
    EndScene* knockOut(FightScene* fight, Hero* loser)
    {
        loser->hp = 0.0f;
        knockOutFrames = runUntil([&] { return result(fight) != nullptr; }, 60);
        return result(fight);
    }
    int knockOutFrames = -1;
    static EndScene* result(FightScene* fight)
    {
        for (kite::Node* child : fight->getChildren()) {
            if (auto* end = dynamic_cast<EndScene*>(child))
                return end;
        }
        return nullptr;
    }

    // Walks the player towards the opponent (turning it to face it) until its attack would reach, at
    // most maxFrames.
    bool walkIntoReach(FightScene* fight, int maxFrames)
    {
        const bool right = fight->ai->getPositionX() > fight->player->getPositionX();
        return holdUntil(
            right ? "right" : "left",
            [&] { return fight->player->getAttackRect().intersectsRect(fight->ai->getBodyRect()); }, maxFrames);
    }

    // The stars a won fight earns: from the best combo and the hit points left.
    static int expectedStars(float bestCombo, const Hero* player)
    {
        const float score = bestCombo / 10.0f + player->hp / player->maxHp;
        return score <= 0.6 ? 1 : score < 1.0f ? 2 : 3;
    }
    int starsShown()
    {
        int shown = 0;
        for (const char* star : { "stars1", "stars2", "stars3" })
            shown += widget(star) != nullptr;
        return shown;
    }

    // Picks the team on the challenge picker (reached from the menu, or shown already after a passed
    // level) and starts the level's first fight.
    void startChallenge(const std::vector<int>& team)
    {
        if (screen<HelloWorld>())
            tap("challenge");
        ChallengeSelectScene* picker = runUntilScreen<ChallengeSelectScene>(120);
        ASSERT_NE(picker, nullptr);
        for (int hero : team)
            tapItem(hero);
        for (int place = 0; place < 3; ++place)
            EXPECT_EQ(Global::getInstance()->team[place], team[place]);
        if (Global::getInstance()->challengeLevel == 1)
            screenshot("07-team-picked");
        tapItemShowing(content::playImage);
    }

    // The next challenge fight, won by a knock-out: its result.
    EndScene* winNextFight()
    {
        FightScene* fight = fightStarted();
        if (!fight)
            return nullptr;
        lastOpponent = fight->ai->getHeroId();
        return knockOut(fight, fight->ai);
    }
    EndScene* loseNextFight()
    {
        FightScene* fight = fightStarted();
        return fight ? knockOut(fight, fight->player) : nullptr;
    }
    int lastOpponent = -1;

    MusicRecorder music;
    AppDelegate delegate;
};

// Launch, the menu and its two switches.
TEST_F(EndToEnd, TheMenuStartsItsMusicAsksTheShellAndSwitchesMusicAndSound)
{
    launch();
    screenshot("01-menu");
    EXPECT_EQ(music.paths, Strings({ content::menuMusic }));
    EXPECT_EQ(shell.calls, Strings({ "showPromoPanel", "showAdBanner", "showAdInterstitial" }));

    Global* global = Global::getInstance();
    tap("bgMusic");
    EXPECT_FALSE(global->musicOn);
    EXPECT_TRUE(shows(widget("bgMusic"), "l2.png"));
    tap("bgMusic");
    EXPECT_TRUE(global->musicOn);
    EXPECT_TRUE(shows(widget("bgMusic"), "l1.png"));
    EXPECT_EQ(music.paths, Strings({ content::menuMusic, "(pause)", "(resume)" })) << "switched on, it goes on";

    tap("sound");
    EXPECT_FALSE(global->soundOn);
    EXPECT_TRUE(shows(widget("sound"), "y2.png"));
    tap("sound");
    EXPECT_TRUE(global->soundOn);
    EXPECT_TRUE(shows(widget("sound"), "y1.png"));
}

// Normal mode: the picker with its locked and unlocked heroes, the practice stage, the versus
// splash, the fight with its banners, a hit, a pause, the knock-out and the result, and back to the
// menu.
TEST_F(EndToEnd, NormalModeFromTheMenuThroughPracticeToAWonFight)
{
    launch();
    Global* global = Global::getInstance();
    tap("start");
    SelectScene* picker = runUntilScreen<SelectScene>(120);
    ASSERT_NE(picker, nullptr) << "the page turns to the picker within two seconds";
    screenshot("02-picker");
    EXPECT_EQ(shell.calls.back(), "hideAdBanner");
    tapItem(1);
    EXPECT_EQ(picker->preview, nullptr) << "a locked hero shows no preview";
    EXPECT_EQ(global->playerHero, 0);
    tapItem(4);
    ASSERT_NE(picker->preview, nullptr);
    EXPECT_EQ(picker->preview->heroId, 4);
    EXPECT_EQ(global->playerHero, 4);
    screenshot("02-picker-preview");

    tapItemShowing(content::playImage);
    TrainingScene* practice = runUntilScreen<TrainingScene>(120);
    ASSERT_NE(practice, nullptr) << "the picker fades to the practice stage";
    EXPECT_EQ(practice->hero->getHeroId(), 4);
    screenshot("03-practice");
    EXPECT_GT(framesShown("guideMoveIntroduce", 60), 0) << "the guides blink on a first visit";
    EXPECT_GT(framesShown("guideAtkIntroduce", 60), 0);
    EXPECT_EQ(onDisk().boolForKey("isFirstTime"), false);

    // Walking right into reach of the dummy moves the hero and scrolls the stage; a light attack then
    // pushes the dummy along.
    const float heroX = practice->hero->getPositionX(), backgroundX = practice->background->getPositionX();
    ASSERT_TRUE(holdUntil(
        "right", [&] { return practice->hero->getAttackRect().intersectsRect(practice->getDummyRect()); }, 300));
    EXPECT_GT(practice->hero->getPositionX(), heroX);
    EXPECT_LT(practice->background->getPositionX(), backgroundX);
    frame();
    const float dummyX = practice->dummy->getPositionX();
    tap("qingji");
    EXPECT_EQ(practice->hero->getState(), HS_LIGHT_ATTACK);
    frames(10);
    EXPECT_GT(practice->dummy->getPositionX(), dummyX);
    hold("left", 20);
    EXPECT_FALSE(practice->hero->facingRight) << "walking back turns the hero round";

    // The splash draws the opponent from the random sequence: 7 % 12.
    GameRandom::useSequence({ 7 });
    tap("fight");
    Vs* splash = runUntilScreen<Vs>(10);
    ASSERT_NE(splash, nullptr);
    screenshot("04-versus");
    const int startFrames = runUntil([&] { return screen<FightScene>() != nullptr; }, 120);
    EXPECT_NEAR(startFrames, 90, 3) << "the fight follows the splash after 1.5 s";
    FightScene* fight = screen<FightScene>();
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(global->aiHero, 7);
    EXPECT_EQ(fight->ai->getHeroId(), 7);
    GameRandom::useSequence(randomSequence());
    EXPECT_FALSE(widget("pause")->isEnabled()) << "not during the banners";
    frames(kBannerFrames);
    EXPECT_TRUE(widget("pause")->isEnabled());
    screenshot("05-fight");

    // A light attack that lands costs the opponent its damage and starts the combo the counter shows.
    ASSERT_TRUE(walkIntoReach(fight, 300)) << "the fighters never met";
    const float hpBefore = fight->ai->hp;
    tap("qingji");
    EXPECT_EQ(fight->player->getState(), HS_LIGHT_ATTACK);
    ASSERT_GE(runUntil([&] { return fight->ai->hp < hpBefore; }, 40), 0) << "the attack never landed";
    EXPECT_NEAR(hpBefore - fight->ai->hp, fight->player->getDamage(HS_LIGHT_ATTACK), 1e-3f);
    EXPECT_EQ(fight->combo, 1);
    frames(31);
    auto* comboNum = dynamic_cast<kite::ui::TextAtlas*>(widget("comboNum"));
    ASSERT_NE(comboNum, nullptr) << "the counter shows a combo";
    EXPECT_EQ(comboNum->getString(), "1");

    tap("pause");
    EXPECT_NE(widget("resume"), nullptr);
    screenshot("05-pause");
    tap("resume");
    EXPECT_EQ(widget("resume"), nullptr);

    const int stars = expectedStars(maxCombo, fight->player);
    EndScene* end = knockOut(fight, fight->ai);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(knockOutFrames, 42) << "the loser's pose runs 41 frames";
    EXPECT_EQ(end->resultKind, RK_NORMAL_WON);
    EXPECT_FALSE(fight->pauseButton->isEnabled());
    frames(60);
    EXPECT_EQ(starsShown(), stars);
    screenshot("05-won");
    tap("menu");
    EXPECT_NE(runUntilScreen<HelloWorld>(10), nullptr);
}

// A lost normal fight offers a rematch: the splash again, then a new fight.
TEST_F(EndToEnd, ANormalLossRestartsThroughTheSplash)
{
    launch();
    Global::getInstance()->playerHero = 0;
    ScreenRoutes::goTo(Screen::Versus);
    FightScene* fight = fightStarted();
    ASSERT_NE(fight, nullptr);
    EndScene* end = knockOut(fight, fight->player);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->resultKind, RK_NORMAL_LOST);
    screenshot("06-lost");
    tap("restart");
    ASSERT_NE(runUntilScreen<Vs>(10), nullptr);
    FightScene* rematch = runUntilScreen<FightScene>(120);
    ASSERT_NE(rematch, nullptr);
    EXPECT_EQ(rematch->player->hp, rematch->player->maxHp);
}

// A challenge run through the four levels: each opponent beaten in turn with the hit points carried
// between fights, each level's two heroes unlocked and saved, and the boss sending the run back to the
// first level in memory only.
TEST_F(EndToEnd, AChallengeRunThroughTheFourLevelsUnlocksAndSavesItsProgress)
{
    launch();
    Global* global = Global::getInstance();
    const std::vector<int> team = { 0, 2, 4 };
    const int unlockedPortraits[3][2] = { { 2, 4 }, { 9, 10 }, { 11, 12 } };
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(global->challengeLevel, level);
        startChallenge(team);
        const int opponents = Global::opponentCount(level);
        for (int fightNumber = 1; fightNumber <= opponents; ++fightNumber) {
            SCOPED_TRACE("fight " + std::to_string(fightNumber));
            EndScene* end = winNextFight();
            ASSERT_NE(end, nullptr);
            if (level == 1 && fightNumber == 1)
                EXPECT_EQ(lastOpponent, 1) << "the opponent 0 is on the team, so it becomes 1";
            if (fightNumber < opponents) {
                EXPECT_EQ(end->resultKind, RK_OPPONENT_BEATEN);
                const float carriedHp = global->carriedStats[0];
                EXPECT_GT(carriedHp, 0.0f);
                if (level == 1 && fightNumber == 1)
                    screenshot("07-opponent-beaten");
                tap("continue");
                FightScene* next = runUntilScreen<FightScene>(200);
                ASSERT_NE(next, nullptr);
                EXPECT_EQ(next->player->hp, carriedHp) << "the hit points go on into the next fight";
                continue;
            }
            EXPECT_EQ(end->resultKind, RK_LEVEL_PASSED);
            frames(60);
            if (level < 4) {
                for (int i = 0; i < 2; ++i) {
                    const std::string name = "unlockHero" + std::to_string(i + 1);
                    EXPECT_TRUE(shows(widget(name), content::portraitPath(unlockedPortraits[level - 1][i] - 1)))
                        << name;
                }
            }
            screenshot("07-level-" + std::to_string(level) + "-passed");
            const int callsBefore = int(shell.calls.size());
            tap("continue");
            frames(2);
            if (level < 4) {
                EXPECT_EQ(global->challengeLevel, level + 1);
                EXPECT_EQ(onDisk().integerForKey("ChallengeLevel"), level + 1);
                const std::string lockKeys[3][2]
                    = { { "heroLock2", "heroLock4" }, { "heroLock9", "heroLock10" }, { "heroLock11", "heroLock12" } };
                for (const std::string& key : lockKeys[level - 1])
                    EXPECT_EQ(onDisk().boolForKey(key), false) << key;
            } else {
                EXPECT_EQ(global->challengeLevel, 1) << "after the boss the run starts again";
                EXPECT_EQ(onDisk().integerForKey("ChallengeLevel"), 4) << "but the saved level stays";
            }
            EXPECT_EQ(
                std::find(shell.calls.begin() + callsBefore, shell.calls.end(), "showPromoPanel"), shell.calls.end())
                << "the picker follows at once, without the menu on the way";
        }
    }
}

// Three lost challenge fights use up the team: game over, and back to the menu with the level kept.
TEST_F(EndToEnd, ThreeChallengeLossesEndTheRunAtTheSameLevel)
{
    launch();
    Global* global = Global::getInstance();
    startChallenge({ 0, 2, 4 });
    for (int loss = 1; loss <= 3; ++loss) {
        SCOPED_TRACE("loss " + std::to_string(loss));
        EndScene* end = loseNextFight();
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->resultKind, RK_CHALLENGE_LOST);
        EXPECT_EQ(widget("gameOver") != nullptr, loss == 3);
        EXPECT_EQ(widget("youLost") != nullptr, loss < 3);
        if (loss == 3)
            screenshot("08-game-over");
        tap("continue");
    }
    EXPECT_NE(runUntilScreen<HelloWorld>(10), nullptr);
    EXPECT_EQ(global->challengeLevel, 1);
    EXPECT_FALSE(global->isChallengeMode);
}

// Fights nobody forces: the seeded opponent beats a player who does nothing, and a player who keeps
// attacking beats it, each within a bounded time.
TEST_F(EndToEnd, UnforcedFightsEndWithinBoundedTime)
{
    launch();
    Global* global = Global::getInstance();
    global->playerHero = 0;
    ScreenRoutes::goTo(Screen::Versus);
    FightScene* idle = fightStarted();
    ASSERT_NE(idle, nullptr);
    const int idleFrames = runUntil([&] { return result(idle) != nullptr; }, 60 * 90);
    ASSERT_GE(idleFrames, 0) << "the opponent never won";
    EXPECT_EQ(result(idle)->resultKind, RK_NORMAL_LOST);
    RecordProperty("idlePlayerLostAfterFrames", idleFrames);

    tap("restart");
    FightScene* fight = runUntilScreen<FightScene>(200);
    ASSERT_NE(fight, nullptr);
    frames(kBannerFrames);
    // Heavy attacks while in reach, walking back into reach whenever the opponent gets away.
    int taken = 0;
    while (taken < 60 * 90 && !result(fight)) {
        if (!fight->player->getAttackRect().intersectsRect(fight->ai->getBodyRect())
            || !FightScene::isFacing(fight->player, fight->ai)) {
            walkIntoReach(fight, 30);
            taken += 30;
            continue;
        }
        tap("zhongji");
        frames(14);
        taken += 15;
    }
    ASSERT_NE(result(fight), nullptr) << "the attacker never won";
    EXPECT_EQ(result(fight)->resultKind, RK_NORMAL_WON);
    RecordProperty("attackerWonAfterFrames", taken);
}

// What the second run checks is in the settings folder this names; without it the test is skipped.
constexpr const char* kSavedRunFolder = "KITE_E2E_SAVED_RUN";

// Runs this test program again, for the one test the filter names, with the environment as it is now;
// the program's exit status.
int runThisProgram(const std::string& filter)
{
    std::string program(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", program.data(), program.size() - 1);
    if (length <= 0)
        return -1;
    program.resize(length);
    const std::string filterArgument = "--gtest_filter=" + filter;
    char* const argv[] = { program.data(), const_cast<char*>(filterArgument.c_str()), nullptr };
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Progress made in one run (the practice stage seen, the first challenge level passed) is what a
// second process of the game finds when it starts.
TEST_F(EndToEnd, ASecondRunFindsTheLevelTheUnlocksAndTheHiddenGuides)
{
    launch();
    tap("start");
    ASSERT_NE(runUntilScreen<SelectScene>(120), nullptr);
    tapItemShowing(content::playImage);
    ASSERT_NE(runUntilScreen<TrainingScene>(120), nullptr);
    ScreenRoutes::goTo(Screen::MainMenu);
    ASSERT_NE(runUntilScreen<HelloWorld>(10), nullptr);
    startChallenge({ 0, 2, 4 });
    for (int fightNumber = 1; fightNumber <= 3; ++fightNumber) {
        ASSERT_NE(winNextFight(), nullptr);
        tap("continue");
    }
    ASSERT_EQ(Global::getInstance()->challengeLevel, 2);
    frame(); // the display tick ends: its save is written

    setenv(kSavedRunFolder, std::getenv("XDG_DATA_HOME"), 1);
    EXPECT_EQ(runThisProgram("EndToEndSecondRun.*"), 0) << "the second run found something else";
    unsetenv(kSavedRunFolder);
}

class EndToEndSecondRun : public EndToEnd {
protected:
    void SetUp() override
    {
        const char* saved = std::getenv(kSavedRunFolder);
        if (!saved)
            GTEST_SKIP() << "run by EndToEnd.ASecondRunFindsTheLevelTheUnlocksAndTheHiddenGuides";
        // The first run's settings, in place of this test's scratch folder, before anything reads them.
        setenv("XDG_DATA_HOME", saved, 1);
        EndToEnd::SetUp();
    }
};

TEST_F(EndToEndSecondRun, FindsTheProgressOfTheFirst)
{
    launch();
    const Global* global = Global::getInstance();
    EXPECT_EQ(global->challengeLevel, 2);
    EXPECT_FALSE(global->isHeroLocked(1));
    EXPECT_FALSE(global->isHeroLocked(3));
    EXPECT_TRUE(global->isHeroLocked(8));
    EXPECT_FALSE(global->isFirstTime);
    ScreenRoutes::goTo(Screen::Practice);
    ASSERT_NE(runUntilScreen<TrainingScene>(10), nullptr);
    EXPECT_EQ(framesShown("guideMoveIntroduce", 60), 0) << "the guides show on the first visit only";
    EXPECT_EQ(framesShown("guideAtkIntroduce", 60), 0);
}

}  // namespace
}  // namespace game::test
