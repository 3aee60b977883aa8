// The practice stage: the guides of the first visit, the dummy pushed by the attacks that reach it and
// by the special in front, the hero's return to its stance, the shell's requests and the way out.
#include "game/TrainingScene.h"
#include "game/ControllerScene.h"
#include "game/FightScene.h"
#include "game/Global.h"
#include "game/Hero.h"
#include "host/UserDefaults.h"
#include "kite/scene/Sprite.h"
#include "tests/game/OverlayTestSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Calls = std::vector<std::string>;

class TrainingSceneTest : public game::test::OverlayTest {
protected:
    // A new practice stage on the running scene, in place of the last one.
    TrainingScene* visit()
    {
        if (stage)
            stage->removeFromParent();
        stage = TrainingScene::create();
        if (stage)
            scene->addChild(stage);
        frame();
        return stage;
    }

    // The hero in a state, as if its movement were still playing, facing that way at x.
    void pose(HEROSTATE state, bool facingRight, float x)
    {
        turnToFace(stage->hero, facingRight);
        stage->hero->setPositionX(x);
        stage->hero->state = state;
    }

    // How far the dummy moves in one frame.
    float pushInOneFrame()
    {
        const float before = stage->dummy->getPositionX();
        frame();
        return stage->dummy->getPositionX() - before;
    }

    // In how many of the next 60 frames each guide shows.
    std::array<int, 2> guideFramesShown()
    {
        std::array<int, 2> shown {};
        if (!stage->controls->guideMove || !stage->controls->guideAtk) {
            ADD_FAILURE() << "the controls have no guides";
            return shown;
        }
        for (int i = 0; i < 60; ++i) {
            frame();
            shown[0] += stage->controls->guideMove->isVisible();
            shown[1] += stage->controls->guideAtk->isVisible();
        }
        return shown;
    }

    TrainingScene* stage = nullptr;
};

TEST_F(TrainingSceneTest, BuildsTheStageAndAsksTheShellToHideTheBannerAndThePanel)
{
    Global::getInstance()->playerHero = 7;
    ASSERT_NE(visit(), nullptr);
    EXPECT_EQ(shell.calls, (Calls { "hideAdBanner", "hidePromoPanel" }));

    EXPECT_EQ(stage->background->getPosition(), kite::Vec2(-20.0f, 0.0f));
    EXPECT_EQ(stage->background->getAnchorPoint(), kite::Vec2::ZERO);
    EXPECT_EQ(stage->hero->getHeroId(), 7);
    EXPECT_EQ(stage->hero->getPosition(), kite::Vec2(50.0f, -40.0f));
    EXPECT_EQ(stage->hero->getState(), HS_IDLE);
    EXPECT_EQ(stage->dummy->getParent(), stage->background);
    EXPECT_EQ(stage->dummy->getPosition(), kite::Vec2(650.0f, 150.0f));
    EXPECT_EQ(stage->controls->background, stage->background);
    EXPECT_EQ(stage->controls->hero, stage->hero);

    // The box reaches 90 points left of the dummy, in world space, and is 7/5 as wide as its image.
    const kite::Size dummySize = stage->dummy->getContentSize();
    const kite::Rect box = stage->getDummyRect();
    EXPECT_EQ(box.origin, kite::Vec2(540.0f, 150.0f));
    EXPECT_FLOAT_EQ(box.size.width, dummySize.width * 1.4f);
    EXPECT_FLOAT_EQ(box.size.height, dummySize.height);
    stage->background->setPositionX(-320.0f);  // scrolled by the controls
    EXPECT_EQ(stage->getDummyRect().origin, kite::Vec2(240.0f, 150.0f));
}

TEST_F(TrainingSceneTest, TheGuidesBlinkOnTheFirstVisitOnlyAndTheFlagIsSaved)
{
    ASSERT_TRUE(Global::getInstance()->isFirstTime) << "a first start";
    ASSERT_NE(visit(), nullptr);
    EXPECT_FALSE(Global::getInstance()->isFirstTime);
    EXPECT_EQ(host::UserDefaults(settings.storePath()).boolForKey("isFirstTime"), false);
    for (int shown : guideFramesShown()) {
        EXPECT_GT(shown, 0);
        EXPECT_LT(shown, 60);
    }

    for (int later : { 2, 3 }) {
        SCOPED_TRACE(later);
        ASSERT_NE(visit(), nullptr);
        for (int shown : guideFramesShown())
            EXPECT_EQ(shown, 0);
    }
}

