/*
 * Loads images from disk and from raw RGBA buffers through Image. One sample file per format or
 * wrapper must load with the format and size it announces, and a full-path load must match the
 * resolved load. Missing, empty and too-short inputs must fail. Raw buffers are checked for being
 * copied, for their alpha flag and for their size against the length given.
 */
#include "tests/render/ImageTestData.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

using test::Bytes;
using Format = Image::Format;

// One sample file of each format (and wrapper) loads from disk with the format it announces.
TEST(ImageFile, EverySampleFileLoads)
{
    struct Case {
        const char* file;
        Format format;
        int width;
        int height;
    };
    const Case cases[] = {
        { "rgba.png", Format::PNG, 2, 2 },
        { "rgba.png.gz", Format::PNG, 2, 2 },
        { "rgba.png.ktz", Format::PNG, 2, 2 },
        { "interlaced.png", Format::PNG, 2, 2 },
        { "colour.jpg", Format::JPG, 16, 8 },
        { "grey.jpg", Format::JPG, 16, 16 },
        { "rgba.tif", Format::TIFF, 2, 2 },
        { "rgba.webp", Format::WEBP, 2, 2 },
        { "rgba8888_mipmaps.pvr", Format::PVR, 2, 2 },
        { "etc1_v3.pvr", Format::PVR, 4, 4 },
        { "etc1.pkm", Format::ETC, 4, 4 },
        { "dxt1_mipmaps.dds", Format::S3TC, 4, 4 },
        { "atc_rgb.ktx", Format::ATITC, 4, 4 },
        { "rle32.tga", Format::TGA, 2, 2 },
    };
    // A fresh Image for each file keeps state from one load out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::ImagePtr image(new Image());
        const std::string path = test::imageFilePath(c.file);
        // getFilePath must report the path exactly as it was passed in.
        ASSERT_TRUE(image->initFromFile(path));
        EXPECT_EQ(image->getFilePath(), path);
        EXPECT_EQ(image->getFileType(), c.format);
        EXPECT_EQ(image->getWidth(), c.width);
        EXPECT_EQ(image->getHeight(), c.height);
        EXPECT_GT(image->getDataLen(), 0);
    }
}

TEST(ImageFile, FullPathLoadMatchesResolvedLoad)
{
    test::ImagePtr resolved(new Image());
    test::ImagePtr direct(new Image());
    ASSERT_TRUE(resolved->initFromFile(test::imageFilePath("rgba.png")));
    ASSERT_TRUE(direct->setFilePathAndLoad(test::imageFilePath("rgba.png")));
    EXPECT_EQ(direct->getFilePath(), test::imageFilePath("rgba.png"));
    EXPECT_EQ(test::imageBytes(*direct), test::imageBytes(*resolved));
}

TEST(ImageFile, MissingOrEmptyFilesFail)
{
    test::ImagePtr image(new Image());
    EXPECT_FALSE(image->initFromFile(test::imageFilePath("no_such_image.png")));
    EXPECT_FALSE(image->setFilePathAndLoad(test::imageFilePath("no_such_image.png")));
    EXPECT_FALSE(image->initFromFile(""));
    // /dev/null opens but yields no bytes, so this covers an empty file rather than a missing one.
    EXPECT_FALSE(image->setFilePathAndLoad("/dev/null"));
}

TEST(ImageFile, RawRgbaIsCopied)
{
    Bytes pixels = { 1, 2, 3, 4, 5, 6, 7, 8 };
    test::ImagePtr image(new Image());
    ASSERT_TRUE(image->initWithRawRGBA(pixels.data(), ssize_t(pixels.size()), 2, 1, 8, true));
    // Changing the caller's buffer after the call leaves the image as it was, which shows the
    // pixels were copied.
    pixels[0] = 99;
    EXPECT_EQ(test::imageBytes(*image), (Bytes { 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_EQ(image->getRenderFormat(), Texture2D::PixelFormat::RGBA8888);
    EXPECT_TRUE(image->hasPremultipliedAlpha());
    // Raw data is a single level, so no mipmaps are recorded.
    EXPECT_EQ(image->getNumberOfMipmaps(), 0);

    // Re-initialising the same Image with 1 x 1 keeps only 1 x 1 x 4 = 4 of the 8 bytes offered.
    ASSERT_TRUE(image->initWithRawRGBA(pixels.data(), ssize_t(pixels.size()), 1, 1, 8, false));
    EXPECT_FALSE(image->hasPremultipliedAlpha());
    EXPECT_EQ(image->getDataLen(), 4);
}

// The length is checked against the size: fewer bytes than width x height x 4 are never read past.
TEST(ImageFile, RawRgbaRefusesEmptyOrShortInput)
{
    const Bytes pixels(8, 0);
    test::ImagePtr image(new Image());
    EXPECT_FALSE(image->initWithRawRGBA(pixels.data(), 8, 0, 1, 8, true));
    EXPECT_FALSE(image->initWithRawRGBA(pixels.data(), 8, 1, 0, 8, true));
    // A negative width is refused like a zero width.
    EXPECT_FALSE(image->initWithRawRGBA(pixels.data(), 8, -1, 1, 8, true));
    // 2 x 1 x 4 needs 8 bytes but the length says 7.
    EXPECT_FALSE(image->initWithRawRGBA(pixels.data(), 7, 2, 1, 8, true));
    EXPECT_FALSE(image->initWithRawRGBA(nullptr, 8, 2, 1, 8, true));
    // 65536 x 65536 x 4 needs 17179869184 bytes against the 8 given, so the size must be refused
    // before any read.
    EXPECT_FALSE(image->initWithRawRGBA(pixels.data(), 8, 0x10000, 0x10000, 8, true));
}

} // namespace
} // namespace kite
