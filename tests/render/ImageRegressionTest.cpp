// Inputs the fuzzer found faults with: each must now be refused cleanly (no crash, no huge allocation,
// nothing read past its buffer).
#include "tests/render/ImageTestData.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kite {
namespace {

TEST(ImageRegression, FuzzerFindingsAreRefused)
{
    const std::filesystem::path folder = test::imageFilePath("regressions");
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const test::Bytes bytes { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
        EXPECT_FALSE(test::decodeBytes(bytes).loaded);
        ++files;
    }
    EXPECT_GT(files, 0u);
}

}  // namespace
}  // namespace kite
