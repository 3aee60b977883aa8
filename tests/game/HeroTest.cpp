// The fighter: which state changes it refuses, what each state costs, plays and sounds like, its
// boxes, the timed states, and every hero of the bundle driven through all sixteen states.
#include "game/Hero.h"
#include "game/ContentNames.h"
#include "game/Global.h"
#include "game/HerosAnim.h"
#include "kite/core/FileUtils.h"
#include "kite/editor/ArmatureAnimation.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The boxes go through the node's transform, which may round the last bit.
void expectNear(const kite::Rect& actual, const kite::Rect& expected)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3f);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3f);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3f);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3f);
}

class HeroTest : public game::test::GameSceneTest {
protected:
    // A fighter on the scene at the position, idle, as the fight and the practice stage make them.
    Hero* addHero(int heroId, const kite::Vec2& position = kite::Vec2(300.0f, 100.0f))
    {
        Hero* hero = Hero::create(heroId);
        if (!hero)
            return nullptr;
        scene->addChild(hero);
        hero->setState(HS_IDLE);
        hero->setPosition(position);
        return hero;
    }

    static kite::editor::ArmatureAnimation* animation(Hero* hero) { return hero->anim->getAnimation(); }
    static bool playing(Hero* hero) { return animation(hero)->isPlaying(); }
    static std::string movement(Hero* hero) { return animation(hero)->getCurrentMovementID(); }

    // Puts the fighter in state s from idle, with the state's movement still playing or already ended.
    static void enter(Hero* hero, HEROSTATE s, bool moving)
    {
        animation(hero)->stop();
        hero->setState(HS_IDLE);
        hero->setState(s);
        ASSERT_EQ(hero->state, s);
        if (!moving)
            animation(hero)->stop();
    }

    // How many of a grid of points over the rectangle are not the black of the cleared screen.
    static int drawnPointsIn(const kite::Rect& box)
    {
        int drawn = 0;
        for (int i = 1; i < 10; ++i) {
            for (int j = 1; j < 10; ++j) {
                const auto pixel = readPixel(static_cast<int>(box.origin.x + box.size.width * i / 10),
                    static_cast<int>(box.origin.y + box.size.height * j / 10));
                drawn += (pixel[0] | pixel[1] | pixel[2]) != 0;
            }
        }
        return drawn;
    }
};

TEST_F(HeroTest, ANewFighterHasTheHerosStatsAndAnIdleStance)
{
    struct Row {
        int id;
        float maxHp, maxMp, attack;
    };
    for (const Row& row : { Row { 0, 100, 50, 5 }, Row { 1, 110, 70, 6 }, Row { 7, 90, 35, 4 }, Row { 8, 110, 80, 6 },
             Row { 11, 110, 40, 5 }, Row { 12, 600, 90, 5 } }) {
        SCOPED_TRACE(row.id);
        Hero* hero = addHero(row.id);
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->getHeroId(), row.id);
        EXPECT_EQ(hero->anim->heroId, row.id);
        EXPECT_EQ(hero->maxHp, row.maxHp);
        EXPECT_EQ(hero->hp, row.maxHp);
        EXPECT_EQ(hero->maxMp, row.maxMp);
        EXPECT_EQ(hero->mp, 0.0f);
        EXPECT_EQ(hero->attack, row.attack);
        EXPECT_TRUE(hero->facingRight);
        EXPECT_FALSE(hero->hitDone || hero->energyStock1 || hero->energyStock2);
        EXPECT_EQ(hero->getState(), HS_IDLE);
        EXPECT_EQ(movement(hero), "zhunbei");
        // The armature's size is the fighter's, and the armature sits 20 points above its centre.
        EXPECT_GT(hero->size.width, 100.0f);
        EXPECT_GT(hero->size.height, 190.0f);
        EXPECT_EQ(hero->getContentSize().width, hero->size.width);
        EXPECT_EQ(hero->anim->getPosition(), kite::Vec2(hero->size.width / 2, hero->size.height / 2 + 20.0f));
    }
}

