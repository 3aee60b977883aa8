// The result overlay: each kind's layout, jingle, widgets and buttons with where they lead, the stars,
// the unlocked heroes, moving the challenge on after a passed level, and buttons that act once.
#include "game/EndScene.h"
#include "host/UserDefaults.h"
#include "kite/core/FrameEnd.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/Director.h"
#include "kite/ui/TextAtlas.h"
#include "tests/game/OverlayTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using game::test::OverlayTest;
using Calls = std::vector<std::string>;

class EndSceneTest : public OverlayTest {
protected:
    // Runs one frame after showing the overlay, so the checks see it after its first frame.
    EndScene* showResult(int kind, int stars, int combo)
    {
        EndScene* result = EndScene::showOn(fight, kind, stars, combo);
        frame();
        return result;
    }

    // What a later run of the program would find on disk once the frame under way has ended, as the
    // display tick's end does: a save is written then.
    host::UserDefaults onDisk() const
    {
        // Ending the frame writes the pending save; a new UserDefaults is then read from the
        // store's file, as a later run would.
        kite::endFrame();
        return host::UserDefaults(settings.storePath());
    }
};

// -1 marks an empty slot: all three at -1 is a used-up team, and a passed level leaves them so.
void setTeam(int a, int b, int c)
{
    int32_t* team = Global::getInstance()->team;
    team[0] = a;
    team[1] = b;
    team[2] = c;
}

TEST_F(EndSceneTest, EachKindShowsItsLayoutJingleAndWidgetsAndItsButtonsLeadOn)
{
    struct Button {
        const char* name;
        int tag;
        const char* route;
    };
    struct Case {
        const char* name;
        int kind;
        std::function<void()> setUp;
        const char* jingle;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
        std::vector<Button> buttons;
    };
    // Tags: continue is 5, or 6 after a passed level; menu is 7 and restart 8. A lost challenge
    // continues to versus while a member is left, otherwise to the menu.
    const std::vector<Case> cases = {
        { "challenge lost, a member left", RK_CHALLENGE_LOST, [] { setTeam(-1, 5, 7); }, "Music/failure.mp3",
            { "youLost" }, { "gameOver" }, { { "continue", 5, "versus" } } },
        { "challenge lost, the team used up", RK_CHALLENGE_LOST, [] { setTeam(-1, -1, -1); }, "Music/failure.mp3",
            { "gameOver" }, { "youLost" }, { { "continue", 5, "menu" } } },
        { "level passed", RK_LEVEL_PASSED, [] { setTeam(0, 2, 4); }, "Music/victory.mp3",
            { "stars1", "stars2", "stars3", "unlockHero1", "unlockHero2" }, {}, { { "continue", 6, "picker" } } },
        { "opponent beaten", RK_OPPONENT_BEATEN, [] { setTeam(0, 2, 4); }, "Music/victory.mp3",
            { "stars1", "stars2", "stars3", "comboNum" }, {}, { { "continue", 5, "versus" } } },
        { "normal lost", RK_NORMAL_LOST, [] {}, "Music/failure.mp3", {}, {},
            { { "restart", 8, "versus" }, { "menu", 7, "menu" } } },
        { "normal won", RK_NORMAL_WON, [] {}, "Music/victory.mp3", { "stars1", "stars2", "stars3", "comboNum" }, {},
            { { "menu", 7, "menu" } } },
    };
    for (const Case& c : cases) {
        // Every case runs once per button and per music setting, each time on a fresh fight with
        // the globals, recorders and routes cleared.
        for (const bool musicOn : { true, false }) {
            for (const Button& button : c.buttons) {
                SCOPED_TRACE(std::string(c.name) + ", " + button.name + (musicOn ? ", music on" : ", music off"));
                resetGlobal();
                c.setUp();
                Global::getInstance()->musicOn = musicOn;
                effects.paths.clear();
                shell.calls.clear();
                routes.clear();

                // Three stars and a combo of 7, which the combo counter must then read.
                EndScene* result = showResult(c.kind, 3, 7);
                ASSERT_NE(result, nullptr);
                ASSERT_NE(result->rootWidget, nullptr);
                // The jingles follow the music switch, whatever the sound switch says.
                EXPECT_EQ(effects.paths, musicOn ? Calls { c.jingle } : Calls {});
                // Every known kind asks exactly once for an interstitial when shown.
                EXPECT_EQ(shell.calls, (Calls { "showAdInterstitial" }));
                for (const char* name : c.shown) {
                    ASSERT_NE(widget(result, name), nullptr) << name;
                    EXPECT_TRUE(widget(result, name)->isVisible()) << name;
                }
                for (const char* name : c.hidden) {
                    ASSERT_NE(widget(result, name), nullptr) << name;
                    EXPECT_FALSE(widget(result, name)->isVisible()) << name;
                }
                for (const Button& other : c.buttons)
                    EXPECT_EQ(widget(result, other.name)->getTag(), other.tag) << other.name;
                // Only layouts with a TextAtlas named comboNum are checked; elsewhere the cast
                // gives null and the check is skipped.
                if (auto* comboNum = dynamic_cast<kite::ui::TextAtlas*>(widget(result, "comboNum")))
                    EXPECT_EQ(comboNum->getString(), "7");

                tap(widget(result, button.name));
                EXPECT_EQ(routes, (Calls { button.route }));
                // newFight gives the next pass a fresh fight to show on.
                newFight();
            }
        }
    }
}

