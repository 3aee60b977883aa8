#pragma once

#include <functional>

#include "game/GameOverlay.h"

// The pause menu the fight's pause button lays over the fight, whose fighters and controls the fight
// has paused. "resume" lets the fight go on; "menu" abandons the fight, and any challenge run, for the
// main menu. While it is shown, the shell shows an interstitial, the banner and the promotion panel.
class Pause : public GameOverlay {
public:
    static Pause* create();

    // Lays a new pause menu over the fight, unless an overlay already lies there (null then). The fight
    // resumes its fighters and controls in resumeFight when the player resumes.
    static Pause* showOn(kite::Node* fight, std::function<void()> resumeFight);

    // Leaves the fight for the main menu: stops the effects, forgets the fight's block flags and best
    // combo and any challenge run (the saved challenge level stays), then replaces the scene.
    static void abandonFight();

    bool init() override;

    void onResume(kite::Ref* sender, kite::ui::Widget::TouchEventType type);
    void onMenu(kite::Ref* sender, kite::ui::Widget::TouchEventType type);

    std::function<void()> resumeFight;
};
