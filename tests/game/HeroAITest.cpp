// The computer opponent: its choices by distance under a fixed random sequence, its special, its
// pauses after a movement, its jumps, and whole fights against a player who does nothing.
#include "game/GameRandom.h"
#include "tests/game/FightTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using game::test::FightTest;

class HeroAITest : public FightTest {
protected:
    // Frames of a fight against a player who never touches the controls: the fight keeps the player
    // idle once a movement ends, as it does every frame, and resolves the hits.
    void fightFrame()
    {
        frame();
        // The player's own state is only touched once its movement has ended.
        if (!player->anim->getAnimation()->isPlaying()) {
            // These states end on their own or through the fight, so they are left alone rather
            // than forced idle.
            if (!isIn(
                    player->state, stateSet(HS_CROUCH, HS_GUARD, HS_KNOCKED_DOWN, HS_FROZEN, HS_BLOWN_AWAY, HS_BOUND)))
                player->setState(HS_IDLE);
            player->hitDone = false;
        }
        // Runs after the frame, so the hits of moves advanced in this frame are counted.
        fight->resolveHits();
    }

    // The opponent measures distances in widths of its enemy's armature, and the cases below are
    // given in these units.
    float enemyWidth() const { return player->anim->getBoundingBox().size.width; }
};

TEST_F(HeroAITest, StartsFacingLeftAndWaitsTwentyIdleFrames)
{
    // The fourth argument is the opponent's starting x, as the position check below shows.
    addFighters(0, 50.0f, 4, 760.0f);
    EXPECT_FALSE(ai->facingRight);
    EXPECT_EQ(ai->getScaleX(), -1.0f);
    // Hero 13 lies outside the roster, so no opponent is made.
    EXPECT_EQ(HeroAI::create(13), nullptr);
    GameRandom::useSequence({ 0 });
    frames(20);
    EXPECT_EQ(ai->getState(), HS_IDLE);
    EXPECT_EQ(ai->getPositionX(), 760.0f);
    // The 21st frame is the first on which it acts: with the player some 700 points away, it
    // walks.
    frame();
    EXPECT_EQ(ai->getState(), HS_WALK) << "the player is far away";
    frames(5);
    EXPECT_LT(ai->getPositionX(), 760.0f);
}

TEST_F(HeroAITest, PicksItsActionByDistanceBand)
{
    struct Case {
        float widths;  // distance in widths of the enemy
        int r;
        bool blockRight;
        bool picked;
        HEROSTATE out;
        float lunge;  // facing left, towards the player
    };
    // Bands by distance in widths: at 1.5, r 0–4 gives a light attack, 5–8 a heavy one and 9 or
    // more a somersault, while at 1.7 nothing is picked. At 1.0–1.3, r 0–4 gives a kick. At 0.5, r
    // 3 gives a light attack, 4 a crouch and 7 a guard. With blockRight set some moves stay put: a
    // heavy attack at 1.5 widths moves -20 without it and 0 with it.
    const Case cases[] = {
        { 1.5f, 0, false, true, HS_LIGHT_ATTACK, -40 },
        { 1.5f, 4, true, true, HS_LIGHT_ATTACK, -40 },
        { 1.5f, 5, false, true, HS_HEAVY_ATTACK, -20 },
        { 1.5f, 8, true, true, HS_HEAVY_ATTACK, 0 },
        { 1.5f, 9, false, true, HS_SOMERSAULT, 0 },
        { 1.6f, 10, false, true, HS_SOMERSAULT, 0 },
        { 1.3f, 0, false, true, HS_KICK, -10 },
        { 1.0f, 4, false, true, HS_KICK, -10 },
        { 1.0f, 6, false, true, HS_HEAVY_ATTACK, -10 },
        { 1.0f, 7, true, true, HS_LIGHT_ATTACK, 0 },
        { 0.8f, 10, false, true, HS_LIGHT_ATTACK, -10 },
        { 0.7f, 0, false, true, HS_HEAVY_ATTACK, 0 },
        { 0.5f, 3, false, true, HS_LIGHT_ATTACK, 0 },
        { 0.5f, 4, false, true, HS_CROUCH, 0 },
        { 0.5f, 7, false, true, HS_GUARD, 0 },
        { 0.0f, 8, false, true, HS_SOMERSAULT, 0 },
        { 1.7f, 0, false, false, HS_IDLE, 0 },
    };
    addFighters(0, 50.0f, 4, 700.0f);
    // The opponent's own update is stopped, so only the direct isNeedAtk call picks a move and the
    // frames merely play it out.
    ai->unscheduleUpdate();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.widths << " widths, r " << c.r);
        // Each case starts from the same spot, so lunge is the move's own displacement.
        ai->setPositionX(700.0f);
        blockRight = c.blockRight;
        GameRandom::useSequence({ c.r });
        HEROSTATE out = HS_IDLE;
        // The distance is widths times the enemy's width; with r 0 and 1.5 widths this gives a
        // light attack.
        EXPECT_EQ(ai->isNeedAtk(c.widths * enemyWidth(), out), c.picked);
        EXPECT_EQ(out, c.out);
        frames(30);
        EXPECT_NEAR(ai->getPositionX() - 700.0f, c.lunge, 0.01f);
        // Thirty frames are enough for every listed move to end and clear busy.
        EXPECT_FALSE(ai->busy);
    }
}

