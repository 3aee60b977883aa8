#pragma once

class Hero;

// The ground the fighters stand on: 800 points wide. Fighters walk 3 points a step and move 6 in
// any other state; pushes and lunges stop at the stage's ends.
class Stage {
public:
    static constexpr float kWidth = 800.0f;
    static constexpr int kWalkStep = 3;
    static constexpr int kRunStep = 6;

    // The part of a horizontal move by dx that keeps the fighter's box on the stage; 0 when the
    // fighter already stands at (or past) the end it would move towards.
    static float keepOnStage(const Hero* hero, float dx);
};