TEST_F(HeroTest, AHeroOutsideTheRosterIsRefused)
{
    for (int id : { -1, 13, 100 }) {
        EXPECT_EQ(Hero::create(id), nullptr) << id;
        EXPECT_EQ(HerosAnim::create(id), nullptr) << id;
    }
}

TEST_F(HeroTest, StateChangesAreRefusedAsTheCurrentStateAndItsMovementRequire)
{
    struct Case {
        HEROSTATE current;
        bool moving;
        HEROSTATE requested;
        bool accepted;
    };
    const Case cases[] = {
        // Idle restarts its stance only once the stance has stopped.
        { HS_IDLE, true, HS_IDLE, false },
        { HS_IDLE, false, HS_IDLE, true },
        // No walking out of an attack or a stun, even once its movement has ended, nor out of a jump;
        // a special or a guard can be walked out of.
        { HS_LIGHT_ATTACK, false, HS_WALK, false },
        { HS_AIR_KICK, false, HS_WALK, false },
        { HS_HIT, false, HS_WALK, false },
        { HS_FROZEN, true, HS_WALK, false },
        { HS_SOMERSAULT, false, HS_WALK, false },
        { HS_SPECIAL, true, HS_WALK, true },
        { HS_GUARD, true, HS_WALK, true },
        { HS_WALK, true, HS_WALK, false },
        { HS_WALK, false, HS_WALK, true },
        // Jumps and attacks wait for the movement of an attack or stun to end.
        { HS_KICK, true, HS_LIGHT_ATTACK, false },
        { HS_KICK, false, HS_LIGHT_ATTACK, true },
        { HS_HIT, true, HS_SOMERSAULT, false },
        { HS_WALK, true, HS_HEAVY_ATTACK, true },
        { HS_SPECIAL, true, HS_SWEEP, true },
        // The air kick: not over a playing special, never after another attack or in a timed state.
        { HS_SPECIAL, true, HS_AIR_KICK, false },
        { HS_SPECIAL, false, HS_AIR_KICK, true },
        { HS_LIGHT_ATTACK, false, HS_AIR_KICK, false },
        { HS_SOMERSAULT, true, HS_AIR_KICK, true },
        { HS_BOUND, false, HS_AIR_KICK, false },
        // Guarding cuts into a playing attack, but not a knock-down, a guard or a timed state.
        { HS_HEAVY_ATTACK, true, HS_GUARD, true },
        { HS_KNOCKED_DOWN, false, HS_GUARD, false },
        { HS_GUARD, false, HS_GUARD, false },
        { HS_BOUND, true, HS_GUARD, false },
        // Crouching cuts into an air kick, a light or a heavy attack; not a sweep, a kick or a special.
        { HS_AIR_KICK, true, HS_CROUCH, true },
        { HS_LIGHT_ATTACK, true, HS_CROUCH, true },
        { HS_HEAVY_ATTACK, true, HS_CROUCH, true },
        { HS_SWEEP, true, HS_CROUCH, false },
        { HS_KICK, true, HS_CROUCH, false },
        { HS_SPECIAL, true, HS_CROUCH, false },
        { HS_CROUCH, false, HS_CROUCH, false },
        // Hits and knock-downs.
        { HS_GUARD, true, HS_HIT, true },
        { HS_HIT, false, HS_HIT, false },
        { HS_KNOCKED_DOWN, true, HS_HIT, false },
        { HS_HIT, true, HS_KNOCKED_DOWN, true },
        { HS_KNOCKED_DOWN, false, HS_KNOCKED_DOWN, false },
        { HS_FROZEN, true, HS_KNOCKED_DOWN, false },
        // The special: not over itself while it plays, nor from a knock-down or a timed state.
        { HS_SPECIAL, true, HS_SPECIAL, false },
        { HS_SPECIAL, false, HS_SPECIAL, true },
        { HS_LIGHT_ATTACK, true, HS_SPECIAL, true },
        { HS_BLOWN_AWAY, true, HS_SPECIAL, false },
        // The timed states refuse only themselves.
        { HS_FROZEN, true, HS_FROZEN, false },
        { HS_BLOWN_AWAY, true, HS_FROZEN, true },
        { HS_KNOCKED_DOWN, true, HS_BOUND, true },
        { HS_LIGHT_ATTACK, true, HS_BLOWN_AWAY, true },
    };
    Hero* hero = addHero(4);
    ASSERT_NE(hero, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << (c.moving ? " moving" : " still") << " -> " << c.requested);
        enter(hero, c.current, c.moving);
        const float mp = hero->mp;
        hero->setState(c.requested);
        const HEROSTATE expected = c.accepted ? c.requested : c.current;
        EXPECT_EQ(hero->getState(), expected);
        EXPECT_EQ(movement(hero), content::movements[expected].name);
        EXPECT_EQ(playing(hero), c.accepted || c.moving);
        const bool charges = c.accepted && (c.requested == HS_HIT || c.requested == HS_KNOCKED_DOWN);
        EXPECT_EQ(hero->mp, mp + (charges ? 10.0f : 0.0f));
    }
}

