/*
 * Drives the computer opponent as a Hero whose per-frame update takes the place of input. After a
 * short wait at idle, every idle frame it turns to the enemy, walks when far, picks an attack from
 * the distance band and a random draw, and may spend an energy stock on a special. Movement runs
 * through a lunge action, a somersault jump action and a scheduled walk callback that stops itself
 * after 40 calls; busy keeps a lunge and a jump from overlapping. Each frame then checks whether
 * the movement ended, and holds the state for a pause or returns to idle.
 */
#include "game/HeroAI.h"

#include <cmath>
#include <new>

#include "game/FightScene.h"
#include "game/GameRandom.h"
#include "game/HerosAnim.h"
#include "game/Stage.h"
#include "kite/editor/ArmatureAnimation.h"
#include "kite/scene/ActionInstant.h"
#include "kite/scene/ActionInterval.h"

namespace {

// Idle frames to wait before the first decision of a fight.
constexpr int kStartWaitFrames = 20;
// Far: beyond this many of the computer's own widths. The bands are in widths of the enemy.
constexpr float kFar = 1.6f;
// With an enemy 100 wide, a distance of 140 is in the far band (over 130, up to 160), 100 in the
// middle band (over 70, up to 130) and 50 in the near band.
constexpr float kMiddle = 1.3f;
constexpr float kNear = 0.7f;
constexpr float kLungeSeconds = 0.4f;
constexpr float kJumpSeconds = 0.3f;
constexpr float kJumpHeight = 240.0f;
constexpr float kJumpDistance = 80.0f;
// Calls of a walk callback before it unschedules itself.
constexpr int kWalkCalls = 40;

// After these movements end, the state holds for a number of frames before the next one.
struct Pause {
    HEROSTATE state;
    int frames;
    HEROSTATE next;
};
// After a crouch movement ends, for example, the crouch holds for 10 frames and then a sweep
// follows.
constexpr Pause kPauses[]
    = { { HS_CROUCH, 10, HS_SWEEP }, { HS_KNOCKED_DOWN, 65, HS_IDLE }, { HS_GUARD, 60, HS_IDLE } };

float widthOfArmature(const Hero* hero)
{
    return hero->anim->getBoundingBox().size.width;
}

// The middle of a fighter's armature, from its position and facing.
float middleOf(const Hero* hero)
{
    const float halfWidth = widthOfArmature(hero) * 0.5f;
    return hero->facingRight ? hero->getPositionX() + halfWidth : hero->getPositionX() - halfWidth;
}

}  // namespace

HeroAI* HeroAI::create(int heroId)
{
    auto* ai = new (std::nothrow) HeroAI();
    if (ai && ai->init(heroId)) {
        ai->autorelease();
        return ai;
    }
    delete ai;
    return nullptr;
}

HeroAI::~HeroAI() = default;

bool HeroAI::init(int heroId)
{
    if (!Hero::init(heroId))
        return false;
    walkStep = Stage::kWalkStep;
    runStep = Stage::kRunStep;
    stepTicks = postAnimFrames = 0;
    busy = false;
    startWait = true;
    startFrames = 0;
    // Starts mirrored to face left, shifted right by its armature width so the figure stays where
    // it stood, as turnToFace does.
    setScaleX(-1.0f);
    setPositionX(getPositionX() + armatureWidth());
    facingRight = false;
    // Once per fight: the moves of one fight follow from one seed.
    GameRandom::seedFromClock();
    return true;
}

float HeroAI::armatureWidth() const
{
    return widthOfArmature(this);
}

void HeroAI::update(float)
{
    switch (state) {
    case HS_IDLE:
        // The wait happens once per fighter: after 20 idle frames startWait stays false.
        if (startWait) {
            if (++startFrames >= kStartWaitFrames)
                startWait = false;
            return;
        }
        decide();
        break;
    case HS_SOMERSAULT:
        if (busy)
            return;
        busy = true;
        // Replaying the somersault is allowed, since its row refuses only attacks and stuns while
        // they play. busy holds until the jump's end callback, so this case acts once per
        // somersault.
        setState(HS_SOMERSAULT);
        jumpAway();
        break;
    default:
        // Knock-downs end through the movement check instead.
        countDownTimedState(stateSet(HS_FROZEN, HS_BLOWN_AWAY, HS_BOUND));
        break;
    }
    // Runs after every branch except the two early returns, the start wait and a busy somersault.
    checkMovementEnded();
}

