/*
 * Tests FileUtils, the singleton that resolves names through search paths and resolution
 * directories, caches found paths, and renames names through a lookup dictionary. It also reads
 * whole files, zip entries and XML property lists, writes property lists, and creates, renames and
 * removes files and folders. Before the first getInstance, the fixture points KITE_BUNDLE_PATH and
 * XDG_DATA_HOME into a per-test scratch folder, so the bundle root and the writable path are
 * known. It destroys the instance in TearDown. Prepared plists and zips come from
 * KITE_TEST_FILES_DIR, and other inputs are written on the fly with writeFile. Tests that capture
 * stdout expect each failure to be reported on one line.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kite/core/FileUtils.h"

#include "tests/support/ScratchFolder.h"

namespace kite {
namespace {

namespace fs = std::filesystem;

// Names are appended straight onto the macro, so it must end in a separator.
const std::string kFiles = std::string(KITE_TEST_FILES_DIR) + "fileutils/";

void writeFile(const fs::path& path, const std::string& bytes)
{
    // Parent folders are made first, so any nested name can be written.
    fs::create_directories(path.parent_path());
    // Binary mode writes bytes such as zeros unchanged. The temporary stream closes, and so
    // flushes, at the end of the statement.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Each test runs in its own process: the fixture gives it a fresh bundle folder and writable
// folder before the file utilities are first made, and removes them afterwards.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bundle = scratch / "bundle";
        fs::create_directories(bundle);
        // The overwrite flag replaces whatever the real environment had set.
        setenv("KITE_BUNDLE_PATH", bundle.c_str(), 1);
        setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
        files = FileUtils::getInstance();
        ASSERT_NE(files, nullptr);
    }

    void TearDown() override
    {
        FileUtils::destroyInstance();
    }

    // Builds the full path that a name found in the bundle resolves to.
    std::string inBundle(const std::string& name) const { return (bundle / name).string(); }

    // Members are initialised in declaration order, so scratchFolder is built before scratch binds
    // to its path.
    const kite::test::ScratchFolder scratchFolder{"fileutils"};
    const fs::path& scratch = scratchFolder.path();
    fs::path bundle;
    FileUtils* files = nullptr;
};

TEST_F(FileUtilsTest, TriesSearchPathsThenResolutionDirectoriesInOrder)
{
    // Every candidate exists; removing the winner each time shows who comes next.
    const std::vector<std::string> order = {"hd/Music/hit.mp3", "hd/Music/x2/hit.mp3", "Music/hit.mp3",
                                            "Music/x2/hit.mp3"};
    // Each file's contents are its own relative path, so getStringFromFile shows which candidate
    // was read.
    for (const std::string& path : order)
        writeFile(bundle / path, path);
    // Search paths come first and resolutions within each, giving hd/ with "" and then x2/, then
    // the root with "" and then x2/. The resolution folder goes between the folder and the file
    // name, as in Music/x2/hit.mp3.
    files->setSearchPaths({"hd"});
    files->setSearchResolutionsOrder({"", "x2"});

    for (const std::string& expected : order) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(files->fullPathForFilename("Music/hit.mp3"), inBundle(expected));
        EXPECT_EQ(files->getStringFromFile("Music/hit.mp3"), expected);
        fs::remove(bundle / expected);
        // Without purging, the cached path of the file just removed would be returned again.
        files->purgeCachedEntries();
    }
    // When no candidate is left, the name comes back unchanged.
    EXPECT_EQ(files->fullPathForFilename("Music/hit.mp3"), "Music/hit.mp3");
}

TEST_F(FileUtilsTest, CachesFoundPathsUntilTheSearchPathsChange)
{
    writeFile(bundle / "Music/hit.mp3", "plain");
    writeFile(bundle / "Music/x2/hit.mp3", "double");
    // This first lookup puts the root path into the cache.
    ASSERT_EQ(files->fullPathForFilename("Music/hit.mp3"), inBundle("Music/hit.mp3"));

    // Adding a resolution directory keeps what was found, even a file that is gone since.
    files->addSearchResolutionsOrder("x2", true);
    fs::remove(bundle / "Music/hit.mp3");
    EXPECT_EQ(files->fullPathForFilename("Music/hit.mp3"), inBundle("Music/hit.mp3"));

    // setSearchPaths resets the cache, even with the same paths, so the x2 folder added to the
    // front now wins.
    files->setSearchPaths({""});
    EXPECT_EQ(files->fullPathForFilename("Music/hit.mp3"), inBundle("Music/x2/hit.mp3"));
}

TEST_F(FileUtilsTest, MissesAreReturnedUnchangedAndNotCached)
{
    // Empty, missing absolute and missing relative names all come back unchanged.
    EXPECT_EQ(files->fullPathForFilename(""), "");
    EXPECT_EQ(files->fullPathForFilename("/no/such/file.png"), "/no/such/file.png");
    EXPECT_EQ(files->fullPathForFilename("late.png"), "late.png");
    // searchFullPathForFilename gives an empty string on a miss instead of the name.
    EXPECT_EQ(files->searchFullPathForFilename("late.png"), "");
    EXPECT_FALSE(files->isFileExist("late.png"));

    // A file made after a miss is found, so misses were not cached.
    writeFile(bundle / "late.png", "x");
    EXPECT_EQ(files->fullPathForFilename("late.png"), inBundle("late.png"));
    EXPECT_TRUE(files->isFileExist("late.png"));
}

TEST_F(FileUtilsTest, NormalisesSearchListsAndAlwaysKeepsTheRootAndTheEmptyDirectory)
{
    // Both lists start as the single empty directory.
    EXPECT_EQ(files->getSearchPaths(), std::vector<std::string>({""}));
    EXPECT_EQ(files->getSearchResolutionsOrder(), std::vector<std::string>({""}));

    files->setSearchPaths({"res"});
    // "res" gains a trailing slash, and the root "" is appended because it was missing.
    EXPECT_EQ(files->getSearchPaths(), std::vector<std::string>({"res/", ""}));
    files->setSearchPaths({"", "res/", "/abs"});
    // The root already present is not added again, and "/abs" gains its slash.
    EXPECT_EQ(files->getSearchPaths(), std::vector<std::string>({"", "res/", "/abs/"}));

    files->setSearchResolutionsOrder({"x2"});
    EXPECT_EQ(files->getSearchResolutionsOrder(), std::vector<std::string>({"x2/", ""}));
    files->addSearchResolutionsOrder("x3", true);
    files->addSearchResolutionsOrder("");
    // Adding to the front puts x3/ first. Adding "" appends a second "" without a slash, so
    // duplicates are kept.
    EXPECT_EQ(files->getSearchResolutionsOrder(), std::vector<std::string>({"x3/", "x2/", "", ""}));
}

TEST_F(FileUtilsTest, LookupDictionaryRenamesAndCachesUnderTheRequestedName)
{
    writeFile(bundle / "img/b.png", "b");
    // Maps a requested name to a new one. getNewFilename returns names that are not in the
    // dictionary unchanged.
    files->setFilenameLookupDictionary({{"a.png", Value("b.png")}});
    EXPECT_EQ(files->getNewFilename("a.png"), "b.png");
    EXPECT_EQ(files->getNewFilename("other.png"), "other.png");

    EXPECT_EQ(files->fullPathForFilename("img/a.png"), "img/a.png") << "the whole name is looked up";
    files->setFilenameLookupDictionary({{"img/a.png", Value("img/b.png")}});
    ASSERT_EQ(files->fullPathForFilename("img/a.png"), inBundle("img/b.png"));
    fs::remove(bundle / "img/b.png");
    // The result is cached under the requested name, so removing the target file does not change
    // the answer.
    EXPECT_EQ(files->fullPathForFilename("img/a.png"), inBundle("img/b.png")) << "cached under img/a.png";
    EXPECT_EQ(files->fullPathForFilename("img/b.png"), "img/b.png") << "not cached under img/b.png";

    // The name is renamed first and then joined to the folder of the relative file, "sheets/". A
    // relative file with no folder, such as "ui.plist", leaves the plain name.
    EXPECT_EQ(files->fullPathFromRelativeFile("img/a.png", "sheets/ui.plist"), "sheets/img/b.png");
    EXPECT_EQ(files->fullPathFromRelativeFile("c.png", "ui.plist"), "c.png");
}

TEST_F(FileUtilsTest, LoadsALookupDictionaryOnlyFromAWellFormedVersionOneFile)
{
    writeFile(bundle / "b.png", "b");
    writeFile(bundle / "c.png", "c");
    // Each file is refused for the reason its name gives, and after each one the dictionary is
    // still empty.
    for (const char* bad : {"version2.plist", "no-metadata.plist", "filenames-not-a-map.plist", "truncated.plist",
                            "missing.plist"}) {
        SCOPED_TRACE(bad);
        files->loadFilenameLookupDictionaryFromFile(kFiles + "lookup/" + bad);
        EXPECT_EQ(files->getNewFilename("a.png"), "a.png");
    }
    files->loadFilenameLookupDictionaryFromFile(kFiles + "lookup/valid.plist");
    EXPECT_EQ(files->fullPathForFilename("a.png"), inBundle("b.png"));
}

TEST_F(FileUtilsTest, BundleNamesAreRelativeAndAbsolutePathsAreTheFileSystems)
{
    writeFile(bundle / "Heros/hero.png", "png");
    // A relative name resolves in the bundle. With a leading slash it becomes an absolute path
    // that does not exist. A full bundle path is accepted, and an empty name is refused.
    EXPECT_TRUE(files->isFileExistInternal("Heros/hero.png"));
    EXPECT_FALSE(files->isFileExistInternal("/Heros/hero.png"));
    EXPECT_TRUE(files->isFileExistInternal(inBundle("Heros/hero.png")));
    EXPECT_FALSE(files->isFileExistInternal(""));
    EXPECT_TRUE(files->isFileExist("Heros/hero.png"));
    EXPECT_FALSE(files->isAbsolutePath(""));

    const std::string writable = files->getWritablePath();
    // The writable path is XDG_DATA_HOME plus "kite/", ending in a separator, and the folder
    // already exists.
    EXPECT_EQ(writable, (scratch / "data/kite/").string());
    EXPECT_TRUE(fs::is_directory(writable));
}

// Reading a FIFO would wait for a writer that never comes: what is not a regular file gives nothing,
// at once.
TEST_F(FileUtilsTest, WhatIsNotARegularFileIsNotReadAndNeverBlocks)
{
    const std::string fifo = (scratch / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO, the endless /dev/zero and a directory: none of them is a regular file.
    for (const std::string& path : { fifo, std::string("/dev/zero"), scratch.string() }) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(files->getDataFromFile(path).isNull());
        EXPECT_TRUE(FileUtils::getDataFromFullPath(path).isNull());
        EXPECT_EQ(files->getStringFromFile(path), "");
        // size starts at 1 to show that a refusal resets it to 0.
        ssize_t size = 1;
        EXPECT_EQ(files->getFileData(path, "rb", &size), nullptr);
        EXPECT_EQ(size, 0);
        EXPECT_TRUE(files->getValueMapFromFile(path).empty());
    }
}

TEST_F(FileUtilsTest, AMissingFileIsReportedOnceWithTheSearchPathsTried)
{
    // Two folders that do not exist, which the report must list in order.
    files->setSearchPaths({ scratch.string() + "/one/", scratch.string() + "/two/" });
    testing::internal::CaptureStdout();
    EXPECT_FALSE(files->findOrReport("image", "gone.png"));
    EXPECT_FALSE(files->findOrReport("image", "gone.png"));
    const std::string log = testing::internal::GetCapturedStdout();
    // The report starts with the kind and the name, then lists the search paths in order.
    EXPECT_EQ(log.find("FileUtils: image \"gone.png\" not found; searched \"" + scratch.string() + "/one/\""), 0u)
        << log;
    EXPECT_NE(log.find(scratch.string() + "/two/"), std::string::npos) << log;
    // gone.png is absent after the first line, so the second call logged nothing about it.
    EXPECT_EQ(log.find("gone.png", log.find('\n')), std::string::npos) << "once: " << log;
}

TEST_F(FileUtilsTest, ReadsWholeFilesAndTextUpToTheFirstZero)
{
    // The explicit length keeps the zero byte, so the file holds 5 bytes.
    writeFile(bundle / "zero.bin", std::string("ab\0cd", 5));
    writeFile(bundle / "empty.txt", "");
    fs::create_directories(bundle / "folder");

    // Text stops at the first zero byte, while the Data keeps all 5 bytes.
    EXPECT_EQ(files->getStringFromFile("zero.bin"), "ab");
    Data data = files->getDataFromFile("zero.bin");
    ASSERT_EQ(data.getSize(), 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.getBytes()), 5), std::string("ab\0cd", 5));

    // An empty name, an empty file, a missing file and a folder all give null Data and "".
    for (const char* empty : {"", "empty.txt", "missing.txt", "folder"}) {
        SCOPED_TRACE(empty);
        EXPECT_TRUE(files->getDataFromFile(empty).isNull());
        EXPECT_EQ(files->getStringFromFile(empty), "");
    }
}

TEST_F(FileUtilsTest, GetFileDataHandsOutAMallocBufferWithItsSize)
{
    writeFile(bundle / "five.bin", "12345");
    writeFile(bundle / "empty.txt", "");
    // size starts at -1 to show that the call sets it.
    ssize_t size = -1;
    unsigned char* bytes = files->getFileData("five.bin", "rb", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 5), "12345");
    std::free(bytes);

    // An empty file gives a non-null buffer of size 0, which the caller must still free.
    bytes = files->getFileData("empty.txt", "rb", &size);
    EXPECT_NE(bytes, nullptr);
    EXPECT_EQ(size, 0);
    std::free(bytes);

    size = -1;
    EXPECT_EQ(files->getFileData("missing.bin", "rb", &size), nullptr);
    EXPECT_EQ(size, 0);
}

TEST_F(FileUtilsTest, FileSizesOfFoundMissingRelativeAndMissingAbsoluteNames)
{
    writeFile(bundle / "five.bin", "12345");
    EXPECT_EQ(files->getFileSize("five.bin"), 5);
    EXPECT_EQ(files->getFileSize("missing.bin"), 0);
    // A missing relative name gives 0, while a missing absolute path gives -1.
    EXPECT_EQ(files->getFileSize("/no/such/file"), -1);
}

TEST_F(FileUtilsTest, ReadsZipEntriesAndRejectsDamagedArchives)
{
    const std::string zips = kFiles + "zip/";
    ssize_t size = -1;
    unsigned char* bytes = files->getFileDataFromZip(zips + "good.zip", "a.txt", &size);
    ASSERT_NE(bytes, nullptr);
    std::string expected;
    // a.txt holds 20 copies of the same line.
    for (int i = 0; i < 20; ++i)
        expected += "kite zip entry\n";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), static_cast<size_t>(size)), expected);
    std::free(bytes);

    bytes = files->getFileDataFromZip(zips + "good.zip", "Dir/b.txt", &size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), static_cast<size_t>(size)), "inside a folder");
    std::free(bytes);

    // The failure cases are an empty archive name, a missing archive, an entry name that differs
    // only in case (matching is case-sensitive), an absent entry, and damaged archives. Each must
    // give null and set size to 0.
    const struct {
        std::string archive;
        std::string entry;
    } failures[] = {
        {"", "a.txt"},
        {zips + "missing.zip", "a.txt"},
        {zips + "good.zip", "A.TXT"},
        {zips + "good.zip", "nothing.txt"},
        {zips + "truncated.zip", "a.txt"},
        {zips + "corrupt-data.zip", "a.txt"},
        {zips + "size-lies.zip", "a.txt"},
        {zips + "not-a-zip.zip", "a.txt"},
        {zips + "empty.zip", "a.txt"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.archive + " " + failure.entry);
        size = -1;
        EXPECT_EQ(files->getFileDataFromZip(failure.archive, failure.entry, &size), nullptr);
        EXPECT_EQ(size, 0);
    }
}

TEST_F(FileUtilsTest, DirectoriesUnderResolutionFoldersAreFoundWithTheirSeparator)
{
    // The search path ends in a separator, so joined names come out as root + name.
    const std::string root = scratch.string() + "/";
    fs::create_directories(scratch / "Music");
    // The sibling "Musicx2" shows that the resolution is joined as a folder under the name, not
    // glued onto it.
    fs::create_directories(scratch / "Musicx2");
    files->setSearchPaths({root});
    files->setSearchResolutionsOrder({"x2"});

    // Files and folders share the cache, so the folder found shows there.
    EXPECT_TRUE(files->isDirectoryExist("Music"));
    // With no Music/x2 folder, the plain folder is found, with no trailing separator.
    EXPECT_EQ(files->fullPathForFilename("Music"), root + "Music");

    fs::create_directories(scratch / "Music/x2");
    files->purgeCachedEntries();
    EXPECT_TRUE(files->isDirectoryExist("Music"));
    // Once Music/x2 exists and the cache is purged, the resolution folder wins and the path ends
    // in a separator.
    EXPECT_EQ(files->fullPathForFilename("Music"), root + "Music/x2/");

    EXPECT_FALSE(files->isDirectoryExist("Sound"));
    // An absolute path is checked as given.
    EXPECT_TRUE(files->isDirectoryExist(root + "Musicx2"));
}

TEST_F(FileUtilsTest, CreatesEveryMissingFolderWithUsualPermissions)
{
    umask(0);  // so the mode shows exactly what the code asked for
    // Relative names below resolve under scratch. This changes the working directory for the whole
    // process.
    ASSERT_EQ(chdir(scratch.c_str()), 0);
    EXPECT_TRUE(files->createDirectory("a/b/c/"));
    for (const char* made : {"a", "a/b", "a/b/c"}) {
        SCOPED_TRACE(made);
        struct stat info;
        ASSERT_EQ(stat((scratch / made).c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // With the umask at 0, the mode must be exactly 0755.
        EXPECT_EQ(info.st_mode & 07777, 0755u);
    }

    EXPECT_TRUE(files->createDirectory("abc")) << "a single name is a folder too";
    EXPECT_TRUE(fs::is_directory(scratch / "abc"));
    // The backslash stays part of the name rather than acting as a separator, so the folder "x\\y"
    // is created.
    EXPECT_TRUE(files->createDirectory((scratch / "x\\y").string() + "/z"));
    EXPECT_TRUE(fs::is_directory(scratch / "x\\y/z"));

    writeFile(scratch / "plain", "file");
    // Creation fails where a plain file stands at the path or sits as one of its parents.
    EXPECT_FALSE(files->createDirectory((scratch / "plain").string())) << "a file is in the way";
    EXPECT_FALSE(files->createDirectory((scratch / "plain/sub/").string()));
}

TEST_F(FileUtilsTest, RemovesTreesWithoutFollowingLinks)
{
    const fs::path tree = scratch / "tree";
    writeFile(tree / "a/b/file", "x");
    writeFile(scratch / "outside/kept", "x");
    // A link inside the tree points at a folder outside it.
    fs::create_directory_symlink(scratch / "outside", tree / "a/link");

    // Without the trailing slash, the call fails and nothing is deleted.
    EXPECT_FALSE(files->removeDirectory(tree.string())) << "needs the trailing slash";
    EXPECT_TRUE(fs::exists(tree / "a/b/file"));

    EXPECT_TRUE(files->removeDirectory(tree.string() + "/"));
    EXPECT_FALSE(fs::exists(tree));
    // The link goes with the tree, but the folder it pointed at survives.
    EXPECT_TRUE(fs::exists(scratch / "outside/kept"));
    EXPECT_FALSE(files->removeDirectory(tree.string() + "/")) << "nothing left to walk";
}

TEST_F(FileUtilsTest, RenamesByPlainJoiningAndRemovesFiles)
{
    // Two files are set up so that joining with or without a separator picks a different one.
    const std::string d = scratch.string() + "/d";
    writeFile(d + "/a", "1");
    writeFile(d + "a", "2");
    // Names are joined by plain concatenation: d + "/" + "a" renames d/a to d/b.
    EXPECT_TRUE(files->renameFile(d + "/", "a", "b"));
    EXPECT_TRUE(fs::exists(d + "/b"));
    // Without the slash, d + "a" names the sibling file "da", which becomes "db".
    EXPECT_TRUE(files->renameFile(d, "a", "b"));
    EXPECT_TRUE(fs::exists(d + "b"));
    // d/a is already gone, so this rename fails.
    EXPECT_FALSE(files->renameFile(d + "/", "a", "c"));

    EXPECT_TRUE(files->removeFile(d + "b"));
    EXPECT_FALSE(fs::exists(d + "b"));
    // Removing a file that is already gone fails.
    EXPECT_FALSE(files->removeFile(d + "b"));
}

TEST_F(FileUtilsTest, ReadsEveryPlistKindAndLeavesOutDatesAndData)
{
    // The fixture's date and data entries are left out of the result.
    ValueMap map = files->getValueMapFromFile(kFiles + "plist/kinds.plist");
    EXPECT_EQ(map.size(), 8u) << "created and blob are left out";
    EXPECT_EQ(map.count("created"), 0u);
    EXPECT_EQ(map.count("blob"), 0u);

    EXPECT_EQ(map["name"].getType(), Value::Type::STRING);
    EXPECT_EQ(map["name"].asString(), "Hero & Co");
    EXPECT_EQ(map["enabled"].getType(), Value::Type::BOOLEAN);
    EXPECT_TRUE(map["enabled"].asBool());
    EXPECT_EQ(map["hidden"].getType(), Value::Type::BOOLEAN);
    EXPECT_FALSE(map["hidden"].asBool());
    EXPECT_EQ(map["count"].getType(), Value::Type::INTEGER);
    EXPECT_EQ(map["count"].asInt(), -42);
    EXPECT_EQ(map["wide"].asInt(), 5) << "a 32-bit read of 2^32 + 5";
    EXPECT_EQ(map["scale"].getType(), Value::Type::DOUBLE);
    EXPECT_EQ(map["scale"].asDouble(), 0.5);

    const ValueVector& mixed = map["mixed"].asValueVector();
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0].asString(), "first");
    EXPECT_EQ(mixed[1].getType(), Value::Type::INTEGER);
    EXPECT_EQ(mixed[1].asInt(), 7);

    ASSERT_EQ(map["frame"].getType(), Value::Type::MAP);
    const ValueMap& frame = map["frame"].asValueMap();
    EXPECT_EQ(frame.at("x").asInt(), 1);
    EXPECT_EQ(frame.at("rotated").getType(), Value::Type::BOOLEAN);
}

TEST_F(FileUtilsTest, PlistRoundTripKeepsKindsAndOmitsWhatHasNoPlistForm)
{
    Value byte;
    // A BYTE value, which has no plist form.
    byte.reset(Value::Type::BYTE);
    // The byte sits at index 2, between the integer and the boolean.
    ValueVector list = {Value("text"), Value(3), byte, Value(false)};
    ValueMap inner = {{"deep", Value(1.25)}};
    // Ten entries, of which byte and none have no plist form, so 8 come back.
    ValueMap written = {
        {"text", Value("a <b> & \"c\"")}, {"flag", Value(true)},    {"level", Value(-7)},
        {"float", Value(0.25f)},           {"double", Value(0.1)},    {"list", Value(list)},
        {"inner", Value(inner)},           {"byte", byte},            {"none", Value()},
        {"empty", Value("")},
    };
    const std::string path = scratch.string() + "/round.plist";
    ASSERT_TRUE(files->writeToFile(written, path));

    ValueMap read = files->getValueMapFromFile(path);
    EXPECT_EQ(read.size(), 8u);
    EXPECT_EQ(read.count("byte"), 0u);
    EXPECT_EQ(read.count("none"), 0u);
    EXPECT_EQ(read["text"].asString(), "a <b> & \"c\"");
    EXPECT_EQ(read["flag"].getType(), Value::Type::BOOLEAN);
    EXPECT_TRUE(read["flag"].asBool());
    EXPECT_EQ(read["level"].getType(), Value::Type::INTEGER);
    EXPECT_EQ(read["level"].asInt(), -7);
    // 0.25 is exact in binary, so an exact comparison is fair.
    EXPECT_EQ(read["float"].asFloat(), 0.25f);
    EXPECT_EQ(read["double"].getType(), Value::Type::DOUBLE);
    // The comparison is exact, so the writer must keep enough digits for 0.1 to read back as the
    // same double.
    EXPECT_EQ(read["double"].asDouble(), 0.1);
    EXPECT_EQ(read["empty"].getType(), Value::Type::STRING);
    EXPECT_EQ(read["empty"].asString(), "");

    const ValueVector& readList = read["list"].asValueVector();
    ASSERT_EQ(readList.size(), 3u) << "the byte is left out and later elements move up";
    EXPECT_EQ(readList[1].asInt(), 3);
    EXPECT_EQ(readList[2].getType(), Value::Type::BOOLEAN);
    EXPECT_EQ(read["inner"].asValueMap().at("deep").asDouble(), 1.25);
}

TEST_F(FileUtilsTest, DamagedPlistsGiveEmptyResults)
{
    // Each damaged file must give empty results from the map reader, the vector reader and the
    // reader that takes text in memory.
    for (const char* bad : {"missing.plist", "empty.plist", "truncated.plist", "not-xml.plist",
                            "unknown-element.plist", "key-without-value.plist", "bad-integer.plist"}) {
        SCOPED_TRACE(bad);
        const std::string path = kFiles + "plist/" + bad;
        EXPECT_TRUE(files->getValueMapFromFile(path).empty());
        EXPECT_TRUE(files->getValueVectorFromFile(path).empty());
        const std::string text = files->getStringFromFile(path);
        EXPECT_TRUE(files->getValueMapFromData(text.data(), static_cast<int>(text.size())).empty());
    }
    // A null pointer gives an empty map.
    EXPECT_TRUE(files->getValueMapFromData(nullptr, 10).empty());
    const std::string text = files->getStringFromFile(kFiles + "plist/kinds.plist");
    // So does a negative length.
    EXPECT_TRUE(files->getValueMapFromData(text.data(), -1).empty());
    // The same text with its real length reads fully, so the two empty results above come from the
    // pointer and length checks.
    EXPECT_EQ(files->getValueMapFromData(text.data(), static_cast<int>(text.size())).size(), 8u);
}

// Lists as other programs write them: Python's plistlib (texts of white space only, integers up to
// 2^64 - 1), the same list declared ISO-8859-1 or in UTF-16, and an editor's texts with comments and
// CDATA sections inside.
TEST_F(FileUtilsTest, ReadsListsOtherProgramsWriteWithTheirTextsWhole)
{
    // The same list in four encodings must read to the same values.
    for (const char* name :
        { "foreign.plist", "foreign-latin1.plist", "foreign-utf16le.plist", "foreign-utf16be.plist" }) {
        SCOPED_TRACE(name);
        ValueMap map = files->getValueMapFromFile(kFiles + "plist/" + name);
        EXPECT_EQ(map.size(), 8u);
        // Texts of white space only are kept whole.
        EXPECT_EQ(map["blank"].asString(), "  \n");
        EXPECT_EQ(map["newline"].asString(), "\n");
        EXPECT_EQ(map["tab"].asString(), "\t");
        EXPECT_EQ(map["count"].asInt(), 3);
        // Integers beyond 32 bits keep their low 32 bits.
        EXPECT_EQ(map["max"].getType(), Value::Type::INTEGER);
        // 2^64 - 1 keeps 32 set bits, which read as -1.
        EXPECT_EQ(map["max"].asInt(), -1);
        // The fixture's half and min values have zero low 32 bits.
        EXPECT_EQ(map["half"].asInt(), 0);
        EXPECT_EQ(map["min"].asInt(), 0);
        // Keys and texts come back as UTF-8 bytes, whatever encoding the file declares.
        EXPECT_EQ(map["caf\xC3\xA9"].asString(), "\xC3\xA9t\xC3\xA9 \xC3\xBF");
    }
    ValueMap editor = files->getValueMapFromFile(kFiles + "plist/editor.plist");
    EXPECT_EQ(editor["content"].asString(), "\n");
    // The CDATA content is kept as text, markup characters included.
    EXPECT_EQ(editor["name"].asString(), "pre<mid>post");
    EXPECT_EQ(editor["key"].asString(), "abcd");
}

TEST_F(FileUtilsTest, ListsWrittenBackAreUTF8AndTextsThatAreNotAreRefused)
{
    const std::string path = scratch.string() + "/back.plist";
    // A list read from the ISO-8859-1 file is written back out.
    ASSERT_TRUE(files->writeToFile(files->getValueMapFromFile(kFiles + "plist/foreign-latin1.plist"), path));
    const std::string written = files->getStringFromFile(path);
    EXPECT_NE(written.find("<key>caf\xC3\xA9</key>"), std::string::npos) << written;
    EXPECT_NE(written.find("\xC3\xA9t\xC3\xA9 \xC3\xBF"), std::string::npos) << written;
    // The written file does not carry the original encoding declaration.
    EXPECT_EQ(written.find("ISO-8859-1"), std::string::npos);
    EXPECT_EQ(files->getValueMapFromFile(path)["blank"].asString(), "  \n");

    testing::internal::CaptureStdout();
    // A byte that is not valid UTF-8 makes the write fail. The log shows it escaped, and the
    // existing file is left untouched.
    EXPECT_FALSE(files->writeToFile({ { "name", Value("caf\xE9") } }, path));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.find("FileUtils: cannot write the property list \"" + path + "\": the text \"caf\\xE9\" is not valid UTF-8"),
        0u) << log;
    EXPECT_EQ(log.find('\n'), log.size() - 1) << "one line: " << log;
    EXPECT_EQ(files->getStringFromFile(path), written) << "the file is left as it was";
}

TEST_F(FileUtilsTest, ARefusedListIsReportedOnceWithTheFileAndWhy)
{
    // "<plist>", "<dict>", "<key>" and "caf" take 7 + 6 + 5 + 3 = 21 bytes, so the bad byte is at
    // offset 21, as the reason states.
    writeFile(bundle / "bad-utf8.plist", "<plist><dict><key>caf\xE9</key><true/></dict></plist>");
    // After a two-byte mark and two two-byte characters, the unpaired half the reason names starts
    // at byte 6.
    writeFile(bundle / "unpaired.plist", std::string("\xFF\xFE<\0p\0\x00\xD8>\0", 10));
    writeFile(bundle / "empty.plist", "");
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        { kFiles + "plist/deep.plist", "its elements nest more than 98 levels deep" },
        { kFiles + "plist/shift-jis.plist", "its encoding \"Shift_JIS\" is not read" },
        { inBundle("bad-utf8.plist"), "it is not valid UTF-8 at byte 21 (line 1)" },
        { inBundle("unpaired.plist"), "it is not valid UTF-16 at byte 6" },
        { inBundle("empty.plist"), "it is empty or cannot be read" },
        { kFiles + "plist/bad-integer.plist", "is not a whole number" },
        { kFiles + "plist/array.plist", "as a dictionary: it holds an array" },
        { kFiles + "plist/nul-reference.plist",
            "the <key> at line 6 holds the reference \"&#0;\" to U+0000, a character XML cannot carry" },
        { kFiles + "plist/binary.plist", "it is a binary property list, which is not read" },
        { kFiles + "plist/control-key.plist", "the key \"\\u009B2J\\u009B]0;owned\" at line 3 has no value" },
    };
    // Each refused file must give an empty map and exactly one log line that starts with the
    // file's path and contains the reason.
    for (const auto& item : cases) {
        SCOPED_TRACE(item.path);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(files->getValueMapFromFile(item.path).empty());
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(log.find("FileUtils: cannot read the property list \"" + item.path + "\""), 0u) << log;
        EXPECT_NE(log.find(item.why), std::string::npos) << log;
        EXPECT_EQ(log.find('\n'), log.size() - 1) << "one line: " << log;
    }
}

TEST_F(FileUtilsTest, CharacterReferencesReadAsTheCharactersTheyStandFor)
{
    const ValueMap map = files->getValueMapFromFile(kFiles + "plist/references.plist");
    const std::string smile = "\xF0\x9F\x98\x80";
    ASSERT_EQ(map.count(smile), 1u) << "a key written as the two halves of a UTF-16 pair";
    EXPECT_EQ(map.at(smile).asString(), smile + " " + smile + " \xC3\xA9t\xC3\xA9");
}

TEST_F(FileUtilsTest, RootKindDecidesBetweenMapAndVector)
{
    const std::string arrayPath = kFiles + "plist/array.plist";
    const std::string mapPath = kFiles + "plist/kinds.plist";
    // A root of the wrong kind gives an empty result rather than a conversion.
    EXPECT_TRUE(files->getValueMapFromFile(arrayPath).empty());
    EXPECT_TRUE(files->getValueVectorFromFile(mapPath).empty());

    ValueVector vector = files->getValueVectorFromFile(arrayPath);
    ASSERT_EQ(vector.size(), 3u);
    EXPECT_EQ(vector[0].asString(), "a");
    EXPECT_EQ(vector[1].asDouble(), 2.5);
    EXPECT_EQ(vector[2].asValueMap().at("k").getType(), Value::Type::BOOLEAN);
}

TEST_F(FileUtilsTest, WriteToFileReplacesTheFileWholeOrFails)
{
    const fs::path folder = scratch / "saves";
    writeFile(folder / "state.plist", "old contents");
    // The write replaces the old contents, and reading back gives the new value.
    ASSERT_TRUE(files->writeToFile({{"level", Value(4)}}, (folder / "state.plist").string()));
    EXPECT_EQ(files->getValueMapFromFile((folder / "state.plist").string()).at("level").asInt(), 4);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary file is left behind";

    testing::internal::CaptureStdout();
    // A missing folder makes the write fail, and the log gives the system's error text after the
    // path.
    EXPECT_FALSE(files->writeToFile({{"level", Value(4)}}, (scratch / "no/such/folder/x.plist").string()));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("x.plist\": No such file or directory"), std::string::npos) << log;
    // A path ending in a separator names a folder, so the write fails.
    EXPECT_FALSE(files->writeToFile({{"level", Value(4)}}, folder.string() + "/"));
}

}  // namespace
}  // namespace kite
