// The fight around hit resolution: the stage it builds, the banners that hold the fighters, the bars and
// energy stocks, the knock-out and its result, the challenge run it moves on, and pausing.
#include "game/FightScene.h"
#include "game/ControllerScene.h"
#include "game/EndScene.h"
#include "game/GameScreens.h"
#include "game/Hero.h"
#include "game/HeroAI.h"
#include "game/HerosAnim.h"
#include "game/Pause.h"
#include "kite/core/EventKeyboard.h"
#include "kite/editor/ArmatureAnimation.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/Sprite.h"
#include "kite/ui/ImageView.h"
#include "kite/ui/LoadingBar.h"
#include "kite/ui/TextAtlas.h"
#include "tests/game/OverlayTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using game::test::OverlayTest;
using Calls = std::vector<std::string>;

// Frames from the fight's start until the banners are surely gone (0.2 s + 2.2 s is 144 frames), and
// a frame count still surely inside them.
constexpr int kPastBanners = 150;
// At 60 frames a second, 140 frames is about 2.33 s. That is four frames short of the 144 at which
// the fight banner ends, so the fighters and the pause button are still held there.
constexpr int kInsideBanners = 140;

// Builds a FightScene by hand on the running scene. The overlay helpers only search that scene's
// direct children.
class FightSceneTest : public OverlayTest {
protected:
    // The base setup runs first, so these picks override what it leaves in Global. Setting every
    // opponent slot to -1 leaves no challenge opponents, since the cases below read -1 as an empty
    // or beaten place.
    void SetUp() override
    {
        OverlayTest::SetUp();
        Global* global = Global::getInstance();
        global->playerHero = 0;
        global->aiHero = 1;
        std::fill(std::begin(global->opponents), std::end(global->opponents), -1);
    }

    // A new fight on the running scene for the heroes of Global; null when it would not start.
    FightScene* startFight()
    {
        // create reads the picks from Global. When it gives null, nothing is added and the null is
        // returned, so each caller's ASSERT_NE ends the test.
        fightScene = FightScene::create();
        if (fightScene)
            director->getRunningScene()->addChild(fightScene);
        return fightScene;
    }

    // A new fight whose banners have passed.
    FightScene* startFightPastBanners()
    {
        // 150 frames is 2.5 s, past the 144 frames that the banners hold.
        if (startFight())
            frames(kPastBanners);
        return fightScene;
    }

    // The pause menu a press on the fight's button lays over it, if any.
    Pause* pressPause()
    {
        // Gives null when the button is disabled, as during the banners or after a knock-out,
        // because no Pause is laid over the fight then.
        tap(fightScene->pauseButton);
        return overlayOf<Pause>();
    }

    // Returns the first direct child of the fight that is a T. A node of that type nested deeper
    // is not found.
    template <class T> T* overlayOf() const
    {
        for (kite::Node* child : fightScene->getChildren()) {
            if (auto* overlay = dynamic_cast<T*>(child))
                return overlay;
        }
        return nullptr;
    }
    // Counts every direct child that is a GameOverlay. Tests use it to prove that a second press
    // or a second knock-out stacks no further overlay.
    int overlayCount() const
    {
        return static_cast<int>(std::count_if(fightScene->getChildren().begin(), fightScene->getChildren().end(),
            [](kite::Node* child) { return dynamic_cast<GameOverlay*>(child) != nullptr; }));
    }

    // How many of the two fighters ran their own update over one frame: a frozen fighter counts the
    // frames of its state.
    int fightersUpdating()
    {
        // Forces both fighters into HS_FROZEN so that an update only advances stateFrames, then
        // compares the counts after one frame. Afterwards both are left idle with zero frames, so
        // a call changes the fighters and also spends one frame.
        Hero* fighters[] = { fightScene->player, fightScene->ai };
        int before[2];
        for (int i = 0; i < 2; ++i) {
            fighters[i]->state = HS_FROZEN;
            before[i] = fighters[i]->stateFrames;
        }
        frame();
        int updating = 0;
        for (int i = 0; i < 2; ++i) {
            updating += fighters[i]->stateFrames != before[i];
            fighters[i]->state = HS_IDLE;
            fighters[i]->stateFrames = 0;
        }
        return updating;
    }

    // Searches the whole widget tree under rootWidget by name, so HUD parts not kept in FightScene
    // fields can be reached.
    kite::ui::Widget* hud(const char* name) const
    {
        return kite::ui::Helper::seekWidgetByName(fightScene->rootWidget, name);
    }

