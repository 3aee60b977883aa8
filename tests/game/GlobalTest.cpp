// The game-wide state: its fresh values, the eight saved keys, and what a later run finds on disk.
#include "game/Global.h"
#include "host/PropertyList.h"
#include "host/UserDefaults.h"
#include "kite/core/FrameEnd.h"
#include "kite/core/UserDefault.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The six saved lock keys, in the order of heroLocks: each key's number is its hero's id plus one,
// so heroLocks[2] (hero 8) is stored as "heroLock9".
const char* const kLockKeys[] = { "heroLock2", "heroLock4", "heroLock9", "heroLock10", "heroLock11", "heroLock12" };

class GlobalTest : public ::testing::Test {
protected:
    // What a later run of the program would find on disk.
    host::UserDefaults onDisk() const { return host::UserDefaults(settings.storePath()); }

    // A member, so it is built before any test body touches Global or UserDefault, and the
    // settings store opens in the scratch folder.
    game::test::ScratchSettings settings;
};

TEST_F(GlobalTest, AFirstStartBeginsAtLevelOneWithEveryLockOnAndMusicAndSoundOn)
{
    Global* global = Global::getInstance();
    ASSERT_NE(global, nullptr);
    // Global is a single shared instance, so every test in this process sees the changes made
    // here.
    EXPECT_EQ(global, Global::getInstance());
    EXPECT_TRUE(global->isFirstTime);
    EXPECT_EQ(global->challengeLevel, 1);
    for (bool locked : global->heroLocks)
        EXPECT_TRUE(locked);
    EXPECT_TRUE(global->musicOn);
    EXPECT_TRUE(global->soundOn);
    EXPECT_FALSE(global->isChallengeMode);
    EXPECT_EQ(global->playerHero, 0);
    EXPECT_EQ(global->aiHero, 1);
    for (int member : global->team)
        EXPECT_EQ(member, -1);
    for (float carried : global->carriedStats)
        EXPECT_EQ(carried, -1.0f);
    // Rows are padded with zeros to six columns; counts gives each level's real number of
    // opponents. For example, level 2 has the four opponents 3, 4, 8 and 11.
    const int expected[4][6] = { { 0, 6, 2 }, { 3, 4, 8, 11 }, { 0, 1, 5, 10, 9 }, { 12 } };
    const int counts[4] = { 3, 4, 5, 1 };
    for (int level = 0; level < 4; ++level) {
        for (int i = 0; i < counts[level]; ++i)
            EXPECT_EQ(global->levelOpponents[level][i], expected[level][i]) << level + 1 << " " << i;
    }
}

TEST_F(GlobalTest, OnlyTheSixLockableHeroesAreEverLocked)
{
    Global global;
    // Ids -1 and 13 lie just outside the roster on each side and are reported as unlocked.
    for (int id = -1; id <= 13; ++id) {
        const bool lockable = id == 1 || id == 3 || (id >= 8 && id <= 11);
        EXPECT_EQ(global.isHeroLocked(id), lockable) << id;
    }
    // The lockable heroes are 1, 3, 8, 9, 10 and 11 in that order, so index 2 is hero 8.
    global.heroLocks[2] = false;  // hero 8
    EXPECT_FALSE(global.isHeroLocked(8));
    EXPECT_TRUE(global.isHeroLocked(9));
}

TEST_F(GlobalTest, SaveWritesExactlyTheEightKeysThroughToDisk)
{
    Global global;
    global.isFirstTime = false;
    global.challengeLevel = 3;
    global.heroLocks[0] = global.heroLocks[1] = false;
    global.musicOn = false;  // the switches live in memory only
    // The store gets isFirstTime, ChallengeLevel and the six locks, eight entries in all; the
    // music and sound switches are not among them.
    global.save();

    // The raw property list is read straight after save, outside any frame, so the write has
    // already reached the disk.
    const auto stored = host::readPropertyList(settings.storePath());
    ASSERT_TRUE(stored) << "written without a flush";
    ASSERT_EQ(stored->entries.size(), 8u);
    const host::UserDefaults disk = onDisk();
    EXPECT_EQ(disk.boolForKey("isFirstTime"), false);
    EXPECT_EQ(disk.integerForKey("ChallengeLevel"), 3);
    const bool locks[] = { false, false, true, true, true, true };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(disk.boolForKey(kLockKeys[i]), locks[i]) << kLockKeys[i];
}

