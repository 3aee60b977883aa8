// The versus splash: the opponent it fixes in each mode, the portraits sliding in facing each other,
// the sound, the way into the fight, and the way back to the menu when there is nobody to fight.
#include "game/Vs.h"
#include "game/GameRandom.h"
#include "game/Global.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/Director.h"
#include "kite/scene/Sprite.h"
#include "kite/scene/TransitionFade.h"
#include "tests/game/OverlayTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <string>

namespace {

using Calls = std::vector<std::string>;

// Fixture that sends the versus screen to the real splash and the fight screen to an empty scene
// that only records "fight", so tests can watch where the splash leads without building a fight.
class VsTest : public game::test::OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        // The versus route builds the real splash, so goTo(Screen::Versus) runs Vs::createScene as
        // the game would.
        ScreenRoutes::setSceneMaker(Screen::Versus, &Vs::createScene);
        // Each time the fight route is taken it appends "fight" to routes and keeps the new empty
        // scene in fightStandIn, so tests can check both that the route ran and that this scene
        // became the running one.
        ScreenRoutes::setSceneMaker(Screen::Fight, [this] {
            routes.push_back("fight");
            fightStandIn = kite::Scene::create();
            return fightStandIn;
        });
        // Hero 0 is a valid player hero, so tests that do not pick one still get a splash with
        // someone to fight.
        Global::getInstance()->playerHero = 0;
    }
    void TearDown() override
    {
        // The fight maker's lambda captures this, so it is cleared before the fixture goes away.
        ScreenRoutes::setSceneMaker(Screen::Fight, nullptr);
        OverlayTest::TearDown();
    }

    // Goes to the versus splash and returns it once it runs.
    Vs* enterSplash()
    {
        ScreenRoutes::goTo(Screen::Versus);
        // One frame runs before the running scene is read, so the scene goTo asked for has
        // replaced the old one.
        frame();
        kite::Scene* running = director->getRunningScene();
        // Only the scene's direct children are searched; nullptr means no splash was found, and
        // every caller asserts against it.
        for (kite::Node* child : running->getChildren()) {
            if (auto* splash = dynamic_cast<Vs*>(child))
                return splash;
        }
        return nullptr;
    }

    // The splash's background, player portrait and opponent portrait, in the order they were added.
    struct Nodes {
        kite::Sprite* background = nullptr;
        kite::Sprite* player = nullptr;
        kite::Sprite* opponent = nullptr;
    };
    static Nodes nodesOf(Vs* splash)
    {
        const auto& children = splash->getChildren();
        // Any count other than three fails the test and returns all-null pointers; a child that is
        // not a Sprite also comes back null from dynamic_cast, so callers must check before
        // dereferencing.
        if (children.size() != 3) {
            ADD_FAILURE() << "the splash holds " << children.size() << " nodes";
            return {};
        }
        return { dynamic_cast<kite::Sprite*>(children.at(0)), dynamic_cast<kite::Sprite*>(children.at(1)),
            dynamic_cast<kite::Sprite*>(children.at(2)) };
    }

    // True when the sprite shows the image of the file.
    static bool shows(const kite::Sprite* sprite, const std::string& file)
    {
        // Compares texture objects, so this holds only if the cache holds a texture under that
        // file key and the sprite uses that same texture; a null sprite gives false.
        return sprite
            && sprite->getTexture() == kite::Director::getInstance()->getTextureCache()->getTextureForKey(file);
    }

    // Set anew each time the fight route runs; it stays null if the fight was never reached.
    kite::Scene* fightStandIn = nullptr;
};

