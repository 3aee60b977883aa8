// Decoder faults first seen on real image files, each shown by a small file of tests/files/images/faults.
#include "tests/render/ImageTestData.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

using test::Bytes;
using PixelFormat = Texture2D::PixelFormat;

test::Decoded decodeFault(const std::string& name)
{
    return test::decodeBytes(test::readImageFile("faults/" + name));
}

Bytes pixelAt(const Image& image, int x, int y)
{
    const unsigned char* pixel = image.getData() + (size_t(y) * image.getWidth() + x) * 4;
    return Bytes(pixel, pixel + 4);
}

// Endpoints expand by bit replication (31 -> 255, 16 -> 132, 32 of six bits -> 130) and the thirds
// round, as the standard decoders do.
TEST(ImageFaults, DxtEndpointsExpandByBitReplicationAndThirdsRound)
{
    test::Decoded decoded = decodeFault("dxt1_endpoints.dds");
    ASSERT_TRUE(decoded.loaded);
    const Image& image = *decoded.image;
    ASSERT_EQ(image.getRenderFormat(), PixelFormat::RGBA8888);
    const std::vector<Bytes> expected { { 255, 0, 0, 255 }, { 0, 0, 255, 255 }, { 170, 0, 85, 255 },
        { 85, 0, 170, 255 }, { 132, 130, 132, 255 }, { 0, 0, 0, 255 }, { 88, 87, 88, 255 }, { 44, 43, 44, 255 } };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pixelAt(image, (i / 4) * 4 + i % 4, 0), expected[size_t(i)]) << "pixel " << i;
}

// With equal end alphas the six-value table applies: entry 6 is 0 and entry 7 is 255.
TEST(ImageFaults, EqualEndAlphasUseTheSixValueTable)
{
    for (const char* name : { "dxt5_equal_alpha.dds", "atc_equal_alpha.ktx" }) {
        SCOPED_TRACE(name);
        test::Decoded decoded = decodeFault(name);
        ASSERT_TRUE(decoded.loaded);
        ASSERT_EQ(decoded.image->getRenderFormat(), PixelFormat::RGBA8888);
        const uint8_t alphas[] = { 100, 0, 255, 100 };
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixelAt(*decoded.image, x, 0)[3], alphas[x]) << "pixel " << x;
    }
}

// A cube map keeps the first face of every level; the other faces sit between the levels.
TEST(ImageFaults, PvrCubeMapLevelsAreTheFirstFacesOwn)
{
    test::Decoded decoded = decodeFault("cube_v3.pvr");
    ASSERT_TRUE(decoded.loaded);
    const Image& image = *decoded.image;
    ASSERT_EQ(image.getNumberOfMipmaps(), 2);
    EXPECT_EQ(test::levelBytes(image, 0), test::repeat({ 255, 0, 0, 255 }, 4));
    EXPECT_EQ(test::levelBytes(image, 1), (Bytes { 128, 128, 128, 255 }));
}

TEST(ImageFaults, TgaRightToLeftRowsAreMirrored)
{
    test::Decoded decoded = decodeFault("right_to_left.tga");
    ASSERT_TRUE(decoded.loaded);
    EXPECT_EQ(test::imageBytes(*decoded.image), (Bytes { 0, 0, 255, 255, 0, 0 }));
}

// Without attribute bits the top bit of a 16-bit pixel is no alpha: the image is opaque.
TEST(ImageFaults, TgaOfSixteenBitsWithoutAttributeBitsIsOpaque)
{
    test::Decoded decoded = decodeFault("no_attribute_bits16.tga");
    ASSERT_TRUE(decoded.loaded);
    ASSERT_EQ(decoded.image->getRenderFormat(), PixelFormat::RGB5A1);
    uint16_t pixels[2];
    std::memcpy(pixels, decoded.image->getData(), sizeof pixels);
    EXPECT_EQ(pixels[0], 0xF801) << "red, opaque";
    EXPECT_EQ(pixels[1], 0x07C1) << "green, opaque";
}

TEST(ImageFaults, TiledTiffDecodes)
{
    test::Decoded decoded = decodeFault("tiled.tif");
    ASSERT_TRUE(decoded.loaded);
    EXPECT_EQ(decoded.image->getWidth(), 32);
    EXPECT_EQ(decoded.image->getHeight(), 32);
    EXPECT_EQ(test::imageBytes(*decoded.image), test::repeat({ 200, 100, 50, 255 }, 32 * 32));
}

// gzip data is read to its end: a second member is part of the file, other bytes after the member
// make the file unreadable rather than silently cut.
TEST(ImageFaults, GzipMembersAreAllReadAndTrailingBytesRefused)
{
    test::Decoded twoMembers = decodeFault("rgba_two_members.png.gz");
    ASSERT_TRUE(twoMembers.loaded);
    EXPECT_EQ(pixelAt(*twoMembers.image, 0, 0), (Bytes { 100, 50, 25, 128 }));
    EXPECT_FALSE(decodeFault("rgba_trailing_bytes.png.gz").loaded);
}

// Each format with alpha: the premultiplied flag says what the decoded pixel (200, 100, 50, 128) is.
TEST(ImageFaults, ThePremultipliedFlagAgreesWithTheData)
{
    const Bytes straight { 200, 100, 50, 128 };
    const Bytes premultiplied { 100, 50, 25, 128 };
    struct Case {
        const char* name;
        int x;
        int y;
    };
    for (const Case& c : { Case { "rgba.png", 0, 0 }, Case { "rgba.tif", 0, 0 }, Case { "rgba.webp", 0, 0 },
             Case { "faults/rgba_straight_v3.pvr", 0, 0 }, Case { "faults/rgba_premultiplied_v3.pvr", 0, 0 } }) {
        SCOPED_TRACE(c.name);
        test::Decoded decoded = test::decodeBytes(test::readImageFile(c.name));
        ASSERT_TRUE(decoded.loaded);
        ASSERT_EQ(decoded.image->getRenderFormat(), PixelFormat::RGBA8888);
        const Bytes pixel = pixelAt(*decoded.image, c.x, c.y);
        const Bytes& expected = decoded.image->hasPremultipliedAlpha() ? premultiplied : straight;
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(pixel[i], expected[i], 1) << "channel " << i;
    }
    // Block formats and TGA hand out straight alpha.
    for (const char* name : { "faults/dxt5_equal_alpha.dds", "faults/atc_equal_alpha.ktx", "rle32.tga" }) {
        SCOPED_TRACE(name);
        test::Decoded decoded = test::decodeBytes(test::readImageFile(name));
        ASSERT_TRUE(decoded.loaded);
        EXPECT_FALSE(decoded.image->hasPremultipliedAlpha());
    }
}

}  // namespace
}  // namespace kite
