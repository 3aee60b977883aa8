#include "tests/render/ImageTestData.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

using test::Bytes;
using test::concat;
using PixelFormat = Texture2D::PixelFormat;

// Without S3TC support (the GPU has not been asked) each level is decoded to RGBA8888, one level per
// level of the file: red 4 x 4, green 2 x 2, blue 1 x 1.
TEST(ImageDDS, Dxt1DecodesEveryLevelInSoftware)
{
    test::Decoded decoded = test::decodeBytes(test::readImageFile("dxt1_mipmaps.dds"));
    ASSERT_TRUE(decoded.loaded);
    const Image& image = *decoded.image;
    EXPECT_EQ(image.getFileType(), Image::Format::S3TC);
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(image.getWidth(), 4);
    EXPECT_EQ(image.getHeight(), 4);
    ASSERT_EQ(image.getNumberOfMipmaps(), 3);
    EXPECT_EQ(image.getMipmaps()[0].address, image.getData());
    EXPECT_EQ(test::levelBytes(image, 0), test::repeat({ 255, 0, 0, 255 }, 16));
    EXPECT_EQ(test::levelBytes(image, 1), test::repeat({ 0, 255, 0, 255 }, 4));
    EXPECT_EQ(test::levelBytes(image, 2), (Bytes { 0, 0, 255, 255 }));
    EXPECT_EQ(image.getDataLen(), (16 + 4 + 1) * 4);
}

TEST(ImageDDS, Dxt3AndDxt5UseSixteenByteBlocks)
{
    // Alpha block first: DXT3 with every nibble 0xF, DXT5 with both end alphas 255; then the colour.
    const Bytes dxt3 = concat(Bytes(8, 0xFF), test::dxt1Solid(0x001F));
    const Bytes dxt5 = concat(Bytes { 255, 255, 0, 0, 0, 0, 0, 0 }, test::dxt1Solid(0x001F));
    for (const auto& [fourCC, block] : { std::pair { "DXT3", dxt3 }, std::pair { "DXT5", dxt5 } }) {
        SCOPED_TRACE(fourCC);
        test::Decoded decoded = test::decodeBytes(test::dds(fourCC, 4, 4, 1, block));
        ASSERT_TRUE(decoded.loaded);
        EXPECT_EQ(test::imageBytes(*decoded.image), test::repeat({ 0, 0, 255, 255 }, 16));
    }
}

// Sides that are not multiples of 4 still cover whole blocks; levels stop at 1 x 1 whatever the
// count says.
TEST(ImageDDS, LevelsStopAtOnePixel)
{
    const Bytes blocks = concat(concat(test::dxt1Solid(0xF800), test::dxt1Solid(0x07E0)), test::dxt1Solid(0x001F));
    test::Decoded decoded = test::decodeBytes(test::dds("DXT1", 3, 2, 9, blocks));
    ASSERT_TRUE(decoded.loaded);
    ASSERT_EQ(decoded.image->getNumberOfMipmaps(), 2);  // 3 x 2, then 1 x 1
    EXPECT_EQ(test::levelBytes(*decoded.image, 0), test::repeat({ 255, 0, 0, 255 }, 6));
    EXPECT_EQ(test::levelBytes(*decoded.image, 1), (Bytes { 0, 255, 0, 255 }));
}

// 65536 x 1 has 17 levels; the image holds 16, so the last is left out.
TEST(ImageDDS, LevelsBeyondWhatTheImageHoldsAreLeftOut)
{
    test::Decoded decoded
        = test::decodeBytes(test::dds("DXT1", 65536, 1, 17, test::repeat(test::dxt1Solid(0x07E0), 32768)));
    ASSERT_TRUE(decoded.loaded);
    ASSERT_EQ(decoded.image->getNumberOfMipmaps(), Image::MIPMAP_MAX);
    EXPECT_EQ(test::levelBytes(*decoded.image, 15), test::repeat({ 0, 255, 0, 255 }, 2));
}

TEST(ImageDDS, RefusesWhatItCannotRead)
{
    Bytes headerCut = test::dds("DXT1", 4, 4, 1, {});
    headerCut.pop_back();
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        { "header cut short", headerCut },
        { "no block data", test::dds("DXT1", 4, 4, 1, {}) },
        { "block cut short", test::dds("DXT1", 4, 4, 1, Bytes(7)) },
        { "a mip level missing", test::dds("DXT1", 4, 4, 3, Bytes(16)) },
        { "DXT5 with DXT1-sized blocks", test::dds("DXT5", 4, 4, 1, Bytes(8)) },
        { "another block format", test::dds("ATI2", 4, 4, 1, Bytes(16)) },
        { "zero width", test::dds("DXT1", 0, 4, 1, Bytes(8)) },
        { "huge sides, tiny file", test::dds("DXT1", 0x40000000, 0x40000000, 1, Bytes(8)) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(test::decodeBytes(c.file).loaded);
    }
}

}  // namespace
}  // namespace kite
