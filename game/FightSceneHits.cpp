#include "game/FightScene.h"

#include "game/GameAudio.h"
#include "game/Global.h"
#include "game/Hero.h"
#include "game/HeroAI.h"
#include "game/Stage.h"
#include "kite/scene/ActionInterval.h"

bool blockRight = false;
bool blockLeft = false;
float maxCombo = 0.0f;

namespace {

// What one kind of attack does to its victim. Landing means, for the player's attacks, a hit that
// counts for the combo, and for the opponent's, a stagger of the player (set to be hit, combo lost).
struct Blow {
    HEROSTATE attack;
    // The victim states that block it.
    unsigned blockedBy;
    // A push the victim takes whether it blocks or not.
    float pushFirst;
    // Blocked: the damage divided by this (0: none), the guard sound, the blocker's energy gain.
    float blockedDivisor;
    bool guardSound;
    float blockedEnergy;
    bool landsWhenBlocked;
    // Not blocked: the full damage, a push, a knock-down with a launch, and whether it lands.
    float push;
    bool knocksDown;
    bool lands;
};

constexpr unsigned kGuard = stateSet(HS_GUARD, HS_SPECIAL);

constexpr Blow kPlayerBlows[] = {
    { HS_AIR_KICK, kGuard, 0, 2, false, 2, false, 60, false, true },
    { HS_SWEEP, kGuard | stateSet(HS_KNOCKED_DOWN, HS_SOMERSAULT), 0, 0, false, 0, false, 0, true, false },
    { HS_LIGHT_ATTACK, kGuard | stateSet(HS_CROUCH), 0, 0, true, 2, false, 10, false, true },
    { HS_KICK, kGuard, 0, 2, false, 2, false, 60, false, true },
    { HS_HEAVY_ATTACK, kGuard | stateSet(HS_SOMERSAULT), 10, 5, true, 2, false, 0, false, true },
};

constexpr Blow kOpponentBlows[] = {
    { HS_AIR_KICK, kGuard, 0, 0, false, 2, false, 80, false, true },
    { HS_SWEEP, kGuard | stateSet(HS_KNOCKED_DOWN, HS_SOMERSAULT), 0, 0, false, 0, true, 0, true, true },
    { HS_LIGHT_ATTACK, kGuard | stateSet(HS_CROUCH), 0, 0, true, 2, false, 10, false, true },
    { HS_KICK, kGuard, 0, 0, false, 2, false, 60, false, true },
    { HS_HEAVY_ATTACK, kGuard | stateSet(HS_SOMERSAULT), 40, 5, true, 2, false, 0, false, true },
};

constexpr float kPushSeconds = 0.3f;
constexpr float kLaunchSeconds = 0.4f;
constexpr float kLaunchHeight = 150.0f;

// Pushes the victim sideways by dx over 0.3 s; at the screen's edge the push runs with no distance.
void knockBack(Hero* victim, float dx)
{
    if (FightScene::isAtScreenEdge(victim))
        dx = 0.0f;
    victim->runAction(kite::MoveBy::create(kPushSeconds, kite::Vec2(Stage::keepOnStage(victim, dx), 0.0f)));
}

// Throws the victim up and lets it fall back.
void launch(Hero* victim)
{
    auto* rise = kite::MoveBy::create(kLaunchSeconds, kite::Vec2(0.0f, kLaunchHeight));
    victim->runAction(kite::Sequence::create(rise, rise->reverse(), nullptr));
}

void playGuardSound()
{
    if (Global::getInstance()->soundOn)
        GameAudio::playEffect("Music/hit_fangyu.mp3");
}

// A special needs no contact, but is wasted when the attacker does not face its victim.
void resolveSpecial(Hero* attacker, Hero* victim)
{
    if (!FightScene::isFacing(attacker, victim))
        return;
    const float damage = attacker->getDamage(HS_SPECIAL);
    victim->hp -= victim->state == HS_GUARD ? damage * 0.5f : damage;
    victim->applySpecialHit(attacker->heroId);
}

// Resolves the attacker's current attack, once; dir is the side the victim is pushed to. True when
// the attack lands (see Blow).
template <size_t N> bool resolveAttack(Hero* attacker, Hero* victim, const Blow (&blows)[N], float dir)
{
    const HEROSTATE attack = attacker->state;
    const Blow* blow = nullptr;
    for (const Blow& candidate : blows) {
        if (candidate.attack == attack) {
            blow = &candidate;
            break;
        }
    }
    if (!blow && attack != HS_SPECIAL)
        return false;
    if (attack != HS_SPECIAL && !attacker->getAttackRect().intersectsRect(victim->getBodyRect()))
        return false;
    if (attacker->hitDone)
        return false;
    attacker->hitDone = true;
    if (!blow) {
        resolveSpecial(attacker, victim);
        return false;
    }

    const float damage = attacker->getDamage(attack);
    if (blow->pushFirst != 0.0f)
        knockBack(victim, blow->pushFirst * dir);
    if (isIn(victim->state, blow->blockedBy)) {
        if (blow->guardSound)
            playGuardSound();
        if (blow->blockedDivisor != 0.0f)
            victim->hp -= damage / blow->blockedDivisor;
        victim->mp += blow->blockedEnergy;
        return blow->landsWhenBlocked;
    }
    if (blow->knocksDown) {
        victim->setState(HS_KNOCKED_DOWN);
        launch(victim);
    }
    if (blow->push != 0.0f)
        knockBack(victim, blow->push * dir);
    victim->hp -= damage;
    return blow->lands;
}

}  // namespace

void FightScene::resolveHits()
{
    const bool landed = resolveAttack(player, ai, kPlayerBlows, player->facingRight ? 1.0f : -1.0f);
    if (resolveAttack(ai, player, kOpponentBlows, player->facingRight ? -1.0f : 1.0f)) {
        player->setState(HS_HIT);
        combo = 0;
    }
    if (landed) {
        ai->setState(HS_HIT);
        ++combo;
        if (static_cast<float>(combo) > maxCombo)
            maxCombo = static_cast<float>(combo);
    }
}

bool FightScene::isAtScreenEdge(const Hero* hero)
{
    const float x = hero->getPositionX();
    const float halfWidth = hero->getBoundingBox().size.width * 0.5f;
    return x + Stage::kWalkStep + halfWidth > Stage::kWidth || x - Stage::kWalkStep < halfWidth;
}

bool FightScene::isFacing(const Hero* a, const Hero* b)
{
    return a->facingRight ? a->getPositionX() < b->getPositionX() : a->getPositionX() > b->getPositionX();
}