TEST_F(GlobalTest, ASaveInAFrameReachesTheDiskWholeWhenTheFrameEnds)
{
    Global global;
    // Between openFrames and endFrame the save stays in memory. The file only appears once the
    // frame ends.
    kite::openFrames();
    global.challengeLevel = 2;
    global.heroLocks[0] = global.heroLocks[1] = false;
    global.save();
    EXPECT_FALSE(std::filesystem::exists(settings.storePath())) << "the game does not flush";
    // A fresh Global rereads the store, so the saved level is visible before anything is on disk.
    EXPECT_EQ(Global().challengeLevel, 2) << "the saved values are read back at once";
    kite::endFrame();
    const auto stored = host::readPropertyList(settings.storePath());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->entries.size(), 8u);
    EXPECT_EQ(onDisk().integerForKey("ChallengeLevel"), 2);
    EXPECT_EQ(onDisk().boolForKey("heroLock4"), false);
    kite::closeFrames();
}

TEST_F(GlobalTest, AStoredLevelOutsideOneToFourIsBroughtIntoRange)
{
    struct Case {
        int stored;
        int level;
    };
    // Stored values are clamped to 1..4: 0 and -1 become 1, 5 becomes 4, and 4 and 2 stay as they
    // are. A new Global is built for each case so that it rereads the value.
    for (const Case& c : { Case { 0, 1 }, Case { 5, 4 }, Case { -1, 1 }, Case { 4, 4 }, Case { 2, 2 } }) {
        kite::UserDefault::getInstance()->setIntegerForKey("ChallengeLevel", c.stored);
        EXPECT_EQ(Global().challengeLevel, c.level) << c.stored;
    }
}

TEST_F(GlobalTest, AStoredLevelThatIsNotANumberStartsAtLevelOne)
{
    // The file is written by hand before anything reads the store. A string level falls back to 1,
    // while the valid heroLock9 entry is still applied and unlocks hero 8.
    host::PlistObject root = host::PlistObject::makeDictionary();
    root.entries.emplace_back("ChallengeLevel", host::PlistObject::makeString("three"));
    root.entries.emplace_back("heroLock9", host::PlistObject::makeBoolean(false));
    std::filesystem::create_directories(std::filesystem::path(settings.storePath()).parent_path());
    ASSERT_TRUE(host::writePropertyList(settings.storePath(), root));

    Global global;
    EXPECT_EQ(global.challengeLevel, 1);
    EXPECT_FALSE(global.isHeroLocked(8));
}

TEST_F(GlobalTest, SavedProgressSurvivesIntoTheNextRunButTheSwitchesDoNot)
{
    // This process has not used the settings store yet: it reads what the child left on disk.
    kite::test::inChild([] {
        Global* global = Global::getInstance();
        global->isFirstTime = false;
        global->challengeLevel = 4;
        global->heroLocks[4] = global->heroLocks[5] = false;
        global->soundOn = false;
        global->save();
        // Passing the last level restarts the challenge for this run only.
        global->challengeLevel = 1;
    });
    Global* global = Global::getInstance();
    EXPECT_FALSE(global->isFirstTime);
    EXPECT_EQ(global->challengeLevel, 4);
    EXPECT_FALSE(global->isHeroLocked(10));
    EXPECT_FALSE(global->isHeroLocked(11));
    EXPECT_TRUE(global->isHeroLocked(9));
    EXPECT_TRUE(global->soundOn);
}

}  // namespace
