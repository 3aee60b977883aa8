/*
 * Provides the shared steps of the 4 × 4 block decoders. decodeBlocks checks the sizes and walks
 * the blocks in row order, handing each to a format's BlockDecoder. That decoder builds a
 * four-colour palette and calls resolvePixels to pick each pixel's colour and alpha. In the alpha
 * modes an 8-byte alpha half precedes the 8-byte colour half, and colourBlockOf skips past it.
 */
#include "kite/render/decoders/ColourBlocks.h"

#include "kite/core/ByteOrder.h"
#include "kite/render/decoders/ImageByteCount.h"

namespace kite::colourblocks {
namespace {

constexpr int kBlockSide = 4;
constexpr size_t kHalfBlockBytes = 8;

// The eight alphas of an interpolated alpha block, from its two end values: six steps between them
// when the first is larger, otherwise four steps and the values 0 and 255 (so equal ends take the
// second table).
void buildAlphaTable(int a0, int a1, uint8_t table[8])
{
    table[0] = uint8_t(a0);
    table[1] = uint8_t(a1);
    // For example, ends 200 and 60 give table[2] = (6·200 + 60) / 7 = 180, with the next entries
    // stepping down toward 60.
    if (a0 > a1) {
        for (int i = 1; i <= 6; ++i)
            table[i + 1] = uint8_t(((7 - i) * a0 + i * a1) / 7);
        return;
    }
    for (int i = 1; i <= 4; ++i)
        table[i + 1] = uint8_t(((5 - i) * a0 + i * a1) / 5);
    table[6] = 0;
    table[7] = 255;
}

bool isKnownMode(AlphaMode mode)
{
    return mode == AlphaMode::NONE || mode == AlphaMode::EXPLICIT || mode == AlphaMode::INTERPOLATED;
}

}  // namespace

const uint8_t* colourBlockOf(const uint8_t* block, AlphaMode mode)
{
    return mode == AlphaMode::NONE ? block : block + kHalfBlockBytes;
}

uint8_t mixTwoToOne(uint8_t near, uint8_t far)
{
    // This approximates (2·near + far) / 3 by multiplying by 21/64 instead of dividing. For
    // example, near 255 and far 0 give 510 × 21 >> 6 = 167.
    return uint8_t(((2 * near + far) * 21) >> 6);
}

void resolvePixels(const uint8_t* block, AlphaMode mode, const Colour palette[4], Colour pixels[16])
{
    // The two-bit indices follow the two end colours. Pixel i uses bits 2i and 2i+1, with pixel 0
    // at the top left and pixels in row order.
    uint32_t indices = readLittleEndian32(colourBlockOf(block, mode) + 4);
    uint64_t alphaBits = mode == AlphaMode::NONE ? 0 : readLittleEndian64(block);
    uint8_t alphaTable[8] = {};
    if (mode == AlphaMode::INTERPOLATED)
        buildAlphaTable(block[0], block[1], alphaTable);

    for (int i = 0; i < 16; ++i) {
        Colour pixel = palette[(indices >> (2 * i)) & 3];
        // Interpolated alpha skips the two end bytes (16 bits) and takes three bits per pixel.
        // Explicit alpha takes four bits per pixel, scales them by 17 so that 15 becomes 255, and
        // adds the result to the palette's alpha.
        if (mode == AlphaMode::INTERPOLATED)
            pixel.a = alphaTable[(alphaBits >> (16 + 3 * i)) & 7];
        else if (mode == AlphaMode::EXPLICIT)
            pixel.a = uint8_t(pixel.a + ((alphaBits >> (4 * i)) & 15) * 17);
        pixels[i] = pixel;
    }
}

bool decodeBlocks(const uint8_t* encoded, size_t encodedLength, uint8_t* decoded, size_t decodedLength,
                  int width, int height, AlphaMode mode, BlockDecoder decodeBlock)
{
    if (!isKnownMode(mode) || width < 0 || height < 0)
        return false;
    size_t blockBytes = mode == AlphaMode::NONE ? kHalfBlockBytes : 2 * kHalfBlockBytes;
    size_t blocksAcross = (size_t(width) + kBlockSide - 1) / kBlockSide;
    size_t blocksDown = (size_t(height) + kBlockSide - 1) / kBlockSide;
    size_t blocks = 0, encodedBytes = 0, decodedBytes = 0;
    // Any size step its helper rejects returns false before anything is written. For example,
    // width 10 and height 6 in NONE mode need 3 × 2 blocks of 8 bytes, which is 48 encoded bytes
    // and 240 decoded bytes.
    if (!multiplyBytes(blocksAcross, blocksDown, blocks) || !multiplyBytes(blocks, blockBytes, encodedBytes) ||
        !imageByteCount(width, height, 4, decodedBytes))
        return false;
    if (encodedLength < encodedBytes || decodedLength < decodedBytes)
        return false;
    // An image with a zero side succeeds here even with null buffers, since there is nothing to
    // read or write.
    if (blocks == 0)
        return true;
    if (!encoded || !decoded)
        return false;

    const uint8_t* block = encoded;
    for (size_t blockY = 0; blockY < blocksDown; ++blockY) {
        for (size_t blockX = 0; blockX < blocksAcross; ++blockX, block += blockBytes) {
            Colour pixels[16];
            decodeBlock(block, mode, pixels);
            for (size_t y = 0; y < kBlockSide; ++y) {
                size_t row = blockY * kBlockSide + y;
                for (size_t x = 0; x < kBlockSide; ++x) {
                    size_t column = blockX * kBlockSide + x;
                    // Edge blocks are clipped. For width 10, the third column of blocks writes
                    // image columns 8 and 9 and drops 10 and 11.
                    if (row >= size_t(height) || column >= size_t(width))
                        continue;
                    const Colour& pixel = pixels[y * kBlockSide + x];
                    uint8_t* out = decoded + (row * size_t(width) + column) * 4;
                    out[0] = pixel.r;
                    out[1] = pixel.g;
                    out[2] = pixel.b;
                    out[3] = pixel.a;
                }
            }
        }
    }
    return true;
}

}  // namespace kite::colourblocks
