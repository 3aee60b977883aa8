/*
 * Helpers for the image tests: they read sample files, decode byte buffers into Image objects,
 * copy the decoded pixels or one mip level back out, and build small in-memory container files.
 * Decoded images live in ImagePtr, which ends ownership through Image::release() instead of
 * delete. The PVR, DDS and KTX builders each allocate a zero-filled header, write only the fields
 * the tests need with putLittleEndian, and append the payload with concat, so every byte they do
 * not write stays zero. pkm writes its 16-byte header by hand, big-endian, and concat appends the
 * blocks.
 */
#pragma once

// Shared by the image tests: reading the sample files, decoding bytes, and writing the headers of the
// container formats (PVR, DDS, KTX, PKM) around chosen payloads.
#include "kite/render/Image.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace kite::test {

using Bytes = std::vector<uint8_t>;

// Deleter for ImagePtr: the image is handed back through its own release() rather than deleted.
struct ReleaseImage {
    void operator()(Image* image) const { image->release(); }
};
using ImagePtr = std::unique_ptr<Image, ReleaseImage>;

inline std::string imageFilePath(const std::string& name)
{
    // The name is appended straight after KITE_TEST_FILES_DIR and "images/", so the directory
    // value must already end in a path separator.
    return std::string(KITE_TEST_FILES_DIR) + "images/" + name;
}

