/*
 * Implements the fighter through tables indexed by HEROSTATE: which current states refuse a
 * requested one, which sound each state plays on entry and how long the timed states last, plus
 * one stats row per hero id. setState checks the refusal table against the current state and
 * whether the armature still plays, then plays the sound, adds energy for a hit taken and starts
 * the movement. update counts the timed states down to idle, and the box helpers map local
 * rectangles through the node's transform for hit tests.
 */
#include "game/Hero.h"

#include <new>
#include <string>

#include "game/ContentNames.h"
#include "game/GameAudio.h"
#include "game/Global.h"
#include "game/HerosAnim.h"
#include "kite/core/math/AffineTransform.h"
#include "kite/editor/ArmatureAnimation.h"

namespace {

// Attacks and stuns: a fighter in one of them does not start walking until something sets it idle.
constexpr unsigned kActionAndStun = stateSet(HS_AIR_KICK, HS_SWEEP, HS_KNOCKED_DOWN, HS_HIT, HS_LIGHT_ATTACK, HS_KICK,
    HS_HEAVY_ATTACK, HS_FROZEN, HS_BLOWN_AWAY, HS_BOUND);
// Requests for an air kick, crouch, knock-down, hit, special or guard are always refused while one
// of these holds; a walk refuses them through kActionAndStun.
constexpr unsigned kTimed = stateSet(HS_FROZEN, HS_BLOWN_AWAY, HS_BOUND);

// When a requested state is refused: while the current movement still plays and the current state is
// one of the first set, or whenever the current state is one of the second.
struct Refusal {
    unsigned whilePlaying;
    unsigned always;
};
// Rows are in HEROSTATE order and indexed by the requested state. A kick requested while a hit
// still plays is refused, since HS_HIT is in kActionAndStun; once the hit movement stops, the kick
// goes through. Idle is refused only while idle itself plays.
constexpr Refusal kRefusals[] = {
    /* HS_IDLE */ { stateSet(HS_IDLE), 0 },
    /* HS_WALK */ { stateSet(HS_WALK), kActionAndStun | stateSet(HS_SOMERSAULT) },
    /* HS_SOMERSAULT */ { kActionAndStun, 0 },
    /* HS_AIR_KICK */
    { stateSet(HS_SPECIAL), kTimed | stateSet(HS_AIR_KICK, HS_SWEEP, HS_LIGHT_ATTACK, HS_KICK, HS_HEAVY_ATTACK) },
    /* HS_CROUCH */ { 0, kTimed | stateSet(HS_CROUCH, HS_SWEEP, HS_KNOCKED_DOWN, HS_KICK, HS_SPECIAL) },
    /* HS_SWEEP */ { kActionAndStun, 0 },
    /* HS_KNOCKED_DOWN */ { 0, kTimed | stateSet(HS_KNOCKED_DOWN) },
    /* HS_HIT */ { 0, kTimed | stateSet(HS_KNOCKED_DOWN, HS_HIT) },
    /* HS_LIGHT_ATTACK */ { kActionAndStun, 0 },
    /* HS_KICK */ { kActionAndStun, 0 },
    /* HS_HEAVY_ATTACK */ { kActionAndStun, 0 },
    /* HS_SPECIAL */ { stateSet(HS_SPECIAL), kTimed | stateSet(HS_KNOCKED_DOWN) },
    /* HS_GUARD */ { 0, kTimed | stateSet(HS_KNOCKED_DOWN, HS_GUARD) },
    /* HS_FROZEN */ { 0, stateSet(HS_FROZEN) },
    /* HS_BLOWN_AWAY */ { 0, stateSet(HS_BLOWN_AWAY) },
    /* HS_BOUND */ { 0, stateSet(HS_BOUND) },
};

// The sound a state plays on entry: the hero's own file, or one file all heroes share.
struct EntrySound {
    const char* name;  // null for none
    bool shared;
};
// playStateSound builds the path: a shared name is found under Music/, a hero's own name under
// Music/ followed by its hero id.
constexpr EntrySound kEntrySounds[] = {
    /* HS_IDLE */ { nullptr, false },
    /* HS_WALK */ { "zou", true },
    /* HS_SOMERSAULT */ { "fangun", true },
    /* HS_AIR_KICK */ { "ti", false },
    /* HS_CROUCH */ { nullptr, false },
    /* HS_SWEEP */ { "ti", false },
    /* HS_KNOCKED_DOWN */ { "jizhong", false },
    /* HS_HIT */ { "jizhong", false },
    /* HS_LIGHT_ATTACK */ { "qingji", false },
    /* HS_KICK */ { "ti", false },
    /* HS_HEAVY_ATTACK */ { "zhongji", false },
    /* HS_SPECIAL */ { "dazhao", false },
    /* HS_GUARD */ { nullptr, false },
    /* HS_FROZEN */ { nullptr, false },
    /* HS_BLOWN_AWAY */ { nullptr, false },
    /* HS_BOUND */ { nullptr, false },
};

// The states that end by themselves, and how many frames they last.
struct TimedState {
    HEROSTATE state;
    int frames;
};
// Counted in update calls: frozen holds for 150 of them.
constexpr TimedState kTimedStates[] = {
    { HS_FROZEN, 150 },
    { HS_BLOWN_AWAY, 90 },
    { HS_KNOCKED_DOWN, 60 },
    { HS_BOUND, 180 },
};

// Being hit or knocked down charges the energy bar.
constexpr float kEnergyPerHitTaken = 10.0f;

struct Stats {
    float maxHp;
    float maxMp;
    float attack;
};
// Rows by hero id: max hit points, max energy, attack; hero 1 has 110, 70 and 6.
constexpr Stats kStats[HerosAnim::kRosterSize] = {
    { 100, 50, 5 }, { 110, 70, 6 }, { 90, 70, 5 }, { 110, 50, 5 }, { 100, 70, 5 }, { 100, 50, 5 }, { 100, 50, 6 },
    { 90, 35, 4 }, { 110, 80, 6 }, { 110, 70, 6 }, { 100, 50, 6 }, { 110, 40, 5 }, { 600, 90, 5 },  // the boss
};

bool isRefused(HEROSTATE requested, HEROSTATE current, bool playing)
{
    const Refusal& refusal = kRefusals[requested];
    // The always set refuses whatever the playback; whilePlaying refuses only until the current
    // movement ends. A walk requested while a walk plays is refused, and once that movement ends
    // another walk goes through and replays it.
    return isIn(current, refusal.always) || (playing && isIn(current, refusal.whilePlaying));
}

}  // namespace