void HeroAI::decide()
{
    float distance = 0.0f;
    // True means the enemy is beyond the far band in the computer's own widths; the walk stepper
    // is then picked for the new facing.
    if (faceEnemy(&distance)) {
        setState(HS_WALK);
        schedule(static_cast<kite::ScheduleMemberCallback>(facingRight ? &HeroAI::stepRight : &HeroAI::stepLeft));
    }
    HEROSTATE action = HS_IDLE;
    // The same frame may try both a walk and an attack; the later setState replaces the walk when
    // its row allows.
    if (isNeedAtk(distance, action))
        setState(action);
    if (canUseSpecial()) {
        setState(HS_SPECIAL);
        spendEnergyStock();
    }
}

void HeroAI::checkMovementEnded()
{
    // While the movement plays nothing changes here; the rest runs once it has ended.
    if (anim->getAnimation()->isPlaying())
        return;
    HEROSTATE next = HS_IDLE;
    for (const Pause& pause : kPauses) {
        if (state != pause.state)
            continue;
        // For a 60-frame pause this returns 59 times and moves on at the 60th ended frame.
        if (postAnimFrames++ < pause.frames - 1) {
            hitDone = false;
            return;
        }
        postAnimFrames = 0;
        next = pause.next;
        break;
    }
    // Every other ended movement, an ended idle included, asks for idle again.
    setState(next);
    hitDone = false;
}

bool HeroAI::faceEnemy(float* distance)
{
    // Compares armature middles, not positions, because a mirrored fighter's position lies at its
    // right edge.
    const float me = std::fabs(std::trunc(middleOf(this)));
    const float them = std::fabs(std::trunc(middleOf(enemy)));
    // Equal middles count as facing right.
    const bool wantRight = me <= them;
    if (wantRight != facingRight) {
        facingRight = wantRight;
        setScaleX(wantRight ? 1.0f : -1.0f);
        // The same shift as turnToFace, but by the armature's width instead of the node's bounding
        // box.
        setPositionX(getPositionX() + (wantRight ? -armatureWidth() : armatureWidth()));
    }
    *distance = std::fabs(std::trunc(me - them));
    // Uses the computer's own armature width, while the attack bands use the enemy's: with its
    // width 100, walking starts beyond 160.
    return *distance > kFar * armatureWidth();
}

bool HeroAI::isNeedAtk(float distance, HEROSTATE& out)
{
    // One draw, 0 to 10, serves whichever band matches.
    const int r = GameRandom::next() % 11;
    const float enemyWidth = widthOfArmature(enemy);
    const float sign = facingRight ? 1.0f : -1.0f;
    // The side it would lunge toward counts as open when the matching block flag is clear: facing
    // right tests blockLeft.
    const bool sideOpen = facingRight ? !blockLeft : !blockRight;

    if (distance > kMiddle * enemyWidth && distance <= kFar * enemyWidth) {
        // r 0 to 4 (5 in 11) lunges 40 toward the enemy and attacks lightly; 5 to 8 attacks
        // heavily, lunging 20 only when that side is open; 9 or 10 somersaults away.
        if (r <= 4) {
            lunge(40.0f * sign);
            out = HS_LIGHT_ATTACK;
        } else if (r <= 8) {
            if (sideOpen)
                lunge(20.0f * sign);
            out = HS_HEAVY_ATTACK;
        } else {
            out = HS_SOMERSAULT;
        }
        return true;
    }
    if (distance > kNear * enemyWidth && distance <= kMiddle * enemyWidth) {
        if (sideOpen)
            lunge(10.0f * sign);
        // r 0 to 4 kicks, 5 or 6 attacks heavily and 7 to 10 attacks lightly.
        out = r <= 4 ? HS_KICK : r <= 6 ? HS_HEAVY_ATTACK : HS_LIGHT_ATTACK;
        return true;
    }
    if (distance >= 0.0f && distance <= kNear * enemyWidth) {
        // Indexed by r, so each entry has a chance of 1 in 11 and the somersault has 3 in 11.
        constexpr HEROSTATE kClose[11] = { HS_HEAVY_ATTACK, HS_HEAVY_ATTACK, HS_LIGHT_ATTACK, HS_LIGHT_ATTACK,
            HS_CROUCH, HS_CROUCH, HS_GUARD, HS_GUARD, HS_SOMERSAULT, HS_SOMERSAULT, HS_SOMERSAULT };
        out = kClose[r];
        return true;
    }
    return false;
}