TEST_F(EndSceneTest, AnUnknownKindShowsNothingButStillAsksForAnInterstitial)
{
    // 7 matches no kind: no layout is loaded and no jingle plays, yet the ad is still asked for.
    EndScene* result = showResult(7, 3, 2);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->rootWidget, nullptr);
    EXPECT_TRUE(effects.paths.empty());
    EXPECT_EQ(shell.calls, (Calls { "showAdInterstitial" }));
}

TEST_F(EndSceneTest, StarsPopInForTheCountAndTheRestAreHidden)
{
    struct Case {
        int stars;
        bool animated[3];
        bool visible[3];
    };
    // Counts 1 to 3 animate that many stars and hide the rest; 0 and the out-of-range 4 animate
    // none and leave all three shown.
    const Case cases[] = {
        { 3, { true, true, true }, { true, true, true } },
        { 2, { true, true, false }, { true, true, false } },
        { 1, { true, false, false }, { true, false, false } },
        { 0, { false, false, false }, { true, true, true } },
        { 4, { false, false, false }, { true, true, true } },
    };
    const char* names[] = { "stars1", "stars2", "stars3" };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        EndScene* result = showResult(RK_NORMAL_WON, c.stars, 0);
        ASSERT_NE(result, nullptr);
        for (int i = 0; i < 3; ++i) {
            kite::ui::Widget* star = widget(result, names[i]);
            ASSERT_NE(star, nullptr);
            EXPECT_EQ(star->isVisible(), c.visible[i]) << names[i];
        }
        // Large and faint at first, then in place and opaque after a second.
        frames(6);
        // Six frames in, an animated star is still above 8 times its size and below opacity 100;
        // the others are neither.
        for (int i = 0; i < 3; ++i) {
            kite::ui::Widget* star = widget(result, names[i]);
            EXPECT_EQ(star->getScale() > 8.0f, c.animated[i]) << names[i] << " " << star->getScale();
            EXPECT_EQ(star->getOpacity() < 100, c.animated[i]) << names[i] << " " << int(star->getOpacity());
        }
        frames(60);
        for (int i = 0; i < 3; ++i) {
            kite::ui::Widget* star = widget(result, names[i]);
            // After 60 more frames animated stars end at scale 0.8, the rest at 1, and all are
            // opaque.
            EXPECT_FLOAT_EQ(star->getScale(), c.animated[i] ? 0.8f : 1.0f) << names[i];
            EXPECT_EQ(star->getOpacity(), 255) << names[i];
        }
        newFight();
    }
}

TEST_F(EndSceneTest, APassedLevelShowsTheHeroesItUnlocksOnlyWhileBothAreLocked)
{
    struct Case {
        int level;
        std::vector<int> unlocked;  // lock entries already cleared
        bool shown;
        const char* portraits[2];
    };
    // Levels 1 to 3 unlock the pairs at lock entries 0-1, 2-3 and 4-5, whose portraits are loaded
    // as textures; both entries must still be locked for the pair to show.
    const std::vector<Case> cases = {
        { 1, {}, true, { "SelectScene/Hero/r2.png", "SelectScene/Hero/r4.png" } },
        { 2, {}, true, { "SelectScene/Hero/r9.png", "SelectScene/Hero/r10.png" } },
        { 3, {}, true, { "SelectScene/Hero/r11.png", "SelectScene/Hero/r12.png" } },
        { 1, { 0, 1 }, false, {} },  // passed again after the boss sent the run back
        { 3, { 5 }, false, {} },  // one of the two already unlocked
        { 4, {}, false, {} },  // the boss level unlocks nobody
        { 5, {}, true, {} },  // not a level: the portraits are left as the layout has them
    };
    kite::TextureCache* textures = kite::Director::getInstance()->getTextureCache();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        resetGlobal();
        Global::getInstance()->challengeLevel = c.level;
        for (int lock : c.unlocked)
            Global::getInstance()->heroLocks[lock] = false;
        // The cache is emptied first, so a portrait texture found afterwards was loaded by this
        // overlay.
        textures->removeAllTextures();
        EndScene* result = showResult(RK_LEVEL_PASSED, 3, 0);
        ASSERT_NE(result, nullptr);
        for (const char* name : { "unlockHero1", "unlockHero2" }) {
            ASSERT_NE(widget(result, name), nullptr);
            EXPECT_EQ(widget(result, name)->isVisible(), c.shown) << name;
            // Shown or not, both stay at scale 0.6.
            EXPECT_FLOAT_EQ(widget(result, name)->getScale(), 0.6f) << name;
        }
        for (const char* portrait : c.portraits) {
            if (portrait)
                EXPECT_NE(textures->getTextureForKey(portrait), nullptr) << portrait;
        }
        newFight();
    }
}

