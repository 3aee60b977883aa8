#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/UserDefaults.h"

namespace host {
namespace {

namespace fs = std::filesystem;

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kite-defaults-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch = pattern;
        path = (scratch / "UserDefaults.plist").string();
    }
    void TearDown() override { fs::remove_all(scratch); }

    void writeStore(const std::string& text) { std::ofstream(path) << text; }

    fs::path scratch;
    std::string path;
};

TEST_F(UserDefaultsTest, EverySetIsOnDiskForTheNextStore)
{
    {
        UserDefaults defaults(path);
        EXPECT_FALSE(defaults.boolForKey("isFirstTime"));
        EXPECT_TRUE(defaults.setBool("isFirstTime", false));
        EXPECT_TRUE(defaults.setInteger("ChallengeLevel", 3));
        EXPECT_TRUE(defaults.setInteger("ChallengeLevel", -4));
    }
    const UserDefaults reopened(path);
    EXPECT_EQ(reopened.boolForKey("isFirstTime"), false);
    EXPECT_EQ(reopened.integerForKey("ChallengeLevel"), -4);
    EXPECT_EQ(reopened.boolForKey("ChallengeLevel"), true) << "a number is true when not 0";
    EXPECT_EQ(reopened.integerForKey("isFirstTime"), 0);
    EXPECT_FALSE(reopened.integerForKey("heroLock2"));
}

TEST_F(UserDefaultsTest, ReadsForeignNumbersSafely)
{
    writeStore("<plist version=\"1.0\"><dict>"
               "<key>wide</key><integer>4294967301</integer>"
               "<key>real</key><real>3.9</real>"
               "<key>huge</key><real>1e300</real>"
               "<key>text</key><string>12</string>"
               "<key>twice</key><integer>1</integer><key>twice</key><integer>2</integer>"
               "</dict></plist>");
    const UserDefaults defaults(path);
    EXPECT_EQ(defaults.integerForKey("wide"), 5);
    EXPECT_EQ(defaults.integerForKey("real"), 3);
    EXPECT_EQ(defaults.integerForKey("huge"), 0);
    EXPECT_FALSE(defaults.integerForKey("text")) << "not a number";
    EXPECT_EQ(defaults.integerForKey("twice"), 2) << "the last entry wins";
}

TEST_F(UserDefaultsTest, DamagedStoresStartEmptyAndTheNextSetRepairsThem)
{
    for (const char* damaged : {"", "<plist><dict><key>a</key>", "<plist><array/></plist>", "garbage"}) {
        SCOPED_TRACE(damaged);
        writeStore(damaged);
        UserDefaults defaults(path);
        EXPECT_FALSE(defaults.integerForKey("a"));
        ASSERT_TRUE(defaults.setInteger("a", 1));
        EXPECT_EQ(UserDefaults(path).integerForKey("a"), 1);
    }
    UserDefaults unwritable((scratch / "missing/UserDefaults.plist").string());
    EXPECT_FALSE(unwritable.setBool("a", true));
    EXPECT_EQ(unwritable.boolForKey("a"), true) << "kept for this process";
}

}  // namespace
}  // namespace host