TEST_F(HeroAITest, OneStepAtATimeWhileAStepIsUnderWay)
{
    addFighters(0, 50.0f, 4, 700.0f);
    ai->unscheduleUpdate();
    GameRandom::useSequence({ 0 });
    HEROSTATE out = HS_IDLE;
    ai->isNeedAtk(enemyWidth(), out);
    frames(5);
    // Asked again 5 frames into the first kick, it refuses. A single kick moves it 10 points, to
    // 690; a second kick would have left it at 680.
    ai->isNeedAtk(enemyWidth(), out);
    frames(30);
    EXPECT_NEAR(ai->getPositionX(), 690.0f, 0.01f);
}

TEST_F(HeroAITest, TheSpecialComesAlwaysWithTheSecondStockAndFourTimesInTenWithTheFirst)
{
    addFighters(0, 50.0f, 4, 700.0f);
    struct Case {
        bool hitDone, stock1, stock2;
        int r;
        bool fires;
    };
    // An unfinished hit (hitDone) blocks the special. The first stock alone fires on r 3 but not
    // on r 4. The second stock fires even on r 9. With no stock it never fires.
    for (const Case& c : { Case { true, true, true, 0, false }, Case { false, true, false, 3, true },
             Case { false, true, false, 4, false }, Case { false, false, true, 9, true },
             Case { false, false, false, 0, false } }) {
        ai->hitDone = c.hitDone;
        ai->energyStock1 = c.stock1;
        ai->energyStock2 = c.stock2;
        GameRandom::useSequence({ c.r });
        EXPECT_EQ(ai->canUseSpecial(), c.fires) << c.hitDone << c.stock1 << c.stock2 << " r " << c.r;
    }

    // On its next idle frame, at any distance, spending the second stock first.
    ai->hitDone = false;
    ai->energyStock1 = ai->energyStock2 = true;
    // Skips the opening wait of twenty idle frames.
    ai->startWait = false;
    GameRandom::useSequence({ 9 });
    frame();
    EXPECT_EQ(ai->getState(), HS_SPECIAL);
    EXPECT_TRUE(ai->energyStock1);
    EXPECT_FALSE(ai->energyStock2);
}

TEST_F(HeroAITest, AfterItsMovementEndsACrouchTurnsIntoASweepAndDownOrGuardIntoIdle)
{
    struct Case {
        HEROSTATE state;
        int frames;
        HEROSTATE next;
    };
    addFighters(0, 50.0f, 4, 700.0f);
    ai->startWait = false;
    GameRandom::useSequence({ 10 });
    for (const Case& c :
        { Case { HS_CROUCH, 10, HS_SWEEP }, Case { HS_KNOCKED_DOWN, 65, HS_IDLE }, Case { HS_GUARD, 60, HS_IDLE } }) {
        SCOPED_TRACE(c.state);
        enter(ai, c.state);
        int guard = 0;
        // Plays the state's movement to its end, with a cap of 200 frames, then counts the pause
        // after it.
        while (ai->anim->getAnimation()->isPlaying() && ++guard < 200)
            frame();
        // The state holds for c.frames - 1 frames after the movement and changes on the next: a
        // crouch becomes a sweep after 10, a knock-down goes idle after 65, and a guard after 60.
        frames(c.frames - 1);
        EXPECT_EQ(ai->getState(), c.state);
        frame();
        EXPECT_EQ(ai->getState(), c.next);
        EXPECT_EQ(ai->postAnimFrames, 0);
        // Stops and idles so the next case enters its state from idle.
        ai->anim->getAnimation()->stop();
        ai->setState(HS_IDLE);
    }
}

