#pragma once

#include "game/Hero.h"

// The fighter the computer controls. After a short wait at the start, on each frame it stands idle it
// turns towards its enemy, walks towards it when far, picks a random action by distance (sometimes
// after a short lunge or step), and fires its special when it holds an energy stock. A picked jump
// goes away from the enemy. When a movement ends it returns to idle, after a pause for a crouch
// (which ends in a sweep), a knock-down or a guard. Its update replaces the fighter's own.
class HeroAI : public Hero {
public:
    // Null for an id outside the roster (0 to 12).
    static HeroAI* create(int heroId);

    ~HeroAI() override;

    // A fighter facing left, with the random generator seeded for the fight.
    bool init(int heroId);
    using Hero::init;
    void setEnemy(Hero* enemy) { this->enemy = enemy; }

    void update(float dt) override;

    // Turns towards the enemy; distance gets the distance between the two middles. True when the enemy
    // is farther than 1.6 of this fighter's width.
    bool faceEnemy(float* distance);
    // Picks an action for the distance into out, starting any lunge or step it needs first; false when
    // the enemy is out of reach.
    bool isNeedAtk(float distance, HEROSTATE& out);
    // Always with the second stock, four times in ten with only the first; never while the current
    // attack is resolved.
    bool canUseSpecial();
    // The walking selectors, scheduled every frame for 40 calls.
    void stepRight(float dt);
    void stepLeft(float dt);

    Hero* enemy = nullptr;  // not owned
    float walkStep = 3.0f;
    float runStep = 6.0f;
    // Calls made by the walking selector.
    int stepTicks = 0;
    // Frames counted after a crouch, knock-down or guard movement has ended.
    int postAnimFrames = 0;
    // A lunge, step or jump is under way.
    bool busy = false;
    // The wait at the start of a fight, counted in idle frames.
    bool startWait = true;
    int startFrames = 0;

private:
    // An idle frame's choices: walk towards a far enemy, an action by distance, the special.
    void decide();
    // Moves by dx over 0.4 s, unless a lunge, step or jump is under way.
    void lunge(float dx);
    // Jumps away from the enemy, up and back down in 0.6 s.
    void jumpAway();
    // Back to idle (after a pause for some states) once the current movement has ended.
    void checkMovementEnded();
    // One call of a walking selector: a step unless at the stage's end, and the selector's end after 40 calls.
    void walkTowards(float direction, kite::ScheduleMemberCallback selector);
    float armatureWidth() const;
};