TEST_F(EndSceneTest, LeavingAPassedLevelMovesTheChallengeOnBeforeThePickerIsBuilt)
{
    struct Case {
        int level;
        int next;
        std::vector<int> cleared;
        std::optional<int> savedLevel;
    };
    // In order, as a player would go: the saved level is what the disk holds after each case.
    const std::vector<Case> cases = {
        { 5, 5, {}, std::nullopt },
        { 1, 2, { 0, 1 }, 2 },
        { 2, 3, { 2, 3 }, 3 },
        // Straight to the picker: the main menu is not built on the way.
        { 3, 4, { 4, 5 }, 4 },
        // The boss beaten: level 1 again for this run; the saved level stays at the boss's.
        { 4, 1, {}, 4 },
    };
    // Lock keys in lock-entry order; their numbers match the portraits' numbers, r2.png to
    // r12.png.
    const char* lockKeys[] = { "heroLock2", "heroLock4", "heroLock9", "heroLock10", "heroLock11", "heroLock12" };
    // Cases share the disk, so each saved level is what the earlier cases left: the boss case
    // still finds the 4 written after level 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        resetGlobal();
        Global* global = Global::getInstance();
        global->challengeLevel = c.level;
        setTeam(0, 2, 4);
        int levelSeenByPicker = 0;
        // The picker maker records the level at the moment it is built, which must already be the
        // next one.
        ScreenRoutes::setSceneMaker(Screen::ChallengePicker, [&] {
            routes.push_back("picker");
            levelSeenByPicker = global->challengeLevel;
            return kite::Scene::create();
        });
        routes.clear();

        EndScene* result = showResult(RK_LEVEL_PASSED, 3, 0);
        ASSERT_NE(result, nullptr);
        tap(widget(result, "continue"));

        EXPECT_EQ(routes, (Calls { "picker" }));
        EXPECT_EQ(levelSeenByPicker, c.next);
        EXPECT_EQ(global->challengeLevel, c.next);
        // Leaving a passed level empties the team.
        for (int member : global->team)
            EXPECT_EQ(member, -1);
        const host::UserDefaults disk = onDisk();
        EXPECT_EQ(disk.integerForKey("ChallengeLevel"), c.savedLevel);
        for (int lock = 0; lock < Global::kLockableHeroes; ++lock) {
            const bool cleared = std::find(c.cleared.begin(), c.cleared.end(), lock) != c.cleared.end();
            EXPECT_EQ(global->heroLocks[lock], !cleared) << lockKeys[lock];
            // Locks on disk are checked only for cases that cleared some.
            if (!c.cleared.empty())
                EXPECT_EQ(disk.boolForKey(lockKeys[lock]), !cleared) << lockKeys[lock];
        }
        newFight();
    }
}

TEST_F(EndSceneTest, TwoTapsQueuedBehindASlowFrameActOnce)
{
    EndScene* passed = showResult(RK_LEVEL_PASSED, 3, 0);
    ASSERT_NE(passed, nullptr);
    // The second tap must not act again: the level moves on once, is saved once as 2, and the
    // picker is built once.
    tap(widget(passed, "continue"));
    tap(widget(passed, "continue"));
    EXPECT_EQ(Global::getInstance()->challengeLevel, 2) << "the level moved on once";
    EXPECT_EQ(onDisk().integerForKey("ChallengeLevel"), 2);
    EXPECT_EQ(routes, (Calls { "picker" }));

    newFight();
    routes.clear();
    EndScene* lost = showResult(RK_NORMAL_LOST, 0, 0);
    ASSERT_NE(lost, nullptr);
    // Restart acts first, so the menu tap after it leads nowhere.
    tap(widget(lost, "restart"));
    tap(widget(lost, "menu"));
    EXPECT_EQ(routes, (Calls { "versus" }));
}

TEST_F(EndSceneTest, APressThatSlidesOffAButtonDoesNothing)
{
    EndScene* result = showResult(RK_LEVEL_PASSED, 3, 0);
    ASSERT_NE(result, nullptr);
    // A press that slides off before release does nothing; the level is still 1, and a later tap
    // on the same button still works.
    pressAndSlideOff(widget(result, "continue"));
    EXPECT_TRUE(routes.empty());
    EXPECT_EQ(Global::getInstance()->challengeLevel, 1);
    tap(widget(result, "continue"));
    EXPECT_EQ(routes, (Calls { "picker" }));
}

}  // namespace
