#pragma once

#include "kite/core/math/Vec2.h"
#include "kite/scene/Layer.h"
#include "kite/ui/Widget.h"

class Hero;

// The on-screen controls through which the player drives one fighter: a joystick pad with a knob
// and eight direction areas, four attack buttons acting as soon as they are pressed, and the
// practice stage's fight button and guides. While a direction is held, a selector scheduled every
// frame moves the fighter (walking scrolls the stage background too); jumps and slides are actions on
// the fighter. Two taps on one side, then the heavy or light button while walking, fire the special
// move when an energy stock is held.
class ControllerScene : public kite::Layer {
public:
    static ControllerScene* create();

    ~ControllerScene() override;

    bool init() override;
    // Binds the widgets and the pad's touch listener.
    void addPanel();

    // The stage background to scroll and the fighter to drive; neither is owned.
    void setBg(kite::Node* node) { background = node; }
    void setHero(Hero* hero) { this->hero = hero; }

    // The practice stage's way out: the versus splash, on the press.
    void onFight(kite::Ref* sender, kite::ui::Widget::TouchEventType type);
    void onAttackButton(kite::Ref* sender, kite::ui::Widget::TouchEventType type);
    // Fires the special when walking after a double tap with a stock held.
    bool tryStartSpecial();

    // One step towards that side, turning the fighter first; also scheduled for a slide.
    void moveRight(float dt = 0.0f);
    void moveLeft(float dt = 0.0f);

    // The held selectors of the eight areas.
    void TouchUp(float dt);
    void TouchDown(float dt);
    void TouchRight(float dt);
    void TouchLeft(float dt);
    void TouchRightUp(float dt);
    void TouchRightDown(float dt);
    void TouchLeftUp(float dt);
    void TouchLeftDown(float dt);

    // Acts on the first area (by tag) holding the point, in the pad's space; false when none does or
    // the fighter cannot move.
    bool dispatchDirection(const kite::Vec2& p);
    // Counts taps on the left and right areas; any other touch clears the count.
    void detectDoubleTap(const kite::Vec2& p);

    // The pad's touch listener, with the touch's location in world space. A touch is claimed when it
    // begins on the pad.
    bool touchBeganAt(const kite::Vec2& location);
    void touchMovedTo(const kite::Vec2& location);
    // Also ends a cancelled touch, so the fighter never keeps moving without a finger on the pad.
    void touchEnded();

    kite::ui::Widget* fightButton = nullptr;
    kite::ui::Widget* introduce = nullptr;
    kite::ui::Widget* guideMove = nullptr;
    kite::ui::Widget* guideAtk = nullptr;
    int moveStep = 3;
    int runStep = 6;
    kite::ui::Widget* rootWidget = nullptr;
    kite::Node* background = nullptr;
    Hero* hero = nullptr;
    // A jump or slide is under way.
    bool busy = false;
    kite::ui::Widget* knob = nullptr;
    kite::Vec2 knobHome;
    kite::Vec2 knobHomeWorld;
    // The touch on the pad began near the knob's home.
    bool padTouched = false;
    bool firstTap = false;
    bool secondTap = false;
    // 0 none, 1 left, 2 right.
    int lastTapArrow = 0;
    kite::ui::Widget* pad = nullptr;
    kite::ui::Widget* arrows[8] = {};

private:
    // Starts a jump: up and back down in 0.6 s, then idle.
    void jump();
    // Starts a crouching slide of 0.3 s with the step selector given.
    void slide(void (ControllerScene::*step)(float));
    // The fighter's step: walking or not.
    int currentStep() const;
};