    // The last fight started. Tests that start several remove the previous one first, so only one
    // FightScene sits on the scene at a time.
    FightScene* fightScene = nullptr;
};

TEST_F(FightSceneTest, BuildsTheStageForTheNormalModePicks)
{
    Global::getInstance()->playerHero = 4;
    Global::getInstance()->aiHero = 9;
    // What the last fight left behind does not count in this one.
    maxCombo = 5.0f;
    blockRight = blockLeft = true;
    // The draw picks stage 6 % 4 + 1.
    GameRandom::useSequence({ 6 });
    ASSERT_NE(startFight(), nullptr);
    frame();

    EXPECT_EQ(maxCombo, 0.0f);
    EXPECT_FALSE(blockRight);
    EXPECT_FALSE(blockLeft);

    // The background is expected to be the fight's first child. A node added before it in the
    // fight's setup would fail this cast.
    auto* background = dynamic_cast<kite::Sprite*>(fightScene->getChildren().at(0));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getTexture(), director->getTextureCache()->getTextureForKey("3.jpg"));
    EXPECT_EQ(background->getAnchorPoint(), kite::Vec2::ZERO);
    EXPECT_EQ(background->getPosition(), kite::Vec2(-620.0f, 0.0f));
    EXPECT_EQ(fightScene->controls->background, background);

    EXPECT_EQ(fightScene->player->heroId, 4);
    EXPECT_EQ(fightScene->player->getPosition(), kite::Vec2(50.0f, -40.0f));
    EXPECT_EQ(fightScene->ai->heroId, 9);
    EXPECT_EQ(fightScene->ai->getPosition(), kite::Vec2(760.0f, -40.0f));
    EXPECT_EQ(fightScene->controls->hero, fightScene->player);
    EXPECT_EQ(fightScene->ai->enemy, fightScene->player);

    EXPECT_EQ(fightScene->playerHpBar->getPercent(), 100.0f);
    EXPECT_EQ(fightScene->aiHpBar->getPercent(), 100.0f);
    EXPECT_EQ(fightScene->playerMpBar->getPercent(), 0.0f);
    EXPECT_EQ(fightScene->aiMpBar->getPercent(), 0.0f);
    // Both energy stocks of each side start hidden, matching the 0% energy bars above.
    for (const char* stock : { "playerMpFull1", "playerMpFull2", "AIMpFull1", "AIMpFull2" })
        EXPECT_FALSE(hud(stock)->isVisible()) << stock;
    // The button stays disabled until the banners have passed.
    EXPECT_FALSE(fightScene->pauseButton->isEnabled());
    EXPECT_FALSE(fightScene->comboNum->isVisible());
    EXPECT_NE(fightScene->comboPicture, nullptr);

    // The practice stage's button and guides are gone; a guide still blinking would show up again
    // within its second.
    frames(70);
    ControllerScene* controls = fightScene->controls;
    for (kite::ui::Widget* widget :
        { controls->fightButton, controls->introduce, controls->guideMove, controls->guideAtk }) {
        ASSERT_NE(widget, nullptr);
        EXPECT_FALSE(widget->isVisible()) << widget->getName();
    }

    // Only the starting jingle plays. The shell is asked to hide both the promo panel and the
    // banner ad.
    EXPECT_EQ(effects.paths, (Calls { "Music/begin.mp3" }));
    EXPECT_EQ(shell.calls, (Calls { "hidePromoPanel", "hideAdBanner" }));
}

TEST_F(FightSceneTest, TheStageFillsTheScreenAndTheReadyBannerHoldsInItsMiddle)
{
    // The middle of the screen, between the fighters, the bars and the controls, on a grid of points.
    auto middlePixels = [] {
        // 9 columns (300 to 500, step 25) by 5 rows (210 to 270, step 15), so 45 sample points.
        std::vector<std::array<uint8_t, 4>> pixels;
        for (int x = 300; x <= 500; x += 25) {
            for (int y = 210; y <= 270; y += 15)
                pixels.push_back(readPixel(x, y));
        }
        return pixels;
    };
    ASSERT_NE(startFight(), nullptr);
    // 0.2 s before the banner sets off and 0.4 s to reach the middle, where it holds for 0.4 s.
    const int bannerInTheMiddle = 48;
    // 0.2 s plus 0.4 s is 36 frames, and the hold lasts until frame 60, so frame 48 falls inside
    // the hold.
    frames(bannerInTheMiddle);
    const auto withBanner = middlePixels();
    // Brings the total to 150 frames, when the banners are gone and only the stage shows.
    frames(kPastBanners - bannerInTheMiddle);
    const auto stage = middlePixels();

    // Opaque black marks a pixel the stage left uncovered. None of the 45 points may have it.
    const std::array<uint8_t, 4> cleared = { 0, 0, 0, 255 };
    EXPECT_EQ(std::count(stage.begin(), stage.end(), cleared), 0);
    int covered = 0;
    for (size_t i = 0; i < stage.size(); ++i)
        covered += withBanner[i] != stage[i];
    // With 45 points, more than 11 must change, so the banner covers at least 12 of them.
    EXPECT_GT(covered, static_cast<int>(stage.size()) / 4);
}

