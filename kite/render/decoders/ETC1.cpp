/*
 * Decodes ETC1 image data into RGB888 or RGB565 rows and reads PKM header fields. etc1DecodeImage
 * checks every size with overflow-checked arithmetic before reading or writing any byte. It then
 * walks the 8-byte blocks in row order: etc1DecodeBlock derives two base colours,
 * etc1DecodeSubblock adds a per-half modifier to each pixel, and writePixel stores only the pixels
 * that fall inside the image.
 */
#include "kite/render/decoders/ETC1.h"

#include <algorithm>
#include <cstring>

#include "kite/core/ByteOrder.h"
#include "kite/render/decoders/ImageByteCount.h"

namespace kite {
namespace {

constexpr int kBlockSide = 4;
constexpr size_t kBlockBytes = 8;

// Intensity modifiers per table, for pixel index values 0 to 3.
constexpr int kModifiers[8][4] = {
    {2, 8, -2, -8},       {5, 17, -5, -17},     {9, 29, -9, -29},     {13, 42, -13, -42},
    {18, 60, -18, -60},   {24, 80, -24, -80},   {33, 106, -33, -106}, {47, 183, -47, -183},
};

// A 3-bit two's-complement delta indexed by its raw bits: 4 to 7 stand for -4 to -1.
constexpr int kDeltas[8] = {0, 1, 2, 3, -4, -3, -2, -1};

int expand4(int value)
{
    // Repeats the nibble, so 0xA becomes 0xAA (170) and 15 becomes 255.
    return value << 4 | value;
}

// Differential mode adds a 3-bit signed delta to a 5-bit base; the sum wraps within 5 bits.
int expand5(int value)
{
    value &= 31;
    // Example: base 30 plus delta 3 gives 33, which masks to 1 and widens to 8; 31 widens to 255.
    return value << 3 | value >> 2;
}

// Writes one half of a block: the base colour plus the table's modifier, for the 8 pixels of the half.
void etc1DecodeSubblock(const int base[3], int table, uint32_t indexBits, bool flipped, int half,
                        uint8_t rgb[kBlockSide][kBlockSide][3])
{
    for (int i = 0; i < 8; ++i) {
        // Halves are two columns wide, or two rows high when flipped.
        int x = flipped ? i % 4 : half * 2 + i % 2;
        // Unflipped, half 0 is columns 0-1 and i walks down them in pairs; flipped, half 0 is rows
        // 0-1 with four pixels per row.
        int y = flipped ? half * 2 + i / 4 : i / 2;
        // Index bits are stored by column: pixel (x, y) is bit x * 4 + y of each 16-bit plane.
        int bit = x * 4 + y;
        // The high plane gives the index's upper bit. Example: pixel (1, 2) uses bit 6 and bit 22;
        // if only bit 22 is set, the index is 2, a small negative modifier.
        int index = ((indexBits >> (bit + 16)) & 1) << 1 | ((indexBits >> bit) & 1);
        int modifier = kModifiers[table][index];
        for (int channel = 0; channel < 3; ++channel)
            rgb[y][x][channel] = uint8_t(std::clamp(base[channel] + modifier, 0, 255));
    }
}

void etc1DecodeBlock(const uint8_t* block, uint8_t rgb[kBlockSide][kBlockSide][3])
{
    // Byte 3 holds half 0's table in bits 7-5, half 1's table in bits 4-2, then the differential
    // flag and the flip flag.
    bool differential = block[3] & 2;
    bool flipped = block[3] & 1;
    int base0[3], base1[3];
    for (int channel = 0; channel < 3; ++channel) {
        int byte = block[channel];
        if (differential) {
            base0[channel] = expand5(byte >> 3);
            // The top five bits are the base and the low three bits select the delta for the
            // second half.
            base1[channel] = expand5((byte >> 3) + kDeltas[byte & 7]);
        } else {
            base0[channel] = expand4(byte >> 4);
            base1[channel] = expand4(byte & 15);
        }
    }
    // Read big-endian, so bytes 4-5 form the upper index plane and bytes 6-7 the lower one.
    uint32_t indexBits = uint32_t(block[4]) << 24 | uint32_t(block[5]) << 16 | uint32_t(block[6]) << 8 | block[7];
    etc1DecodeSubblock(base0, block[3] >> 5, indexBits, flipped, 0, rgb);
    etc1DecodeSubblock(base1, (block[3] >> 2) & 7, indexBits, flipped, 1, rgb);
}

void writePixel(const uint8_t rgb[3], int pixelSize, uint8_t* out)
{
    if (pixelSize == 3) {
        std::memcpy(out, rgb, 3);
        return;
    }
    // Packs R5 G6 B5 low byte first: blue and the low three green bits go here, red and the top
    // three green bits go next. White gives 0xFF 0xFF.
    out[0] = uint8_t(((rgb[1] << 3) & 0xE0) | (rgb[2] >> 3));
    out[1] = uint8_t((rgb[0] & 0xF8) | (rgb[1] >> 5));
}

}  // namespace

int etc1DecodeImage(const uint8_t* encoded, size_t encodedLength, uint8_t* decoded, size_t decodedLength,
                    int width, int height, int pixelSize, size_t stride)
{
    if ((pixelSize != 2 && pixelSize != 3) || width < 0 || height < 0)
        return -1;
    size_t rowBytes = 0;
    // rowBytes is width x pixelSize; a smaller stride would make rows overlap.
    if (!imageByteCount(width, 1, size_t(pixelSize), rowBytes) || stride < rowBytes)
        return -1;
    // An empty image succeeds before any pointer is checked, so null buffers are accepted here.
    if (width == 0 || height == 0)
        return 0;
    size_t blocksAcross = (size_t(width) + kBlockSide - 1) / kBlockSide;
    size_t blocksDown = (size_t(height) + kBlockSide - 1) / kBlockSide;
    size_t blocks = 0, encodedBytes = 0, decodedBytes = 0;
    // The last row needs only rowBytes. Example: width 5, height 6, RGB888, stride 16 needs 4
    // blocks (32 bytes) and 5 x 16 + 15 = 95 decoded bytes.
    if (!multiplyBytes(blocksAcross, blocksDown, blocks) || !multiplyBytes(blocks, kBlockBytes, encodedBytes) ||
        !multiplyBytes(size_t(height) - 1, stride, decodedBytes) ||
        __builtin_add_overflow(decodedBytes, rowBytes, &decodedBytes))
        return -1;
    if (!encoded || !decoded || encodedLength < encodedBytes || decodedLength < decodedBytes)
        return -1;

    const uint8_t* block = encoded;
    for (size_t blockY = 0; blockY < blocksDown; ++blockY) {
        for (size_t blockX = 0; blockX < blocksAcross; ++blockX, block += kBlockBytes) {
            uint8_t rgb[kBlockSide][kBlockSide][3];
            etc1DecodeBlock(block, rgb);
            for (size_t y = 0; y < kBlockSide; ++y) {
                size_t row = blockY * kBlockSide + y;
                for (size_t x = 0; x < kBlockSide; ++x) {
                    size_t column = blockX * kBlockSide + x;
                    // Edge blocks are decoded whole, but pixels past the width or height are
                    // dropped.
                    if (row < size_t(height) && column < size_t(width))
                        writePixel(rgb[y][x], pixelSize, decoded + row * stride + column * size_t(pixelSize));
                }
            }
        }
    }
    return 0;
}

bool etc1PkmIsValid(const uint8_t* header, size_t length)
{
    if (!header || length < ETC_PKM_HEADER_SIZE || std::memcmp(header, "PKM 10", 6) != 0)
        return false;
    uint16_t format = readBigEndian16(header + 6);
    uint16_t encodedWidth = readBigEndian16(header + 8);
    uint16_t encodedHeight = readBigEndian16(header + 10);
    uint16_t width = readBigEndian16(header + 12);
    uint16_t height = readBigEndian16(header + 14);
    // The padded sides may exceed the real ones by 0 to 3. Example: width 5 accepts an encoded
    // width of 8 but rejects 9.
    return format == 0 && encodedWidth >= width && encodedHeight >= height && encodedWidth - width < kBlockSide &&
           encodedHeight - height < kBlockSide;
}

uint16_t etc1PkmGetWidth(const uint8_t* header, size_t length)
{
    // Reads the field without checking the magic bytes; etc1PkmIsValid does that check.
    return header && length >= ETC_PKM_HEADER_SIZE ? readBigEndian16(header + 12) : 0;
}

uint16_t etc1PkmGetHeight(const uint8_t* header, size_t length)
{
    return header && length >= ETC_PKM_HEADER_SIZE ? readBigEndian16(header + 14) : 0;
}

}  // namespace kite