Hero* Hero::create(int heroId)
{
    auto* hero = new (std::nothrow) Hero();
    // A failed init leaves an object that was never autoreleased, so it is deleted here; deleting
    // null does nothing.
    if (hero && hero->init(heroId)) {
        hero->autorelease();
        return hero;
    }
    delete hero;
    return nullptr;
}

Hero::~Hero() = default;

bool Hero::init(int heroId)
{
    if (!Node::init())
        return false;
    facingRight = true;
    hitDone = false;
    this->heroId = heroId;
    energyStock1 = energyStock2 = false;
    stateFrames = 0;

    anim = HerosAnim::create(heroId);
    // Without an armature there is nothing to show or size, so init fails.
    if (!anim)
        return false;
    addChild(anim);
    size = anim->getContentSize();
    anim->setOffsetPosition(kite::Vec2(size.width * 0.5f, size.height * 0.5f));
    setContentSize(size);

    initStats();
    hp = maxHp;
    mp = 0.0f;
    scheduleUpdate();
    return true;
}

void Hero::initStats()
{
    const Stats& stats = kStats[heroId];
    maxHp = stats.maxHp;
    maxMp = stats.maxMp;
    attack = stats.attack;
}

void Hero::update(float)
{
    // Hero counts all four timed states; HeroAI leaves the knock-down out and ends it through its
    // own movement check.
    countDownTimedState(stateSet(HS_FROZEN, HS_BLOWN_AWAY, HS_KNOCKED_DOWN, HS_BOUND));
}

