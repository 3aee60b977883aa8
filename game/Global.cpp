/*
 * Builds the shared state once and keeps it for the process. The constructor reads the first-start
 * flag, challenge level and hero locks from UserDefault, and save() writes the same keys back. One
 * table ties each lock slot to a hero id and its key; the load and save loops and the lock lookups
 * all index it in step with heroLocks. The challenge helpers scan team and opponents for the next
 * place that is not -1.
 */
#include "game/Global.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "kite/core/Log.h"
#include "kite/core/UserDefault.h"

namespace {

Global* s_instance = nullptr;

constexpr const char* kFirstTimeKey = "isFirstTime";
constexpr const char* kChallengeLevelKey = "ChallengeLevel";

// The lockable heroes: the key of each lock carries the hero's portrait number, its id plus one.
struct HeroLock {
    int heroId;
    const char* key;
};
constexpr HeroLock kHeroLocks[Global::kLockableHeroes] = {
    { 1, "heroLock2" },
    { 3, "heroLock4" },
    { 8, "heroLock9" },
    { 9, "heroLock10" },
    { 10, "heroLock11" },
    { 11, "heroLock12" },
};

}  // namespace

Global* Global::getInstance()
{
    if (!s_instance) {
        // Autorelease and then retain leave s_instance holding one reference once the pool drains,
        // so the instance stays alive.
        s_instance = new (std::nothrow) Global();
        if (s_instance) {
            s_instance->autorelease();
            s_instance->retain();
        }
    }
    return s_instance;
}

Global::Global()
{
    kite::UserDefault* store = kite::UserDefault::getInstance();
    isFirstTime = store->getBoolForKey(kFirstTimeKey, true);
    const int storedLevel = store->getIntegerForKey(kChallengeLevelKey, 1);
    // A stored 0 becomes level 1 and a stored 7 becomes level 4; the log reports such a change.
    challengeLevel = std::clamp(storedLevel, 1, kLevels);
    if (challengeLevel != storedLevel)
        kite::log("Global: the saved %s %d is not a level (1 to %d); the challenge continues at level %d",
            kChallengeLevelKey, storedLevel, kLevels, challengeLevel);
    // A lock whose key is absent starts locked.
    for (int i = 0; i < kLockableHeroes; ++i)
        heroLocks[i] = store->getBoolForKey(kHeroLocks[i].key, true);
}

Global::~Global() = default;

void Global::save()
{
    kite::UserDefault* store = kite::UserDefault::getInstance();
    store->setBoolForKey(kFirstTimeKey, isFirstTime);
    store->setIntegerForKey(kChallengeLevelKey, challengeLevel);
    for (int i = 0; i < kLockableHeroes; ++i)
        store->setBoolForKey(kHeroLocks[i].key, heroLocks[i]);
}

int Global::lockedHeroId(int lock)
{
    // lock must be 0 to 5, an index into kHeroLocks; lock 2, for example, gives hero 8.
    return kHeroLocks[lock].heroId;
}

void Global::leaveChallengeRun()
{
    std::fill(std::begin(team), std::end(team), -1);
    isChallengeMode = false;
    std::fill(std::begin(carriedStats), std::end(carriedStats), -1.0f);
}

int Global::opponentCount(int level)
{
    constexpr int kCounts[kLevels] = { 3, 4, 5, 1 };
    // Level 2 gives kCounts[1] = 4; level 0 or 5 gives 0.
    return level >= 1 && level <= kLevels ? kCounts[level - 1] : 0;
}

int Global::nextTeamPlace() const
{
    // The first place that is not -1: team {-1, 5, 7} gives place 1, and an all -1 team gives -1.
    const auto* member = std::find_if(std::begin(team), std::end(team), [](int id) { return id != -1; });
    return member == std::end(team) ? -1 : static_cast<int>(member - std::begin(team));
}

int Global::nextOpponentPlace() const
{
    const int count = opponentCount(challengeLevel);
    // Only the current level's first count places are scanned, so any ids past them in opponents
    // are ignored.
    for (int place = 0; place < count; ++place) {
        if (opponents[place] != -1)
            return place;
    }
    return -1;
}

bool Global::isHeroLocked(int heroId) const
{
    for (int i = 0; i < kLockableHeroes; ++i) {
        if (kHeroLocks[i].heroId == heroId)
            return heroLocks[i];
    }
    // Heroes outside the lock table, such as hero 0, are never locked.
    return false;
}
