#pragma once

#include "game/HeroPicker.h"

// The normal-mode hero picker, reached from the main menu's start button. A pick of an unlocked hero
// previews it and makes it the player's hero; play fades to the practice stage with that hero (or the
// one picked before, hero 0 after a back), back returns to the menu and forgets the pick.
class SelectScene : public HeroPicker {
public:
    static kite::Scene* createScene();
    static SelectScene* create();

    bool init() override;

    void onHeroSelected(kite::Ref* sender) override;
    void onPlay(kite::Ref* sender) override;
    void onBack(kite::Ref* sender) override;
};
