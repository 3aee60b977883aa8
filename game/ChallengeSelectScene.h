#pragma once

#include "game/HeroPicker.h"

namespace kite {
class MenuItemImage;
}

// The challenge team picker, reached from the main menu's challenge button and after a passed level.
// Picks of unlocked heroes fill the three team slots in the order of play; a tapped slot empties, and
// the next pick fills the first empty slot. Play, with the team full, loads the current level's
// opponents and leads to the versus splash; back forgets the challenge run and returns to the menu.
class ChallengeSelectScene : public HeroPicker {
public:
    static constexpr int kFirstSlotTag = 12;
    static constexpr float kSlotScale = 0.7f;

    static kite::Scene* createScene();
    static ChallengeSelectScene* create();

    // Starts a challenge run with an empty team.
    bool init() override;

    void onHeroSelected(kite::Ref* sender) override;
    // Empties the tapped slot; the other members keep their places.
    void onTeamSlot(kite::Ref* sender);
    void onPlay(kite::Ref* sender) override;
    void onBack(kite::Ref* sender) override;

    // Puts the hero into the first empty slot, unless the team is full or already holds it.
    void addToTeam(int heroId);

    // The slots in the order of play, items of the menu.
    kite::MenuItemImage* teamSlots[3] = { nullptr, nullptr, nullptr };

private:
    // Shows image as the slot's normal look.
    void showInSlot(int slot, const std::string& image);
};
