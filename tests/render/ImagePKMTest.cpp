/*
 * Checks that PKM files of ETC1 blocks always decode to RGB888, keep only the in-image pixels of
 * edge blocks when a side is not a multiple of four, and fail when blocks are missing or a side is
 * zero. Files come from disk or from test::pkm, which takes the sides and the block bytes.
 * test::etc1Solid supplies one block that decodes to (138, 70, 2), the same colour as etc1.pkm.
 */
#include "tests/render/ImageTestData.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

using test::Bytes;

TEST(ImagePKM, AlwaysDecodesToRgb888)
{
    test::Decoded decoded = test::decodeBytes(test::readImageFile("etc1.pkm"));
    ASSERT_TRUE(decoded.loaded);
    const Image& image = *decoded.image;
    EXPECT_EQ(image.getFileType(), Image::Format::ETC);
    EXPECT_EQ(image.getRenderFormat(), Texture2D::PixelFormat::RGB888);
    EXPECT_EQ(image.getWidth(), 4);
    EXPECT_EQ(image.getHeight(), 4);
    EXPECT_EQ(test::imageBytes(image), test::repeat({ 138, 70, 2 }, 16));
}

// A 6 x 6 image is 2 x 2 blocks; only the pixels inside the image are kept.
TEST(ImagePKM, SidesThatAreNotMultiplesOfFour)
{
    test::Decoded decoded = test::decodeBytes(test::pkm(6, 6, test::repeat(test::etc1Solid(), 4)));
    ASSERT_TRUE(decoded.loaded);
    EXPECT_EQ(decoded.image->getDataLen(), 6 * 6 * 3);
    EXPECT_EQ(test::imageBytes(*decoded.image), test::repeat({ 138, 70, 2 }, 36));
}

TEST(ImagePKM, MissingBlocksFail)
{
    // An 8 x 4 image needs two 4 x 4 blocks, but only one is given.
    test::Decoded cut = test::decodeBytes(test::pkm(8, 4, test::etc1Solid()));
    EXPECT_FALSE(cut.loaded);
    // A failed decode still records the file type but keeps no pixel data.
    EXPECT_EQ(cut.image->getFileType(), Image::Format::ETC);
    EXPECT_EQ(cut.image->getDataLen(), 0);
    EXPECT_FALSE(test::decodeBytes(test::pkm(0, 4, test::etc1Solid())).loaded);
}

} // namespace
} // namespace kite
