// Hit resolution: what each attack does to its victim, once per attack, in both directions.
#include "game/Global.h"
#include "game/Stage.h"
#include "tests/game/FightTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using game::test::FightTest;

// Each case rebuilds both fighters through standClose, so every blow starts from the same
// distance, and settle waits out any push before positions are compared.
class HitResolutionTest : public FightTest {
protected:
    // Player hero 3 (attack 5) at x 300 facing right; opponent hero 1 (attack 6) facing left, standing
    // close enough for every attack to reach, or at the right edge of the screen.
    void standClose(bool opponentAtEdge)
    {
        // addFighters puts the opponent at x 0, and both branches below move it, so that starting
        // x never matters.
        addFighters(3, 300.0f, 1, 0.0f);
        if (opponentAtEdge) {
            // At the edge the player is moved back so the gap stays what it is in the other
            // branch, and only the edge differs between rows.
            ai->setPositionX(795.0f);
            player->setPositionX(795.0f - player->size.width - 40.0f);
        } else {
            ai->setPositionX(300.0f + player->size.width + 40.0f);
        }
    }

    // Lets the pushes (0.3 s) run their course.
    void settle() { frames(25); }
};

// One case of the table below: who attacks, with which attack, the victim's state beforehand,
// whether the victim stands at the screen edge, then what the victim should get.
struct Blow {
    bool byPlayer;
    HEROSTATE attack;
    HEROSTATE victimState;
    // In the table, the player's kick pushes the victim 60 points, but at the edge the same blow
    // pushes it 0.
    bool atEdge;
    // What the victim gets.
    float hp, mp, push;
    HEROSTATE after;
    int combo;  // from 5 before
    bool guardSound;
};