TEST_F(FightSceneTest, TheStartingJingleFollowsTheMusicSwitch)
{
    // The jingle is gated by the music switch, so with music off no effect is recorded at all.
    Global::getInstance()->musicOn = false;
    ASSERT_NE(startFight(), nullptr);
    EXPECT_TRUE(effects.paths.empty());
}

TEST_F(FightSceneTest, EachPortraitLooksTowardsTheMiddle)
{
    struct Case {
        int playerHero, aiHero;
        bool playerFlipped, aiFlipped;
    };
    const Case cases[] = {
        { 0, 1, false, true },
        { 5, 6, false, false },
        { 6, 5, true, true },
        { 11, 12, true, false },
    };
    kite::TextureCache* textures = director->getTextureCache();
    for (const Case& c : cases) {
        Global::getInstance()->playerHero = c.playerHero;
        Global::getInstance()->aiHero = c.aiHero;
        // Clearing the cache makes the portrait check below see only textures this fight loaded,
        // not those of an earlier case.
        textures->removeAllTextures();
        ASSERT_NE(startFight(), nullptr);
        auto* playerPortrait = hud("touxiang1");
        auto* aiPortrait = hud("touxiang2");
        EXPECT_EQ(playerPortrait->isFlippedX(), c.playerFlipped) << c.playerHero;
        EXPECT_EQ(aiPortrait->isFlippedX(), c.aiFlipped) << c.aiHero;
        for (int hero : { c.playerHero, c.aiHero }) {
            // Portrait files are numbered from 1: hero 11 loads r12.png.
            const std::string portrait = "SelectScene/Hero/r" + std::to_string(hero + 1) + ".png";
            EXPECT_NE(textures->getTextureForKey(portrait), nullptr) << portrait;
        }
        // Each case removes its fight so that the next one starts alone on the scene.
        fightScene->removeFromParentAndCleanup(true);
    }
}

TEST_F(FightSceneTest, TheBannersHoldTheFightersAndThePauseButtonForAboutTwoAndAHalfSeconds)
{
    ASSERT_NE(startFight(), nullptr);
    int elapsed = 0;
    // Both helpers track absolute frame numbers. updating spends one frame too, so it adds one to
    // elapsed.
    auto runTo = [&](int frameNumber) {
        frames(frameNumber - elapsed);
        elapsed = frameNumber;
    };
    auto updating = [&] {
        ++elapsed;
        return fightersUpdating();
    };

    runTo(5);
    // Five frames in, before the banners start, nothing is held yet.
    EXPECT_EQ(updating(), 2);
    EXPECT_EQ(fightScene->readyBanner, nullptr);

    runTo(20);  // 0.2 s in, the banners set off
    ASSERT_NE(fightScene->readyBanner, nullptr);
    ASSERT_NE(fightScene->fightBanner, nullptr);
    EXPECT_TRUE(fightScene->readyBanner->isVisible());
    EXPECT_FALSE(fightScene->fightBanner->isVisible());
    // Once the ready banner is up, neither fighter runs its own update.
    EXPECT_EQ(updating(), 0);

    runTo(95);  // the ready banner is gone after 1.2 s and the fight banner is on its way
    EXPECT_EQ(fightScene->readyBanner, nullptr);
    ASSERT_NE(fightScene->fightBanner, nullptr);
    EXPECT_TRUE(fightScene->fightBanner->isVisible());

    runTo(kInsideBanners);
    EXPECT_EQ(updating(), 0);
    EXPECT_FALSE(fightScene->pauseButton->isEnabled());
    // A press on the disabled button does nothing.
    tap(fightScene->pauseButton);
    // Two more frames give a press that is handled late the chance to show a Pause, which must not
    // appear.
    runTo(kInsideBanners + 2);
    EXPECT_EQ(overlayOf<Pause>(), nullptr);

    // After the updating call elapsed is 141, and runTo(142) spent one frame, so this spends the
    // last 8 frames up to 150.
    runTo(kPastBanners);
    EXPECT_EQ(fightScene->fightBanner, nullptr);
    EXPECT_TRUE(fightScene->pauseButton->isEnabled());
    EXPECT_EQ(updating(), 2);
}