TEST_F(HeroAITest, JumpsGoAwayFromTheEnemyAndStayOnTheStage)
{
    struct Case {
        float x;
        float enemyX;
    };
    for (const Case& c :
        { Case { 60.0f, 400.0f }, Case { 100.0f, 600.0f }, Case { 400.0f, 100.0f }, Case { 760.0f, 100.0f } }) {
        SCOPED_TRACE(c.x);
        scene->removeAllChildrenWithCleanup(true);
        addFighters(0, c.enemyX, 4, c.x);
        float distance = 0.0f;
        // Turns to face the enemy; the position is then set again so that the jump starts from
        // c.x.
        ai->faceEnemy(&distance);
        ai->setPositionX(c.x);
        ai->startWait = false;
        enter(ai, HS_SOMERSAULT);
        frame();
        EXPECT_TRUE(ai->busy);
        // Back on the ground it only waits, so that nothing but the jump moves it.
        ai->startWait = true;
        frames(40);
        const float moved = ai->getPositionX() - c.x;
        // At x 60 it is too close to the left edge and jumps straight up. Otherwise it jumps away
        // from the enemy; at 760 the right edge may hold it where it is, which is why the check is
        // GE.
        if (c.x < 80.0f)
            EXPECT_EQ(moved, 0.0f) << "straight up and down";
        else if (c.enemyX > c.x)
            EXPECT_LT(moved, 0.0f);
        else
            EXPECT_GE(moved, 0.0f);
        EXPECT_GE(ai->getBoundingBox().getMinX(), -0.01f);
        EXPECT_LE(ai->getBoundingBox().getMaxX(), 800.01f);
        // Both fighters stand on the ground at y -40 once the jump is over.
        EXPECT_NEAR(ai->getPositionY(), -40.0f, 0.01f);
        EXPECT_FALSE(ai->busy);
    }
}

TEST_F(HeroAITest, ASeededOpponentKnocksOutAPlayerWhoDoesNothing)
{
    // The opponent here is hero 6, starting at x 760.
    addFighters(3, 50.0f, 6, 760.0f);
    // A fixed sequence of values in 0..10 makes the fight repeat exactly.
    GameRandom::useSequence({ 3, 8, 1, 6, 10, 0, 5, 2, 9, 4, 7 });
    int frame = 0;
    // The fight is capped at 3600 frames, one minute at 60 Hz.
    while (player->hp > 0.0f && frame < 60 * 60) {
        fightFrame();
        ++frame;
    }
    EXPECT_LE(player->hp, 0.0f) << "after " << frame << " frames";
    // The player never attacks, so the opponent ends at full health.
    EXPECT_EQ(ai->hp, ai->maxHp);
    for (Hero* fighter : { player, static_cast<Hero*>(ai) }) {
        EXPECT_GE(fighter->getBoundingBox().getMinX(), -0.01f);
        EXPECT_LE(fighter->getBoundingBox().getMaxX(), 800.01f);
    }
}

// The opponent's choices follow from the seed it gets at the start of the fight, not from the time.
TEST_F(HeroAITest, TwoFightsFromTheSameSeedPlayTheSame)
{
    std::vector<int> runs[2];
    for (std::vector<int>& states : runs) {
        scene->removeAllChildrenWithCleanup(true);
        addFighters(3, 50.0f, 6, 760.0f);
        // The same seed in both runs, after each fight is rebuilt from scratch.
        GameRandom::seed(42);
        for (int i = 0; i < 600; ++i) {
            fightFrame();
            states.push_back(ai->getState());
        }
    }
    // All 600 recorded opponent states must match frame by frame.
    EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
