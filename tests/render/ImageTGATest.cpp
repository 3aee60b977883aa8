#include "tests/render/ImageTestData.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

using test::Bytes;
using test::concat;
using PixelFormat = Texture2D::PixelFormat;

// An 18-byte header with the top-left origin bit set, so rows are stored as they are returned.
Bytes tgaHeader(uint8_t type, uint16_t width, uint16_t height, uint8_t depth)
{
    return { 0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(width), uint8_t(width >> 8), uint8_t(height),
        uint8_t(height >> 8), depth, 0x20 };
}

TEST(ImageTGA, RunLengthFileDecodesTopRowFirst)
{
    test::Decoded decoded = test::decodeBytes(test::readImageFile("rle32.tga"));
    ASSERT_TRUE(decoded.loaded);
    const Image& image = *decoded.image;
    EXPECT_EQ(image.getFileType(), Image::Format::TGA);
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_FALSE(image.hasPremultipliedAlpha());
    EXPECT_EQ(test::imageBytes(image), (Bytes { 255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 0, 0, 255, 255 }));
}

TEST(ImageTGA, DepthsBecomeTheirPixelFormats)
{
    struct Case {
        const char* name;
        Bytes file;
        PixelFormat format;
        Bytes pixels;
    };
    const Case cases[] = {
        { "grey", concat(tgaHeader(3, 2, 1, 8), { 7, 9 }), PixelFormat::I8, { 7, 9 } },
        { "24-bit", concat(tgaHeader(2, 1, 1, 24), { 3, 2, 1 }), PixelFormat::RGB888, { 1, 2, 3 } },
        // TGA's A1 R5 G5 B5 (0x801F: opaque blue) becomes R5 G5 B5 A1 (0x003F).
        { "16-bit", concat(tgaHeader(2, 1, 1, 16), { 0x1F, 0x80 }), PixelFormat::RGB5A1, { 0x3F, 0x00 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Decoded decoded = test::decodeBytes(c.file);
        ASSERT_TRUE(decoded.loaded);
        EXPECT_EQ(decoded.image->getRenderFormat(), c.format);
        EXPECT_EQ(test::imageBytes(*decoded.image), c.pixels);
    }
}

TEST(ImageTGA, UnsupportedOrShortFilesFail)
{
    const Bytes rle = test::readImageFile("rle32.tga");
    const Bytes cases[] = {
        concat(tgaHeader(3, 1, 1, 16), { 1, 2 }), // grey with alpha
        concat(tgaHeader(1, 1, 1, 8), { 0 }), // colour-mapped
        concat(tgaHeader(2, 2, 2, 24), Bytes(11)), // raw pixels cut short
        Bytes(rle.begin(), rle.end() - 1), // run-length pixels cut short
    };
    for (const Bytes& file : cases) {
        SCOPED_TRACE(file.size());
        EXPECT_FALSE(test::decodeBytes(file).loaded);
    }
}

} // namespace
} // namespace kite
