#include "kite/render/decoders/PVRTC.h"

#include <algorithm>

#include "kite/core/ByteOrder.h"
#include "kite/render/decoders/ImageByteCount.h"

namespace kite {
namespace {

constexpr int kBlockHeight = 4;
constexpr size_t kBlockBytes = 8;
constexpr size_t kMinimumBlocks = 2;
// Modulation weights are eighths of the way from colour A to colour B.
constexpr int kFullWeight = 8;
constexpr uint8_t kStandardWeights[4] = {0, 3, 5, 8};
// 4 bpp blocks with the mode flag: the two middle values both weigh a half, and the second one makes
// the pixel fully transparent.
constexpr uint8_t kPunchThroughWeights[4] = {0, 4, 4, 8};
constexpr int kPunchThroughValue = 2;

// A colour at the format's precision: 5 bits per colour channel, 4 bits of alpha.
struct LowColour {
    int r, g, b, a;
};

int widen4To5(int value)
{
    return value << 1 | value >> 3;
}

int widen3To5(int value)
{
    return value << 2 | value >> 1;
}

// Colour A: the low 16 bits of the colour word, opaque RGB554 or translucent ARGB3443 by bit 15.
LowColour unpackColourA(uint32_t colourWord)
{
    uint32_t half = colourWord & 0xFFFF;
    if (half & 0x8000)
        return {int((half >> 10) & 31), int((half >> 5) & 31), widen4To5((half >> 1) & 15), 15};
    return {widen4To5((half >> 8) & 15), widen4To5((half >> 4) & 15), widen3To5((half >> 1) & 7),
            int((half >> 12) & 7) << 1};
}

// Colour B: the high 16 bits, opaque RGB555 or translucent ARGB3444 by bit 15.
LowColour unpackColourB(uint32_t colourWord)
{
    uint32_t half = colourWord >> 16;
    if (half & 0x8000)
        return {int((half >> 10) & 31), int((half >> 5) & 31), int(half & 31), 15};
    return {widen4To5((half >> 8) & 15), widen4To5((half >> 4) & 15), widen4To5(half & 15),
            int((half >> 12) & 7) << 1};
}

// How a 2 bpp block in its interpolated mode fills the pixels it stores no value for.
enum class Interpolation { NONE, BOTH, HORIZONTAL, VERTICAL };

struct Block {
    LowColour a, b;
    uint32_t modulation;
    bool modeFlag;
};

Block readBlock(const uint8_t* bytes)
{
    uint32_t colourWord = readLittleEndian32(bytes + 4);
    return {unpackColourA(colourWord), unpackColourB(colourWord), readLittleEndian32(bytes), (colourWord & 1) != 0};
}

struct Modulation {
    uint8_t weight;
    bool punchThrough;
};

// The modulation of a 2 x 2 group of blocks, so that a pixel's neighbours are at hand whichever block
// they lie in.
struct ModulationGrid {
    int blockWidth;
    Modulation cells[2 * kBlockHeight][16];
    Interpolation interpolation[2][2];