TEST_F(HeroTest, TakingHitsChargesEnergyPastTheTop)
{
    Hero* hero = addHero(7);  // 35 energy
    ASSERT_NE(hero, nullptr);
    for (int i = 0; i < 4; ++i) {
        enter(hero, HS_GUARD, true);
        hero->setState(HS_HIT);
    }
    EXPECT_EQ(hero->mp, 40.0f);
}

TEST_F(HeroTest, DamageFollowsTheAttackAndTheHero)
{
    struct Case {
        int heroId;
        HEROSTATE state;
        float damage;
    };
    const Case cases[] = {
        { 2, HS_AIR_KICK, 2.5f },
        { 2, HS_SWEEP, 2.5f },
        { 2, HS_KICK, 2.5f },
        { 2, HS_LIGHT_ATTACK, 10.0f / 3.0f },
        { 2, HS_HEAVY_ATTACK, 7.0f },
        { 2, HS_SPECIAL, 0.0f },
        { 3, HS_SPECIAL, 15.0f },
        { 3, HS_LIGHT_ATTACK, 10.0f / 3.0f },
        { 5, HS_SPECIAL, 0.0f },
        { 8, HS_SPECIAL, 0.0f },
        { 8, HS_LIGHT_ATTACK, 4.0f },
        { 8, HS_HEAVY_ATTACK, 8.0f },
        { 8, HS_KICK, 3.0f },
        { 12, HS_SPECIAL, 15.0f },
        { 12, HS_HEAVY_ATTACK, 7.0f },
    };
    for (const Case& c : cases) {
        Hero* hero = addHero(c.heroId);
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(hero->getDamage(c.state), c.damage) << c.heroId << " in " << c.state;
    }
    Hero* hero = addHero(12);
    for (HEROSTATE harmless : { HS_IDLE, HS_WALK, HS_SOMERSAULT, HS_CROUCH, HS_KNOCKED_DOWN, HS_HIT, HS_GUARD,
             HS_FROZEN, HS_BLOWN_AWAY, HS_BOUND })
        EXPECT_EQ(hero->getDamage(harmless), 0.0f) << harmless;
}

TEST_F(HeroTest, ASpecialMoveBlowsAwayFreezesBindsOrKnocksDownByTheAttacker)
{
    Hero* victim = addHero(1);
    ASSERT_NE(victim, nullptr);
    for (int attacker = -1; attacker <= 13; ++attacker) {
        HEROSTATE expected = HS_KNOCKED_DOWN;
        if (attacker == 0 || attacker == 4 || attacker == 7)
            expected = HS_BLOWN_AWAY;
        else if (attacker == 2 || attacker == 5)
            expected = HS_FROZEN;
        else if (attacker == 8)
            expected = HS_BOUND;
        else if (attacker < 0 || attacker > 12)
            expected = HS_IDLE;
        enter(victim, HS_IDLE, true);
        victim->applySpecialHit(attacker);
        EXPECT_EQ(victim->getState(), expected) << attacker;
    }
    // The refusal rules hold: a knocked-down fighter is not knocked down again.
    enter(victim, HS_KNOCKED_DOWN, true);
    frames(20);
    const float mp = victim->mp;
    victim->applySpecialHit(3);
    EXPECT_EQ(victim->mp, mp);
    EXPECT_EQ(victim->stateFrames, 20);
}

