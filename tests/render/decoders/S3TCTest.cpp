#include <gtest/gtest.h>

#include <vector>

#include "kite/render/decoders/S3TC.h"
#include "tests/render/decoders/BlockBytes.h"
#include "tests/render/decoders/GuardedOutput.h"

namespace kite {
namespace {

using test::appendLittleEndian;
using test::colourBlock;
using test::concat;
using test::GuardedOutput;
using test::Rgba;

GuardedOutput decode(const std::vector<uint8_t>& encoded, int width, int height, S3TCDecodeFlag mode)
{
    return test::decodeRgba(s3tcDecode, encoded, width, height, mode);
}

TEST(S3TCTest, Dxt1FourColourBlockInterpolatesThirds)
{
    // White (0xFFFF: the five and six bits widen to 255 by bit replication) to black; indices 0, 1, 2, 3
    // across each row. The thirds round to the nearest level.
    GuardedOutput out = decode(colourBlock(0xFFFF, 0x0000, {0, 1, 2, 3}), 4, 4, S3TCDecodeFlag::DXT1);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(out.rgba(0, y, 4), (Rgba { 255, 255, 255, 255 }));
        EXPECT_EQ(out.rgba(1, y, 4), (Rgba{0, 0, 0, 255}));
        EXPECT_EQ(out.rgba(2, y, 4), (Rgba { 170, 170, 170, 255 }));
        EXPECT_EQ(out.rgba(3, y, 4), (Rgba { 85, 85, 85, 255 }));
    }
}

TEST(S3TCTest, Dxt1ThreeColourBlockAveragesAndHasTransparentBlack)
{
    // c0 (blue) <= c1 (red) selects the three-colour palette.
    GuardedOutput out = decode(colourBlock(0x001F, 0xF800, {0, 1, 2, 3}), 4, 4, S3TCDecodeFlag::DXT1);
    EXPECT_EQ(out.rgba(0, 0, 4), (Rgba { 0, 0, 255, 255 }));
    EXPECT_EQ(out.rgba(1, 0, 4), (Rgba { 255, 0, 0, 255 }));
    EXPECT_EQ(out.rgba(2, 0, 4), (Rgba { 128, 0, 128, 255 }));
    EXPECT_EQ(out.rgba(3, 0, 4), (Rgba{0, 0, 0, 0}));
}

TEST(S3TCTest, Dxt3TakesExplicitAlphaAndAlwaysFourColours)
{
    // Nibbles per pixel: 0xF, 0x1, 0x0, 0x8 repeating; c0 <= c1 still gives four colours.
    std::vector<uint8_t> alpha;
    appendLittleEndian(alpha, 0x801F801F801F801Full, 8);
    GuardedOutput out =
        decode(concat(alpha, colourBlock(0x0000, 0xFFFF, {3, 3, 3, 0})), 4, 4, S3TCDecodeFlag::DXT3);
    EXPECT_EQ(out.rgba(0, 0, 4), (Rgba { 170, 170, 170, 255 }));
    EXPECT_EQ(out.rgba(1, 1, 4), (Rgba { 170, 170, 170, 17 }));
    EXPECT_EQ(out.rgba(2, 2, 4), (Rgba { 170, 170, 170, 0 }));
    EXPECT_EQ(out.rgba(3, 3, 4), (Rgba{0, 0, 0, 136}));
}

TEST(S3TCTest, Dxt5InterpolatesAlphaInBothTableModes)
{
    struct Case {
        uint8_t a0, a1;
        std::array<int, 8> expected;  // alpha for codes 0..7
    };
    const Case cases[] = {
        { 255, 0, { 255, 0, 218, 182, 145, 109, 72, 36 } },
        { 10, 110, { 10, 110, 30, 50, 70, 90, 0, 255 } },
        // Equal ends take the second table, with its 0 and 255.
        { 100, 100, { 100, 100, 100, 100, 100, 100, 0, 255 } },
    };
    for (const Case& c : cases) {
        // Codes 0..7 for the first eight pixels, then again for the last eight.
        uint64_t codes = 0;
        for (int i = 0; i < 16; ++i)
            codes |= uint64_t(i % 8) << (3 * i);
        std::vector<uint8_t> alpha = {c.a0, c.a1};
        appendLittleEndian(alpha, codes, 6);
        GuardedOutput out = decode(concat(alpha, colourBlock(0xF800, 0xF800, {0})), 4, 4, S3TCDecodeFlag::DXT5);
        for (int i = 0; i < 16; ++i) {
            SCOPED_TRACE(testing::Message() << "a0 " << int(c.a0) << " pixel " << i);
            EXPECT_EQ(out.rgba(i % 4, i / 4, 4), (Rgba { 255, 0, 0, c.expected[i % 8] }));
        }
    }
}

// Four solid DXT1 blocks: red, green, blue, white, in file (row) order.
std::vector<uint8_t> fourSolidBlocks()
{
    std::vector<uint8_t> data;
    for (uint16_t colour : {0xF800, 0x07E0, 0x001F, 0xFFFF})
        data = concat(data, colourBlock(colour, 0, {0}));
    return data;
}

const Rgba kBlockColours[4] = { { 255, 0, 0, 255 }, { 0, 255, 0, 255 }, { 0, 0, 255, 255 }, { 255, 255, 255, 255 } };

TEST(S3TCTest, BlocksLandInRowOrderAndPartialBlocksAreClipped)
{
    // 8x8 has whole blocks; 6x6 and 5x7 cut the right and bottom blocks; 2x2 and 1x1 (small mipmap levels)
    // use a part of the first block only.
    struct Case {
        int width, height, blocksAcross;
    };
    for (const Case& c : {Case{8, 8, 2}, Case{6, 6, 2}, Case{5, 7, 2}, Case{2, 2, 1}, Case{1, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        std::vector<uint8_t> data = fourSolidBlocks();
        if (c.blocksAcross == 1)
            data.resize(8);
        GuardedOutput out = decode(data, c.width, c.height, S3TCDecodeFlag::DXT1);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(out.rgba(x, y, c.width), kBlockColours[(y / 4) * 2 + x / 4]) << x << "," << y;
    }
}

TEST(S3TCTest, RefusesShortBuffersNegativeSidesAndUnknownModes)
{
    std::vector<uint8_t> data = fourSolidBlocks();  // exactly what 8x8 DXT1 needs
    GuardedOutput out(8 * 8 * 4);
    EXPECT_FALSE(s3tcDecode(data.data(), data.size() - 1, out.data(), out.size(), 8, 8, S3TCDecodeFlag::DXT1));
    EXPECT_FALSE(s3tcDecode(data.data(), data.size(), out.data(), out.size() - 1, 8, 8, S3TCDecodeFlag::DXT1));
    // DXT5 blocks are twice as long.
    EXPECT_FALSE(s3tcDecode(data.data(), data.size(), out.data(), out.size(), 8, 8, S3TCDecodeFlag::DXT5));
    EXPECT_FALSE(s3tcDecode(data.data(), data.size(), out.data(), out.size(), -4, 8, S3TCDecodeFlag::DXT1));
    EXPECT_FALSE(s3tcDecode(data.data(), data.size(), out.data(), out.size(), 8, 8, S3TCDecodeFlag(2)));
    // Sides whose byte count does not fit in memory are refused, not wrapped around.
    EXPECT_FALSE(s3tcDecode(data.data(), data.size(), out.data(), out.size(), 0x7FFFFFFF, 0x7FFFFFFF,
                            S3TCDecodeFlag::DXT1));
    EXPECT_TRUE(out.allEqual(0xCD));
    EXPECT_TRUE(out.guardsIntact());

    // An empty level reads and writes nothing.
    EXPECT_TRUE(s3tcDecode(nullptr, 0, nullptr, 0, 0, 4, S3TCDecodeFlag::DXT1));
}

}  // namespace
}  // namespace kite