TEST_F(FightSceneTest, BetweenMovesThePlayerStandsIdleFacingTheOpponent)
{
    ASSERT_NE(startFightPastBanners(), nullptr);
    Hero* player = fightScene->player;
    HeroAI* ai = fightScene->ai;

    // Past the opponent, with its movement over, the player turns round.
    player->setPositionX(ai->getPositionX() + 100.0f);
    player->hitDone = true;
    player->setState(HS_LIGHT_ATTACK);
    // Stopping the animation makes the light attack count as finished on the next frame. That
    // returns the player to idle and turns it towards the opponent, which now stands to its left.
    player->anim->getAnimation()->stop();
    frame();
    EXPECT_EQ(player->state, HS_IDLE);
    EXPECT_FALSE(player->hitDone);
    EXPECT_FALSE(player->facingRight);

    // A guard stays until the controls end it.
    player->anim->getAnimation()->stop();
    player->setState(HS_GUARD);
    // Even with the guard's animation stopped, the state stays HS_GUARD: the finished animation
    // alone does not end a guard.
    player->anim->getAnimation()->stop();
    frame();
    EXPECT_EQ(player->state, HS_GUARD);
}

TEST_F(FightSceneTest, TheBarsShowHitPointsAndEnergyAsShares)
{
    ASSERT_NE(startFight(), nullptr);
    fightScene->player->hp = fightScene->player->maxHp * 0.25f;
    // Negative hit points show as an empty bar, not a negative percentage.
    fightScene->ai->hp = -10.0f;
    fightScene->ai->mp = fightScene->ai->maxMp * 0.5f;
    // Called directly, without a frame, so only the bars' own update is tested.
    fightScene->updateFightState();
    EXPECT_FLOAT_EQ(fightScene->playerHpBar->getPercent(), 25.0f);
    EXPECT_EQ(fightScene->aiHpBar->getPercent(), 0.0f);
    EXPECT_FLOAT_EQ(fightScene->aiMpBar->getPercent(), 50.0f);
}

TEST_F(FightSceneTest, AFullEnergyBarBecomesAStockUpToTwo)
{
    ASSERT_NE(startFight(), nullptr);
    struct Fighter {
        Hero* hero;
        kite::ui::Widget* stock1;
        kite::ui::Widget* stock2;
    };
    const Fighter fighters[] = {
        { fightScene->player, fightScene->playerStock1, fightScene->playerStock2 },
        { fightScene->ai, fightScene->aiStock1, fightScene->aiStock2 },
    };
    for (const Fighter& f : fighters) {
        Hero* hero = f.hero;
        const float full = hero->maxMp;

        hero->mp = full - 1.0f;
        fightScene->updateEnergyStocks();
        EXPECT_FALSE(hero->energyStock1);
        EXPECT_FALSE(f.stock1->isVisible());

        // Five over full still gives a single stock, and the bar starts again from 0, not from 5.
        hero->mp = full + 5.0f;
        fightScene->updateEnergyStocks();
        EXPECT_TRUE(hero->energyStock1);
        EXPECT_TRUE(f.stock1->isVisible());
        EXPECT_EQ(hero->mp, 0.0f);

        hero->mp = full;
        fightScene->updateEnergyStocks();
        EXPECT_TRUE(hero->energyStock2);
        EXPECT_TRUE(f.stock2->isVisible());
        EXPECT_EQ(hero->mp, 0.0f);

        // With both held the energy grows on.
        hero->mp = full * 2.0f;
        fightScene->updateEnergyStocks();
        // With both stocks held, nothing is taken from the bar, so mp may exceed maxMp.
        EXPECT_EQ(hero->mp, full * 2.0f);

        // A used stock is hidden and the full bar turns into it again at once.
        hero->spendEnergyStock();
        fightScene->updateEnergyStocks();
        EXPECT_TRUE(hero->energyStock2);
        EXPECT_TRUE(f.stock2->isVisible());
        // Two full bars' worth drops to 0 when the one stock is remade, so the surplus is not
        // kept.
        EXPECT_EQ(hero->mp, 0.0f);

        // Two stocks are held at this point: the first one and the one just remade. Two spends
        // empty both.
        hero->spendEnergyStock();
        hero->spendEnergyStock();
        fightScene->updateEnergyStocks();
        EXPECT_FALSE(f.stock1->isVisible());
        EXPECT_FALSE(f.stock2->isVisible());
    }
}