TEST_F(VsTest, NormalModeDrawsAnyHeroButTheBossAndNeverThePlayersOwn)
{
    struct Case {
        int player;
        int draw;
        int opponent;
    };
    // Worked cases: player 0 drawing 12 gives 12 mod 12 = 0, his own hero, so he meets hero 1;
    // player 5 drawing 23 gives 11. The portrait file is r(hero + 1).png, so hero 3 shows r4.png.
    const Case cases[] = {
        { 3, 7, 7 }, { 3, 3, 4 },  // a mirror match meets the next hero
        { 11, 11, 4 },  // the last of the twelve meets hero 4 instead
        { 0, 12, 1 },  // the draw is taken modulo 12, so the boss never comes up
        { 5, 23, 11 }, { 9, 2, 2 },  // locked heroes can come up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.player << " drawing " << c.draw);
        Global::getInstance()->playerHero = c.player;
        // Fixing the draw makes the opponent known in advance.
        GameRandom::useSequence({ c.draw });
        Vs* splash = enterSplash();
        ASSERT_NE(splash, nullptr);
        EXPECT_EQ(Global::getInstance()->aiHero, c.opponent);
        EXPECT_TRUE(shows(nodesOf(splash).player, "SelectScene/Hero/r" + std::to_string(c.player + 1) + ".png"));
        EXPECT_TRUE(shows(nodesOf(splash).opponent, "SelectScene/Hero/r" + std::to_string(c.opponent + 1) + ".png"));
    }
    // Shows normal mode wrote nothing into the challenge's opponent list.
    EXPECT_EQ(Global::getInstance()->opponents[0], -1) << "the challenge's opponents are left alone";
}

TEST_F(VsTest, TwoSplashesWithinOneSecondMeetTheSameOpponent)
{
    // With no sequence the draw cannot be fixed, so the test checks instead that each splash
    // reseeds from the clock.
    GameRandom::useSequence({});  // the system's generator, seeded with the time in seconds
    ASSERT_NE(Vs::create(), nullptr);  // loads the images, so that the two below take no time
    // The clock is read after the warm-up, so only the two measured splashes have to fall within
    // the same second.
    const std::time_t start = std::time(nullptr);
    ASSERT_NE(Vs::create(), nullptr);
    const int first = Global::getInstance()->aiHero;
    // If the splash kept drawing from the running sequence instead of reseeding, these extra draws
    // would most likely change its opponent.
    for (int i = 0; i < 5; ++i)
        GameRandom::next();  // other draws in between, as a fight makes
    ASSERT_NE(Vs::create(), nullptr);
    // When the second changes the seed changes too, so a different opponent would not be a
    // failure; the test is skipped instead.
    if (std::time(nullptr) != start)
        GTEST_SKIP() << "a second went by between the two splashes";
    EXPECT_EQ(Global::getInstance()->aiHero, first);
}

TEST_F(VsTest, ThePortraitsSlideInFacingEachOtherAndTheFightFollowsAfterOneAndAHalfSeconds)
{
    struct Case {
        int player;
        int opponent;
        bool playerFlipped;
        bool opponentFlipped;
    };
    // The portraits of heroes 0 to 5 face right, those of 6 and up face left.
    const Case cases[] = {
        { 2, 8, false, false },
        { 8, 1, true, true },
        { 5, 6, false, false },
        { 6, 5, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.player << " against " << c.opponent);
        routes.clear();
        Global::getInstance()->playerHero = c.player;
        GameRandom::useSequence({ c.opponent });
        Vs* splash = enterSplash();
        ASSERT_NE(splash, nullptr);
        const Nodes nodes = nodesOf(splash);
        ASSERT_TRUE(nodes.background && nodes.player && nodes.opponent);
        EXPECT_TRUE(shows(nodes.background, "vs.jpg"));
        // The background is anchored at its lower-left corner and placed at the origin.
        EXPECT_EQ(nodes.background->getAnchorPoint(), kite::Vec2::ZERO);
        EXPECT_EQ(nodes.background->getPosition(), kite::Vec2::ZERO);
        EXPECT_EQ(nodes.player->isFlippedX(), c.playerFlipped);
        EXPECT_EQ(nodes.opponent->isFlippedX(), c.opponentFlipped);
        EXPECT_FLOAT_EQ(nodes.player->getScale(), 1.5f);
        EXPECT_FLOAT_EQ(nodes.opponent->getScale(), 1.5f);
        // Both portraits start outside the screen's width, the player at x -100 and the opponent
        // at x 900.
        EXPECT_EQ(nodes.player->getPosition(), kite::Vec2(-100.0f, 130.0f));
        EXPECT_EQ(nodes.opponent->getPosition(), kite::Vec2(900.0f, 320.0f));

        // The actions' first tick moves nothing; then half a second of sliding and a second of rest, and
        // the fight replaces the splash 90 frames on.
        frame();
        EXPECT_EQ(nodes.player->getPosition(), kite::Vec2(-100.0f, 130.0f));
        frames(30);
        // x moves from -100 to about 133.33 and from 900 to about 666.67 while y stays put, so the
        // slide is purely horizontal.
        EXPECT_NEAR(nodes.player->getPositionX(), 800.0f / 6, 0.01f);
        EXPECT_NEAR(nodes.player->getPositionY(), 130.0f, 0.01f);
        EXPECT_NEAR(nodes.opponent->getPositionX(), 5 * 800.0f / 6, 0.01f);
        EXPECT_NEAR(nodes.opponent->getPositionY(), 320.0f, 0.01f);
        frames(59);
        // Counting the frame in enterSplash, 91 frames have now run; the next one takes the route.
        EXPECT_TRUE(routes.empty()) << "still resting at frame 89";
        frame();
        EXPECT_EQ(routes, (Calls { "fight" }));
        frame();
        EXPECT_EQ(director->getRunningScene(), fightStandIn) << "at once, without a transition";
    }
}

