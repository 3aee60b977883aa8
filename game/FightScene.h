#pragma once

#include "kite/scene/Layer.h"

class Hero;
class HeroAI;

// Shared by the fight, the controls and the computer opponent. The block flags are set while the
// player's body touches the opponent's feet, with the player on the left (blockRight) or on the
// right (blockLeft); they stop walking and scrolling that way. maxCombo is the best combo of the
// current fight.
extern bool blockRight;
extern bool blockLeft;
extern float maxCombo;

// The layer of one fight between the player's fighter and the computer opponent.
//
// Hit resolution (FightSceneHits.cpp) is the second half of the fight's per-frame update: once per
// attack it decides what the attacker's current attack does to the other fighter (blocks, damage,
// energy, pushes, launches, specials) and counts the player's combo.
class FightScene : public kite::Layer {
public:
    // Resolves the player's attack on the opponent, then the opponent's on the player, then books the
    // player's landed hit in the combo.
    void resolveHits();

    // True when a walking step towards the nearer end would take the fighter's middle off the stage.
    static bool isAtScreenEdge(const Hero* hero);
    // True when a faces b.
    static bool isFacing(const Hero* a, const Hero* b);

    HeroAI* ai = nullptr;  // a child
    Hero* player = nullptr;  // a child
    // The player's current combo.
    int combo = 0;
};