TEST_F(FightSceneTest, StarsCountTheBestComboAndTheHitPointsLeft)
{
    struct Case {
        float combo, hpShare;
        int stars;
    };
    const Case cases[] = {
        { 0, 1.0f, 3 },
        { 0, 0.5f, 1 },
        { 2, 0.5f, 2 },
        // 0.1f + 0.5f in single precision is a little above 0.6.
        { 1, 0.5f, 2 },
        { 4, 0.6f, 3 },
        { 0, 0.0f, 1 },
        { 0, -0.2f, 1 },
    };
    // With maxHp 100 the share becomes hit points. The score is the combo over 10 plus the share:
    // 0.5 gives 1 star, 2 and 0.5 give 0.7 and 2 stars, and 4 and 0.6 give 1.0 and 3 stars.
    for (const Case& c : cases)
        EXPECT_EQ(FightScene::starsFor(c.combo, c.hpShare * 100.0f, 100.0f), c.stars) << c.combo << " " << c.hpShare;
}

TEST_F(FightSceneTest, AKnockOutPoseLasts41FramesAndTheResultComesOnThe42nd)
{
    ASSERT_NE(startFightPastBanners(), nullptr);
    Hero* player = fightScene->player;
    HeroAI* ai = fightScene->ai;
    // Half the hit points and a best combo of 2 score 0.2 plus 0.5, which is 0.7 and 2 stars.
    player->hp = player->maxHp * 0.5f;
    maxCombo = 2.0f;
    ai->hp = 0.0f;

    // 41 frames of the loser's pose. koFrames counts them, and no result is shown yet.
    frames(41);
    EXPECT_EQ(overlayOf<EndScene>(), nullptr);
    EXPECT_EQ(fightScene->koFrames, 41);
    EXPECT_EQ(ai->state, HS_KNOCKED_DOWN);
    EXPECT_EQ(player->state, HS_IDLE);
    // The pause button is off from the knock-out on.
    EXPECT_FALSE(fightScene->pauseButton->isEnabled());
    EXPECT_EQ(pressPause(), nullptr);

    // The result comes on the 42nd frame. Building it resets maxCombo and koFrames to 0.
    frame();
    EndScene* result = overlayOf<EndScene>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->resultKind, RK_NORMAL_WON);
    EXPECT_EQ(result->stars, 2);
    EXPECT_EQ(result->combo, 2);
    EXPECT_EQ(maxCombo, 0.0f);
    EXPECT_FALSE(Global::getInstance()->isChallengeMode);
    EXPECT_EQ(fightScene->koFrames, 0);
    EXPECT_FALSE(fightScene->pauseButton->isEnabled());

    // Everything stops under the result: the fight's update, the fighters, the loser's pose.
    EXPECT_EQ(fightersUpdating(), 0);
    // Taking the opponent's hit points again under the result must start neither a new pose count
    // nor a second result.
    ai->hp = 0.0f;
    frames(45);
    EXPECT_EQ(overlayCount(), 1);
    EXPECT_EQ(fightScene->koFrames, 0);
    EXPECT_EQ(effects.paths.back(), "Music/victory.mp3");
}

TEST_F(FightSceneTest, WhenBothFallInOneFrameThePlayerWins)
{
    ASSERT_NE(startFightPastBanners(), nullptr);
    fightScene->player->hp = 0.0f;
    fightScene->ai->hp = -3.0f;
    frames(42);
    EndScene* result = overlayOf<EndScene>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->resultKind, RK_NORMAL_WON);
    // The player's hit points are at 0, and the best combo was reset when the fight started, so
    // the score is 0 and gives 1 star.
    EXPECT_EQ(result->stars, 1);
    EXPECT_EQ(fightScene->player->state, HS_IDLE);
}