TEST_F(HeroTest, EachStatePlaysItsSoundOnlyWhileSoundIsOn)
{
    Hero* hero = addHero(3);
    ASSERT_NE(hero, nullptr);
    const char* const expected[16] = {
        nullptr,
        "Music/zou.mp3",
        "Music/fangun.mp3",
        "Music/3/ti.mp3",
        nullptr,
        "Music/3/ti.mp3",
        "Music/3/jizhong.mp3",
        "Music/3/jizhong.mp3",
        "Music/3/qingji.mp3",
        "Music/3/ti.mp3",
        "Music/3/zhongji.mp3",
        "Music/3/dazhao.mp3",
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    for (int s = 1; s < 16; ++s) {
        enter(hero, HS_IDLE, false);
        effects.paths.clear();
        hero->setState(static_cast<HEROSTATE>(s));
        const std::vector<std::string> sounds
            = expected[s] ? std::vector<std::string> { expected[s] } : std::vector<std::string> {};
        EXPECT_EQ(effects.paths, sounds) << s;
        if (expected[s])
            EXPECT_TRUE(kite::FileUtils::getInstance()->isFileExist(expected[s])) << expected[s];
    }

    Global::getInstance()->soundOn = false;
    effects.paths.clear();
    enter(hero, HS_GUARD, true);
    const float mp = hero->mp;
    hero->setState(HS_HIT);
    hero->setState(HS_LIGHT_ATTACK);
    Global::getInstance()->soundOn = true;
    EXPECT_TRUE(effects.paths.empty());
    EXPECT_EQ(hero->mp, mp + 10.0f);
    EXPECT_EQ(hero->getState(), HS_HIT);
    EXPECT_EQ(movement(hero), "jizhong");
}

TEST_F(HeroTest, BoxesSitOnThePositionAndAMirroredFighterReachesLeft)
{
    Hero* hero = addHero(6, kite::Vec2(300.0f, 100.0f));
    ASSERT_NE(hero, nullptr);
    const float w = hero->size.width;
    const float h = hero->size.height;
    expectNear(hero->getBodyRect(), kite::Rect(300.0f, 100.0f, w * 9 / 10, h));
    expectNear(hero->getAttackRect(), kite::Rect(300.0f, 100.0f, w * 12 / 10, h));
    expectNear(hero->getFootRect(), kite::Rect(300.0f, 100.0f, w * 9 / 10, 0.0f));

    hero->setScaleX(-1.0f);
    expectNear(hero->getBodyRect(), kite::Rect(300.0f - w * 9 / 10, 100.0f, w * 9 / 10, h));
    expectNear(hero->getAttackRect(), kite::Rect(300.0f - w * 12 / 10, 100.0f, w * 12 / 10, h));
    expectNear(hero->getFootRect(), kite::Rect(300.0f - w * 9 / 10, 100.0f, w * 9 / 10, 0.0f));
}

TEST_F(HeroTest, TimedStatesReturnToIdleOnTheirFrame)
{
    Hero* hero = addHero(0);
    ASSERT_NE(hero, nullptr);
    struct Case {
        HEROSTATE state;
        int frames;
    };
    for (const Case& c :
        { Case { HS_FROZEN, 150 }, Case { HS_BLOWN_AWAY, 90 }, Case { HS_KNOCKED_DOWN, 60 }, Case { HS_BOUND, 180 } }) {
        SCOPED_TRACE(c.state);
        enter(hero, c.state, true);
        frames(c.frames - 1);
        EXPECT_EQ(hero->getState(), c.state);
        frames(1);
        EXPECT_EQ(hero->getState(), HS_IDLE);
        EXPECT_EQ(hero->stateFrames, 0);
        EXPECT_EQ(movement(hero), "zhunbei");
    }
}

TEST_F(HeroTest, TheTimedStatesShareOneCounterThatRestartsOnlyWhenOneRunsOut)
{
    Hero* hero = addHero(9);
    ASSERT_NE(hero, nullptr);
    enter(hero, HS_KNOCKED_DOWN, true);
    frames(30);
    // Frozen from a knock-down: the count goes on from 30.
    hero->applySpecialHit(5);
    ASSERT_EQ(hero->getState(), HS_FROZEN);
    frames(60);
    // Frozen again while frozen: refused, and the count does not restart.
    hero->applySpecialHit(2);
    EXPECT_EQ(hero->stateFrames, 90);
    frames(59);
    EXPECT_EQ(hero->getState(), HS_FROZEN);
    frames(1);
    EXPECT_EQ(hero->getState(), HS_IDLE);

    // A timed state cut short by another change leaves its count for the next one.
    enter(hero, HS_BOUND, true);
    frames(10);
    hero->setState(HS_HIT);
    frames(5);
    hero->setState(HS_IDLE);
    hero->setState(HS_BLOWN_AWAY);
    frames(79);
    EXPECT_EQ(hero->getState(), HS_IDLE);
}

// Every hero of the bundle, each state in turn: the movement of the state plays and draws, a
// non-looping movement ends, a looping one keeps going, and the timed states end by themselves.
class EveryHero : public HeroTest, public testing::WithParamInterface<int> { };

TEST_P(EveryHero, GoesThroughAllSixteenStates)
{
    const int heroId = GetParam();
    Hero* hero = addHero(heroId, kite::Vec2(300.0f, 60.0f));
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->anim->getAnimation()->getMovementCount(), 16);
    for (int s = 0; s < 16; ++s) {
        const HEROSTATE state = static_cast<HEROSTATE>(s);
        SCOPED_TRACE(content::movements[state].name);
        effects.paths.clear();
        hero->setState(state);
        ASSERT_EQ(hero->getState(), state);
        EXPECT_EQ(movement(hero), content::movements[state].name);
        for (const std::string& sound : effects.paths)
            EXPECT_TRUE(kite::FileUtils::getInstance()->isFileExist(sound)) << sound;
        frames(2);
        EXPECT_GT(drawnPointsIn(hero->getBodyRect()), 0);

        int frame = 2;
        if (state == HS_FROZEN || state == HS_BLOWN_AWAY || state == HS_KNOCKED_DOWN || state == HS_BOUND) {
            // Their lengths are checked above; here only the last 40 frames run.
            const int length[] = { 60, 0, 0, 0, 0, 0, 0, 150, 90, 180 };
            hero->stateFrames = length[state - HS_KNOCKED_DOWN] - 40;
            while (hero->getState() == state && frame < 60) {
                frames(1);
                ++frame;
                EXPECT_TRUE(state == HS_KNOCKED_DOWN || playing(hero)) << "loops until its time is up";
            }
            EXPECT_EQ(hero->getState(), HS_IDLE) << "after " << frame << " frames";
        } else if (content::movements[state].loops) {
            frames(60);
            EXPECT_TRUE(playing(hero));
        } else {
            while (playing(hero) && frame < 120) {
                frames(1);
                ++frame;
            }
            EXPECT_FALSE(playing(hero)) << "still playing after " << frame << " frames";
            EXPECT_EQ(hero->getState(), state) << "until something sets it idle";
            hero->setState(HS_IDLE);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bundle, EveryHero, testing::Range(0, HerosAnim::kRosterSize),
    [](const testing::TestParamInfo<int>& info) { return std::string(content::fighterNames[info.param]); });

}  // namespace