TEST_F(VsTest, TheVersusSoundFollowsTheSoundSwitchNotTheMusic)
{
    struct Case {
        bool soundOn;
        bool musicOn;
        bool played;
    };
    // Sound on with music off still plays the sound, and sound off with music on stays silent.
    for (const Case& c : { Case { true, true, true }, Case { true, false, true }, Case { false, true, false } }) {
        SCOPED_TRACE(testing::Message() << "sound " << c.soundOn << ", music " << c.musicOn);
        // Cleared for each case, so only this entry's sounds are counted.
        effects.paths.clear();
        Global::getInstance()->soundOn = c.soundOn;
        Global::getInstance()->musicOn = c.musicOn;
        ASSERT_NE(enterSplash(), nullptr);
        // An exact comparison also requires the sound to be played once and not more.
        EXPECT_EQ(effects.paths, c.played ? Calls { "Music/vs.mp3" } : Calls {});
    }
}

TEST_F(VsTest, ChallengeModeMeetsTheLevelsNextOpponentUnlessTheTeamHoldsIt)
{
    struct Case {
        const char* name;
        int level;
        std::array<int, 3> team;
        std::array<int, 5> opponents;
        int player;
        int opponent;
        int entry;  // the entry of opponents that holds the opponent afterwards
    };
    // Traced cases: in "moved on into another member" opponent 0 is held by team[1], and 1 is the
    // player's own hero, so the opponent becomes 2. In "the last heroes step down seven" entry 3
    // holds 11, which the team holds, so 11 - 7 = 4. The player is the team's first member that is
    // not -1, e.g. 4 in {-1, 4, 9}.
    const Case cases[] = {
        { "no clash", 1, { 4, 5, 7 }, { 0, 6, 2, -1, -1 }, 4, 0, 0 },
        { "the first member holds it", 1, { 0, 5, 7 }, { 0, 6, 2, -1, -1 }, 0, 1, 0 },
        { "moved on into another member", 1, { 1, 0, 3 }, { 0, 6, 2, -1, -1 }, 1, 2, 0 },
        { "the first opponents beaten", 2, { -1, 4, 9 }, { -1, -1, 8, 11, -1 }, 4, 8, 2 },
        { "the last heroes step down seven", 2, { -1, -1, 11 }, { -1, -1, -1, 11, -1 }, 11, 4, 3 },
        { "the boss is never changed", 4, { 0, 1, 2 }, { 12, -1, -1, -1, -1 }, 0, 12, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        routes.clear();
        setChallenge(c.level, c.team, c.opponents);
        Vs* splash = enterSplash();
        ASSERT_NE(splash, nullptr);
        // The entry is the first one that is not -1 in the level's range, e.g. entry 2 in {-1, -1,
        // 8, 11, -1}.
        EXPECT_EQ(Global::getInstance()->opponents[c.entry], c.opponent) << "written back for the fight";
        const Nodes nodes = nodesOf(splash);
        EXPECT_TRUE(shows(nodes.player, "SelectScene/Hero/r" + std::to_string(c.player + 1) + ".png"));
        EXPECT_TRUE(shows(nodes.opponent, "SelectScene/Hero/r" + std::to_string(c.opponent + 1) + ".png"));
        if (c.level == 4) {
            // The boss is hero 12, so its portrait is r13.png.
            EXPECT_TRUE(shows(nodes.opponent, "SelectScene/Hero/r13.png"));
            ASSERT_NE(nodes.opponent, nullptr);
            EXPECT_FALSE(nodes.opponent->isFlippedX());
        }
    }
}

TEST_F(VsTest, ChallengeModeFadesIntoTheFight)
{
    setChallenge(1, { 0, 2, 4 }, { 0, 6, 2, -1, -1 });
    ASSERT_NE(enterSplash(), nullptr);
    // The same 91 frames as in normal mode pass before the fight route is taken.
    frames(90);
    EXPECT_TRUE(routes.empty());
    frame();
    EXPECT_EQ(routes, (Calls { "fight" }));
    frame();
    // Challenge mode reaches the fight through a TransitionFade rather than at once.
    EXPECT_NE(dynamic_cast<kite::TransitionFade*>(director->getRunningScene()), nullptr);
    frames(65);  // the one-second fade
    EXPECT_EQ(director->getRunningScene(), fightStandIn);
}

TEST_F(VsTest, WithNobodyToFightTheSplashReturnsToTheMenu)
{
    struct Case {
        const char* name;
        bool challenge;
        int level;
        std::array<int, 3> team;
        std::array<int, 5> opponents;
        int playerHero;
    };
    // Levels 0 and 5 lie outside those with opponents, and in level 1 only entries 0 to 2 count,
    // so opponents in entries 3 and 4 leave nobody to fight; heroes -1 and 13 lie outside the
    // roster of 0 to 12.
    const Case cases[] = {
        { "the team is used up", true, 1, { -1, -1, -1 }, { 0, 6, 2, -1, -1 }, 0 },
        { "the level's opponents are beaten", true, 1, { 0, 2, 4 }, { -1, -1, -1, -1, -1 }, 0 },
        { "only opponents beyond the level's", true, 1, { 0, 2, 4 }, { -1, -1, -1, 8, 11 }, 0 },
        { "level 0", true, 0, { 0, 2, 4 }, { 0, 6, 2, -1, -1 }, 0 },
        { "level 5", true, 5, { 0, 2, 4 }, { 0, 6, 2, -1, -1 }, 0 },
        { "no hero picked", false, 1, { -1, -1, -1 }, { -1, -1, -1, -1, -1 }, -1 },
        { "a hero beyond the roster", false, 1, { -1, -1, -1 }, { -1, -1, -1, -1, -1 }, 13 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        routes.clear();
        setChallenge(c.level, c.team, c.opponents);
        // Set after setChallenge, so the normal-mode cases run with the flag off.
        Global::getInstance()->isChallengeMode = c.challenge;
        Global::getInstance()->playerHero = c.playerHero;
        ASSERT_NE(enterSplash(), nullptr);
        frames(2);
        EXPECT_EQ(routes, (Calls { "menu" }));
        // Returning to the menu leaves every opponent entry as it was.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Global::getInstance()->opponents[i], c.opponents[i]) << "entry " << i;
        // 100 frames take the test past the 91 after which a fight would start.
        frames(100);
        EXPECT_EQ(routes, (Calls { "menu" })) << "and never the fight";
    }
}

}  // namespace
