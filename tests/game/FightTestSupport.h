#pragma once

#include "game/FightScene.h"
#include "game/Hero.h"
#include "game/HeroAI.h"
#include "game/HerosAnim.h"
#include "kite/editor/ArmatureAnimation.h"
#include "tests/game/GameTestSupport.h"

namespace game::test {

// The player's fighter and the computer opponent on a running scene, with the fight's hit resolution
// to call; neither fighter is paused by banners.
class FightTest : public GameSceneTest {
protected:
    void SetUp() override
    {
        GameSceneTest::SetUp();
        blockRight = blockLeft = false;
        maxCombo = 0.0f;
        fight = new FightScene();
        fight->kite::Layer::init();
    }
    void TearDown() override
    {
        fight->release();
        GameSceneTest::TearDown();
    }

    // The two fighters, idle, the player facing right at playerX and the opponent facing left at aiX.
    void addFighters(int playerId, float playerX, int aiId, float aiX)
    {
        player = Hero::create(playerId);
        ai = HeroAI::create(aiId);
        ASSERT_TRUE(player && ai);
        scene->addChild(player);
        scene->addChild(ai);
        player->setState(HS_IDLE);
        ai->setState(HS_IDLE);
        player->setPosition(kite::Vec2(playerX, -40.0f));
        ai->setPosition(kite::Vec2(aiX, -40.0f));
        ai->setEnemy(player);
        fight->player = player;
        fight->ai = ai;
    }

    // Puts the fighter in state s from idle, its movement playing.
    static void enter(Hero* hero, HEROSTATE s)
    {
        hero->anim->getAnimation()->stop();
        hero->setState(HS_IDLE);
        hero->setState(s);
    }

    FightScene* fight = nullptr;
    Hero* player = nullptr;
    HeroAI* ai = nullptr;
};

}  // namespace game::test
