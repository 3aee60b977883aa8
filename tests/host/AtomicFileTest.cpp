/*
 * Checks replaceFileAtomically: a successful replace leaves exactly the new bytes with permissions
 * 0644. A parent folder that does not exist, a path ending in a slash, or a folder as the target
 * all fail, leaving the old file unchanged and no temporary file in the scratch folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/AtomicFile.h"

#include "tests/support/ScratchFolder.h"

namespace host {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    std::string read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    const kite::test::ScratchFolder scratchFolder{"atomic"};
    // A reference to the folder's path; it is declared after scratchFolder, so it is initialised
    // after the folder exists.
    const fs::path& scratch = scratchFolder.path();
};

TEST_F(AtomicFileTest, AtomicReplaceLeavesTheNewFileOrTheOldOne)
{
    const fs::path file = scratch / "state";
    std::ofstream(file) << "old";
    // 12 is the length of "new contents", so the whole string is written.
    ASSERT_TRUE(replaceFileAtomically(file.string(), "new contents", 12));
    EXPECT_EQ(read(file), "new contents");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0644));

    EXPECT_FALSE(replaceFileAtomically((scratch / "missing/state").string(), "x", 1));
    EXPECT_FALSE(replaceFileAtomically(scratch.string() + "/", "x", 1));
    EXPECT_FALSE(replaceFileAtomically(scratch.string(), "x", 1)) << "a folder is not replaced";
    EXPECT_EQ(read(file), "new contents");
    // The only entry left is the state file itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

}  // namespace
}  // namespace host
