/*
 * Checks the TGA loader on in-memory files. tgaFile writes the 18-byte header with little-endian
 * fields, followed by the image ID, the colour map and the pixel data. load passes those bytes to
 * tgaLoadBuffer, and pixels copies width × height × depth / 8 bytes out of the result. The tests
 * cover raw and run-length colour and grey images, row order, the B, G, R to R, G, B swap, 16-bit
 * alpha, size limits, data that ends early, and the status reported for refused headers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kite/render/decoders/TGA.h"

namespace kite {
namespace {

// This descriptor bit marks the first stored row as the top one. Without it, the file stores the
// bottom row first.
constexpr uint8_t kTopOrigin = 0x20;

struct TgaHeader {
    uint8_t type;
    uint16_t width, height;
    uint8_t depth;
    uint8_t descriptor = 0;
    // id and colourMap are written between the header and the pixels, so the loader has to skip
    // them.
    std::vector<uint8_t> id = {};
    std::vector<uint8_t> colourMap = {};  // raw entries, 3 bytes each
};

std::vector<uint8_t> tgaFile(const TgaHeader& header, const std::vector<uint8_t>& pixelData)
{
    // A non-empty colourMap also sets the map type to 1 and the entry size to 24 bits.
    uint16_t mapEntries = uint16_t(header.colourMap.size() / 3);
    // The fields are ID length, map type, image type, first map entry, map length, entry bits, x
    // and y origin, width, height, depth and descriptor.
    std::vector<uint8_t> file = {uint8_t(header.id.size()),
                                 uint8_t(mapEntries ? 1 : 0),
                                 header.type,
                                 0, 0,  // first map entry
                                 uint8_t(mapEntries), uint8_t(mapEntries >> 8),
                                 uint8_t(mapEntries ? 24 : 0),
                                 0, 0, 0, 0,  // origin
                                 uint8_t(header.width), uint8_t(header.width >> 8),
                                 uint8_t(header.height), uint8_t(header.height >> 8),
                                 header.depth,
                                 header.descriptor};
    file.insert(file.end(), header.id.begin(), header.id.end());
    file.insert(file.end(), header.colourMap.begin(), header.colourMap.end());
    file.insert(file.end(), pixelData.begin(), pixelData.end());
    return file;
}

std::unique_ptr<tImageTGA> load(const std::vector<uint8_t>& file)
{
    return tgaLoadBuffer(file.data(), file.size());
}

std::vector<uint8_t> pixels(const tImageTGA& image)
{
    // For a 2 x 2, 24-bit image this copies 12 bytes, so imageData must hold at least that many.
    return {image.imageData, image.imageData + size_t(image.width) * image.height * image.pixelDepth / 8};
}

// A 2 x 2, 24-bit image stored as B, G, R: top row red, green; bottom row blue, white.
const std::vector<uint8_t> kTopRow = {0, 0, 255, 0, 255, 0};
const std::vector<uint8_t> kBottomRow = {255, 0, 0, 255, 255, 255};
const std::vector<uint8_t> kExpectedRgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};

std::vector<uint8_t> rows(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second)
{
    std::vector<uint8_t> both = first;
    both.insert(both.end(), second.begin(), second.end());
    return both;
}

TEST(TGATest, UncompressedAndRunLengthComeOutTopRowFirstInRgb)
{
    // Run-length data: a raw packet for red, green, a run of one for blue, a raw packet for white.
    auto runLength = [](const std::vector<uint8_t>& firstRow, const std::vector<uint8_t>& secondRow) {
        std::vector<uint8_t> all = rows(firstRow, secondRow);
        std::vector<uint8_t> data;
        for (int pixel = 0; pixel < 4; ++pixel) {
            // 0x00 opens a raw packet of one pixel and 0x80 a run of one; the low seven bits are
            // the count less one.
            data.push_back(pixel == 2 ? 0x80 : 0x00);
            data.insert(data.end(), all.begin() + pixel * 3, all.begin() + pixel * 3 + 3);
        }
        return data;
    };
    struct Case {
        const char* name;
        uint8_t type, descriptor;
        std::vector<uint8_t> data;
    };
    const Case cases[] = {
        {"raw, bottom-up", 2, 0, rows(kBottomRow, kTopRow)},
        {"raw, top-down", 2, kTopOrigin, rows(kTopRow, kBottomRow)},
        {"run-length, bottom-up", 10, 0, runLength(kBottomRow, kTopRow)},
        {"run-length, top-down", 10, kTopOrigin, runLength(kTopRow, kBottomRow)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = load(tgaFile({c.type, 2, 2, 24, c.descriptor}, c.data));
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->status, TGAStatus::OK);
        EXPECT_EQ(image->type, c.type);
        EXPECT_EQ(image->width, 2);
        EXPECT_EQ(image->height, 2);
        // The loader turns bottom-up files top row first itself, so flipped stays 0 in every case.
        EXPECT_EQ(image->flipped, 0);
        EXPECT_EQ(pixels(*image), kExpectedRgb);
    }
}

TEST(TGATest, SkipsTheImageIdAndColourMap)
{
    // 32-bit B, G, R, A pixels after a 5-byte ID and an unused two-entry colour map.
    TgaHeader header{2, 2, 1, 32, kTopOrigin, {'k', 'i', 't', 'e', '!'}, {9, 9, 9, 9, 9, 9}};
    // In this 2 x 1, 32-bit image, each pixel's first and third bytes swap, so 1, 2, 3, 4 becomes
    // 3, 2, 1, 4.
    auto image = load(tgaFile(header, {1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_EQ(image->status, TGAStatus::OK);
    EXPECT_EQ(pixels(*image), (std::vector<uint8_t>{3, 2, 1, 4, 7, 6, 5, 8}));
}

TEST(TGATest, GreyAndSixteenBitPixelsAreKeptAsStored)
{
    auto grey = load(tgaFile({3, 3, 1, 8, kTopOrigin}, {10, 20, 30}));
    ASSERT_EQ(grey->status, TGAStatus::OK);
    EXPECT_EQ(pixels(*grey), (std::vector<uint8_t>{10, 20, 30}));

    // One attribute bit: the top bit of each 16-bit pixel is its alpha, kept as stored.
    auto packed = load(tgaFile({ 2, 1, 2, 16, 0x01 }, { 0x11, 0x22, 0x33, 0x44 }));
    ASSERT_EQ(packed->status, TGAStatus::OK);
    EXPECT_EQ(pixels(*packed), (std::vector<uint8_t>{0x33, 0x44, 0x11, 0x22}));
    // None: the file keeps no alpha, so every pixel is opaque.
    auto opaque = load(tgaFile({ 2, 1, 2, 16, 0 }, { 0x11, 0x22, 0x33, 0x44 }));
    ASSERT_EQ(opaque->status, TGAStatus::OK);
    // With no attribute bit, the top bit of each pixel's second (high) byte is set: 0x44 becomes
    // 0xC4 and 0x22 becomes 0xA2.
    EXPECT_EQ(pixels(*opaque), (std::vector<uint8_t> { 0x33, 0xC4, 0x11, 0xA2 }));
}

// The header's sides are unsigned; past 16,384 they are refused before the pixels are allocated, however
// many bytes follow.
TEST(TGATest, SidesPastTheLargestDecodedSideAreRefusedFromTheHeader)
{
    struct Case {
        uint16_t width;
        TGAStatus status;
    };
    const Case cases[] = {
        {16384, TGAStatus::OK},
        {16385, TGAStatus::MEMORY},
        {40000, TGAStatus::MEMORY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // A one-row, 8-bit image needs one byte per pixel, so the data is exactly large enough.
        std::vector<uint8_t> data(c.width, 7);
        auto image = load(tgaFile({3, c.width, 1, 8}, data));
        ASSERT_EQ(image->status, c.status);
        // The width is still reported when the pixels are refused.
        EXPECT_EQ(image->width, c.width);
        if (c.status == TGAStatus::OK)
            EXPECT_EQ(pixels(*image), data);
        else
            EXPECT_EQ(image->imageData, nullptr);
    }
}

TEST(TGATest, RunsAreCutAtTheLastPixel)
{
    // One run of 128 pixels for a 3-pixel image.
    auto image = load(tgaFile({10, 3, 1, 24, kTopOrigin}, {0xFF, 1, 2, 3}));
    ASSERT_EQ(image->status, TGAStatus::OK);
    EXPECT_EQ(pixels(*image), (std::vector<uint8_t>{3, 2, 1, 3, 2, 1, 3, 2, 1}));
}

TEST(TGATest, DataEndingEarlyIsAFailure)
{
    struct Case {
        const char* name;
        uint8_t type;
        std::vector<uint8_t> data;  // for a 2 x 2, 24-bit image
    };
    // A 2 x 2, 24-bit image needs 12 pixel bytes. The cases give 11 raw bytes; a run of 3 that
    // leaves the fourth pixel unread; a second run of 2 with only 2 of its 3 bytes; and a raw
    // packet of 4 with 11 of its 12 bytes.
    const Case cases[] = {
        {"raw pixels cut", 2, std::vector<uint8_t>(11, 0)},
        {"packets end before the last pixel", 10, {0x82, 1, 2, 3}},
        {"run pixel cut", 10, {0x81, 1, 2, 3, 0x81, 1, 2}},
        {"raw packet cut", 10, {0x03, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = load(tgaFile({c.type, 2, 2, 24}, c.data));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->status, TGAStatus::READING_FILE);
    }
}

TEST(TGATest, ReportsUnsupportedAndBrokenHeaders)
{
    EXPECT_EQ(tgaLoadBuffer(nullptr, 10), nullptr);

    std::vector<uint8_t> valid = tgaFile({2, 1, 1, 24}, {1, 2, 3});
    // 17 bytes is one short of the header, and like an empty buffer it is reported as MEMORY.
    EXPECT_EQ(tgaLoadBuffer(valid.data(), 17)->status, TGAStatus::MEMORY);
    EXPECT_EQ(tgaLoadBuffer(valid.data(), 0)->status, TGAStatus::MEMORY);

    struct Case {
        TgaHeader header;
        TGAStatus status;
    };
    const Case cases[] = {
        {{1, 1, 1, 8}, TGAStatus::INDEXED_COLOR},
        {{9, 1, 1, 8}, TGAStatus::COMPRESSED_FILE},
        {{11, 1, 1, 8}, TGAStatus::COMPRESSED_FILE},
        {{2, 1, 1, 15}, TGAStatus::READING_FILE},
        {{2, 1, 1, 0}, TGAStatus::READING_FILE},
        {{2, 0, 1, 24}, TGAStatus::READING_FILE},
        // A few bytes cannot be a huge image: refused before anything is allocated.
        {{10, 16384, 16384, 32}, TGAStatus::READING_FILE},
        {{2, 16384, 16384, 32}, TGAStatus::READING_FILE},
    };
    for (const Case& c : cases) {
        // 64 bytes follow each header, more than the small images need, so these refusals come
        // from the header fields.
        auto image = load(tgaFile(c.header, std::vector<uint8_t>(64, 0x80)));
        EXPECT_EQ(image->status, c.status) << "type " << int(c.header.type) << " depth " << int(c.header.depth);
    }
}

}  // namespace
}  // namespace kite
