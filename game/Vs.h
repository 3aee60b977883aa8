#pragma once

#include <functional>

#include "kite/scene/Layer.h"

namespace kite {
class Scene;
}

// The versus splash shown before every fight: the player's portrait slides in from the left, the
// opponent's from the right, a versus sound plays, and 1.5 s later the fight replaces it. It is also
// where the opponent is fixed: a random one in normal mode (written to aiHero), the level's next one
// in challenge mode (written back into opponents, so that the fight meets the same hero). It takes
// no input.
class Vs : public kite::Layer {
public:
    static kite::Scene* createScene();
    static Vs* create();

    ~Vs() override;

    bool init() override;
    void playNormalModVs();
    void playChallengeModVs();
    // The id of the challenge level's next opponent, changed (and written back) when it is also in the
    // player's team; -1 when the level has nobody left or is not a level.
    int nextChallengeOpponent();

private:
    // The background and the two portraits sliding in; finish runs once the player's portrait has
    // rested. Portraits of the two halves of the roster face opposite ways, so each is flipped as
    // needed to face the other.
    void showPortraits(int playerHero, int opponentHero, std::function<void()> finish);
    // There is no fight to show: the game goes back to the main menu instead.
    void returnToMenu();
};