TEST_F(FightSceneTest, AKnockOutMovesTheChallengeRunOn)
{
    // -1 in carriedStats means nothing is carried for that slot. The fight then starts the fighter
    // fresh.
    const float none = -1.0f;
    struct Case {
        const char* what;
        bool challenge;
        int level;
        std::array<int, 3> team;
        std::array<int, 5> opponents;
        bool opponentFalls;
        // After the result.
        int kind;
        std::array<int, 3> teamAfter;
        std::array<int, 5> opponentsAfter;
        bool carriesPlayer, carriesOpponent, challengeAfter;
    };
    const Case cases[] = {
        { "normal win", false, 1, { -1, -1, -1 }, { -1, -1, -1, -1, -1 }, true, RK_NORMAL_WON, { -1, -1, -1 },
            { -1, -1, -1, -1, -1 }, false, false, false },
        { "normal loss", false, 1, { -1, -1, -1 }, { -1, -1, -1, -1, -1 }, false, RK_NORMAL_LOST, { -1, -1, -1 },
            { -1, -1, -1, -1, -1 }, false, false, false },
        { "first opponent beaten", true, 1, { 0, 2, 4 }, { 1, 6, 2, 7, 7 }, true, RK_OPPONENT_BEATEN, { 0, 2, 4 },
            { -1, 6, 2, 7, 7 }, true, false, true },
        { "last of level 1 beaten", true, 1, { 0, 2, 4 }, { -1, -1, 2, 7, 7 }, true, RK_LEVEL_PASSED, { 0, 2, 4 },
            { -1, -1, -1, 7, 7 }, false, false, true },
        { "fourth of level 3 beaten", true, 3, { 0, 2, 4 }, { -1, -1, -1, 10, 9 }, true, RK_OPPONENT_BEATEN,
            { 0, 2, 4 }, { -1, -1, -1, -1, 9 }, true, false, true },
        { "the boss beaten", true, 4, { 0, 2, 4 }, { 12, -1, -1, -1, -1 }, true, RK_LEVEL_PASSED, { 0, 2, 4 },
            { -1, -1, -1, -1, -1 }, false, false, true },
        { "first member lost", true, 2, { 0, 2, 4 }, { 3, 4, 8, 11, -1 }, false, RK_CHALLENGE_LOST, { -1, 2, 4 },
            { 3, 4, 8, 11, -1 }, false, true, true },
        { "last member lost", true, 2, { -1, -1, 4 }, { -1, 4, 8, 11, -1 }, false, RK_CHALLENGE_LOST, { -1, -1, -1 },
            { -1, 4, 8, 11, -1 }, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Global is reset for each case so that the teams, opponents and carried stats of one case
        // do not reach the next.
        resetGlobal();
        Global* global = Global::getInstance();
        if (c.challenge)
            setChallenge(c.level, c.team, c.opponents);
        maxCombo = 0.0f;
        ASSERT_NE(startFight(), nullptr);
        // player and ai have different types, so the conditional casts both to Hero* to have a
        // common type.
        Hero* winner = c.opponentFalls ? static_cast<Hero*>(fightScene->player) : fightScene->ai;
        Hero* loser = c.opponentFalls ? static_cast<Hero*>(fightScene->ai) : fightScene->player;
        // Marker values for the winner. A result that carries a fighter on stores exactly these as
        // its hit points and energy.
        winner->hp = 37.0f;
        winner->mp = 12.0f;
        loser->hp = 0.0f;
        frames(42);

        EndScene* result = overlayOf<EndScene>();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->resultKind, c.kind);
        EXPECT_TRUE(std::equal(c.teamAfter.begin(), c.teamAfter.end(), global->team));
        EXPECT_TRUE(std::equal(c.opponentsAfter.begin(), c.opponentsAfter.end(), global->opponents));
        // The layout of carriedStats is player hit points, player energy, opponent hit points,
        // opponent energy. For example, "first member lost" keeps the opponent's 37 and 12 and
        // clears the lost member's team slot.
        const std::array<float, 4> carried = {
            c.carriesPlayer ? 37.0f : none,
            c.carriesPlayer ? 12.0f : none,
            c.carriesOpponent ? 37.0f : none,
            c.carriesOpponent ? 12.0f : none,
        };
        EXPECT_TRUE(std::equal(carried.begin(), carried.end(), global->carriedStats))
            << global->carriedStats[0] << " " << global->carriedStats[1] << " " << global->carriedStats[2] << " "
            << global->carriedStats[3];
        EXPECT_EQ(global->isChallengeMode, c.challengeAfter);
        fightScene->removeFromParentAndCleanup(true);
    }
}

