/*
 * Tests UserDefault, a settings store kept as a property list under XDG_DATA_HOME, whose keys from
 * an older XML file under XDG_CACHE_HOME are moved over one at a time as they are read or set.
 * Each test points both folders at a fresh scratch folder, and TearDown destroys the singleton so
 * a later getInstance reads from disk again. onDisk reads the store file as a later run would.
 * Frame tests use openFrames, endFrame and closeFrames to check that changes made during a frame
 * are held until it ends, and the child-process tests kill a writer to check the file always stays
 * whole.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "host/PropertyList.h"
#include "host/UserDefaults.h"
#include "kite/core/FrameEnd.h"
#include "kite/core/UserDefault.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolder.h"

namespace kite {
namespace {

namespace fs = std::filesystem;

// Each test runs in its own process with fresh data and cache folders, set before the settings
// store is first used.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (scratch / "cache").c_str(), 1);
        // Only the cache folder is created; the data folder is left for the store to make.
        fs::create_directories(scratch / "cache/kite");
        legacyPath = (scratch / "cache/kite/UserDefault.xml").string();
        storePath = (scratch / "data/kite/UserDefaults.plist").string();
    }

    void TearDown() override
    {
        UserDefault::destroyInstance();
    }

    void writeLegacy(const std::string& keys)
    {
        // Writes the legacy file with a userDefaultRoot element around the given keys, which are
        // inserted as they are.
        std::ofstream(legacyPath) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>" << keys
                                  << "</userDefaultRoot>\n";
    }

    std::string legacyText() const
    {
        std::ifstream in(legacyPath);
        // Reads the whole legacy file; a missing file gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // What a later run of the program would find on disk.
    host::UserDefaults onDisk() const { return host::UserDefaults(storePath); }

    // scratchFolder is declared before scratch, which refers to its path, so it is initialised
    // first.
    const kite::test::ScratchFolder scratchFolder{"userdefault"};
    const fs::path& scratch = scratchFolder.path();
    std::string legacyPath;
    std::string storePath;
};

TEST_F(UserDefaultTest, GivesTheDefaultUntilAValueIsStored)
{
    UserDefault* defaults = UserDefault::getInstance();
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(UserDefault::getXMLFilePath(), legacyPath);
    // No legacy file has been written in this test.
    EXPECT_FALSE(UserDefault::isXMLFileExist());

    EXPECT_TRUE(defaults->getBoolForKey("isFirstTime", true));
    EXPECT_EQ(defaults->getIntegerForKey("ChallengeLevel", 1), 1);
    defaults->setBoolForKey("isFirstTime", false);
    defaults->setIntegerForKey("ChallengeLevel", 4);
    EXPECT_FALSE(defaults->getBoolForKey("isFirstTime", true));
    EXPECT_EQ(defaults->getIntegerForKey("ChallengeLevel", 1), 4);
    // With no frame open, each set is written to disk at once.
    EXPECT_EQ(onDisk().integerForKey("ChallengeLevel"), 4) << "written through at once";

    UserDefault::destroyInstance();
    // The new instance reads the value back from the store file.
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("ChallengeLevel", 1), 4);
    EXPECT_EQ(defaults->getIntegerForKey(nullptr, 9), 9);
}

TEST_F(UserDefaultTest, MovesLegacyKeysOneAtATimeAndDeletesTheEmptiedFile)
{
    writeLegacy("<isFirstTime>false</isFirstTime><ChallengeLevel>3</ChallengeLevel>");
    UserDefault* defaults = UserDefault::getInstance();
    ASSERT_TRUE(UserDefault::isXMLFileExist());

    EXPECT_FALSE(defaults->getBoolForKey("isFirstTime", true));
    EXPECT_EQ(onDisk().boolForKey("isFirstTime"), false);
    EXPECT_EQ(legacyText().find("isFirstTime"), std::string::npos);
    // Only the key that was read leaves the legacy file; the store now holds it.
    EXPECT_NE(legacyText().find("ChallengeLevel"), std::string::npos) << "only the key read has moved";

    EXPECT_EQ(defaults->getIntegerForKey("ChallengeLevel", 0), 3);
    EXPECT_EQ(onDisk().integerForKey("ChallengeLevel"), 3) << "an integer stays an integer";

    EXPECT_TRUE(UserDefault::isXMLFileExist()) << "the empty root stays until the next lookup";
    EXPECT_EQ(defaults->getIntegerForKey("ChallengeLevel", 0), 3);
    // This lookup finds the legacy root empty and deletes the file.
    EXPECT_FALSE(UserDefault::isXMLFileExist());
    EXPECT_FALSE(defaults->getBoolForKey("isFirstTime", true));
}

TEST_F(UserDefaultTest, ReadsLegacyTextsTheWayTheOldStoreWroteThem)
{
    writeLegacy("<upper>True</upper><yes>true</yes><empty/><letters>abc</letters><huge>99999999999</huge>");
    UserDefault* defaults = UserDefault::getInstance();
    // Only the lowercase text "true" reads as true, so "True" gives false.
    EXPECT_FALSE(defaults->getBoolForKey("upper", true));
    EXPECT_TRUE(defaults->getBoolForKey("yes", false));
    EXPECT_EQ(defaults->getIntegerForKey("empty", 6), 6) << "an empty element holds no value";
    EXPECT_EQ(legacyText().find("empty"), std::string::npos) << "and is removed";
    // The empty element is not copied into the store.
    EXPECT_FALSE(onDisk().integerForKey("empty"));
    // Text that is not a number gives 0 rather than the default, and a number too large for int
    // gives INT_MAX.
    EXPECT_EQ(defaults->getIntegerForKey("letters", 6), 0);
    EXPECT_EQ(defaults->getIntegerForKey("huge", 6), INT_MAX);
}

TEST_F(UserDefaultTest, SettingAKeyRetiresItsLegacyValue)
{
    writeLegacy("<ChallengeLevel>3</ChallengeLevel><heroLock2>true</heroLock2>");
    UserDefault* defaults = UserDefault::getInstance();
    // Setting a key removes it from the legacy file, so the old value cannot come back on a later
    // read.
    defaults->setIntegerForKey("ChallengeLevel", 4);
    EXPECT_EQ(legacyText().find("ChallengeLevel"), std::string::npos);
    EXPECT_EQ(defaults->getIntegerForKey("ChallengeLevel", 0), 4);
    defaults->setBoolForKey("heroLock2", false);
    EXPECT_FALSE(defaults->getBoolForKey("heroLock2", true));
}

TEST_F(UserDefaultTest, DamagedLegacyFilesAreLoggedAndTheStoreStillAnswers)
{
    const struct {
        const char* contents;
        const char* message;
    } cases[] = {
        {"", "can not read xml file\n"},
        {"<root><ChallengeLevel>3</ChallengeLevel>", "read root node error\n"},
        {"plain text", "read root node error\n"},
    };
    UserDefault* defaults = UserDefault::getInstance();
    // The key is now in the store, so each damaged legacy file below only adds a log line.
    defaults->setIntegerForKey("ChallengeLevel", 2);
    for (const auto& item : cases) {
        SCOPED_TRACE(item.contents);
        // Each case replaces the whole legacy file before the lookup.
        std::ofstream(legacyPath) << item.contents;
        testing::internal::CaptureStdout();
        EXPECT_EQ(defaults->getIntegerForKey("ChallengeLevel", 0), 2);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), item.message);
    }
}

TEST_F(UserDefaultTest, OnlyStaleTemporariesOfTheOldSettingsFileAreRemoved)
{
    // writer supplies the pid of a live process and endedProcessId that of one that has ended;
    // only the temporary named after the ended pid is expected to be removed, and other names are
    // left alone.
    const kite::test::RunningProcess writer;
    const std::string gone = std::to_string(kite::test::endedProcessId());
    const struct {
        std::string name;
        bool kept;
    } files[] = {
        { "UserDefault.xml.tmp." + gone + ".a1B2c3", false },
        { "UserDefault.xml.tmp." + std::to_string(writer.pid()) + ".a1B2c3", true },
        { "UserDefault.xml.backup", true },
        { "UserDefault.xml.old123", true },
    };
    for (const auto& file : files)
        std::ofstream(scratch / "cache/kite" / file.name) << "x";
    // The cleanup is expected to have happened by the time this first lookup returns.
    UserDefault::getInstance()->getBoolForKey("isFirstTime", true);
    for (const auto& file : files)
        EXPECT_EQ(fs::exists(scratch / "cache/kite" / file.name), file.kept) << file.name;
}

TEST_F(UserDefaultTest, ValuesSetInOneProcessAreReadInTheNext)
{
    writeLegacy("<ChallengeLevel>3</ChallengeLevel>");
    test::inChild([] {
        UserDefault* defaults = UserDefault::getInstance();
        defaults->setBoolForKey("isFirstTime", false);
        defaults->setBoolForKey("heroLock9", true);
        // The child exits with status 1 if the level moved from the legacy file is not 3.
        if (defaults->getIntegerForKey("ChallengeLevel", 0) != 3)
            _exit(1);
    });
    // This process has not used the store yet: it reads what the child left on disk.
    UserDefault* defaults = UserDefault::getInstance();
    EXPECT_FALSE(defaults->getBoolForKey("isFirstTime", true));
    EXPECT_TRUE(defaults->getBoolForKey("heroLock9", false));
    EXPECT_EQ(defaults->getIntegerForKey("ChallengeLevel", 0), 3);
}

// The keys of one saved game, as the game saves them: one after the other in one frame.
const char* const kSaveKeys[] = { "isFirstTime", "ChallengeLevel", "heroLock2", "heroLock4", "heroLock9", "heroLock10",
    "heroLock11", "heroLock12" };

// Every key gets the same value, so a file holding a single whole save has them all equal.
void saveAll(int value)
{
    for (const char* key : kSaveKeys)
        UserDefault::getInstance()->setIntegerForKey(key, value);
}

TEST_F(UserDefaultTest, ChangesOfOneFrameReachTheDiskTogetherWhenItEnds)
{
    // While frames are open, sets are held in memory until endFrame.
    openFrames();
    saveAll(7);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("heroLock12", 0), 7) << "reads see the change at once";
    EXPECT_FALSE(fs::exists(storePath)) << "nothing is written before the frame ends";
    endFrame();
    const host::UserDefaults disk = onDisk();
    for (const char* key : kSaveKeys)
        EXPECT_EQ(disk.integerForKey(key), 7) << key;
    closeFrames();
}

TEST_F(UserDefaultTest, HeldChangesAreWrittenWhenFramesStopOrTheStoreGoes)
{
    const struct {
        const char* what;
        void (*end)();
    } ends[] = {
        { "frames stop", closeFrames },
        { "the store goes", UserDefault::destroyInstance },
    };
    int value = 0;
    for (const auto& item : ends) {
        SCOPED_TRACE(item.what);
        openFrames();
        saveAll(++value);
        // The held save has not reached the disk yet.
        EXPECT_NE(onDisk().integerForKey("ChallengeLevel"), value);
        // Closing frames or destroying the store writes the held changes.
        item.end();
        EXPECT_EQ(onDisk().integerForKey("ChallengeLevel"), value);
        // This leaves frames closed for the next item; for the "frames stop" item it is a second
        // call.
        closeFrames();
    }
}

// A child saves frame after frame and is killed at a random point of it: what the file holds
// afterwards must be one whole save.
TEST_F(UserDefaultTest, AKillNeverLeavesPartOfAFramesChanges)
{
    constexpr int kKills = 50;
    // A fixed seed makes the kill points the same on every run.
    std::mt19937 random(39);
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE(round);
        // One save done, then a kill at a random point of a later one: the result must hold wherever
        // the kill lands, the wait only spreads the points.
        const std::chrono::microseconds wait(std::uniform_int_distribution<int>(0, 3000)(random));
        ASSERT_NO_FATAL_FAILURE(test::killPartWay(wait, [round](const std::function<void()>& started) {
            openFrames();
            for (int frame = 1;; ++frame) {
                // round * 1000000 + frame is unique across rounds, so the check below can tell a
                // save of this round from one left by an earlier round.
                saveAll(round * 1000000 + frame);
                endFrame();
                // Called after each frame's changes have been written.
                started();
            }
        }));

        // The file must parse as a property list wherever the kill landed.
        ASSERT_TRUE(host::readPropertyList(storePath)) << "the file is whole";
        const host::UserDefaults disk = onDisk();
        const std::optional<int32_t> saved = disk.integerForKey(kSaveKeys[0]);
        // At least one save of this round must be on disk.
        ASSERT_GT(saved.value_or(0), round * 1000000);
        for (const char* key : kSaveKeys)
            ASSERT_EQ(disk.integerForKey(key), saved) << key << " is of another save";
    }
}

TEST_F(UserDefaultTest, AKillDuringAWriteLosesNothingStoredBefore)
{
    UserDefault* defaults = UserDefault::getInstance();
    constexpr int kHeroes = 300;
    // No frame is open, so the 300 values are written at once, before any kill.
    for (int i = 0; i < kHeroes; ++i)
        defaults->setIntegerForKey(("hero" + std::to_string(i)).c_str(), i);

    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        // Writes without pause, so the kill lands in the middle of one.
        ASSERT_NO_FATAL_FAILURE(test::killPartWay(std::chrono::milliseconds(10 + 17 * round),
            [defaults](const std::function<void()>& started) {
                for (int level = 1;; ++level) {
                    defaults->setIntegerForKey("ChallengeLevel", level);
                    started();
                }
            }));

        ASSERT_TRUE(host::readPropertyList(storePath)) << "the file is whole";
        const host::UserDefaults disk = onDisk();
        // At least one level must have been written, and none of the 300 earlier values may be
        // lost.
        EXPECT_GE(disk.integerForKey("ChallengeLevel").value_or(0), 1);
        for (int i = 0; i < kHeroes; ++i)
            ASSERT_EQ(disk.integerForKey("hero" + std::to_string(i)), i);
    }
}

}  // namespace
}  // namespace kite