void Hero::countDownTimedState(unsigned timedStates)
{
    for (const TimedState& timed : kTimedStates) {
        // A state missing from timedStates is skipped even when it has a row.
        if (state != timed.state || !isIn(state, timedStates))
            continue;
        // stateFrames counts up from 0: for a 60-frame state, the 60th call reaches the limit and
        // idles the fighter.
        if (++stateFrames < timed.frames)
            return;
        // Never refused from a timed state, because the idle row refuses only idle.
        setState(HS_IDLE);
        stateFrames = 0;
        return;
    }
}

void Hero::setState(HEROSTATE s)
{
    kite::editor::ArmatureAnimation* animation = anim->getAnimation();
    // With no animation the request is judged as if nothing plays, so only the always sets can
    // refuse it.
    const bool playing = animation && animation->isPlaying();
    if (isRefused(s, state, playing))
        return;
    playStateSound(s);
    // Energy grows by 10 for each hit or knock-down that is accepted; a refused one adds nothing.
    if (s == HS_KNOCKED_DOWN || s == HS_HIT)
        mp += kEnergyPerHitTaken;
    if (animation)
        animation->play(content::movements[s].name, -1, -1);
    // The state changes last, after the refusal test has used the old one.
    state = s;
}

void Hero::playStateSound(HEROSTATE s)
{
    const EntrySound& sound = kEntrySounds[s];
    if (!sound.name || !Global::getInstance()->soundOn)
        return;
    std::string path = "Music/";
    if (!sound.shared)
        path += std::to_string(heroId) + "/";
    GameAudio::playEffect(path + sound.name + ".mp3");
}

kite::Rect Hero::boxInParent(float tenthsOfWidth, float height) const
{
    // For a fighter 200 wide, 9 tenths gives a body box 180 wide and 12 tenths an attack box 240
    // wide, reaching past the body; height 0 makes the foot a line.
    const kite::Rect own(0.0f, 0.0f, size.width * tenthsOfWidth / 10.0f, height);
    return kite::RectApplyAffineTransform(own, getNodeToParentAffineTransform());
}

kite::Rect Hero::getBodyRect() const
{
    return boxInParent(9.0f, size.height);
}
kite::Rect Hero::getAttackRect() const
{
    return boxInParent(12.0f, size.height);
}
kite::Rect Hero::getFootRect() const
{
    return boxInParent(9.0f, 0.0f);
}

float Hero::getDamage(HEROSTATE s) const
{
    switch (s) {
    case HS_AIR_KICK:
    case HS_SWEEP:
    case HS_KICK:
        // With attack 6: kicks deal 3, a light attack 4, a heavy attack 8 and a special 16. Heroes
        // 2, 5 and 8 deal no special damage; their specials freeze or bind instead, through
        // applySpecialHit.
        return attack * 0.5f;
    case HS_LIGHT_ATTACK:
        return (attack + attack) / 3.0f;
    case HS_HEAVY_ATTACK:
        return attack + 2.0f;
    case HS_SPECIAL:
        return (heroId == 2 || heroId == 5 || heroId == 8) ? 0.0f : attack + 10.0f;
    default:
        return 0.0f;
    }
}

void Hero::applySpecialHit(int attackerHeroId)
{
    // Ids outside 0 to 12 leave the state alone. Each new state still goes through setState, so
    // the current state can refuse it.
    switch (attackerHeroId) {
    case 0:
    case 4:
    case 7:
        setState(HS_BLOWN_AWAY);
        break;
    case 2:
    case 5:
        setState(HS_FROZEN);
        break;
    case 8:
        setState(HS_BOUND);
        break;
    case 1:
    case 3:
    case 6:
    case 9:
    case 10:
    case 11:
    case 12:
        setState(HS_KNOCKED_DOWN);
        break;
    default:
        break;
    }
}

void Hero::spendEnergyStock()
{
    // The second stock goes first, so a fighter holding both keeps the first.
    if (energyStock2)
        energyStock2 = false;
    else
        energyStock1 = false;
}

void turnToFace(Hero* hero, bool right)
{
    if (hero->facingRight == right)
        return;
    hero->setScaleX(right ? 1.0f : -1.0f);
    hero->facingRight = right;
    // The width is read after the flip; a bounding box's width is positive either way.
    const float width = hero->getBoundingBox().size.width;
    hero->setPositionX(hero->getPositionX() + (right ? -width : width));
}
