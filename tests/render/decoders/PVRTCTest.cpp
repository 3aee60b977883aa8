#include <gtest/gtest.h>

#include <vector>

#include "kite/render/decoders/PVRTC.h"
#include "tests/render/decoders/BlockBytes.h"
#include "tests/render/decoders/GuardedOutput.h"

namespace kite {
namespace {

using test::appendLittleEndian;
using test::GuardedOutput;
using test::Rgba;

// Opaque colours at the format's precision: A is RGB554, B is RGB555.
uint32_t opaqueA(int r, int g, int b4)
{
    return 0x8000u | r << 10 | g << 5 | b4 << 1;
}

uint32_t opaqueB(int r, int g, int b)
{
    return (0x8000u | r << 10 | g << 5 | b) << 16;
}

constexpr uint32_t kModeFlag = 1;
const uint32_t kRedToBlue = opaqueA(31, 0, 0) | opaqueB(0, 0, 31);

// `count` copies of one block: with all blocks alike, the colours are flat and each pixel shows its own
// modulation.
std::vector<uint8_t> sameBlocks(uint32_t modulation, uint32_t colours, int count)
{
    std::vector<uint8_t> data;
    for (int i = 0; i < count; ++i) {
        appendLittleEndian(data, modulation, 4);
        appendLittleEndian(data, colours, 4);
    }
    return data;
}

GuardedOutput decode(const std::vector<uint8_t>& data, int width, int height, PVRTCMode mode)
{
    GuardedOutput out(size_t(width) * height * 4);
    EXPECT_TRUE(pvrtcDecompress(data.data(), data.size(), width, height, out.data(), out.size(), mode));
    EXPECT_TRUE(out.guardsIntact());
    return out;
}

TEST(PVRTCTest, FourBppModulationBlendsColourAToColourB)
{
    struct Case {
        const char* name;
        uint32_t flag;
        Rgba byValue[4];
    };
    const Case cases[] = {
        {"standard", 0, {{255, 0, 0, 255}, {159, 0, 95, 255}, {95, 0, 159, 255}, {0, 0, 255, 255}}},
        {"punch-through", kModeFlag, {{255, 0, 0, 255}, {127, 0, 127, 255}, {127, 0, 127, 0}, {0, 0, 255, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Modulation values 0, 1, 2, 3 across every row.
        GuardedOutput out = decode(sameBlocks(0xE4E4E4E4, kRedToBlue | c.flag, 4), 8, 8, PVRTCMode::FOUR_BPP);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(out.rgba(x, y, 8), c.byValue[x % 4]) << x << "," << y;
    }
}

TEST(PVRTCTest, TranslucentColoursKeepTheirThreeBitAlpha)
{
    // A: alpha 7, red 15 (ARGB3443); B: alpha 3, green 15 (ARGB3444).
    uint32_t colours = 0x7F00u | 0x30F0u << 16;
    GuardedOutput allA = decode(sameBlocks(0x00000000, colours, 4), 8, 8, PVRTCMode::FOUR_BPP);
    GuardedOutput allB = decode(sameBlocks(0xFFFFFFFF, colours, 4), 8, 8, PVRTCMode::FOUR_BPP);
    EXPECT_EQ(allA.rgba(5, 3, 8), (Rgba{255, 0, 0, 238}));
    EXPECT_EQ(allB.rgba(5, 3, 8), (Rgba{0, 255, 0, 102}));
}

// One block per colour word, in data order, with modulation 0 (colour A only).
std::vector<uint8_t> flatBlocks(const std::vector<uint32_t>& colours)
{
    std::vector<uint8_t> data;
    for (uint32_t colour : colours)
        appendLittleEndian(data, uint64_t(colour) << 32, 8);
    return data;
}

// The same colour as A and B, from 5-bit channels (A keeps the top 4 bits of blue).
uint32_t flat(int r, int g, int b)
{
    return opaqueA(r, g, b >> 1) | opaqueB(r, g, b);
}

TEST(PVRTCTest, ColoursInterpolateBetweenBlockCentresAndWrap)
{
    // Twiddled order of 2 x 2 blocks: (0, 0), (0, 1), (1, 0), (1, 1).
    std::vector<uint8_t> data = flatBlocks({flat(31, 0, 0), flat(0, 31, 0), flat(0, 0, 31), flat(31, 31, 31)});
    GuardedOutput out = decode(data, 8, 8, PVRTCMode::FOUR_BPP);
    EXPECT_EQ(out.rgba(2, 2, 8), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(out.rgba(2, 6, 8), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(out.rgba(6, 2, 8), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(out.rgba(6, 6, 8), (Rgba{255, 255, 255, 255}));
    // Halfway between the red and blue centres.
    EXPECT_EQ(out.rgba(4, 2, 8), (Rgba{127, 0, 127, 255}));
    // The corner lies between all four centres once the image wraps.
    EXPECT_EQ(out.rgba(0, 0, 8), (Rgba{127, 127, 127, 255}));
}

TEST(PVRTCTest, RectangularImagesTwiddleTheShorterSideThenAppendTheLonger)
{
    struct Case {
        int width, height;
        int blockX[8], blockY[8];  // position of the k-th block of the data
    };
    const Case cases[] = {
        {16, 8, {0, 0, 1, 1, 2, 2, 3, 3}, {0, 1, 0, 1, 0, 1, 0, 1}},
        {8, 16, {0, 0, 1, 1, 0, 0, 1, 1}, {0, 1, 0, 1, 2, 3, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        std::vector<uint32_t> colours;
        for (int k = 0; k < 8; ++k)
            colours.push_back(flat(k * 4, 0, 0));
        GuardedOutput out = decode(flatBlocks(colours), c.width, c.height, PVRTCMode::FOUR_BPP);
        for (int k = 0; k < 8; ++k) {
            int red = k * 4;
            EXPECT_EQ(out.rgba(c.blockX[k] * 4 + 2, c.blockY[k] * 4 + 2, c.width)[0], red << 3 | red >> 2)
                << "block " << k;
        }
    }
}

TEST(PVRTCTest, TwoBppDirectModeUsesOneBitPerPixel)
{
    GuardedOutput out = decode(sameBlocks(0xAAAAAAAA, kRedToBlue, 4), 16, 8, PVRTCMode::TWO_BPP);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(out.rgba(x, y, 16), x % 2 ? (Rgba{0, 0, 255, 255}) : (Rgba{255, 0, 0, 255})) << x << "," << y;
}

// A blend of red (colour A) and blue (colour B) at `weight` eighths.
Rgba redToBlue(int weight)
{
    return {255 * (8 - weight) / 8, 0, 255 * weight / 8, 255};
}

TEST(PVRTCTest, TwoBppInterpolatedModesFillTheOtherPixelsFromNeighbours)
{
    // Stored (checkerboard) values by row: 3 1 3 1 (weights 8 3 8 3), 1 1 1 1, 3 3 3 3, 0 0 0 0. The low
    // bit of the first value and of the centre value (bit 20) choose the mode and read as their high
    // bit. Pixel (1, 0) has stored neighbours 8 and 3 left and right, 0 and 3 above and below; pixel
    // (0, 1) has 3 and 3, and 8 and 8. Every mode's rounding shows in one of them.
    struct Case {
        const char* name;
        uint32_t modulation;
        int weightAt10, weightAt01;
    };
    const Case cases[] = {
        {"both", 0x00FF5576, (11 + 3 + 2) / 4, (6 + 16 + 2) / 4},
        {"horizontal", 0x00EF5577, (11 + 1) / 2, (6 + 1) / 2},
        {"vertical", 0x00FF5577, (3 + 1) / 2, (16 + 1) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuardedOutput out = decode(sameBlocks(c.modulation, kRedToBlue | kModeFlag, 4), 16, 8, PVRTCMode::TWO_BPP);
        EXPECT_EQ(out.rgba(0, 0, 16), redToBlue(8));
        EXPECT_EQ(out.rgba(2, 0, 16), redToBlue(3));
        EXPECT_EQ(out.rgba(1, 1, 16), redToBlue(3));
        EXPECT_EQ(out.rgba(4, 2, 16), redToBlue(8));  // the centre value, whose low bit was borrowed
        EXPECT_EQ(out.rgba(1, 0, 16), redToBlue(c.weightAt10));
        EXPECT_EQ(out.rgba(0, 1, 16), redToBlue(c.weightAt01));
        EXPECT_EQ(out.rgba(9, 4, 16), redToBlue(c.weightAt10));  // the same place in another block
    }
}

TEST(PVRTCTest, SmallImagesAreTheCornerOfTwoByTwoBlocks)
{
    std::vector<uint8_t> data = sameBlocks(0xE4E4E4E4, kRedToBlue, 4);
    GuardedOutput fourBpp = decode(data, 4, 2, PVRTCMode::FOUR_BPP);
    EXPECT_EQ(fourBpp.rgba(3, 1, 4), (Rgba{0, 0, 255, 255}));
    GuardedOutput twoBpp = decode(data, 1, 1, PVRTCMode::TWO_BPP);
    EXPECT_EQ(twoBpp.rgba(0, 0, 1), (Rgba{255, 0, 0, 255}));
}

TEST(PVRTCTest, RefusesWhatItCannotDecodeWithoutWriting)
{
    std::vector<uint8_t> data = sameBlocks(0, kRedToBlue, 8);  // exactly what 8 x 16 at 4 bpp needs
    decode(data, 8, 16, PVRTCMode::FOUR_BPP);
    GuardedOutput out(8 * 16 * 4);
    auto refuses = [&](size_t encodedLength, int width, int height, size_t decodedLength, PVRTCMode mode) {
        return !pvrtcDecompress(data.data(), encodedLength, width, height, out.data(), decodedLength, mode);
    };
    EXPECT_TRUE(refuses(63, 8, 16, out.size(), PVRTCMode::FOUR_BPP));
    EXPECT_TRUE(refuses(64, 8, 16, out.size() - 1, PVRTCMode::FOUR_BPP));
    EXPECT_TRUE(refuses(64, 12, 8, out.size(), PVRTCMode::FOUR_BPP));  // not a power of two
    EXPECT_TRUE(refuses(64, 8, -8, out.size(), PVRTCMode::FOUR_BPP));
    EXPECT_TRUE(refuses(64, 8, 8, out.size(), PVRTCMode(2)));
    EXPECT_TRUE(out.allEqual(0xCD));
    EXPECT_TRUE(out.guardsIntact());
}

}  // namespace
}  // namespace kite
