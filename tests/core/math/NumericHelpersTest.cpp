/*
 * Pins down the edge behaviour of the text and integer helpers. utils::atof reads at most 256
 * characters and keeps at most seven digits after the point. utils::atoi and utils::truncatedToInt
 * hold at the int limits instead of overflowing. nextPowerOfTwo returns 0 for inputs that have no
 * int result.
 */
#include "kite/core/Utils.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>

namespace kite {
namespace {

TEST(UtilsAtofTest, KeepsSevenDigitsAfterThePoint)
{
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        { "0.123456789", 0.1234567 },
        { "12", 12.0 },
        { "1.5e3", 1500.0 },
        { "  -2.25", -2.25 },
        { "1.2345678e3", 1.2345678 }, // the exponent lies past the cut
        { "abc", 0.0 },
        { "", 0.0 },
    };
    // Digits past the seventh are dropped, not rounded: "0.123456789" gives 0.1234567.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(utils::atof(c.text), c.expected) << c.text;
    EXPECT_EQ(utils::atof(nullptr), 0.0);
}

TEST(UtilsAtofTest, ReadsOnlyTheFirst256Characters)
{
    // 300 digits would be 1e299; only the first 256 count.
    const std::string longNumber = "1" + std::string(299, '0');
    // The first 256 characters are "1" and 255 zeros, which gives 1e255.
    EXPECT_DOUBLE_EQ(utils::atof(longNumber.c_str()), 1e255);

    // A point at index 247 still cuts 7 digits behind it; one at 248 no longer cuts.
    const std::string pointAt247 = std::string(247, '0') + "." + std::string(20, '9');
    EXPECT_DOUBLE_EQ(utils::atof(pointAt247.c_str()), 0.9999999);
    const std::string pointAt248 = std::string(248, '0') + "." + std::string(20, '9');
    // With the point at 248, its seven digits end at index 255, the last character read, so both
    // limits cut at the same place.
    EXPECT_DOUBLE_EQ(utils::atof(pointAt248.c_str()), 0.9999999); // the 256-character limit cuts there
    const std::string pointAt250 = std::string(250, '0') + ".123456789";
    // With the point at 250, only indices 251 to 255 fit: five digits, 0.12345.
    EXPECT_DOUBLE_EQ(utils::atof(pointAt250.c_str()), 0.12345);
}

TEST(UtilsAtoiTest, ReadsAsAtoiButHoldsAtTheLimitsOfInt)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Reading stops at the first non-digit, so "2.9" gives 2 and "1e99" gives 1. Values past the
    // int range saturate at kMax or kMin.
    const std::pair<const char*, int> cases[] = {
        { "42", 42 },
        { "  -17 apples", -17 },
        { "+8", 8 },
        { "2.9", 2 },
        { "1e99", 1 },
        { "abc", 0 },
        { "", 0 },
        { "2147483647", kMax },
        { "2147483648", kMax },
        { "-2147483648", kMin },
        { "-2147483649", kMin },
        { "99999999999999999999999999", kMax },
        { "-99999999999999999999999999", kMin },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(utils::atoi(text), expected) << '"' << text << '"';
    EXPECT_EQ(utils::atoi(nullptr), 0);
}

TEST(UtilsTruncatedToIntTest, CutsTowardZeroAndHoldsAtTheLimitsOfInt)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // 2147483647.9 truncates to kMax itself and -2147483648.9 to kMin. Anything further out
    // saturates, and NaN gives 0.
    const std::pair<double, int> cases[] = {
        { 2.9, 2 },
        { -2.9, -2 },
        { 0.0, 0 },
        { 2147483647.0, kMax },
        { 2147483647.9, kMax },
        { 2147483648.0, kMax },
        { -2147483648.0, kMin },
        { -2147483648.9, kMin },
        { -2147483649.0, kMin },
        { 1e99, kMax },
        { -1e99, kMin },
        { kInfinity, kMax },
        { -kInfinity, kMin },
        { std::nan(""), 0 },
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(utils::truncatedToInt(value), expected) << value;
}

TEST(NextPowerOfTwoTest, SmallestPowerNotBelow)
{
    // 0 maps to 0 rather than 1, and 1 << 30 is the largest power of two an int holds.
    const std::pair<int, int> cases[] = { { 1, 1 }, { 2, 2 }, { 3, 4 }, { 64, 64 }, { 65, 128 }, { 1000, 1024 },
        { (1 << 30) - 1, 1 << 30 }, { 1 << 30, 1 << 30 }, { 0, 0 } };
    for (const auto& [x, expected] : cases)
        EXPECT_EQ(nextPowerOfTwo(x), expected) << x;
}

TEST(NextPowerOfTwoTest, OutOfRangeGivesZeroWithoutOverflow)
{
    // Negative inputs give 0, and so does anything above 1 << 30, whose next power 1 << 31 does
    // not fit in an int.
    for (int x : { -1, -1000, std::numeric_limits<int>::min(), (1 << 30) + 1, std::numeric_limits<int>::max() })
        EXPECT_EQ(nextPowerOfTwo(x), 0) << x;
}

} // namespace
} // namespace kite
