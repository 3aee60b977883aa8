/*
 * Checks JPEG decoding through the shared test helpers: the resulting format and size, pixel bytes
 * that stay close to a single colour, the scan limit for progressive files, and the refusal of cut
 * or damaged files. Each test reads bytes from disk or builds them, passes them to
 * test::decodeBytes, and checks the returned loaded flag before it uses the image. Pixel checks go
 * through expectEveryPixelNear, which repeats a short per-pixel colour across the whole buffer and
 * allows a difference of 3 in each byte.
 */
#include "tests/render/ImageTestData.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace kite {
namespace {

using test::Bytes;
using PixelFormat = Texture2D::PixelFormat;

// JPEG is lossy: solid colours come back within a few levels.
void expectEveryPixelNear(const Image& image, const Bytes& colour)
{
    const Bytes pixels = test::imageBytes(image);
    // The buffer must hold whole pixels so that i % colour.size() lines each byte up with its
    // channel. For RGB888, byte 5 is compared with colour[2].
    ASSERT_EQ(pixels.size() % colour.size(), 0u);
    for (size_t i = 0; i < pixels.size(); ++i)
        ASSERT_NEAR(pixels[i], colour[i % colour.size()], 3) << "byte " << i;
}

TEST(ImageJPEG, GreyStaysGrey)
{
    test::Decoded decoded = test::decodeBytes(test::readImageFile("grey.jpg"));
    ASSERT_TRUE(decoded.loaded);
    const Image& image = *decoded.image;
    EXPECT_EQ(image.getFileType(), Image::Format::JPG);
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::I8);
    EXPECT_EQ(image.getWidth(), 16);
    EXPECT_EQ(image.getHeight(), 16);
    // I8 stores one byte per pixel, so the data length is 16 x 16 = 256.
    EXPECT_EQ(image.getDataLen(), 16 * 16);
    EXPECT_FALSE(image.hasPremultipliedAlpha());
    expectEveryPixelNear(image, { 128 });
}

TEST(ImageJPEG, ColourBecomesRgb888)
{
    test::Decoded decoded = test::decodeBytes(test::readImageFile("colour.jpg"));
    ASSERT_TRUE(decoded.loaded);
    const Image& image = *decoded.image;
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::RGB888);
    EXPECT_EQ(image.getWidth(), 16);
    EXPECT_EQ(image.getHeight(), 8);
    // RGB888 stores three bytes per pixel: 16 x 8 x 3 = 384.
    EXPECT_EQ(image.getDataLen(), 16 * 8 * 3);
    EXPECT_FALSE(image.hasPremultipliedAlpha());
    expectEveryPixelNear(image, { 200, 40, 40 });
}

// A progressive JPEG of 8 x 8 mid grey whose scans are all the same pass; with one scan more it is
// refused (tests/files/images/refusals/too_many_scans.jpg).
TEST(ImageJPEG, ProgressiveScansUpToTheLimitDecode)
{
    const Bytes tooMany = test::readImageFile("refusals/too_many_scans.jpg");
    const uint8_t startOfScan[] = { 0xFF, 0xDA };
    // std::find_end finds the last start-of-scan marker, so cutting the file there drops only the
    // final scan.
    const auto lastScan = std::find_end(tooMany.begin(), tooMany.end(), startOfScan, startOfScan + 2);
    ASSERT_NE(lastScan, tooMany.end());
    // Adding the end-of-image marker gives a complete file with one scan fewer than the refused
    // one.
    const Bytes atTheLimit = test::concat(Bytes(tooMany.begin(), lastScan), { 0xFF, 0xD9 });

    test::Decoded decoded = test::decodeBytes(atTheLimit);
    // If the decode fails, the refusal text is printed to show why.
    ASSERT_TRUE(decoded.loaded) << decoded.image->getRefusal();
    EXPECT_EQ(decoded.image->getRenderFormat(), PixelFormat::I8);
    EXPECT_EQ(decoded.image->getWidth(), 8);
    EXPECT_EQ(decoded.image->getHeight(), 8);
    expectEveryPixelNear(*decoded.image, { 128 });
}

// libjpeg would fill the missing rows with grey and only warn: such a file fails instead.
TEST(ImageJPEG, TruncatedOrCorruptFilesFail)
{
    const Bytes file = test::readImageFile("colour.jpg");
    Bytes corrupt = file;
    // This fills the 38 bytes before the last two with 0xFF, damaging the tail of the data while
    // the file keeps its length and its last two bytes.
    for (size_t i = corrupt.size() - 40; i < corrupt.size() - 2; ++i)
        corrupt[i] = 0xFF;
    // The cases are cut after 6 bytes, cut at half the file, missing its last 10 bytes, and the
    // overwritten copy.
    const Bytes cases[] = {
        Bytes(file.begin(), file.begin() + 6),
        Bytes(file.begin(), file.begin() + file.size() / 2),
        Bytes(file.begin(), file.end() - 10),
        corrupt,
    };
    for (const Bytes& bytes : cases) {
        // The byte count in the trace shows which case failed.
        SCOPED_TRACE(bytes.size());
        EXPECT_FALSE(test::decodeBytes(bytes).loaded);
    }
}

} // namespace
} // namespace kite