TEST_F(HitResolutionTest, EachAttackHasItsEffectOnTheVictim)
{
    // A blocked heavy attack takes a fifth of the landed one: 7 / 5 = 1.4 from hero 3, and 8 / 5 =
    // 1.6 from hero 1 in the opponent's rows.
    const float heavyBlocked = 7.0f / 5.0f;
    // Push is the victim's change in x, so it is positive when the player hits, since the victim
    // is on the right, and negative when the opponent hits. Rows that knock the victim down leave
    // the combo at 5, apart from the opponent's sweep, which resets it to 0. A guarded sweep still
    // lands.
    const Blow blows[] = {
        // The player (damage of hero 3) on the opponent: a landed hit counts for the combo.
        { true, HS_AIR_KICK, HS_IDLE, false, -2.5f, 10, 60, HS_HIT, 6, false },
        { true, HS_AIR_KICK, HS_GUARD, false, -1.25f, 2, 0, HS_GUARD, 5, false },
        { true, HS_SWEEP, HS_IDLE, false, -2.5f, 10, 0, HS_KNOCKED_DOWN, 5, false },
        { true, HS_SWEEP, HS_SOMERSAULT, false, 0, 0, 0, HS_SOMERSAULT, 5, false },
        { true, HS_LIGHT_ATTACK, HS_IDLE, false, -10.0f / 3.0f, 10, 10, HS_HIT, 6, false },
        { true, HS_LIGHT_ATTACK, HS_CROUCH, false, 0, 2, 0, HS_CROUCH, 5, true },
        { true, HS_KICK, HS_IDLE, false, -2.5f, 10, 60, HS_HIT, 6, false },
        { true, HS_KICK, HS_IDLE, true, -2.5f, 10, 0, HS_HIT, 6, false },
        { true, HS_KICK, HS_SPECIAL, false, -1.25f, 2, 0, HS_SPECIAL, 5, false },
        { true, HS_HEAVY_ATTACK, HS_IDLE, false, -7, 10, 10, HS_HIT, 6, false },
        { true, HS_HEAVY_ATTACK, HS_GUARD, false, -heavyBlocked, 2, 10, HS_GUARD, 5, true },
        { true, HS_HEAVY_ATTACK, HS_SOMERSAULT, true, -heavyBlocked, 2, 0, HS_SOMERSAULT, 5, true },
        { true, HS_SPECIAL, HS_IDLE, false, -15, 10, 0, HS_KNOCKED_DOWN, 5, false },
        { true, HS_SPECIAL, HS_GUARD, false, -7.5f, 10, 0, HS_KNOCKED_DOWN, 5, false },
        { true, HS_SPECIAL, HS_HIT, false, -15, 10, 0, HS_KNOCKED_DOWN, 5, false },
        // The opponent (damage of hero 1) on the player: a landed hit staggers the player.
        { false, HS_AIR_KICK, HS_IDLE, false, -3, 10, -80, HS_HIT, 0, false },
        { false, HS_AIR_KICK, HS_GUARD, false, 0, 2, 0, HS_GUARD, 5, false },
        { false, HS_SWEEP, HS_IDLE, false, -3, 10, 0, HS_KNOCKED_DOWN, 0, false },
        { false, HS_SWEEP, HS_GUARD, false, 0, 10, 0, HS_HIT, 0, false },
        { false, HS_LIGHT_ATTACK, HS_IDLE, false, -4, 10, -10, HS_HIT, 0, false },
        { false, HS_LIGHT_ATTACK, HS_CROUCH, false, 0, 2, 0, HS_CROUCH, 5, true },
        { false, HS_KICK, HS_IDLE, false, -3, 10, -60, HS_HIT, 0, false },
        { false, HS_KICK, HS_GUARD, false, 0, 2, 0, HS_GUARD, 5, false },
        { false, HS_HEAVY_ATTACK, HS_IDLE, false, -8, 10, -40, HS_HIT, 0, false },
        { false, HS_HEAVY_ATTACK, HS_GUARD, false, -8.0f / 5.0f, 2, -40, HS_GUARD, 5, true },
        { false, HS_HEAVY_ATTACK, HS_HIT, false, -8, 0, -40, HS_HIT, 0, false },
        { false, HS_SPECIAL, HS_IDLE, false, -16, 10, 0, HS_KNOCKED_DOWN, 5, false },
    };
    // Each row clears and rebuilds the scene, so no fighter, state or unfinished push carries over
    // from the row before.
    for (const Blow& b : blows) {
        // All rows share one test, so this names the failing row in the failure message.
        SCOPED_TRACE(testing::Message() << (b.byPlayer ? "player " : "opponent ") << b.attack << " on " << b.victimState
                                        << (b.atEdge ? " at the edge" : ""));
        scene->removeAllChildrenWithCleanup(true);
        standClose(b.atEdge);
        // The cast gives both branches of the conditional the same Hero* type.
        Hero* attacker = b.byPlayer ? static_cast<Hero*>(player) : ai;
        Hero* victim = b.byPlayer ? static_cast<Hero*>(ai) : player;
        // The victim takes its state before the attack starts, so the blow meets it guarding,
        // crouching and so on.
        enter(victim, b.victimState);
        enter(attacker, b.attack);
        // A combo of 5 lets the table show a rise to 6, an unchanged 5, and a reset to 0.
        fight->combo = 5;
        // The baselines are read after both fighters enter their states, so the deltas count only
        // what resolveHits and the push do.
        const float hp = victim->hp;
        const float mp = victim->mp;
        const float x = victim->getPositionX();
        // Clearing the recorded paths lets the count below see only this blow's sounds.
        effects.paths.clear();

        fight->resolveHits();
        // Every row expects this, even blows with no effect such as the player's sweep on a
        // somersault.
        EXPECT_TRUE(attacker->hitDone);
        EXPECT_NEAR(victim->hp - hp, b.hp, 1e-4f);
        EXPECT_EQ(victim->mp - mp, b.mp);
        EXPECT_EQ(victim->getState(), b.after);
        EXPECT_EQ(fight->combo, b.combo);
        // The guard sound must play exactly once where the row expects it, and never in the other
        // rows.
        const auto guardSounds = std::count(effects.paths.begin(), effects.paths.end(), "Music/hit_fangyu.mp3");
        EXPECT_EQ(guardSounds, b.guardSound ? 1 : 0);
        // Stopping the opponent's own update keeps it from moving during the frames below, so the
        // change in x comes from the push alone.
        ai->unscheduleUpdate();
        settle();
        // Example: the opponent's kick on an idle player moves the player 60 points left, so the
        // delta is -60.
        EXPECT_NEAR(victim->getPositionX() - x, b.push, 0.01f);
    }
}

// Resolving ten times while the attack overlaps would take 70 hp if each call counted. The
// expectation is one 7-point hit and a combo of 1.
TEST_F(HitResolutionTest, AnAttackDealsItsDamageOnceHoweverLongItOverlaps)
{
    standClose(false);
    enter(player, HS_HEAVY_ATTACK);
    const float hp = ai->hp;
    for (int i = 0; i < 10; ++i) {
        fight->resolveHits();
        frame();
    }
    EXPECT_EQ(ai->hp, hp - 7.0f);
    EXPECT_EQ(fight->combo, 1);
    EXPECT_EQ(maxCombo, 1.0f);
}

