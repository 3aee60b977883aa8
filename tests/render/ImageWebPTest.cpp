/*
 * Checks WebP decoding through the shared helpers. A 2x2 sample decodes to premultiplied RGBA8888
 * whose bytes match the expected values within 1. A copy with its last 8 bytes removed fails to
 * load, yet the image still reports WEBP.
 */
#include "tests/render/ImageTestData.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

using test::Bytes;

TEST(ImageWebP, DecodesToPremultipliedRgba)
{
    test::Decoded decoded = test::decodeBytes(test::readImageFile("rgba.webp"));
    ASSERT_TRUE(decoded.loaded);
    const Image& image = *decoded.image;
    EXPECT_EQ(image.getFileType(), Image::Format::WEBP);
    EXPECT_EQ(image.getRenderFormat(), Texture2D::PixelFormat::RGBA8888);
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    const Bytes expected = { 100, 50, 25, 128, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0 };
    const Bytes pixels = test::imageBytes(image);
    // Checked first so that the loop below never indexes past either vector.
    ASSERT_EQ(pixels.size(), expected.size());
    // libwebp rounds its premultiplication its own way.
    for (size_t i = 0; i < pixels.size(); ++i)
        EXPECT_NEAR(pixels[i], expected[i], 1) << "byte " << i;
}

TEST(ImageWebP, TruncatedFileFails)
{
    const Bytes file = test::readImageFile("rgba.webp");
    // Only the tail is cut, so the start of the file is unchanged.
    test::Decoded decoded = test::decodeBytes(Bytes(file.begin(), file.end() - 8));
    EXPECT_FALSE(decoded.loaded);
    EXPECT_EQ(decoded.image->getFileType(), Image::Format::WEBP);
}

} // namespace
} // namespace kite