TEST_F(FightSceneTest, AChallengeFightStartsWithWhatTheLastOneCarried)
{
    // The fight takes the first team member and the first opponent that are not -1: heroes 2 and
    // 6.
    setChallenge(1, { -1, 2, 4 }, { -1, 6, 2, -1, -1 });
    Global* global = Global::getInstance();
    // The opponent's hit points of -1 leave it at maxHp, while its carried energy of 30 is used.
    const float carried[] = { 40.0f, 12.0f, -1.0f, 30.0f };
    std::copy(std::begin(carried), std::end(carried), global->carriedStats);
    ASSERT_NE(startFight(), nullptr);
    EXPECT_EQ(fightScene->player->heroId, 2);
    EXPECT_EQ(fightScene->ai->heroId, 6);
    EXPECT_EQ(fightScene->player->hp, 40.0f);
    EXPECT_EQ(fightScene->player->mp, 12.0f);
    EXPECT_EQ(fightScene->ai->hp, fightScene->ai->maxHp);
    EXPECT_EQ(fightScene->ai->mp, 30.0f);
    fightScene->removeFromParentAndCleanup(true);

    // A normal fight carries nothing.
    global->isChallengeMode = false;
    ASSERT_NE(startFight(), nullptr);
    EXPECT_EQ(fightScene->player->hp, fightScene->player->maxHp);
    EXPECT_EQ(fightScene->ai->mp, 0.0f);
}

TEST_F(FightSceneTest, AFighterCarriedInWithoutHitPointsIsNotStoodUpByTheBanners)
{
    // Both fell in the last fight, so the player carries hit points below 0 into this one.
    setChallenge(1, { 0, 2, 4 }, { -1, 6, 2, -1, -1 });
    // The player enters with hit points below 0 from a fall in the last fight.
    Global::getInstance()->carriedStats[0] = -2.0f;
    ASSERT_NE(startFightPastBanners(), nullptr);
    // The banners do not revive it: the fight ends as a lost challenge as soon as they are over.
    ASSERT_NE(overlayOf<EndScene>(), nullptr);
    EXPECT_EQ(overlayOf<EndScene>()->resultKind, RK_CHALLENGE_LOST);
    EXPECT_FALSE(fightScene->pauseButton->isEnabled());
    EXPECT_EQ(fightersUpdating(), 0);
}

TEST_F(FightSceneTest, ThePauseMenuHoldsTheFightAndItsButtonUntilResumed)
{
    ASSERT_NE(startFightPastBanners(), nullptr);
    Pause* pause = pressPause();
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(fightScene->pauseButton->isEnabled());
    EXPECT_EQ(fightersUpdating(), 0);
    // The button under the menu gives no second menu.
    fightScene->onPause(fightScene->pauseButton, kite::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(overlayCount(), 1);

    tap(widget(pause, "resume"));
    // Resuming takes effect on the next frame, so the fighters and the button are checked after
    // it.
    frame();
    EXPECT_EQ(overlayOf<Pause>(), nullptr);
    EXPECT_TRUE(fightScene->pauseButton->isEnabled());
    EXPECT_EQ(fightersUpdating(), 2);
}

TEST_F(FightSceneTest, AKnockOutUnderThePauseMenuWaitsForTheResume)
{
    ASSERT_NE(startFightPastBanners(), nullptr);
    Pause* pause = pressPause();
    ASSERT_NE(pause, nullptr);

    // Hits still land under the menu, but nobody goes down there.
    fightScene->ai->hp = 0.0f;
    frames(60);
    // koFrames stays 0 while paused, so the pose count only starts after the resume.
    EXPECT_EQ(fightScene->koFrames, 0);
    EXPECT_EQ(overlayCount(), 1);

    tap(widget(pause, "resume"));
    // 41 frames of pose plus the frame that builds the result.
    frames(42);
    EndScene* result = overlayOf<EndScene>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->resultKind, RK_NORMAL_WON);
}