// At x 50 against 760 the heavy attack misses without spending itself, since hitDone stays false.
// The special then lands from the same distance, with 15 damage and a knockdown.
TEST_F(HitResolutionTest, AnAttackOutOfReachDoesNothingButASpecialNeedsNoContact)
{
    addFighters(3, 50.0f, 1, 760.0f);
    enter(player, HS_HEAVY_ATTACK);
    fight->resolveHits();
    EXPECT_FALSE(player->hitDone);
    EXPECT_EQ(ai->hp, ai->maxHp);

    enter(player, HS_SPECIAL);
    fight->resolveHits();
    EXPECT_EQ(ai->hp, ai->maxHp - 15.0f);
    EXPECT_EQ(ai->getState(), HS_KNOCKED_DOWN);
}

// Turned away, the special is spent, with hitDone true and no effect, and turning back during the
// same movement does not let it land.
TEST_F(HitResolutionTest, ASpecialNotFacingTheVictimIsWastedForTheRestOfTheMovement)
{
    addFighters(2, 50.0f, 1, 760.0f);
    turnToFace(player, false);
    enter(player, HS_SPECIAL);
    fight->resolveHits();
    EXPECT_TRUE(player->hitDone);
    EXPECT_EQ(ai->getState(), HS_IDLE);
    turnToFace(player, true);
    fight->resolveHits();
    EXPECT_EQ(ai->getState(), HS_IDLE);
    EXPECT_EQ(ai->hp, ai->maxHp);
}

// With both hits in one frame the combo ends at 1, not 4 or 0. maxCombo stays 3 because 1 is below
// it.
TEST_F(HitResolutionTest, MutualHitsInOneFrameLeaveAComboOfOne)
{
    standClose(false);
    fight->combo = 3;
    maxCombo = 3.0f;
    enter(player, HS_LIGHT_ATTACK);
    enter(ai, HS_LIGHT_ATTACK);
    fight->resolveHits();
    EXPECT_EQ(fight->combo, 1);
    EXPECT_EQ(maxCombo, 3.0f);
    EXPECT_EQ(player->getState(), HS_HIT);
    EXPECT_EQ(ai->getState(), HS_HIT);
}

TEST_F(HitResolutionTest, PushesStopAtTheEndsOfTheStage)
{
    // Near the left end, but not at the edge the fight tests: the 80-point push would leave the stage.
    addFighters(3, 0.0f, 1, 0.0f);
    // This leaves the bounding box 3.5 points from x 0. ScreenEdgeAndFacing shows that 3 points is
    // not the edge and 2.9 is.
    player->setPositionX(player->getBoundingBox().size.width * 0.5f + 3.5f);
    ai->setPositionX(player->getPositionX() + player->size.width + 40.0f);
    ASSERT_FALSE(FightScene::isAtScreenEdge(player));
    // Below 80, the opponent's 80-point air kick push would carry the player past x 0. The box is
    // expected to stop at exactly 0.
    ASSERT_LT(player->getPositionX(), 80.0f);
    enter(ai, HS_AIR_KICK);
    fight->resolveHits();
    ai->unscheduleUpdate();
    frames(25);
    EXPECT_EQ(player->getBoundingBox().getMinX(), 0.0f);
}

TEST_F(HitResolutionTest, ScreenEdgeAndFacing)
{
    addFighters(0, 0.0f, 1, 0.0f);
    const float half = player->getBoundingBox().size.width * 0.5f;
    struct Case {
        float x;
        bool atEdge;
    };
    // A bounding box 2.9 points from either end of the 800-point screen counts as at the edge. At
    // 3 points it does not.
    for (const Case& c : { Case { half + 3.0f, false }, Case { half + 2.9f, true }, Case { 400.0f, false },
             Case { 800.0f - 3.0f - half, false }, Case { 800.0f - 2.9f - half, true } }) {
        player->setPositionX(c.x);
        EXPECT_EQ(FightScene::isAtScreenEdge(player), c.atEdge) << c.x;
    }
    player->setPositionX(100.0f);
    ai->setPositionX(500.0f);
    // Fighters added by addFighters face each other: the player at 100 faces right toward 500, and
    // the opponent faces left.
    EXPECT_TRUE(FightScene::isFacing(player, ai));
    EXPECT_TRUE(FightScene::isFacing(ai, player));
    turnToFace(player, false);
    EXPECT_FALSE(FightScene::isFacing(player, ai));
}

}  // namespace
