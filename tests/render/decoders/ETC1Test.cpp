/*
 * Checks the ETC1 image decoder and the PKM header readers. etcBlock builds 8-byte blocks from a
 * 4-byte head and a grid of 2-bit indices. etc1DecodeImage decodes them into guarded buffers at 3
 * or 2 bytes per pixel with a byte stride. The tests compare pixels, count untouched bytes to
 * check clipping, and expect -1 with no writes for bad arguments. pkmHeader builds 16-byte
 * big-endian headers for the validity and size readers.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "kite/render/decoders/ETC1.h"
#include "tests/render/decoders/GuardedOutput.h"

namespace kite {
namespace {

using test::GuardedOutput;
using Rgb = std::array<int, 3>;

// An ETC1 block from its first four bytes (colours, tables, mode bits) and the 2-bit index of each
// pixel, given as rows: index[y][x].
std::vector<uint8_t> etcBlock(std::array<uint8_t, 4> head, const std::array<std::array<int, 4>, 4>& index)
{
    uint32_t bits = 0;
    // Index bits are stored column by column. Pixel (x, y) is bit x * 4 + y, with its low bit in
    // the lower 16 bits and its high bit 16 places above: index 3 at (1, 2) sets bits 6 and 22.
    // The word is then emitted most significant byte first.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            int bit = x * 4 + y;
            bits |= uint32_t(index[y][x] >> 1) << (16 + bit) | uint32_t(index[y][x] & 1) << bit;
        }
    return {head[0], head[1], head[2], head[3], uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8),
            uint8_t(bits)};
}

Rgb rgbAt(const GuardedOutput& out, int x, int y, size_t stride)
{
    // The stride is in bytes and pixels are taken as 3 bytes, so this suits only 3-byte output.
    const uint8_t* p = out.data() + y * stride + x * 3;
    return {p[0], p[1], p[2]};
}

// Individual mode, no flip: left half base (136, 68, 0) with table 0 {2, 8, -2, -8}, right half base
// (255, 0, 170) with table 7 {47, 183, -47, -183}. Rows use index 0, 1, 2, 3.
const std::vector<uint8_t> kIndividualBlock =
    etcBlock({0x8F, 0x40, 0x0A, 0x1C}, {{{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}}});

TEST(ETC1Test, IndividualModeAppliesEachHalfsTableWithClamping)
{
    GuardedOutput out(4 * 4 * 3);
    ASSERT_EQ(etc1DecodeImage(kIndividualBlock.data(), 8, out.data(), out.size(), 4, 4, 3, 12), 0);
    // Row y uses index y. On the left, index 0 gives 136 + 2 = 138 and index 3 gives 0 - 8,
    // clamped to 0. On the right, 170 + 47 = 217, 255 + 47 clamps to 255, and 255 - 183 = 72.
    const Rgb left[4] = {{138, 70, 2}, {144, 76, 8}, {134, 66, 0}, {128, 60, 0}};
    const Rgb right[4] = {{255, 47, 217}, {255, 183, 255}, {208, 0, 123}, {72, 0, 0}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(rgbAt(out, x, y, 12), x < 2 ? left[y] : right[y]) << x << "," << y;
    EXPECT_TRUE(out.guardsIntact());
}

TEST(ETC1Test, DifferentialModeWithFlipSplitsTopAndBottom)
{
    // Base 5-bit (10, 0, 31), deltas (-1, +3, -4); tables 1 {5, ...} and 2 {9, ...}; flip bit set.
    std::vector<uint8_t> block = etcBlock({0x57, 0x03, 0xFC, 0x2B}, {});
    GuardedOutput out(4 * 4 * 3);
    ASSERT_EQ(etc1DecodeImage(block.data(), block.size(), out.data(), out.size(), 4, 4, 3, 12), 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(rgbAt(out, x, y, 12), y < 2 ? (Rgb{87, 5, 255}) : (Rgb{83, 33, 231})) << x << "," << y;
}

TEST(ETC1Test, Rgb565OutputPacksTheSameColours)
{
    GuardedOutput rgb(4 * 4 * 3), packed(4 * 4 * 2);
    ASSERT_EQ(etc1DecodeImage(kIndividualBlock.data(), 8, rgb.data(), rgb.size(), 4, 4, 3, 12), 0);
    ASSERT_EQ(etc1DecodeImage(kIndividualBlock.data(), 8, packed.data(), packed.size(), 4, 4, 2, 8), 0);
    for (int i = 0; i < 16; ++i) {
        const uint8_t* c = rgb.data() + i * 3;
        // Strides 12 and 8 leave no padding, so pixel i sits at i * 3 and at i * 2, and the packed
        // value is read little-endian. For example, pixel 0 (138, 70, 2) packs to 17 << 11 | 17 <<
        // 5 | 0.
        uint16_t value = uint16_t(packed.data()[i * 2] | packed.data()[i * 2 + 1] << 8);
        EXPECT_EQ(value, (c[0] >> 3) << 11 | (c[1] >> 2) << 5 | c[2] >> 3) << "pixel " << i;
    }
    EXPECT_TRUE(packed.guardsIntact());
}

TEST(ETC1Test, PartialBlocksWriteOnlyPixelsInsideTheImage)
{
    // 6x6 reads 2 x 2 blocks and writes 36 pixels; rows padded to 20 bytes keep their padding.
    std::vector<uint8_t> data;
    for (int i = 0; i < 4; ++i)
        data.insert(data.end(), kIndividualBlock.begin(), kIndividualBlock.end());
    const size_t stride = 20;
    // The last row needs only its 18 pixel bytes, not a full stride.
    GuardedOutput out(5 * stride + 6 * 3);
    ASSERT_EQ(etc1DecodeImage(data.data(), data.size(), out.data(), out.size(), 6, 6, 3, stride), 0);
    EXPECT_EQ(rgbAt(out, 5, 5, stride), (Rgb{144, 76, 8}));  // block (1, 1), x 1, y 1
    size_t untouched = 0;
    for (size_t i = 0; i < out.size(); ++i)
        untouched += out.data()[i] == 0xCD;
    // Only the 2 padding bytes after each of the first five rows keep the fill value.
    EXPECT_EQ(untouched, 5 * (stride - 18));
    EXPECT_TRUE(out.guardsIntact());

    // Data one byte short of four blocks is refused.
    EXPECT_EQ(etc1DecodeImage(data.data(), data.size() - 1, out.data(), out.size(), 6, 6, 3, stride), -1);
}

TEST(ETC1Test, RefusesBadArgumentsWithoutWriting)
{
    GuardedOutput out(4 * 4 * 3);
    const uint8_t* block = kIndividualBlock.data();
    EXPECT_EQ(etc1DecodeImage(block, 8, out.data(), out.size(), 4, 4, 4, 16), -1);  // pixel size
    EXPECT_EQ(etc1DecodeImage(block, 8, out.data(), out.size(), 4, 4, 3, 11), -1);  // stride below a row
    EXPECT_EQ(etc1DecodeImage(block, 7, out.data(), out.size(), 4, 4, 3, 12), -1);
    EXPECT_EQ(etc1DecodeImage(block, 8, out.data(), out.size() - 1, 4, 4, 3, 12), -1);
    EXPECT_EQ(etc1DecodeImage(block, 8, out.data(), out.size(), -4, 4, 3, 12), -1);
    // A height this large asks for far more than the data and the output hold.
    EXPECT_EQ(etc1DecodeImage(block, 8, out.data(), out.size(), 4, 0x40000000, 3, 12), -1);
    EXPECT_TRUE(out.allEqual(0xCD));
    EXPECT_TRUE(out.guardsIntact());
}

std::vector<uint8_t> pkmHeader(uint16_t format, uint16_t encodedWidth, uint16_t encodedHeight, uint16_t width,
                               uint16_t height)
{
    // The six magic bytes come first, then format, padded width, padded height, width and height,
    // each big-endian, for 16 bytes in all.
    std::vector<uint8_t> header = {'P', 'K', 'M', ' ', '1', '0'};
    for (uint16_t value : {format, encodedWidth, encodedHeight, width, height}) {
        header.push_back(uint8_t(value >> 8));
        header.push_back(uint8_t(value));
    }
    return header;
}

TEST(ETC1Test, PkmHeaderIsCheckedAndReadBigEndian)
{
    // The padded sides 260 and 8 are 257 and 5 rounded up to a multiple of 4.
    std::vector<uint8_t> header = pkmHeader(0, 260, 8, 257, 5);
    EXPECT_TRUE(etc1PkmIsValid(header.data(), header.size()));
    EXPECT_EQ(etc1PkmGetWidth(header.data(), header.size()), 257);
    EXPECT_EQ(etc1PkmGetHeight(header.data(), header.size()), 5);

    EXPECT_FALSE(etc1PkmIsValid(pkmHeader(1, 8, 8, 8, 8).data(), 16));  // not plain ETC1
    EXPECT_FALSE(etc1PkmIsValid(pkmHeader(0, 4, 8, 8, 8).data(), 16));  // padded size below size
    EXPECT_FALSE(etc1PkmIsValid(pkmHeader(0, 12, 8, 8, 8).data(), 16)); // padding of a whole block
    std::vector<uint8_t> wrongVersion = pkmHeader(0, 8, 8, 8, 8);
    // Byte 5 is the second version character.
    wrongVersion[5] = '1';
    EXPECT_FALSE(etc1PkmIsValid(wrongVersion.data(), 16));

    // A header cut short is neither valid nor read.
    EXPECT_FALSE(etc1PkmIsValid(header.data(), 15));
    EXPECT_EQ(etc1PkmGetWidth(header.data(), 15), 0);
    EXPECT_EQ(etc1PkmGetHeight(header.data(), 15), 0);
}

}  // namespace
}  // namespace kite