TEST_F(FightSceneTest, WithNobodyToFightTheGameGoesBackToTheMenu)
{
    struct Case {
        const char* what;
        bool challenge;
        int level;
        std::array<int, 3> team;
        std::array<int, 5> opponents;
        int playerHero, aiHero;
    };
    const Case cases[] = {
        { "team used up", true, 1, { -1, -1, -1 }, { 0, 6, 2, -1, -1 }, 0, 1 },
        { "level's opponents beaten", true, 2, { 0, 2, 4 }, { -1, -1, -1, -1, 9 }, 0, 1 },
        { "no level", true, 5, { 0, 2, 4 }, { 0, 6, 2, -1, -1 }, 0, 1 },
        { "player off the roster", false, 1, { -1, -1, -1 }, {}, 13, 1 },
        { "opponent off the roster", false, 1, { -1, -1, -1 }, {}, 0, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetGlobal();
        // Each case must record exactly one "menu" route of its own.
        routes.clear();
        Global* global = Global::getInstance();
        if (c.challenge)
            setChallenge(c.level, c.team, c.opponents);
        global->playerHero = c.playerHero;
        global->aiHero = c.aiHero;
        // Set here so the check below shows that a failed start clears what would be carried.
        global->carriedStats[0] = 50.0f;
        // Every case ends the same way: no scene, a route to the menu, challenge mode off and the
        // carried stats cleared.
        EXPECT_EQ(FightScene::createScene(), nullptr);
        EXPECT_EQ(routes, (Calls { "menu" }));
        EXPECT_FALSE(global->isChallengeMode);
        EXPECT_EQ(global->carriedStats[0], -1.0f);
        // Puts the level back after the "no level" case, which uses level 5.
        global->challengeLevel = 1;
    }
}

TEST_F(FightSceneTest, TheBackKeyAbandonsTheFightAndTheChallengeRun)
{
    setChallenge(2, { 0, 2, 4 }, { -1, 4, 8, 11, -1 });
    Global* global = Global::getInstance();
    ASSERT_NE(startFightPastBanners(), nullptr);
    maxCombo = 3.0f;
    blockRight = true;

    kite::EventKeyboard otherKey(kite::EventKeyboard::KeyCode::KEY_LEFT_ARROW, false);
    // A key other than back leaves the fight where it is and records no route.
    director->getEventDispatcher()->dispatchEvent(&otherKey);
    EXPECT_TRUE(routes.empty());

    kite::EventKeyboard back(kite::EventKeyboard::KeyCode::KEY_BACK, false);
    director->getEventDispatcher()->dispatchEvent(&back);
    EXPECT_EQ(routes, (Calls { "menu" }));
    EXPECT_FALSE(global->isChallengeMode);
    for (int member : global->team)
        EXPECT_EQ(member, -1);
    // The team is emptied and the combo and block flags are reset, but the reached level is kept.
    EXPECT_EQ(global->challengeLevel, 2);
    EXPECT_EQ(maxCombo, 0.0f);
    EXPECT_FALSE(blockRight);
}

TEST_F(FightSceneTest, TheBlockFlagsFollowTheOverlapOfBodyAndFeet)
{
    ASSERT_NE(startFight(), nullptr);
    Hero* player = fightScene->player;
    HeroAI* ai = fightScene->ai;
    ai->setPositionX(400.0f);

    // 10 to the opponent's left, the player's body overlaps the opponent's feet, which blocks
    // movement to the right.
    player->setPositionX(ai->getPositionX() - 10.0f);
    ASSERT_TRUE(player->getBodyRect().intersectsRect(ai->getFootRect()));
    // The argument is the frame time. The flags are taken from the overlap, not from elapsed time.
    fightScene->updateBlockFlags(0.0f);
    EXPECT_TRUE(blockRight);
    EXPECT_FALSE(blockLeft);

    // Passing the opponent while still touching sets the other flag too.
    turnToFace(player, false);
    player->setPositionX(ai->getPositionX() + 10.0f);
    ASSERT_TRUE(player->getBodyRect().intersectsRect(ai->getFootRect()));
    fightScene->updateBlockFlags(0.0f);
    EXPECT_TRUE(blockRight);
    EXPECT_TRUE(blockLeft);

    // Far apart with no overlap, both flags are cleared again.
    player->setPositionX(0.0f);
    ai->setPositionX(790.0f);
    fightScene->updateBlockFlags(0.0f);
    EXPECT_FALSE(blockRight);
    EXPECT_FALSE(blockLeft);
}

TEST_F(FightSceneTest, TheComboCounterShowsANewComboEveryHalfSecond)
{
    ASSERT_NE(startFight(), nullptr);
    fightScene->combo = 3;
    // 31 frames is just over half a second at 60 frames a second, so one refresh of the counter
    // has passed.
    frames(31);
    EXPECT_TRUE(fightScene->comboNum->isVisible());
    EXPECT_EQ(fightScene->comboNum->getString(), "3");
    EXPECT_EQ(fightScene->shownCombo, 3);

    fightScene->combo = 0;
    // A combo of 0 hides the counter at the next refresh.
    frames(31);
    EXPECT_FALSE(fightScene->comboNum->isVisible());
}

TEST_F(FightSceneTest, TheFightRouteLeadsToANewFight)
{
    installScreenRoutes();
    ScreenRoutes::goTo(Screen::Fight);
    frame();
    const auto& children = director->getRunningScene()->getChildren();
    // One frame after the route, exactly one FightScene is on the running scene.
    EXPECT_EQ(std::count_if(children.begin(), children.end(),
                  [](kite::Node* child) { return dynamic_cast<FightScene*>(child) != nullptr; }),
        1);
    // Removing the Fight maker keeps this route from leaking into later tests.
    ScreenRoutes::setSceneMaker(Screen::Fight, nullptr);
}

}  // namespace
