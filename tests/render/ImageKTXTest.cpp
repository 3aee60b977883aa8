/*
 * Checks KTX files that hold ATC-compressed data: the loader decodes ATC in software to RGBA8888,
 * walks mip levels past key-value data and per-level size fields, and refuses files it cannot
 * read. Files come from disk or from test::ktx, which takes an internal-format code, the sides, a
 * list of level payloads and, optionally, a key-value length. Damaged cases are made by
 * overwriting single header fields with test::putLittleEndian.
 */
#include "tests/render/ImageTestData.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

using test::Bytes;
using test::concat;
using PixelFormat = Texture2D::PixelFormat;

// These internal-format codes are written into the file by test::ktx.
constexpr uint32_t kATCRGB = 0x8C92;
constexpr uint32_t kATCExplicitAlpha = 0x8C93;

// An ATC RGB block whose first colour, 0x7C00, is (248, 0, 0), used by every pixel.
const Bytes kRedBlock = { 0x00, 0x7C, 0, 0, 0, 0, 0, 0 };
// 0x001F is (0, 4, 248): ATC reads green from bits 4 to 9.
const Bytes kBlueBlock = { 0x1F, 0x00, 0, 0, 0, 0, 0, 0 };

TEST(ImageKTX, AtcIsDecodedInSoftware)
{
    test::Decoded decoded = test::decodeBytes(test::readImageFile("atc_rgb.ktx"));
    ASSERT_TRUE(decoded.loaded);
    const Image& image = *decoded.image;
    EXPECT_EQ(image.getFileType(), Image::Format::ATITC);
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(image.getWidth(), 4);
    EXPECT_EQ(image.getHeight(), 4);
    ASSERT_EQ(image.getNumberOfMipmaps(), 1);
    EXPECT_EQ(test::imageBytes(image), test::repeat({ 248, 0, 0, 255 }, 16));
}

// Each level is preceded by its size field, which the walk steps over; key-value data is skipped.
TEST(ImageKTX, LevelsFollowKeyValueDataAndSizeFields)
{
    // An explicit-alpha block is 16 bytes: 8 of alpha, then an 8-byte colour block. All-0xFF alpha
    // comes back as 255, and all-zero alpha as 0.
    const Bytes explicitRed = concat(Bytes(8, 0xFF), kRedBlock);
    const Bytes explicitBlue = concat(Bytes(8, 0x00), kBlueBlock);
    // The final 12 is the key-value data length, which the decoder has to step over to reach the
    // first level.
    test::Decoded decoded = test::decodeBytes(test::ktx(kATCExplicitAlpha, 4, 4, { explicitRed, explicitBlue }, 12));
    ASSERT_TRUE(decoded.loaded);
    ASSERT_EQ(decoded.image->getNumberOfMipmaps(), 2);
    EXPECT_EQ(test::levelBytes(*decoded.image, 0), test::repeat({ 248, 0, 0, 255 }, 16));
    // Level 1 of a 4 x 4 image is 2 x 2, so it has 4 pixels, with alpha 0 taken from the zero
    // alpha bytes.
    EXPECT_EQ(test::levelBytes(*decoded.image, 1), test::repeat({ 0, 4, 248, 0 }, 4));
}

TEST(ImageKTX, RefusesWhatItCannotRead)
{
    Bytes keyValuePastEnd = test::ktx(kATCRGB, 4, 4, { kRedBlock });
    // In the KTX header, offset 60 holds the length of the key-value data. 0xFFFFFFF0 points far
    // past the end of the file.
    test::putLittleEndian(keyValuePastEnd, 60, 0xFFFFFFF0u, 4);
    Bytes secondLevelMissing = test::ktx(kATCRGB, 4, 4, { kRedBlock });
    // Offset 56 holds the mip level count. Setting it to 2 declares a level that the file does not
    // hold.
    test::putLittleEndian(secondLevelMissing, 56, 2, 4);
    const Bytes blockCut = test::ktx(kATCRGB, 4, 4, { kRedBlock });
    struct Case {
        const char* name;
        Bytes file;
    };
    // The header is 64 bytes, so cutting the file to 60 drops the key-value length, and cutting
    // off one byte leaves the 8-byte block short.
    const Case cases[] = {
        // Not ATC: decoding would produce nothing.
        { "unknown internal format", test::ktx(0x8D64, 4, 4, { kRedBlock }) },
        { "key-value data past the end", keyValuePastEnd },
        { "block cut short", Bytes(blockCut.begin(), blockCut.end() - 1) },
        { "second level missing", secondLevelMissing },
        { "header cut short", Bytes(blockCut.begin(), blockCut.begin() + 60) },
        { "zero height", test::ktx(kATCRGB, 4, 0, { kRedBlock }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(test::decodeBytes(c.file).loaded);
    }
}

} // namespace
} // namespace kite
