/*
 * Tests UserDefaults, a store of bool and integer settings kept as an XML property list at one
 * path, where each set is written to disk at once. The fixture gives each test a fresh scratch
 * folder and the store path inside it. writeStore plants file text the way another program might
 * leave it, and fileText reads the bytes back for comparison. The tests cover numbers and
 * encodings written by other programs, recovering the readable entries of a damaged file while
 * keeping the original beside it as .damaged, the single stderr line that reports damage or a
 * failed write, removal of stale temporaries, and two processes writing at once.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/UserDefaults.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchFolder.h"

namespace host {
namespace {

namespace fs = std::filesystem;

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp only names the store file and does not create it. Tests that need content write it
        // first with writeStore.
        path = (scratch / "UserDefaults.plist").string();
    }

    // Replaces the whole file. The temporary stream is flushed and closed at the end of the
    // statement, before the next line opens the store.
    void writeStore(const std::string& text) { std::ofstream(path) << text; }

    // scratchFolder is declared before scratch, and members are built in declaration order, so the
    // reference binds to a folder that already exists. Swapping the two fields would break this.
    const kite::test::ScratchFolder scratchFolder{"defaults"};
    const fs::path& scratch = scratchFolder.path();
    std::string path;
};

std::string fileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // Reads raw bytes in binary mode so that encodings and line endings are compared exactly as
    // written. A missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST_F(UserDefaultsTest, EverySetIsOnDiskForTheNextStore)
{
    {
        UserDefaults defaults(path);
        // Reads return optionals, so EXPECT_FALSE here checks that the key is absent, not that its
        // value is false.
        EXPECT_FALSE(defaults.boolForKey("isFirstTime"));
        EXPECT_TRUE(defaults.setBool("isFirstTime", false));
        EXPECT_TRUE(defaults.setInteger("ChallengeLevel", 3));
        EXPECT_TRUE(defaults.setInteger("ChallengeLevel", -4));
    }
    const UserDefaults reopened(path);
    EXPECT_EQ(reopened.boolForKey("isFirstTime"), false);
    EXPECT_EQ(reopened.integerForKey("ChallengeLevel"), -4);
    // Reads convert between kinds: a stored integer reads as a bool by being non-zero, and a
    // stored false reads as the integer 0.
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
               "<key>max</key><integer>18446744073709551615</integer>"
               "</dict></plist>");
    UserDefaults defaults(path);
    // Foreign numbers are narrowed to 32 bits. 4294967301 is 2^32 + 5 and so reads as 5, the real
    // 3.9 truncates to 3, and 1e300, out of range, reads as 0.
    EXPECT_EQ(defaults.integerForKey("wide"), 5);
    EXPECT_EQ(defaults.integerForKey("real"), 3);
    EXPECT_EQ(defaults.integerForKey("huge"), 0);
    EXPECT_FALSE(defaults.integerForKey("text")) << "not a number";
    EXPECT_EQ(defaults.integerForKey("twice"), 2) << "the last entry wins";
    EXPECT_EQ(defaults.integerForKey("max"), -1) << "2^64 - 1 keeps its low 32 bits";
    EXPECT_EQ(defaults.boolForKey("max"), true);
    // Any set rewrites the whole file. The wide entry must keep its original text rather than the
    // narrowed -1.
    ASSERT_TRUE(defaults.setInteger("other", 1));
    EXPECT_NE(fileText(path).find("<integer>18446744073709551615</integer>"), std::string::npos)
        << "the other program's number is written back as it was";
}

// Encodes ASCII as UTF-16 little-endian: a byte-order mark, then each char followed by a zero
// byte.
std::string utf16LE(const std::string& ascii)
{
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii)
        bytes += std::string { c, '\0' };
    return bytes;
}

// Stores edited by other programs: in another encoding, with texts of white space only or in pieces.
TEST_F(UserDefaultsTest, ReadsStoresOtherProgramsWroteWholeWhateverTheirEncodingAndTexts)
{
    const struct {
        const char* what;
        std::string text;
        std::string key;
    } cases[] = {
        { "ISO-8859-1",
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><dict><key>h\xE9ros</key>"
            "<integer>7</integer></dict></plist>",
            "h\xC3\xA9ros" },
        { "UTF-16",
            utf16LE("<?xml version=\"1.0\" encoding=\"UTF-16\"?><plist><dict><key>level</key>"
                    "<integer>7</integer></dict></plist>"),
            "level" },
        { "a key of white space", "<plist><dict><key> \n</key><integer>7</integer></dict></plist>", " \n" },
        { "a key in pieces", "<plist><dict><key>le<!-- x -->v<![CDATA[el]]></key><integer>7</integer></dict></plist>",
            "level" },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        // Each store must load without printing anything, give its key as UTF-8, and keep that key
        // through a write that drops the original encoding declaration. None of the cases counts
        // as damage.
        writeStore(item.text);
        testing::internal::CaptureStderr();
        UserDefaults defaults(path);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(defaults.integerForKey(item.key), 7);
        ASSERT_TRUE(defaults.setBool("other", true));
        EXPECT_EQ(UserDefaults(path).integerForKey(item.key), 7) << "written back as UTF-8";
        EXPECT_EQ(fileText(path).find("ISO-8859-1"), std::string::npos);
    }
    EXPECT_FALSE(fs::exists(path + ".damaged"));
}

TEST_F(UserDefaultsTest, DamagedStoresStartEmptyAndTheNextSetRepairsThem)
{
    // Empty, cut, wrongly shaped and non-XML files each open as an empty store, and the next set
    // replaces the file whole.
    for (const char* damaged : {"", "<plist><dict><key>a</key>", "<plist><array/></plist>", "garbage"}) {
        SCOPED_TRACE(damaged);
        writeStore(damaged);
        UserDefaults defaults(path);
        EXPECT_FALSE(defaults.integerForKey("a"));
        ASSERT_TRUE(defaults.setInteger("a", 1));
        EXPECT_EQ(UserDefaults(path).integerForKey("a"), 1);
    }
    EXPECT_TRUE(fs::exists(path + ".damaged"));
    // The parent folder does not exist, so every write fails. The set returns false, but the value
    // stays readable for the life of this object.
    UserDefaults unwritable((scratch / "missing/UserDefaults.plist").string());
    EXPECT_FALSE(unwritable.setBool("a", true));
    EXPECT_EQ(unwritable.boolForKey("a"), true) << "kept for this process";
}

TEST_F(UserDefaultsTest, ADamagedStoreKeepsItsReadableKeysAndTheDamagedFileBesideIt)
{
    // Only ChallengeLevel, isFirstTime and heroLock9 can be read. heroLock2 holds a non-integer
    // inside integer tags, heroLock4 has no value before the next key, and heroLock10 follows a
    // stray element and has no value. The log must name those three in that order.
    const std::string damaged = "<plist version=\"1.0\"><dict>"
                                "<key>ChallengeLevel</key><integer>3</integer>"
                                "<key>heroLock2</key><integer>1.5</integer>"
                                "<key>isFirstTime</key><false/>"
                                "<key>heroLock4</key><key>heroLock9</key><true/>"
                                "<stray/><key>heroLock10</key>"
                                "</dict></plist>";
    writeStore(damaged);
    testing::internal::CaptureStderr();
    {
        UserDefaults defaults(path);
        EXPECT_EQ(defaults.integerForKey("ChallengeLevel"), 3);
        EXPECT_EQ(defaults.boolForKey("isFirstTime"), false);
        EXPECT_EQ(defaults.boolForKey("heroLock9"), true);
        EXPECT_FALSE(defaults.integerForKey("heroLock2"));
        EXPECT_FALSE(defaults.boolForKey("heroLock4"));
        ASSERT_TRUE(defaults.setBool("heroLock11", true));
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("\"heroLock2\", \"heroLock4\", \"heroLock10\""), std::string::npos) << log;
    EXPECT_EQ(fileText(path + ".damaged"), damaged);

    const UserDefaults reopened(path);
    EXPECT_EQ(reopened.integerForKey("ChallengeLevel"), 3) << "the write after the damage kept the readable keys";
    EXPECT_EQ(reopened.boolForKey("heroLock9"), true);
    EXPECT_EQ(reopened.boolForKey("heroLock11"), true);
}

// A store as the game leaves it, up to the fourth of its keys; the cases cut it short or spoil it.
const std::string kStoreStart = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                "<plist version=\"1.0\">\n<dict>\n"
                                "    <key>isFirstTime</key>\n    <false/>\n"
                                "    <key>ChallengeLevel</key>\n    <integer>3</integer>\n"
                                "    <key>heroLock2</key>\n    <false/>\n";

TEST_F(UserDefaultsTest, ADamagedStoreKeepsEveryEntryReadWholeBeforeTheDamage)
{
    const struct {
        const char* what;
        std::string text;
        int kept;  // entries of kStoreStart that can be read, in order
    } cases[] = {
        { "cut in a value", kStoreStart + "    <key>heroLock4</key>\n    <fal", 3 },
        { "cut after a key", kStoreStart + "    <key>heroLock4</key>\n", 3 },
        { "cut in a key", kStoreStart + "    <key>heroLo", 3 },
        { "cut in a list", kStoreStart + "    <key>heroLock4</key>\n    <array><integer>1</integer>", 3 },
        { "garbage inside", kStoreStart + "    <key>heroLock4</key>\n    <<\x01garbage>\n"
                            "    <key>heroLock9</key>\n    <true/>\n</dict>\n</plist>\n", 3 },
        { "a wrong end tag", kStoreStart + "    <key>heroLock4</key>\n    <integer>1</real>\n</dict>\n</plist>\n", 3 },
        { "no end tags", kStoreStart, 3 },
        { "cut in the second entry", kStoreStart.substr(0, kStoreStart.find("<integer>") + 5), 1 },
        { "cut in the header", kStoreStart.substr(0, 60), 0 },
        { "garbage", "\x89PNG\r\n\x1a\n not a property list", 0 },
    };
    // These are the first three keys of kStoreStart in file order. Entry i is expected back only
    // when kept is greater than i.
    const char* const keys[] = { "isFirstTime", "ChallengeLevel", "heroLock2" };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        writeStore(item.text);
        testing::internal::CaptureStderr();
        UserDefaults defaults(path);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(defaults.boolForKey("isFirstTime"), item.kept >= 1 ? std::optional<bool>(false) : std::nullopt);
        EXPECT_EQ(defaults.integerForKey("ChallengeLevel"), item.kept >= 2 ? std::optional<int32_t>(3) : std::nullopt);
        EXPECT_EQ(defaults.boolForKey("heroLock2"), item.kept >= 3 ? std::optional<bool>(false) : std::nullopt);
        EXPECT_FALSE(defaults.boolForKey("heroLock4"));
        EXPECT_FALSE(defaults.boolForKey("heroLock9")) << "nothing after the damage is trusted";
        // The log must give the kept count and the path of the damaged copy.
        EXPECT_NE(log.find("kept " + std::to_string(item.kept) + " "), std::string::npos) << log;
        EXPECT_NE(log.find(path + ".damaged"), std::string::npos) << log;
        EXPECT_EQ(fileText(path + ".damaged"), item.text);

        // Neither reading nor the write at quit replaces the damaged file with what was read of it.
        EXPECT_TRUE(defaults.synchronize());
        EXPECT_EQ(fileText(path), item.text);

        // The next change writes everything read along with it.
        ASSERT_TRUE(defaults.setBool("heroLock11", false));
        const UserDefaults reopened(path);
        // EXPECT_TRUE on an optional checks that it is present: every entry read before the damage
        // must survive into the rewritten file.
        for (int i = 0; i < item.kept; ++i)
            EXPECT_TRUE(reopened.integerForKey(keys[i])) << keys[i];
        EXPECT_EQ(reopened.boolForKey("heroLock11"), false);
    }
}

TEST_F(UserDefaultsTest, TheLogTellsWhereTheDamageStarts)
{
    const std::string text = kStoreStart + "    <key>heroLock4</key>\n    <fal";
    writeStore(text);
    testing::internal::CaptureStderr();
    const UserDefaults defaults(path);
    const std::string log = testing::internal::GetCapturedStderr();
    const size_t damage = text.find("<key>heroLock4");
    EXPECT_NE(log.find("from byte " + std::to_string(damage) + " (line 11)"), std::string::npos) << log;
    EXPECT_NE(log.find("\"isFirstTime\", \"ChallengeLevel\", \"heroLock2\""), std::string::npos) << log;
    EXPECT_NE(log.find("(it is not well-formed XML"), std::string::npos) << log;

    // In UTF-16 the damage is at twice the offset, after the byte-order mark.
    writeStore(utf16LE(text));
    testing::internal::CaptureStderr();
    const UserDefaults wide(path);
    const std::string wideLog = testing::internal::GetCapturedStderr();
    // The byte-order mark takes two bytes and each character takes two more. So damage at byte d
    // of the UTF-8 text is at byte 2 + 2d in the wide file, and the line number stays 11.
    EXPECT_NE(wideLog.find("from byte " + std::to_string(2 + 2 * damage) + " (line 11)"), std::string::npos) << wideLog;
    EXPECT_EQ(wide.integerForKey("ChallengeLevel"), 3);
}

TEST_F(UserDefaultsTest, TheLogSaysWhyAStoreIsNotReadWhole)
{
    std::string nested;
    // Builds 120 nested arrays, deeper than the limit the log message names.
    for (int i = 0; i < 120; ++i)
        nested = "<array>" + nested + "</array>";
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        { kStoreStart + "<key>deep</key>" + nested + "</dict></plist>", "(its elements nest more than 98 levels deep" },
        { "<?xml version=\"1.0\" encoding=\"EBCDIC\"?><plist><dict/></plist>", "(its encoding \"EBCDIC\" is not read" },
        { kStoreStart + "<key>heroLock4</key><integer>1</integer><key>h\xE9ros</key><true/></dict></plist>",
            "(it is not valid UTF-8 at byte" },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.why);
        writeStore(item.text);
        testing::internal::CaptureStderr();
        const UserDefaults defaults(path);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(path + " is damaged from byte"), std::string::npos) << log;
        EXPECT_NE(log.find(item.why), std::string::npos) << log;
    }
    // After the last case the file still holds the invalid byte after heroLock4's entry. That
    // entry, read whole before the byte, stays readable.
    EXPECT_EQ(UserDefaults(path).integerForKey("heroLock4"), 1) << "what comes before a bad byte is kept";
}

TEST_F(UserDefaultsTest, KeysComeBackExactlyAndWhatTheFileCannotCarryIsRefused)
{
    // Keys made wholly or partly of white space, line ends or XML's special characters must come
    // back byte for byte after a reopen, with no damage reported.
    const std::vector<std::string> keys { "\r", "  ", "\t", " lead", "trail\t", "a\r\nb", "\n\n", "<&>" };
    {
        UserDefaults defaults(path);
        for (size_t i = 0; i < keys.size(); ++i)
            ASSERT_TRUE(defaults.setInteger(keys[i], static_cast<int32_t>(i) + 1));
        testing::internal::CaptureStderr();
        // Giving the length 10 keeps the embedded NUL in the key. Such a key is refused with a
        // logged reason, and neither the whole key nor the part before the NUL is stored.
        EXPECT_FALSE(defaults.setInteger(std::string("nul\0inside", 10), 5));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
        EXPECT_FALSE(defaults.integerForKey(std::string("nul\0inside", 10)));
        EXPECT_FALSE(defaults.integerForKey("nul")) << "nothing was stored under a shortened key";
    }
    const UserDefaults reopened(path);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(reopened.integerForKey(keys[i]), static_cast<int32_t>(i) + 1) << "key #" << i;
    EXPECT_FALSE(fs::exists(path + ".damaged"));
}

// Another tool left a value in the store that XML cannot carry: the store leaves that entry out,
// says so once, keeps the file as it was beside it, and goes on saving everything else.
TEST_F(UserDefaultsTest, AValueTheStoreCannotCarryNeverStopsItSaving)
{
    const std::string stored = "<plist version=\"1.0\"><dict>\n"
                               "<key>isFirstTime</key><false/>\n"
                               "<key>note</key><string>bell&#1;</string>\n"
                               "<key>&#55357;&#56832;</key><integer>7</integer>\n"
                               "</dict></plist>\n";
    writeStore(stored);
    testing::internal::CaptureStderr();
    {
        UserDefaults defaults(path);
        EXPECT_EQ(defaults.boolForKey("isFirstTime"), false);
        EXPECT_EQ(defaults.integerForKey("\xF0\x9F\x98\x80"), 7) << "the halves of a pair read as their character";
        EXPECT_TRUE(defaults.setInteger("ChallengeLevel", 3));
        EXPECT_TRUE(defaults.setBool("heroLock2", true));
        EXPECT_TRUE(defaults.synchronize());
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log,
        "host: " + path + ": left out 1 entry it cannot read, \"note\" (because the <string> at line 3 holds the "
        "reference \"&#1;\" to U+0001, a character XML cannot carry); kept the other 2; the file as it was is kept in "
        + path + ".damaged and rewritten with what was kept at the next setting stored\n");
    // The original, including the entry that was left out, survives only in the .damaged copy,
    // because the sets rewrote the store with the kept entries and the new ones.
    EXPECT_EQ(fileText(path + ".damaged"), stored);
    const UserDefaults reopened(path);
    EXPECT_EQ(reopened.integerForKey("ChallengeLevel"), 3);
    EXPECT_EQ(reopened.boolForKey("heroLock2"), true);
    EXPECT_EQ(reopened.boolForKey("isFirstTime"), false);
    EXPECT_EQ(reopened.integerForKey("\xF0\x9F\x98\x80"), 7);
}

TEST_F(UserDefaultsTest, AFailedWriteSaysWhyOnce)
{
    UserDefaults unwritable((scratch / "missing/UserDefaults.plist").string());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(unwritable.setBool("a", true));
    // The reason is the system's text for the failed open, here the standard one for a missing
    // folder.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "host: could not write " + unwritable.path() + ": No such file or directory\n");

    UserDefaults defaults(path);
    testing::internal::CaptureStderr();
    // The key holds control characters, so it is refused before anything is written. The log
    // escapes them as \x sequences so that they print as plain text.
    EXPECT_FALSE(defaults.setBool("\x1B]0;title\x07", true));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "host: " + path + ": refused the key \"\\x1B]0;title\\x07\": it "
        "holds a character XML cannot carry, which the store cannot keep\n");
}

// A store of many keys cut short: the line names a few of those kept and counts the rest.
TEST_F(UserDefaultsTest, TheDamageLineStaysShortHoweverManyKeysWereKept)
{
    std::string text = "<plist><dict>";
    for (int i = 0; i < 5000; ++i)
        text += "<key>heroLock" + std::to_string(i) + "</key><true/>";
    writeStore(text + "<key>cut");
    testing::internal::CaptureStderr();
    const UserDefaults defaults(path);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(defaults.boolForKey("heroLock4999"), true);
    // Of the 5,000 kept keys, the line lists the first three and counts the other 4,997, which
    // keeps the report on one line under 600 characters.
    EXPECT_NE(log.find("kept 5000 entries read whole before it: \"heroLock0\", \"heroLock1\", \"heroLock2\" and 4997 more;"),
        std::string::npos) << log;
    EXPECT_LT(log.size(), 600u) << log;
    EXPECT_EQ(log.find('\n'), log.size() - 1) << "one line: " << log;
}

TEST_F(UserDefaultsTest, OpeningRemovesOnlyItsOwnTemporariesThatNoRunningWriterHolds)
{
    // writer is a live process and killed is one that has ended. A temporary carrying writer's id
    // must therefore be kept, and one carrying the ended id removed.
    const kite::test::RunningProcess writer;
    const pid_t killed = kite::test::endedProcessId();
    const std::string live = std::to_string(writer.pid());
    const std::string gone = std::to_string(killed);
    // The cases expect removal only for the store's exact name, or its .damaged name, followed by
    // .tmp., an ended process's id and a six-character suffix. A shorter suffix, a letter before
    // the id, a missing part or another store's name keeps the file.
    const struct {
        std::string name;
        bool kept;
    } files[] = {
        { "UserDefaults.plist.tmp." + gone + ".a1B2c3", false },
        { "UserDefaults.plist.tmp." + live + ".a1B2c3", true },
        { "UserDefaults.plist.backup", true },
        { "UserDefaults.plist.old123", true },
        { "UserDefaults.plist.2024v1", true },
        { "UserDefaults.plist.damaged", true },
        { "UserDefaults.plist.tmp." + gone + ".a1B2c", true },
        { "UserDefaults.plist.tmp.x" + gone + ".a1B2c3", true },
        { "Other.plist.tmp." + gone + ".a1B2c3", true },
        { "UserDefaults.plist.damaged.tmp." + gone + ".a1B2c3", false },
        { "UserDefaults.plist.damaged.tmp." + live + ".a1B2c3", true },
        { "UserDefaults.plist.damaged.tmp", true },
        { "UserDefaults.plist.damaged.tmp." + gone, true },
        { "UserDefaults.plist.damaged.old123", true },
        { "Other.plist.damaged.tmp." + gone + ".a1B2c3", true },
    };
    for (const auto& file : files)
        std::ofstream(scratch / file.name) << "x";
    UserDefaults defaults(path);
    for (const auto& file : files)
        EXPECT_EQ(fs::exists(scratch / file.name), file.kept) << file.name;
}

TEST_F(UserDefaultsTest, TwoProcessesWritingTheStoreAtOnceNeverBreakEachOthersWrite)
{
    // Each opens the store anew before every write, as a program starting up does.
    constexpr int kWrites = 300;
    // Each write builds a fresh UserDefaults, so each set starts from the file as the other
    // process last left it and writes it back whole.
    const auto writeAll = [this](const char* key) {
        int failed = 0;
        for (int i = 0; i < kWrites; ++i)
            failed += UserDefaults(path).setInteger(key, i) ? 0 : 1;
        return failed;
    };
    // The child runs the same writes under its own key and reports through its exit status. _exit
    // ends the child without running the parent's exit handlers or flushing its streams.
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0)
        _exit(writeAll("other") == 0 ? 0 : 1);
    const int failedHere = writeAll("here");
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    EXPECT_EQ(failedHere, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process lost writes";
    EXPECT_TRUE(readPropertyList(path)) << "the file is whole";
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

}  // namespace
}  // namespace host
