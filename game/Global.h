#pragma once

#include <cstdint>

#include "kite/core/Ref.h"

// The game-wide state the screens hand each other: the normal-mode picks, the challenge team and the
// opponents left in the current level, the hit points and energy carried between challenge fights,
// the music and sound switches, and the saved progress (first start, challenge level, hero locks),
// which is read from the settings store when the object is made and written back by save(). The
// screens read and write the fields directly. Main thread only.
class Global : public kite::Ref {
public:
    static constexpr int kLevels = 4;
    static constexpr int kLockableHeroes = 6;

    // The shared instance, made on first use; it lives until the process ends.
    static Global* getInstance();

    // Fresh in-memory state with the saved progress read from the settings store (absent keys take
    // their defaults; a stored level outside 1 to 4 is brought to the nearest of them).
    Global();
    ~Global() override;

    // Writes the eight saved keys from the current fields; each reaches the disk at once.
    void save();
    // True only for the six lockable heroes while locked.
    bool isHeroLocked(int heroId) const;
    // The hero id of a lock (0 to 5), in the order of heroLocks.
    static int lockedHeroId(int lock);

    // Forgets the challenge run: its team, its flag and the stats carried between its fights. The
    // challenge level stays.
    void leaveChallengeRun();

    // How many opponents a level has (3, 4, 5 and 1); 0 for a number that is no level.
    static int opponentCount(int level);
    // The place in team of the member who fights next; -1 when the team is used up.
    int nextTeamPlace() const;
    // The place in opponents of the current level's next opponent; -1 when the level has none left
    // (or challengeLevel is no level).
    int nextOpponentPlace() const;

    bool isFirstTime = true;
    // Music governs the background music and the fight's begin, victory and failure jingles; sound
    // governs every other effect.
    bool musicOn = true;
    bool soundOn = true;
    int32_t playerHero = 0;
    int32_t aiHero = 1;
    // Challenge team in order of play; -1 is an empty or used-up place.
    int32_t team[3] = { -1, -1, -1 };
    // Opponents still to beat in the current challenge level, in order; -1 is beaten or unused.
    int32_t opponents[5] = { -1, -1, -1, -1, -1 };
    bool isChallengeMode = false;
    // Each level's opponents in fight order; only the first 3, 4, 5 and 1 entries are used.
    int32_t levelOpponents[kLevels][6] = {
        { 0, 6, 2 },
        { 3, 4, 8, 11 },
        { 0, 1, 5, 10, 9 },
        { 12 },
    };
    int32_t challengeLevel = 1;
    // Player hit points, player energy, opponent hit points, opponent energy carried into the next
    // challenge fight; -1 carries nothing.
    float carriedStats[4] = { -1.0f, -1.0f, -1.0f, -1.0f };
    // Locks of heroes 1, 3, 8, 9, 10 and 11.
    bool heroLocks[kLockableHeroes] = { true, true, true, true, true, true };
};
