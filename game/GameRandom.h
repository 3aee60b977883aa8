#pragma once

#include <vector>

// Every random choice of the game (the fight's background, the normal-mode opponent, the computer
// opponent's moves) draws from here: the system's generator by default, or a fixed sequence that a
// test installs so that fights replay exactly.
class GameRandom {
public:
    // Seeds the system's generator; changes nothing while a fixed sequence is installed.
    static void seed(unsigned int value);
    // Seeds it with the time of day in milliseconds.
    static void seedFromClock();
    // The next number, 0 to RAND_MAX.
    static int next();

    // From now on next() returns these values in turn, from the first again after the last, whatever
    // is seeded meanwhile. An empty list goes back to the system's generator.
    static void useSequence(std::vector<int> values);
};