TEST_F(TrainingSceneTest, AttacksReachingTheDummyPushItEachFrameTheOthersDoNot)
{
    ASSERT_NE(visit(), nullptr);
    struct Case {
        HEROSTATE state;
        float push;  // facing right; facing left it is the opposite
    };
    const Case cases[] = {
        { HS_AIR_KICK, 4.0f },
        { HS_SWEEP, 4.0f },
        { HS_LIGHT_ATTACK, 4.0f },
        { HS_KICK, 4.0f },
        { HS_HEAVY_ATTACK, 4.0f },
        { HS_IDLE, 0.0f },
        { HS_WALK, 0.0f },
        { HS_CROUCH, 0.0f },
        { HS_HIT, 0.0f },
        { HS_GUARD, 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Near the dummy's box (540 to about 720 in world space) from its left, then from its right.
        stage->dummy->setPositionX(650.0f);
        pose(c.state, true, 450.0f);
        EXPECT_EQ(pushInOneFrame(), c.push);
        stage->dummy->setPositionX(650.0f);
        pose(c.state, false, 800.0f);
        EXPECT_EQ(pushInOneFrame(), -c.push);
    }
    // Out of reach, nothing moves.
    stage->dummy->setPositionX(650.0f);
    pose(HS_HEAVY_ATTACK, true, 50.0f);
    EXPECT_EQ(pushInOneFrame(), 0.0f);
}

TEST_F(TrainingSceneTest, AHeavyAttackPushesTheDummyEveryFrameUntilItsMovementEnds)
{
    ASSERT_NE(visit(), nullptr);
    Hero* hero = stage->hero;
    hero->setPositionX(600.0f);  // deep in the dummy's box: the attack reaches it all along
    hero->hitDone = true;
    hero->setState(HS_HEAVY_ATTACK);
    ASSERT_EQ(hero->getState(), HS_HEAVY_ATTACK);
    int attackFrames = 0;
    float pushed = 0.0f;
    for (int i = 0; i < 120 && hero->getState() == HS_HEAVY_ATTACK; ++i) {
        const float push = pushInOneFrame();
        if (hero->getState() == HS_HEAVY_ATTACK) {
            ++attackFrames;
            EXPECT_EQ(push, 4.0f) << "frame " << i;
        }
        pushed += push;
    }
    EXPECT_GT(attackFrames, 10);
    EXPECT_EQ(pushed, 4.0f * attackFrames);
    EXPECT_EQ(hero->getState(), HS_IDLE) << "back in its stance when the movement ended";
    EXPECT_FALSE(hero->hitDone);
    // The dummy stays where the attack left it.
    const float x = stage->dummy->getPositionX();
    frames(10);
    EXPECT_EQ(stage->dummy->getPositionX(), x);
}

TEST_F(TrainingSceneTest, TheSpecialPushesTheDummyOnlyWhileItIsInFront)
{
    ASSERT_NE(visit(), nullptr);
    struct Case {
        bool facingRight;
        float heroX;  // the dummy stands at 630 in world space
        float push;
    };
    const Case cases[] = {
        { true, 100.0f, 4.0f },  // far away: a special needs no overlap
        { true, 620.0f, 4.0f },
        { true, 700.0f, 0.0f },  // behind the hero
        { false, 700.0f, -4.0f },
        { false, 1200.0f, -4.0f },
        { false, 300.0f, 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.facingRight << " at " << c.heroX);
        stage->dummy->setPositionX(650.0f);
        pose(HS_SPECIAL, c.facingRight, c.heroX);
        EXPECT_EQ(pushInOneFrame(), c.push);
    }
}

TEST_F(TrainingSceneTest, AnEndedMovementReturnsToTheStanceExceptCrouchingAndGuarding)
{
    ASSERT_NE(visit(), nullptr);
    Hero* hero = stage->hero;
    struct Case {
        HEROSTATE state;
        HEROSTATE after;
    };
    for (const Case& c : { Case { HS_LIGHT_ATTACK, HS_IDLE }, Case { HS_KICK, HS_IDLE }, Case { HS_CROUCH, HS_CROUCH },
             Case { HS_GUARD, HS_GUARD } }) {
        SCOPED_TRACE(c.state);
        hero->state = HS_IDLE;
        hero->setState(c.state);
        ASSERT_EQ(hero->getState(), c.state);
        frames(120);  // well past the longest movement
        EXPECT_EQ(hero->getState(), c.after);
    }
}

TEST_F(TrainingSceneTest, TheSpecialIsAlwaysAtHand)
{
    ASSERT_NE(visit(), nullptr);
    Hero* hero = stage->hero;
    frame();
    EXPECT_TRUE(hero->energyStock1);
    hero->spendEnergyStock();
    EXPECT_FALSE(hero->energyStock1);
    frame();
    EXPECT_TRUE(hero->energyStock1);
    // Hits on the dummy cost nothing and count nothing.
    EXPECT_EQ(hero->hp, hero->maxHp);
}

TEST_F(TrainingSceneTest, TheHeroWalksBothWaysWhateverTheLastFightLeftBlocked)
{
    blockRight = blockLeft = true;
    ASSERT_NE(visit(), nullptr);
    for (const float step : { 3.0f, -3.0f }) {
        SCOPED_TRACE(step);
        stage->hero->setPositionX(400.0f);
        stage->background->setPositionX(-300.0f);
        if (step > 0)
            stage->controls->TouchRight(0.0f);
        else
            stage->controls->TouchLeft(0.0f);
        const float heroShift = stage->hero->facingRight ? 0.0f : stage->hero->getBoundingBox().size.width;
        EXPECT_EQ(stage->hero->getPositionX(), 400.0f + heroShift + step);
        EXPECT_EQ(stage->background->getPositionX(), -300.0f - step) << "the background scrolls the other way";
    }
}

TEST_F(TrainingSceneTest, TheFightButtonLeadsToTheVersusSplash)
{
    ASSERT_NE(visit(), nullptr);
    ASSERT_NE(stage->controls->fightButton, nullptr);
    const kite::Vec2 at = middleOf(stage->controls->fightButton);
    touchAt(&kite::GLView::handleTouchesBegin, at);
    EXPECT_EQ(routes, (Calls { "versus" })) << "on the press";
    touchAt(&kite::GLView::handleTouchesEnd, at);
}

TEST_F(TrainingSceneTest, AHeroOutsideTheRosterBuildsNoStage)
{
    for (int id : { -1, 13 }) {
        Global::getInstance()->playerHero = id;
        EXPECT_EQ(TrainingScene::createScene(), nullptr) << id;
    }
}

}  // namespace
