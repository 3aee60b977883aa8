/*
 * Checks the ATC decoder on hand-built blocks. Every call goes through decode, which expects
 * success and intact guard bytes, before individual RGBA pixels are compared. The tests cover the
 * interpolating and mode-bit colour palettes, explicit and interpolated alpha blocks placed ahead
 * of the colour block, images smaller than a block, and refusals that must leave the output
 * untouched.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kite/render/decoders/ATITC.h"
#include "tests/render/decoders/BlockBytes.h"
#include "tests/render/decoders/GuardedOutput.h"

namespace kite {
namespace {

using test::appendLittleEndian;
using test::colourBlock;
using test::concat;
using test::GuardedOutput;
using test::Rgba;

GuardedOutput decode(const std::vector<uint8_t>& encoded, int width, int height, ATITCDecodeFlag mode)
{
    return test::decodeRgba(atitcDecode, encoded, width, height, mode);
}

TEST(ATITCTest, InterpolatingBlockRunsFromFirstToSecondColour)
{
    // Mode bit clear: c0 (RGB555 0x7FFF: 248, 255, 248), two thirds, one third, c1 (black).
    GuardedOutput out = decode(colourBlock(0x7FFF, 0x0000, {0, 1, 2, 3}), 4, 4, ATITCDecodeFlag::ATC_RGB);
    // Indices 0, 1, 2, 3 repeat across the 16 row-order pixels, so column x of every row shows
    // palette entry x.
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(out.rgba(0, y, 4), (Rgba{248, 255, 248, 255}));
        EXPECT_EQ(out.rgba(1, y, 4), (Rgba{162, 167, 162, 255}));
        EXPECT_EQ(out.rgba(2, y, 4), (Rgba{81, 83, 81, 255}));
        EXPECT_EQ(out.rgba(3, y, 4), (Rgba{0, 0, 0, 255}));
    }
}

TEST(ATITCTest, ModeBitGivesOpaqueBlackAndPackedSubtractionWithBorrow)
{
    // Mode bit set: black, c0 - c1 / 4, c0, c1. c0 = (8, 0, 0), c1 = (0, 0, 248): blue goes below zero
    // and borrows from red, 8 - 0 becoming 7 and 0 - 62 becoming 194.
    GuardedOutput out = decode(colourBlock(0x8400, 0x001F, {0, 1, 2, 3}), 4, 4, ATITCDecodeFlag::ATC_RGB);
    EXPECT_EQ(out.rgba(0, 0, 4), (Rgba{0, 0, 0, 255}));  // ATC_RGB has no transparent pixels
    EXPECT_EQ(out.rgba(1, 0, 4), (Rgba{7, 0, 194, 255}));
    EXPECT_EQ(out.rgba(2, 0, 4), (Rgba{8, 0, 0, 255}));
    EXPECT_EQ(out.rgba(3, 0, 4), (Rgba{0, 0, 248, 255}));
}

TEST(ATITCTest, AlphaBlocksGiveExplicitAndInterpolatedAlpha)
{
    // Indices 0 and 2 alternate, so pixel 0 gets mode-bit black and pixel 1 gets c0 (8, 0, 0).
    std::vector<uint8_t> colour = colourBlock(0x8400, 0x001F, {0, 2});

    std::vector<uint8_t> explicitAlpha;
    appendLittleEndian(explicitAlpha, 0x1F1F1F1F1F1F1F1Full, 8);  // nibbles F, 1, F, 1, ...
    GuardedOutput out = decode(concat(explicitAlpha, colour), 4, 4, ATITCDecodeFlag::ATC_EXPLICIT_ALPHA);
    EXPECT_EQ(out.rgba(0, 0, 4), (Rgba{0, 0, 0, 255}));
    // A 4-bit alpha n widens to n times 17: nibble F gives 255 and nibble 1 gives 17.
    EXPECT_EQ(out.rgba(1, 0, 4), (Rgba{8, 0, 0, 17}));

    std::vector<uint8_t> interpolatedAlpha = {255, 0};
    appendLittleEndian(interpolatedAlpha, 0x3 | 0x4 << 3, 6);  // codes 3, 4, then 0
    out = decode(concat(interpolatedAlpha, colour), 4, 4, ATITCDecodeFlag::ATC_INTERPOLATED_ALPHA);
    // With a0 = 255 and a1 = 0, code 3 gives 5 × 255 / 7 = 182 and code 4 gives 4 × 255 / 7 = 145,
    // both truncated. Code 0 is a0 itself.
    EXPECT_EQ(out.rgba(0, 0, 4), (Rgba{0, 0, 0, 182}));
    EXPECT_EQ(out.rgba(1, 0, 4), (Rgba{8, 0, 0, 145}));
    EXPECT_EQ(out.rgba(2, 0, 4), (Rgba{0, 0, 0, 255}));
}

TEST(ATITCTest, SmallLevelsUseTheirBlockAndShortDataIsRefused)
{
    std::vector<uint8_t> block = colourBlock(0x7FFF, 0x0000, {0, 3});
    GuardedOutput corner = decode(block, 2, 2, ATITCDecodeFlag::ATC_RGB);
    // In a 2 x 2 level, pixel (0, 1) is block pixel 4 and pixel (1, 1) is block pixel 5, so they
    // take indices 0 and 3.
    EXPECT_EQ(corner.rgba(0, 1, 2), (Rgba{248, 255, 248, 255}));
    EXPECT_EQ(corner.rgba(1, 1, 2), (Rgba{0, 0, 0, 255}));

    GuardedOutput out(4 * 4 * 4);
    // Interpolated alpha needs 16 bytes per block, and only 8 are given.
    EXPECT_FALSE(atitcDecode(block.data(), block.size(), out.data(), out.size(), 4, 4,
                             ATITCDecodeFlag::ATC_INTERPOLATED_ALPHA));
    EXPECT_FALSE(atitcDecode(block.data(), block.size(), out.data(), out.size(), 5, 4, ATITCDecodeFlag::ATC_RGB));
    EXPECT_FALSE(atitcDecode(block.data(), block.size(), out.data(), out.size() - 4, 4, 4, ATITCDecodeFlag::ATC_RGB));
    // None of the refusals may have written a byte.
    EXPECT_TRUE(out.allEqual(0xCD));
    EXPECT_TRUE(out.guardsIntact());
}

}  // namespace
}  // namespace kite
