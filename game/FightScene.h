#pragma once

#include <array>
#include <functional>

#include "kite/core/EventKeyboard.h"
#include "kite/scene/Layer.h"
#include "kite/ui/Widget.h"

namespace kite {
class Scene;
class Sprite;
namespace ui {
class LoadingBar;
class TextAtlas;
}  // namespace ui
}  // namespace kite

class ControllerScene;
class Hero;
class HeroAI;

// Shared by the fight, the controls and the computer opponent. The block flags are set while the
// player's body touches the opponent's feet, with the player on the left (blockRight) or on the
// right (blockLeft); they stop walking and scrolling that way. maxCombo is the best combo of the
// current fight.
extern bool blockRight;
extern bool blockLeft;
extern float maxCombo;

// The layer of one fight between the player's fighter and the computer opponent: a random stage, the
// two fighters with their portraits, hit point and energy bars, the player's controls and a pause
// button. A ready and a fight banner pass while the fighters wait; then every frame keeps the player
// idle between moves and facing the opponent, turns full energy bars into stocks, resolves hits and
// watches for a knock-out, which after a short pose ends the fight with the result overlay. The fight
// also moves a challenge run on (who fights next, what is carried into the next fight).
//
// Hit resolution (FightSceneHits.cpp) is the second half of the per-frame update: once per attack it
// decides what the attacker's current attack does to the other fighter (blocks, damage, energy,
// pushes, launches, specials) and counts the player's combo.
class FightScene : public kite::Layer {
public:
    // A new scene holding a new fight, or null when the fight cannot start (then the game has gone
    // back to the main menu when the heroes were missing).
    static kite::Scene* createScene();
    static FightScene* create();

    ~FightScene() override;

    // Builds the stage for the heroes of Global. Without a player and an opponent to fight (a used-up
    // challenge team or level, a hero id off the roster) it reports that and leaves for the main menu.
    bool init() override;

    // The heroes who fight: in normal mode the picks, in a challenge the next team member and the
    // level's next opponent; -1 when there is none.
    int getPlayerHeroId() const;
    int getAIHeroId() const;

    // The set-up steps of init: the two portraits, the bars and buttons, and the hit points and energy
    // a challenge carries over from its last fight.
    void setupPortraits();
    bool setupHud();
    void restoreCarriedStats();

    // The per-frame update: the fight's state, then hit resolution.
    void update(float dt) override;
    // Keeps the player idle between moves and facing the opponent, sets the bars and the stocks and
    // runs the knock-out.
    void updateFightState();
    // Turns a full energy bar into a stock, up to two per fighter, and shows the stocks held.
    void updateEnergyStocks();

    // Timers: the block flags every frame, the combo counter every 0.5 s, the banners once.
    void updateBlockFlags(float dt);
    void updateComboDisplay(float dt);
    void myReadyFight(float dt);

    // The pause button: pauses the fighters and the controls under the pause menu.
    void onPause(kite::Ref* sender, kite::ui::Widget::TouchEventType type);
    // Gives the fight back after the pause menu.
    void resumeAll();
    // The back key leaves the fight (and any challenge run) for the main menu.
    void onKeyReleased(kite::EventKeyboard::KeyCode keyCode, kite::Event* event) override;

    // Resolves the player's attack on the opponent, then the opponent's on the player, then books the
    // player's landed hit in the combo.
    void resolveHits();

    // True when a walking step towards the nearer end would take the fighter's middle off the stage.
    static bool isAtScreenEdge(const Hero* hero);
    // True when a faces b.
    static bool isFacing(const Hero* a, const Hero* b);

    // The stars of a won fight, 1 to 3, from the best combo and the hit points the player has left.
    static int starsFor(float bestCombo, float hp, float maxHp);

    kite::ui::Widget* rootWidget = nullptr;  // a child
    HeroAI* ai = nullptr;  // a child
    Hero* player = nullptr;  // a child
    ControllerScene* controls = nullptr;  // a child
    kite::ui::LoadingBar* playerHpBar = nullptr;
    kite::ui::LoadingBar* aiHpBar = nullptr;
    kite::ui::LoadingBar* playerMpBar = nullptr;
    kite::ui::LoadingBar* aiMpBar = nullptr;
    kite::ui::Widget* playerStock1 = nullptr;
    kite::ui::Widget* playerStock2 = nullptr;
    kite::ui::Widget* aiStock1 = nullptr;
    kite::ui::Widget* aiStock2 = nullptr;
    kite::ui::Widget* pauseButton = nullptr;
    // Frames of the knock-out pose so far.
    int koFrames = 0;
    // The player's current combo, and the one the counter shows.
    int combo = 0;
    int shownCombo = 0;
    kite::ui::Widget* comboPicture = nullptr;
    kite::ui::TextAtlas* comboNum = nullptr;
    // While they pass.
    kite::Sprite* readyBanner = nullptr;
    kite::Sprite* fightBanner = nullptr;
    // A fighter has been knocked out: the pose runs or the result lies on the fight.
    bool knockedOut = false;

private:
    // The stage, drawn at random, behind everything; null when its image is missing.
    kite::Sprite* addBackground();
    // The player's controls over the fight, driving the player and scrolling the stage.
    void addControls(kite::Sprite* background);
    // The knock-out step of updateFightState; nothing while the pause menu lies on the fight.
    void updateKnockOut();
    // The result once the loser's pose has run: the overlay, and the challenge run moved on.
    void opponentKnockedOut();
    void playerKnockedOut();
    // Pauses (or resumes) the controls, the opponent and the player, in that order.
    void pauseFighters();
    void resumeFighters();
    std::array<kite::Node*, 3> fighterNodes() const;
    // Stops the fight's update and timers and lays the result over the fight.
    void showResult(int kind, int stars, int bestCombo);
    void setBars();
    // The banner flies in from the right, holds in the middle and flies out to the left; then done runs.
    void flyBanner(kite::Sprite* banner, float delay, std::function<void()> done);
};