    void unpack(const Block& block, PVRTCMode mode, int quadrantX, int quadrantY);
    int weightAt(int x, int y) const;
    bool punchThroughAt(int x, int y) const { return cells[y][x].punchThrough; }
};

void ModulationGrid::unpack(const Block& block, PVRTCMode mode, int quadrantX, int quadrantY)
{
    int originX = quadrantX * blockWidth;
    int originY = quadrantY * kBlockHeight;
    uint32_t bits = block.modulation;
    Interpolation& interpolationMode = interpolation[quadrantY][quadrantX];
    interpolationMode = Interpolation::NONE;

    if (mode == PVRTCMode::FOUR_BPP) {
        for (int i = 0; i < 16; ++i, bits >>= 2) {
            int value = bits & 3;
            Modulation& cell = cells[originY + i / 4][originX + i % 4];
            cell = block.modeFlag ? Modulation{kPunchThroughWeights[value], value == kPunchThroughValue}
                                  : Modulation{kStandardWeights[value], false};
        }
        return;
    }
    if (!block.modeFlag) {
        // One bit per pixel: colour A or colour B.
        for (int i = 0; i < 32; ++i, bits >>= 1)
            cells[originY + i / 8][originX + i % 8] = {uint8_t(bits & 1 ? kFullWeight : 0), false};
        return;
    }
    // Two bits for every other pixel (checkerboard); the others are interpolated from their neighbours.
    // The lowest bit of the first value chooses both directions or one, and then the lowest bit of the
    // centre value (bit 20) which one. Each borrowed bit reads as the bit above it, leaving such values
    // at 0 or 3.
    if (bits & 1) {
        interpolationMode = (bits & (1u << 20)) ? Interpolation::VERTICAL : Interpolation::HORIZONTAL;
        bits = (bits & ~(1u << 20)) | ((bits >> 1) & (1u << 20));
    } else {
        interpolationMode = Interpolation::BOTH;
    }
    bits = (bits & ~1u) | ((bits >> 1) & 1);
    for (int y = 0; y < kBlockHeight; ++y) {
        for (int x = 0; x < 8; ++x) {
            if ((x ^ y) & 1)
                continue;
            cells[originY + y][originX + x] = {kStandardWeights[bits & 3], false};
            bits >>= 2;
        }
    }
}

int ModulationGrid::weightAt(int x, int y) const
{
    Interpolation mode = interpolation[y / kBlockHeight][x / blockWidth];
    if (mode == Interpolation::NONE || ((x ^ y) & 1) == 0)
        return cells[y][x].weight;
    int horizontal = cells[y][x - 1].weight + cells[y][x + 1].weight;
    int vertical = cells[y - 1][x].weight + cells[y + 1][x].weight;
    if (mode == Interpolation::HORIZONTAL)
        return (horizontal + 1) / 2;
    if (mode == Interpolation::VERTICAL)
        return (vertical + 1) / 2;
    return (horizontal + vertical + 2) / 4;
}

// Index of block (x, y) in the data: the bits of x and y interleaved (y in the lower bit of each pair)
// as far as the shorter side reaches, then the remaining bits of the longer side's coordinate.
size_t pvrtcTwiddleUV(size_t blocksAcross, size_t blocksDown, size_t x, size_t y)
{
    size_t shorterSide = std::min(blocksAcross, blocksDown);
    size_t index = 0;
    int shift = 0;
    for (size_t bit = 1; bit < shorterSide; bit <<= 1, ++shift) {
        if (y & bit)
            index |= size_t(1) << (2 * shift);
        if (x & bit)
            index |= size_t(1) << (2 * shift + 1);
    }
    size_t rest = (blocksAcross < blocksDown ? y : x) >> shift;
    return index | rest << (2 * shift);
}

struct Rgba {
    int r, g, b, a;
};

// The low-resolution colour images have one texel at the centre of each block. A pixel at (dx, dy)
// from the centre of p (q to its right, r below, s below right) mixes the four bilinearly; the sum,
// brought to 32 parts, widens 5-bit channels and 4-bit alpha to 8 bits.
Rgba pvrtcInterpolateColours(const LowColour& p, const LowColour& q, const LowColour& r, const LowColour& s, int dx,
                             int dy, int blockWidth)
{
    int wp = (blockWidth - dx) * (kBlockHeight - dy), wq = dx * (kBlockHeight - dy);
    int wr = (blockWidth - dx) * dy, ws = dx * dy;
    int scale = 32 / (blockWidth * kBlockHeight);
    auto mix = [&](int LowColour::*channel) {
        return (p.*channel * wp + q.*channel * wq + r.*channel * wr + s.*channel * ws) * scale;
    };
    int red = mix(&LowColour::r), green = mix(&LowColour::g), blue = mix(&LowColour::b), alpha = mix(&LowColour::a);
    return {(red >> 7) + (red >> 2), (green >> 7) + (green >> 2), (blue >> 7) + (blue >> 2),
            (alpha >> 5) + (alpha >> 1)};
}

bool isPowerOfTwo(int side)
{
    return side > 0 && (side & (side - 1)) == 0;
}

}  // namespace

bool pvrtcDecompress(const uint8_t* encoded, size_t encodedLength, int width, int height, uint8_t* decoded,
                     size_t decodedLength, PVRTCMode mode)
{
    if (mode != PVRTCMode::FOUR_BPP && mode != PVRTCMode::TWO_BPP)
        return false;
    if (width == 0 || height == 0)
        return true;
    if (!isPowerOfTwo(width) || !isPowerOfTwo(height))
        return false;
    int blockWidth = mode == PVRTCMode::FOUR_BPP ? 4 : 8;
    size_t blocksAcross = std::max(size_t(width / blockWidth), kMinimumBlocks);
    size_t blocksDown = std::max(size_t(height / kBlockHeight), kMinimumBlocks);
    size_t decodedBytes = 0, blocks = 0, encodedBytes = 0;
    if (!imageByteCount(width, height, 4, decodedBytes) || !multiplyBytes(blocksAcross, blocksDown, blocks) ||
        !multiplyBytes(blocks, kBlockBytes, encodedBytes))
        return false;
    if (!encoded || !decoded || encodedLength < encodedBytes || decodedLength < decodedBytes)
        return false;

    // The blocks cover at least 2 x 2 blocks: smaller images are the top-left corner of that area.
    size_t coveredWidth = blocksAcross * blockWidth;
    size_t coveredHeight = blocksDown * kBlockHeight;
    ModulationGrid grid{};
    grid.blockWidth = blockWidth;
    auto blockAt = [&](size_t x, size_t y) {
        return readBlock(encoded + pvrtcTwiddleUV(blocksAcross, blocksDown, x, y) * kBlockBytes);
    };

    // Each step decodes the pixels between the centres of four neighbouring blocks (wrapping at the
    // edges), from the centre of the top-left block p to that of the bottom-right block s.
    for (size_t blockY = 0; blockY < blocksDown; ++blockY) {
        for (size_t blockX = 0; blockX < blocksAcross; ++blockX) {
            size_t nextX = (blockX + 1) % blocksAcross, nextY = (blockY + 1) % blocksDown;
            Block p = blockAt(blockX, blockY), q = blockAt(nextX, blockY);
            Block r = blockAt(blockX, nextY), s = blockAt(nextX, nextY);
            grid.unpack(p, mode, 0, 0);
            grid.unpack(q, mode, 1, 0);
            grid.unpack(r, mode, 0, 1);
            grid.unpack(s, mode, 1, 1);

            for (int dy = 0; dy < kBlockHeight; ++dy) {
                size_t row = (blockY * kBlockHeight + kBlockHeight / 2 + dy) % coveredHeight;
                if (row >= size_t(height))
                    continue;
                for (int dx = 0; dx < blockWidth; ++dx) {
                    size_t column = (blockX * blockWidth + blockWidth / 2 + dx) % coveredWidth;
                    if (column >= size_t(width))
                        continue;
                    Rgba colourA = pvrtcInterpolateColours(p.a, q.a, r.a, s.a, dx, dy, blockWidth);
                    Rgba colourB = pvrtcInterpolateColours(p.b, q.b, r.b, s.b, dx, dy, blockWidth);
                    int cellX = blockWidth / 2 + dx, cellY = kBlockHeight / 2 + dy;
                    int weight = grid.weightAt(cellX, cellY);
                    auto blend = [weight](int fromA, int fromB) {
                        return uint8_t((fromA * (kFullWeight - weight) + fromB * weight) / kFullWeight);
                    };
                    uint8_t* out = decoded + (row * size_t(width) + column) * 4;
                    out[0] = blend(colourA.r, colourB.r);
                    out[1] = blend(colourA.g, colourB.g);
                    out[2] = blend(colourA.b, colourB.b);
                    out[3] = grid.punchThroughAt(cellX, cellY) ? 0 : blend(colourA.a, colourB.a);
                }
            }
        }
    }
    return true;
}

}  // namespace kite
