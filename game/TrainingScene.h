#pragma once

#include "kite/core/math/Geometry.h"
#include "kite/scene/Layer.h"

namespace kite {
class Scene;
class Sprite;
}  // namespace kite

class ControllerScene;
class Hero;

// The practice stage between the hero picker and the first fight: the player's hero on a wide
// background with a wooden dummy, driven by the on-screen controls. Attacks that reach the dummy push
// it along (it has no hit points and nothing counts the hits), and the special move is always at hand.
// The controls' guides blink only on the very first visit; the controls' fight button is the way out.
class TrainingScene : public kite::Layer {
public:
    // A new scene holding a new practice stage; null when the stage cannot be built.
    static kite::Scene* createScene();
    static TrainingScene* create();

    ~TrainingScene() override;

    bool init() override;
    // Keeps a stock charged, returns the hero to idle when its movement ends and lets attacks push the
    // dummy.
    void update(float dt) override;

    // The dummy's hit box in world space: a little wider than its image and reaching 90 points to the
    // left of its position.
    kite::Rect getDummyRect() const;

    kite::Sprite* background = nullptr;  // a child; the controls scroll it
    ControllerScene* controls = nullptr;  // a child
    Hero* hero = nullptr;  // a child
    kite::Sprite* dummy = nullptr;  // a child of the background

private:
    // The guides teach the controls once: after the first visit they are stopped and hidden.
    void hideGuidesAfterFirstVisit();
    // Pushes the dummy one step along the hero's facing.
    void pushDummy();
};
