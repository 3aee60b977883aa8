// The pause menu over a fight: what it asks of the shell, resuming, leaving for the main menu, and the
// rule that the fight never carries two overlays.
#include "game/Pause.h"
#include "game/EndScene.h"
#include "game/FightScene.h"
#include "tests/game/OverlayTestSupport.h"

#include <gtest/gtest.h>

namespace {

using game::test::OverlayTest;
using Calls = std::vector<std::string>;

class PauseTest : public OverlayTest {
protected:
    // A pause menu over the fight whose resuming is written down with the shell's requests; the
    // requests of showing it are forgotten, so that a test sees those of its taps.
    Pause* showPause()
    {
        Pause* pause = Pause::showOn(fight, [this] { shell.calls.push_back("resumeAll"); });
        frame();
        shell.calls.clear();
        return pause;
    }
};

TEST_F(PauseTest, ShowingAsksForAnInterstitialTheBannerAndThePromotionPanel)
{
    Pause* pause = Pause::showOn(fight, nullptr);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getParent(), fight);
    EXPECT_EQ(shell.calls, (Calls { "showAdInterstitial", "showAdBanner", "showPromoPanel" }));
    EXPECT_NE(widget(pause, "resume"), nullptr);
    EXPECT_NE(widget(pause, "menu"), nullptr);
}

TEST_F(PauseTest, ResumeHandsTheFightBackAtOnceAndHidesThePanelThenTheBanner)
{
    Pause* pause = showPause();
    ASSERT_NE(pause, nullptr);
    tap(widget(pause, "resume"));
    EXPECT_EQ(shell.calls, (Calls { "resumeAll", "hidePromoPanel", "hideAdBanner" }));
    EXPECT_FALSE(GameOverlay::isShownOn(fight));
    EXPECT_TRUE(routes.empty());
    frame();
}

TEST_F(PauseTest, MenuForgetsTheChallengeRunTheBlockFlagsAndTheBestComboButNotTheLevel)
{
    Global* global = Global::getInstance();
    global->isChallengeMode = true;
    global->challengeLevel = 3;
    global->team[0] = -1;
    global->team[1] = 4;
    global->team[2] = 7;
    global->carriedStats[2] = 120.0f;
    global->carriedStats[3] = 40.0f;
    blockRight = blockLeft = true;
    maxCombo = 6.0f;

    Pause* pause = showPause();
    ASSERT_NE(pause, nullptr);
    tap(widget(pause, "menu"));

    EXPECT_EQ(routes, (Calls { "menu" }));
    // The main menu shows the banner and the panel itself.
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_FALSE(global->isChallengeMode);
    for (int member : global->team)
        EXPECT_EQ(member, -1);
    for (float carried : global->carriedStats)
        EXPECT_EQ(carried, -1.0f);
    EXPECT_EQ(global->challengeLevel, 3);
    EXPECT_FALSE(blockRight);
    EXPECT_FALSE(blockLeft);
    EXPECT_EQ(maxCombo, 0.0f);
}

TEST_F(PauseTest, APressThatSlidesOffAButtonDoesNothing)
{
    Pause* pause = showPause();
    ASSERT_NE(pause, nullptr);
    pressAndSlideOff(widget(pause, "resume"));
    pressAndSlideOff(widget(pause, "menu"));
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_TRUE(routes.empty());
    EXPECT_TRUE(GameOverlay::isShownOn(fight));

    // The buttons still work afterwards.
    tap(widget(pause, "resume"));
    EXPECT_EQ(shell.calls, (Calls { "resumeAll", "hidePromoPanel", "hideAdBanner" }));
}

TEST_F(PauseTest, TwoTapsQueuedOnMenuLeaveOnceAndAResumeBehindThemDoesNothing)
{
    Pause* pause = showPause();
    ASSERT_NE(pause, nullptr);
    tap(widget(pause, "menu"));
    tap(widget(pause, "menu"));
    tap(widget(pause, "resume"));
    EXPECT_EQ(routes, (Calls { "menu" }));
    EXPECT_TRUE(shell.calls.empty());
}

TEST_F(PauseTest, OverlaysNeverStack)
{
    Pause* pause = showPause();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(Pause::showOn(fight, nullptr), nullptr);
    EXPECT_EQ(EndScene::showOn(fight, RK_NORMAL_WON, 3, 0), nullptr);
    EXPECT_EQ(fight->getChildrenCount(), 1);
    EXPECT_TRUE(shell.calls.empty()) << "a refused overlay asks nothing of the shell";

    // Once resumed, the result may come; and no pause menu lies over a result.
    tap(widget(pause, "resume"));
    EndScene* result = EndScene::showOn(fight, RK_NORMAL_WON, 3, 0);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Pause::showOn(fight, nullptr), nullptr);
    EXPECT_EQ(EndScene::showOn(fight, RK_NORMAL_LOST, 0, 0), nullptr);
    EXPECT_EQ(fight->getChildrenCount(), 1);
}

}  // namespace
