#pragma once

#include "game/GameOverlay.h"

// How a fight ended, as the fight tells the result overlay.
enum ResultKind {
    RK_CHALLENGE_LOST = 0,  // the player's challenge fighter was knocked out
    RK_LEVEL_PASSED = 1,  // the level's last opponent was beaten
    RK_OPPONENT_BEATEN = 2,  // a challenge opponent was beaten and another remains
    RK_NORMAL_LOST = 3,
    RK_NORMAL_WON = 4,
};

// The overlay that ends every fight: the result kind's layout with the victory or failure jingle, the
// stars popping in, the best combo or the heroes a passed level unlocks, and the buttons that lead on
// to the next fight, the challenge picker, the main menu or a rematch. Leaving a passed level moves the
// challenge to the next level.
class EndScene : public GameOverlay {
public:
    // The tags of the buttons, which tell where each leads.
    enum ButtonTag {
        TAG_CONTINUE_RUN = 5,
        TAG_CONTINUE_LEVEL = 6,
        TAG_MENU = 7,
        TAG_REMATCH = 8,
    };

    // stars: 1 to 3 (0 for the lost kinds); combo: the fight's best combo (0 for the lost kinds).
    static EndScene* create(int kind, int stars, int combo);

    // Lays a new result over the fight, unless an overlay already lies there (null then).
    static EndScene* showOn(kite::Node* fight, int kind, int stars, int combo);

    bool init() override;

    void onButton(kite::Ref* sender, kite::ui::Widget::TouchEventType type);
    void showStars();
    void animateStar(kite::ui::Widget* star);
    void advanceChallengeLevel();

    int resultKind = RK_NORMAL_LOST;
    int stars = 0;
    int combo = 0;

private:
    void showLostOrGameOver();
    void showUnlockedHeroes();
    void showCombo();
};