inline Bytes readImageFile(const std::string& name)
{
    std::ifstream file(imageFilePath(name), std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an error, because the unopened
    // stream yields no characters.
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A new image after initFromMemory; `loaded` tells the result.
struct Decoded {
    ImagePtr image;
    bool loaded;
};

inline Decoded decodeBytes(const Bytes& bytes)
{
    // The image is created before decoding and returned even when initFromMemory fails, so callers
    // can still ask it for its file type after a failed load.
    ImagePtr image(new Image());
    bool loaded = image->initFromMemory(bytes.data(), static_cast<ssize_t>(bytes.size()));
    return { std::move(image), loaded };
}

inline Bytes imageBytes(const Image& image)
{
    // Copies getDataLen() bytes from getData() so comparisons do not depend on the image staying
    // alive.
    return Bytes(image.getData(), image.getData() + image.getDataLen());
}

inline Bytes levelBytes(const Image& image, int level)
{
    // level is not range-checked here; it must be below the image's number of mipmaps.
    const MipmapInfo& info = image.getMipmaps()[level];
    return Bytes(info.address, info.address + info.len);
}

inline void putLittleEndian(Bytes& bytes, size_t offset, uint64_t value, int size)
{
    // Writes the low `size` bytes of value, least significant first, over bytes that must already
    // exist, because operator[] does not grow the vector. Example: value 0x1234 with size 2 stores
    // 0x34 and then 0x12.
    for (int i = 0; i < size; ++i)
        bytes[offset + i] = uint8_t(value >> (8 * i));
}

inline Bytes concat(Bytes head, const Bytes& tail)
{
    // head is taken by value, so the caller's vector is left untouched and the joined copy is
    // returned.
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// A DXT1 block of one colour (RGB565) everywhere.
inline Bytes dxt1Solid(uint16_t rgb565)
{
    // Both endpoint colours get the same value, low byte first, and the four index bytes are zero,
    // so every pixel uses colour 0.
    return { uint8_t(rgb565), uint8_t(rgb565 >> 8), uint8_t(rgb565), uint8_t(rgb565 >> 8), 0, 0, 0, 0 };
}

// An ETC1 block in individual mode with both halves at base (136, 68, 0), table 0 and index 0
// everywhere: every pixel decodes to (138, 70, 2).
inline Bytes etc1Solid()
{
    return { 0x88, 0x44, 0x00, 0x00, 0, 0, 0, 0 };
}

struct PVRv2Header {
    uint32_t width;
    uint32_t height;
    uint32_t type;
    uint32_t dataLength;
};

inline Bytes pvr2(const PVRv2Header& header, const Bytes& payload)
{
    // The header is 52 bytes and its first field holds that size; height is stored before width,
    // the reverse of the struct's order.
    Bytes bytes(52);
    putLittleEndian(bytes, 0, 52, 4);
    putLittleEndian(bytes, 4, header.height, 4);
    putLittleEndian(bytes, 8, header.width, 4);
    putLittleEndian(bytes, 16, header.type, 4);
    putLittleEndian(bytes, 20, header.dataLength, 4);
    std::memcpy(bytes.data() + 44, "PVR!", 4);
    putLittleEndian(bytes, 48, 1, 4);
    return concat(bytes, payload);
}

struct PVRv3Header {
    uint64_t pixelFormat;
    uint32_t width;
    uint32_t height;
    uint32_t mipmapCount = 1;
    uint32_t flags = 0;
    uint32_t metadataLength = 0;
};

// Height (offset 24) again comes before width (offset 28). metadataLength is only recorded, so any
// metadata bytes it counts must be at the front of payload, which is appended directly after the
// header.
inline Bytes pvr3(const PVRv3Header& header, const Bytes& payload)
{
    Bytes bytes(52);
    putLittleEndian(bytes, 0, 0x03525650, 4);
    putLittleEndian(bytes, 4, header.flags, 4);
    putLittleEndian(bytes, 8, header.pixelFormat, 8);
    putLittleEndian(bytes, 24, header.height, 4);
    putLittleEndian(bytes, 28, header.width, 4);
    putLittleEndian(bytes, 32, 1, 4);
    putLittleEndian(bytes, 36, 1, 4);
    putLittleEndian(bytes, 40, 1, 4);
    putLittleEndian(bytes, 44, header.mipmapCount, 4);
    putLittleEndian(bytes, 48, header.metadataLength, 4);
    return concat(bytes, payload);
}

inline Bytes dds(const char* fourCC, uint32_t width, uint32_t height, uint32_t mipmapCount, const Bytes& payload)
{
    // The 4-character code is copied as exactly 4 bytes, so fourCC must point to at least 4
    // characters. Height is at offset 12, before width at 16.
    Bytes bytes(128);
    std::memcpy(bytes.data(), "DDS ", 4);
    putLittleEndian(bytes, 4, 124, 4);
    putLittleEndian(bytes, 12, height, 4);
    putLittleEndian(bytes, 16, width, 4);
    putLittleEndian(bytes, 28, mipmapCount, 4);
    putLittleEndian(bytes, 76, 32, 4);
    putLittleEndian(bytes, 80, 4, 4);
    std::memcpy(bytes.data() + 84, fourCC, 4);
    return concat(bytes, payload);
}

// levels: each level's bytes; every one gets its 4-byte size in front.
inline Bytes ktx(uint32_t glInternalFormat, uint32_t width, uint32_t height, const std::vector<Bytes>& levels,
    uint32_t keyValueLength = 0)
{
    static const uint8_t identifier[12] = { 0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31, 0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A };
    // The key-value area is keyValueLength zero bytes placed right after the 64-byte header,
    // before the first level.
    Bytes bytes(64 + keyValueLength);
    std::memcpy(bytes.data(), identifier, 12);
    putLittleEndian(bytes, 12, 0x04030201, 4);
    putLittleEndian(bytes, 28, glInternalFormat, 4);
    putLittleEndian(bytes, 36, width, 4);
    putLittleEndian(bytes, 40, height, 4);
    putLittleEndian(bytes, 52, 1, 4);
    // The level count comes from levels.size(). Example: one 8-byte level and no key-value data
    // gives 64 + 4 + 8 = 76 bytes.
    putLittleEndian(bytes, 56, uint32_t(levels.size()), 4);
    putLittleEndian(bytes, 60, keyValueLength, 4);
    for (const Bytes& level : levels) {
        Bytes size(4);
        // The size prefix keeps only the low 4 bytes of level.size().
        putLittleEndian(size, 0, level.size(), 4);
        bytes = concat(concat(bytes, size), level);
    }
    return bytes;
}

inline Bytes pkm(uint16_t width, uint16_t height, const Bytes& blocks)
{
    // Rounds each side up to a multiple of 4, the block size: width 5 gives (5 + 3) & ~3 = 8, and
    // width 8 stays 8.
    uint16_t paddedWidth = uint16_t((width + 3) & ~3);
    uint16_t paddedHeight = uint16_t((height + 3) & ~3);
    // The padded sizes come first, then the real sizes, each high byte first.
    Bytes bytes = { 'P', 'K', 'M', ' ', '1', '0', 0, 0, uint8_t(paddedWidth >> 8), uint8_t(paddedWidth),
        uint8_t(paddedHeight >> 8), uint8_t(paddedHeight), uint8_t(width >> 8), uint8_t(width), uint8_t(height >> 8),
        uint8_t(height) };
    return concat(bytes, blocks);
}

inline Bytes repeat(const Bytes& bytes, size_t times)
{
    // times 0 gives an empty vector.
    Bytes all;
    all.reserve(bytes.size() * times);
    for (size_t i = 0; i < times; ++i)
        all.insert(all.end(), bytes.begin(), bytes.end());
    return all;
}

} // namespace kite::test
