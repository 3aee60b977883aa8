#pragma once

// What the image loaders share for reading file headers and sizing what they decode.
#include <cstddef>
#include <cstdint>
#include <string>

namespace kite::imagebytes {

// The largest side a decoded image (PNG, JPEG, TIFF, WebP, TGA) may have: no texture is larger on the
// GPUs the engine runs on, and it bounds what a forged header can make a decoder allocate (1 GiB of
// RGBA at most) while keeping width x height x 4 far from overflow.
constexpr uint32_t kMaxDecodedSide = 16384;

// Whether a side of width x height passes kMaxDecodedSide, so that the image is refused from its header.
inline bool tooLargeToDecode(uint32_t width, uint32_t height)
{
    return width > kMaxDecodedSide || height > kMaxDecodedSide;
}

// The most scans a JPEG may have. A progressive JPEG is decoded in scans, each a pass over every block
// of the picture, so their number multiplies the cost of a decode as its size does: a few hundred KB
// of forged scans would keep a decoder busy for seconds. Encoders write about ten.
constexpr uint32_t kMaxJpegScans = 32;

// Why an image of width x height whose sides pass kMaxDecodedSide is refused; format names it ("PNG").
inline std::string oversizeRefusal(const char* format, uint32_t width, uint32_t height)
{
    return std::string("the ") + format + " is " + std::to_string(width) + " x " + std::to_string(height)
        + " pixels, more than " + std::to_string(kMaxDecodedSide) + " a side";
}

// The most bytes compressed image data may inflate to: what the largest accepted image needs. A small
// gzip file could otherwise unpack to gigabytes before any decoder looks at it.
constexpr size_t kMaxInflatedBytes = size_t(kMaxDecodedSide) * kMaxDecodedSide * 4;

inline uint16_t readLittleEndian16(const uint8_t* bytes)
{
    return uint16_t(bytes[0] | bytes[1] << 8);
}

inline uint32_t readLittleEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

inline uint64_t readLittleEndian64(const uint8_t* bytes)
{
    return uint64_t(readLittleEndian32(bytes)) | uint64_t(readLittleEndian32(bytes + 4)) << 32;
}

inline bool isPowerOfTwo(uint32_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

// Bytes of a level of blocks of blockWidth x blockHeight pixels: the block counts round up, and are
// raised to minimumBlocks (PVRTC needs 2 x 2). False when the count does not fit in size_t.
inline bool blockLevelBytes(uint32_t width, uint32_t height, uint32_t blockWidth, uint32_t blockHeight,
    uint32_t minimumBlocks, size_t blockBytes, size_t& bytes)
{
    uint64_t across = (uint64_t(width) + blockWidth - 1) / blockWidth;
    uint64_t down = (uint64_t(height) + blockHeight - 1) / blockHeight;
    if (across < minimumBlocks)
        across = minimumBlocks;
    if (down < minimumBlocks)
        down = minimumBlocks;
    size_t blocks = 0;
    return !__builtin_mul_overflow(across, down, &blocks) && !__builtin_mul_overflow(blocks, blockBytes, &bytes);
}

// Bytes of a level of width x height pixels of bitsPerPixel (a multiple of 8).
inline bool pixelLevelBytes(uint32_t width, uint32_t height, uint32_t bitsPerPixel, size_t& bytes)
{
    return blockLevelBytes(width, height, 1, 1, 0, bitsPerPixel / 8, bytes);
}

// The side of the next smaller mip level.
inline uint32_t halveSide(uint32_t side)
{
    return side > 1 ? side / 2 : 1;
}

// How many levels a file that declares `declared` holds: 0 means the full-size level only, and levels
// past `most` are left out.
inline uint32_t storedLevelCount(uint32_t declared, uint32_t most)
{
    return declared == 0 ? 1 : declared > most ? most : declared;
}

// The levels from width x height down to 1 x 1, both included.
inline uint32_t levelsDownToOnePixel(uint32_t width, uint32_t height)
{
    uint32_t count = 1;
    for (uint32_t side = width > height ? width : height; side > 1; side /= 2)
        ++count;
    return count;
}

} // namespace kite::imagebytes
