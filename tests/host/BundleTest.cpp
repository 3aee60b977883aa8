/*
 * Checks how the host bundle finds resources and per-user folders from environment variables
 * alone, inside a scratch folder that the fixture makes for each test. Bundle::main() takes its
 * root from KITE_BUNDLE_PATH and reports it with a trailing slash. pathForResource joins an
 * optional subfolder and a name, and returns an empty string when nothing exists there.
 * writableDirectory and cachesDirectory follow the XDG variables and fall back under HOME when
 * those are unset or relative.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/Bundle.h"

#include "tests/support/ScratchFolder.h"

namespace host {
namespace {

namespace fs = std::filesystem;

class BundleTest : public ::testing::Test {
protected:
    const kite::test::ScratchFolder scratchFolder{"bundle"};
    // Binds to the folder's path; it is declared after scratchFolder so that the folder exists
    // before this reference is taken.
    const fs::path& scratch = scratchFolder.path();
};

TEST_F(BundleTest, FindsResourcesInTheFolderTheEnvironmentNames)
{
    fs::create_directories(scratch / "res/Music");
    std::ofstream(scratch / "res/Music/hit.mp3") << "x";
    std::ofstream(scratch / "res/top.png") << "x";
    setenv("KITE_BUNDLE_PATH", (scratch / "res").c_str(), 1);

    const Bundle bundle = Bundle::main();
    const std::string root = (scratch / "res").string() + "/";
    EXPECT_EQ(bundle.resourcePath(), root);
    EXPECT_EQ(bundle.pathForResource("hit.mp3", "Music/"), root + "Music/hit.mp3");
    // The subfolder gives the same path with or without its trailing slash.
    EXPECT_EQ(bundle.pathForResource("hit.mp3", "Music"), root + "Music/hit.mp3");
    EXPECT_EQ(bundle.pathForResource("top.png", ""), root + "top.png");
    // A folder is found like a file; only the name has to exist under the root.
    EXPECT_EQ(bundle.pathForResource("Music", ""), root + "Music");
    // The lookup stays in the named subfolder and does not search below the root, so hit.mp3 with
    // no subfolder is not found.
    EXPECT_EQ(bundle.pathForResource("hit.mp3", ""), "");
    EXPECT_EQ(bundle.pathForResource("", "Music/"), "") << "no name, no resource";
}

TEST_F(BundleTest, DataAndCacheFoldersFollowTheXdgVariables)
{
    setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (scratch / "cache").c_str(), 1);
    // Asking for the data folder creates data/kite, and the returned path ends in a slash.
    EXPECT_EQ(writableDirectory(), (scratch / "data/kite/").string());
    struct stat info;
    ASSERT_EQ(stat((scratch / "data/kite").c_str(), &info), 0) << "the data folder is made";
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(cachesDirectory(), (scratch / "cache/kite/").string());
    EXPECT_FALSE(fs::exists(scratch / "cache")) << "the cache folder is only looked in";

    // Relative values are not to be used; the home folder's defaults apply.
    setenv("HOME", (scratch / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", "relative", 1);
    unsetenv("XDG_CACHE_HOME");
    // "relative" is skipped, giving HOME/.local/share/kite/; the unset XDG_CACHE_HOME likewise
    // gives HOME/.cache/kite/.
    EXPECT_EQ(writableDirectory(), (scratch / "home/.local/share/kite/").string());
    EXPECT_EQ(cachesDirectory(), (scratch / "home/.cache/kite/").string());
}

}  // namespace
}  // namespace host