bool HeroAI::canUseSpecial()
{
    if (hitDone)
        return false;
    // A first stock is used on 4 draws in 10 and a held second stock every time. The draw is made
    // even without a stock, so it still advances an installed sequence.
    if (GameRandom::next() % 10 <= 3 && energyStock1)
        return true;
    return energyStock2;
}

void HeroAI::lunge(float dx)
{
    if (busy)
        return;
    busy = true;
    // busy clears when the move finishes, so only one lunge runs at a time.
    runAction(
        kite::Sequence::create(kite::MoveBy::create(kLungeSeconds, kite::Vec2(Stage::keepOnStage(this, dx), 0.0f)),
            kite::CallFunc::create([this] { busy = false; }), nullptr));
}

void HeroAI::jumpAway()
{
    const float x = getPositionX();
    float h = 0.0f;
    // Jumps away from the enemy: with the enemy to the right, h is -80, or 0 when that would pass
    // x = 0.
    if (enemy->getPositionX() >= x)
        h = x - kJumpDistance >= 0.0f ? -kJumpDistance : 0.0f;
    else
        h = x + kJumpDistance <= Stage::kWidth ? kJumpDistance : 0.0f;
    // The jump covers twice h; it stops at the stage's ends.
    h = Stage::keepOnStage(this, 2.0f * h) * 0.5f;
    // Two 0.3-second halves go up 240 and come down 240, each moving h sideways, so h = -80 lands
    // 160 to the left.
    runAction(kite::Sequence::create(kite::MoveBy::create(kJumpSeconds, kite::Vec2(h, kJumpHeight)),
        kite::MoveBy::create(kJumpSeconds, kite::Vec2(h, -kJumpHeight)), kite::CallFunc::create([this] {
            // A special may have frozen, blown away or bound the fighter mid-jump; landing then
            // leaves that state to its own timer.
            if (!isIn(state, stateSet(HS_FROZEN, HS_BLOWN_AWAY, HS_BOUND)))
                setState(HS_IDLE);
            busy = false;
        }),
        nullptr));
}

void HeroAI::stepRight(float)
{
    walkTowards(1.0f, static_cast<kite::ScheduleMemberCallback>(&HeroAI::stepRight));
}

void HeroAI::stepLeft(float)
{
    walkTowards(-1.0f, static_cast<kite::ScheduleMemberCallback>(&HeroAI::stepLeft));
}

void HeroAI::walkTowards(float direction, kite::ScheduleMemberCallback selector)
{
    ++stepTicks;
    // Any state but HS_WALK uses runStep, so stepping that outlives the walk moves at the run
    // step.
    const float step = state == HS_WALK ? walkStep : runStep;
    const float x = getPositionX();
    const float width = getBoundingBox().size.width;
    // Moving right stops once x + step + width would reach the stage's width; moving left stops
    // once x - step would come within one width of 0, as the mirrored figure lies left of its
    // position.
    const bool atEnd = direction > 0.0f ? x + step + width >= Stage::kWidth : x - step <= width;
    if (!atEnd)
        setPositionX(x + direction * step);
    // Ticks count even while blocked at an end, so the callback stops after 40 calls.
    if (stepTicks >= kWalkCalls) {
        unschedule(selector);
        stepTicks = 0;
    }
}
