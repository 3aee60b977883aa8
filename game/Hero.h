#pragma once

#include "kite/core/Types.h"
#include "kite/scene/Node.h"

class HerosAnim;

// The fighter states; each plays the hero's movement of the same index.
enum HEROSTATE {
    HS_IDLE = 0,
    HS_WALK = 1,
    HS_SOMERSAULT = 2,
    HS_AIR_KICK = 3,
    HS_CROUCH = 4,
    HS_SWEEP = 5,
    HS_KNOCKED_DOWN = 6,
    HS_HIT = 7,
    HS_LIGHT_ATTACK = 8,
    HS_KICK = 9,
    HS_HEAVY_ATTACK = 10,
    HS_SPECIAL = 11,
    HS_GUARD = 12,
    HS_FROZEN = 13,
    HS_BLOWN_AWAY = 14,
    HS_BOUND = 15,
};

// A set of states as bits, for the rules that test a state against several at once.
constexpr unsigned stateSet()
{
    return 0;
}
template <typename... More> constexpr unsigned stateSet(HEROSTATE first, More... more)
{
    return (1u << first) | stateSet(more...);
}
constexpr bool isIn(HEROSTATE s, unsigned set)
{
    return (set >> s) & 1u;
}

// One fighter on the fight layer or the practice stage: the hero's stats, its state and the armature
// that plays the state's movement. Hit resolution asks it for its boxes and the damage of its attack;
// the controls, the computer opponent and the fight change its state through setState, which refuses
// changes the current state does not allow. The fight layer, the controls and the computer opponent
// read and write the fields directly.
class Hero : public kite::Node {
public:
    // Null for an id outside the roster (0 to 12).
    static Hero* create(int heroId);

    ~Hero() override;

    bool init(int heroId);
    using kite::Node::init;
    // Fills maxHp, maxMp and attack from the hero's row of the stats.
    void initStats();

    // Counts down the timed states (frozen, blown away, knocked down, bound) and returns to idle when
    // one runs out.
    void update(float dt) override;

    // Enters the state and plays its sound and movement, unless the current state refuses the change;
    // a refused request changes nothing.
    void setState(HEROSTATE s);
    // Plays the state's sound when sound is on.
    void playStateSound(HEROSTATE s);
    HEROSTATE getState() const { return state; }
    int getHeroId() const { return heroId; }

    // The boxes hit resolution tests, in the parent's space. A mirrored fighter's boxes reach towards
    // decreasing x from its position.
    kite::Rect getBodyRect() const;
    kite::Rect getAttackRect() const;
    // A line along the fighter's base.
    kite::Rect getFootRect() const;
    // The damage of an attack made in state s.
    float getDamage(HEROSTATE s) const;
    // What a special move of the attacking hero does to this fighter.
    void applySpecialHit(int attackerHeroId);
    // Uses one energy stock for a special move: the second while it is held, else the first.
    void spendEnergyStock();

    bool facingRight = true;
    HerosAnim* anim = nullptr;  // a child
    float maxHp = 0.0f;
    // May fall below 0.
    float hp = 0.0f;
    float maxMp = 0.0f;
    // No upper bound here: the fight turns a full bar into a stock.
    float mp = 0.0f;
    float attack = 0.0f;
    // The current attack has been resolved.
    bool hitDone = false;
    bool energyStock1 = false;
    bool energyStock2 = false;
    // One counter shared by the timed states: it restarts only when one runs out.
    int stateFrames = 0;
    int heroId = 0;
    HEROSTATE state = HS_IDLE;
    // The armature's content size, and the fighter's.
    kite::Size size;

protected:
    // Counts a frame of the current state when it is one of the given timed states, and returns to
    // idle when its time is up.
    void countDownTimedState(unsigned timedStates);

private:
    // A box as wide as the given tenths of the fighter's width and as high as height, mapped to the parent.
    kite::Rect boxInParent(float tenthsOfWidth, float height) const;
};

// Turns the fighter to face right or left, as the fight and the controls turn the player: the mirror
// flips around the fighter's position, so the position shifts by the fighter's width to keep the
// figure where it stood. Nothing happens when it already faces that way.
void turnToFace(Hero* hero, bool right);
