#include "tests/render/ImageTestData.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

using test::Bytes;

TEST(ImageTIFF, DecodesToPremultipliedRgba)
{
    test::Decoded decoded = test::decodeBytes(test::readImageFile("rgba.tif"));
    ASSERT_TRUE(decoded.loaded);
    const Image& image = *decoded.image;
    EXPECT_EQ(image.getFileType(), Image::Format::TIFF);
    EXPECT_EQ(image.getRenderFormat(), Texture2D::PixelFormat::RGBA8888);
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    // The file stores straight alpha; libtiff's reader premultiplies with rounding.
    EXPECT_EQ(test::imageBytes(image), (Bytes { 100, 50, 25, 128, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0 }));
}

// A file whose pixel data cannot be read fails instead of passing with unspecified pixels.
TEST(ImageTIFF, UnreadableFilesFail)
{
    const Bytes file = test::readImageFile("rgba.tif");
    Bytes pixelsCut = file;
    // The pixel strip follows the 8-byte header; wipe it so that LZW decoding fails.
    for (size_t i = 8; i < 24; ++i)
        pixelsCut[i] = 0xFF;
    const Bytes cases[] = {
        Bytes(file.begin(), file.begin() + 8),
        Bytes(file.begin(), file.begin() + file.size() / 2),
        pixelsCut,
    };
    for (const Bytes& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        test::Decoded decoded = test::decodeBytes(bytes);
        EXPECT_FALSE(decoded.loaded);
        EXPECT_EQ(decoded.image->getFileType(), Image::Format::TIFF);
    }
}

} // namespace
} // namespace kite
