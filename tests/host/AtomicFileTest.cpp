#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/AtomicFile.h"

namespace host {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kite-atomic-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch = pattern;
    }
    void TearDown() override { fs::remove_all(scratch); }

    std::string read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path scratch;
};

TEST_F(AtomicFileTest, AtomicReplaceLeavesTheNewFileOrTheOldOne)
{
    const fs::path file = scratch / "state";
    std::ofstream(file) << "old";
    ASSERT_TRUE(replaceFileAtomically(file.string(), "new contents", 12));
    EXPECT_EQ(read(file), "new contents");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0644));

    EXPECT_FALSE(replaceFileAtomically((scratch / "missing/state").string(), "x", 1));
    EXPECT_FALSE(replaceFileAtomically(scratch.string() + "/", "x", 1));
    EXPECT_FALSE(replaceFileAtomically(scratch.string(), "x", 1)) << "a folder is not replaced";
    EXPECT_EQ(read(file), "new contents");
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

}  // namespace
}  // namespace host
