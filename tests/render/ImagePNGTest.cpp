#include "tests/render/ImageTestData.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace kite {
namespace {

using test::Bytes;
using PixelFormat = Texture2D::PixelFormat;

void appendChunk(Bytes& file, const char* type, const Bytes& body)
{
    Bytes chunk
        = { uint8_t(body.size() >> 24), uint8_t(body.size() >> 16), uint8_t(body.size() >> 8), uint8_t(body.size()) };
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    const uint32_t crc = uint32_t(crc32(0, chunk.data() + 4, uInt(chunk.size() - 4)));
    chunk.insert(chunk.end(), { uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc) });
    file.insert(file.end(), chunk.begin(), chunk.end());
}

// A black 8-bit grey PNG of any size; its rows compress to almost nothing.
Bytes blackGreyPng(uint32_t width, uint32_t height)
{
    Bytes file = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    Bytes header = { uint8_t(width >> 24), uint8_t(width >> 16), uint8_t(width >> 8), uint8_t(width),
        uint8_t(height >> 24), uint8_t(height >> 16), uint8_t(height >> 8), uint8_t(height), 8, 0, 0, 0, 0 };
    appendChunk(file, "IHDR", header);
    Bytes rows((size_t(width) + 1) * height, 0);
    uLongf packedLength = compressBound(uLong(rows.size()));
    Bytes packed(packedLength);
    compress(packed.data(), &packedLength, rows.data(), uLong(rows.size()));
    packed.resize(packedLength);
    appendChunk(file, "IDAT", packed);
    appendChunk(file, "IEND", {});
    return file;
}

TEST(ImagePNG, RgbaIsPremultiplied)
{
    test::Decoded decoded = test::decodeBytes(test::readImageFile("rgba.png"));
    ASSERT_TRUE(decoded.loaded);
    const Image& image = *decoded.image;
    EXPECT_EQ(image.getFileType(), Image::Format::PNG);
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    EXPECT_FALSE(image.isCompressed());
    // (200, 100, 50, 128) becomes (c x 129) >> 8; opaque pixels keep their colour, transparent ones
    // lose it.
    EXPECT_EQ(test::imageBytes(image), (Bytes { 100, 50, 25, 128, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0 }));
}

TEST(ImagePNG, ColourTypesBecomeTheirPixelFormats)
{
    struct Case {
        const char* file;
        PixelFormat format;
        int width;
        Bytes pixels;
        bool premultiplied;
    };
    const Case cases[] = {
        { "grey_alpha.png", PixelFormat::AI88, 2, { 90, 255, 30, 0 }, false },
        // Each bit becomes a byte of 0 or 255.
        { "grey_1bit.png", PixelFormat::I8, 8, { 255, 0, 255, 0, 255, 0, 255, 0 }, false },
        // Palette entries with tRNS gain alpha (the third has none listed: opaque), then premultiply.
        { "palette_trns.png", PixelFormat::RGBA8888, 3, { 255, 0, 0, 255, 0, 128, 0, 128, 0, 0, 255, 255 }, true },
        // Two-bit indices 0, 1, 2, 0 into red, green, blue.
        { "palette_2bit.png", PixelFormat::RGB888, 4, { 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 0, 0 }, false },
        // 16-bit channels keep their high byte.
        { "rgb16.png", PixelFormat::RGB888, 1, { 0x12, 0xAB, 0xFF }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::Decoded decoded = test::decodeBytes(test::readImageFile(c.file));
        ASSERT_TRUE(decoded.loaded);
        EXPECT_EQ(decoded.image->getRenderFormat(), c.format);
        EXPECT_EQ(decoded.image->getWidth(), c.width);
        EXPECT_EQ(decoded.image->getHeight(), 1);
        EXPECT_EQ(test::imageBytes(*decoded.image), c.pixels);
        EXPECT_EQ(decoded.image->hasPremultipliedAlpha(), c.premultiplied);
    }
}

TEST(ImagePNG, InterlacedImageDecodesLikeTheProgressiveOne)
{
    test::Decoded plain = test::decodeBytes(test::readImageFile("rgba.png"));
    test::Decoded interlaced = test::decodeBytes(test::readImageFile("interlaced.png"));
    ASSERT_TRUE(interlaced.loaded);
    EXPECT_EQ(test::imageBytes(*interlaced.image), test::imageBytes(*plain.image));
}

// libpng's errors end the decode without a message; nothing is read past the buffer.
TEST(ImagePNG, DamagedFilesFail)
{
    const Bytes file = test::readImageFile("rgba.png");
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes badCrc = file;
    badCrc[29] ^= 0xFF; // last byte of the header chunk's CRC
    const Case cases[] = {
        { "cut inside the header chunk", Bytes(file.begin(), file.begin() + 20) },
        { "cut inside the pixel data", Bytes(file.begin(), file.end() - 20) },
        { "header chunk with a wrong CRC", badCrc },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Decoded decoded = test::decodeBytes(c.bytes);
        EXPECT_FALSE(decoded.loaded);
        EXPECT_EQ(decoded.image->getFileType(), Image::Format::PNG);
    }
}

// No texture is larger than 16384 pixels a side: a larger image is refused before its pixels are
// allocated, which keeps a forged header from asking for gigabytes.
TEST(ImagePNG, SidesAboveTheTextureLimitAreRefused)
{
    EXPECT_TRUE(test::decodeBytes(blackGreyPng(16384, 1)).loaded);
    EXPECT_TRUE(test::decodeBytes(blackGreyPng(1, 16384)).loaded);
    EXPECT_FALSE(test::decodeBytes(blackGreyPng(16385, 1)).loaded);
    EXPECT_FALSE(test::decodeBytes(blackGreyPng(1, 16385)).loaded);
}

} // namespace
} // namespace kite
