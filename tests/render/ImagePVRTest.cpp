/*
 * Checks PVR version 2 and 3 loading: uncompressed levels are kept as stored, PVRTC and ETC1 are
 * decoded in software, levels are walked by the declared data length or level count, and
 * unreadable files are refused while still recording their file type. Files come from disk or from
 * test::pvr2 and test::pvr3, which build a header from a brace list and append the given payload.
 * The expected PVRTC output comes from calling pvrtcDecompress directly, so the image is compared
 * with the decoder's own result. The static Image::setPvrPremultipliedAlpha is called before some
 * version 2 loads, while version 3 takes the flag from its header.
 */
#include "kite/render/decoders/PVRTC.h"
#include "tests/render/ImageTestData.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

using test::Bytes;
using test::concat;
using PixelFormat = Texture2D::PixelFormat;

// These version 2 pixel-type codes are written into the header by test::pvr2.
constexpr uint32_t kTypeRGBA8888 = 0x12;
constexpr uint32_t kTypeRGB565 = 0x13;
constexpr uint32_t kTypePVRTC4 = 0x19;
constexpr uint32_t kTypeBGRA8888 = 0x1A;
// This is a version 3 pixel-format value in 64 bits. The small values after it are the version 3
// codes for compressed formats.
constexpr uint64_t kRGB565 = 0x0005060500626772ull;
constexpr uint64_t kPVRTC2RGBA = 1;
constexpr uint64_t kETC1 = 6;
constexpr uint64_t kDXT1 = 7;

// The bytes change at every position (seed + i x 37, wrapping at 256; seed 7 gives 7, 44, 81), so
// a level taken from the wrong offset shows up as a mismatch.
Bytes counting(size_t length, uint8_t seed)
{
    Bytes bytes(length);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = uint8_t(seed + i * 37);
    return bytes;
}

// What the PVRTC decoder makes of one level: the image must hand exactly this on.
Bytes pvrtcDecoded(const Bytes& encoded, int width, int height, PVRTCMode mode)
{
    // PVRTC decodes to four bytes per pixel. If the decode fails, EXPECT_TRUE reports it without
    // stopping the test.
    Bytes decoded(size_t(width) * height * 4);
    EXPECT_TRUE(pvrtcDecompress(encoded.data(), encoded.size(), width, height, decoded.data(), decoded.size(), mode));
    return decoded;
}

TEST(ImagePVR, Version2UncompressedLevelsStayAsStored)
{
    Image::setPvrPremultipliedAlpha(true);
    test::Decoded decoded = test::decodeBytes(test::readImageFile("rgba8888_mipmaps.pvr"));
    ASSERT_TRUE(decoded.loaded);
    const Image& image = *decoded.image;
    EXPECT_EQ(image.getFileType(), Image::Format::PVR);
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    ASSERT_EQ(image.getNumberOfMipmaps(), 2);
    // Level 0 uses the image's own data pointer.
    EXPECT_EQ(image.getMipmaps()[0].address, image.getData());
    EXPECT_EQ(
        test::levelBytes(image, 0), (Bytes { 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255 }));
    // Level 1 of a 2 x 2 image is one pixel of four bytes.
    EXPECT_EQ(test::levelBytes(image, 1), (Bytes { 128, 128, 128, 255 }));
}

TEST(ImagePVR, Version2PremultipliedFlagIsTheProcessWideOne)
{
    const Bytes file = test::pvr2({ 1, 1, kTypeRGBA8888, 4 }, { 1, 2, 3, 4 });
    test::Decoded decoded = test::decodeBytes(file);
    ASSERT_TRUE(decoded.loaded);
    EXPECT_FALSE(decoded.image->hasPremultipliedAlpha());
}

// This GPU takes no PVRTC: every level is decoded to RGBA8888. Levels of fewer than 2 x 2 blocks
// still store 2 x 2 blocks.
TEST(ImagePVR, Version2PvrtcIsDecodedLevelByLevel)
{
    // An 8 x 8 4 bpp image has levels of 8, 4, 2 and 1 pixels a side. Each stores at least 2 x 2
    // blocks of 8 bytes, so every level is 32 bytes and the payload is 4 x 32 = 128.
    const Bytes payload = counting(4 * 32, 7);
    test::Decoded decoded = test::decodeBytes(test::pvr2({ 8, 8, kTypePVRTC4, uint32_t(payload.size()) }, payload));
    ASSERT_TRUE(decoded.loaded);
    const Image& image = *decoded.image;
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_FALSE(image.isCompressed());
    ASSERT_EQ(image.getNumberOfMipmaps(), 4);
    const int sides[] = { 8, 4, 2, 1 };
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        // Level n takes bytes n x 32 to (n + 1) x 32 of the payload. Level 2, for example, is
        // bytes 64 to 95.
        const Bytes encoded(payload.begin() + level * 32, payload.begin() + (level + 1) * 32);
        EXPECT_EQ(
            test::levelBytes(image, level), pvrtcDecoded(encoded, sides[level], sides[level], PVRTCMode::FOUR_BPP));
    }
    EXPECT_EQ(image.getData(), image.getMipmaps()[0].address);
}

TEST(ImagePVR, Version2RefusesWhatItCannotRead)
{
    struct Case {
        const char* name;
        Bytes file;
    };
    // For 2 x 2 RGBA8888, level 0 takes 16 bytes and level 1 takes 4 more. A declared length of 18
    // stops inside level 1, one of 20 runs past the 16 bytes held, and a PVRTC length of 31 is one
    // byte short of the 32 that level 0 needs.
    const Case cases[] = {
        // The GPU information has not been gathered: no NPOT support.
        { "not a power of two", test::pvr2({ 3, 2, kTypeRGBA8888, 24 }, Bytes(24)) },
        { "zero width", test::pvr2({ 0, 2, kTypeRGBA8888, 8 }, Bytes(8)) },
        { "unknown pixel type", test::pvr2({ 2, 2, 0x14, 16 }, Bytes(16)) },
        { "BGRA8888 without GPU support", test::pvr2({ 1, 1, kTypeBGRA8888, 4 }, Bytes(4)) },
        { "data length past the end of the file", test::pvr2({ 2, 2, kTypeRGBA8888, 20 }, Bytes(16)) },
        { "data length ending inside a level", test::pvr2({ 2, 2, kTypeRGBA8888, 18 }, Bytes(18)) },
        { "no data at all", test::pvr2({ 2, 2, kTypeRGBA8888, 0 }, {}) },
        { "header only", Bytes(test::pvr2({ 2, 2, kTypeRGBA8888, 16 }, {})) },
        { "PVRTC level cut short", test::pvr2({ 8, 8, kTypePVRTC4, 31 }, Bytes(31)) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Decoded decoded = test::decodeBytes(c.file);
        EXPECT_FALSE(decoded.loaded);
        // A refused image still records that it was a PVR.
        EXPECT_EQ(decoded.image->getFileType(), Image::Format::PVR);
    }
}

// The level walk follows the data length: a 1 x 1 file with 20 levels' worth keeps the first 16.
TEST(ImagePVR, MoreLevelsThanTheImageHoldsAreCut)
{
    // A 1 x 1 RGB565 level is 2 bytes, so 40 bytes declare 20 levels. Only MIPMAP_MAX levels are
    // kept, and level 15 is bytes 30 and 31.
    const Bytes payload = counting(20 * 2, 1);
    test::Decoded decoded = test::decodeBytes(test::pvr2({ 1, 1, kTypeRGB565, uint32_t(payload.size()) }, payload));
    ASSERT_TRUE(decoded.loaded);
    EXPECT_EQ(decoded.image->getNumberOfMipmaps(), Image::MIPMAP_MAX);
    EXPECT_EQ(test::levelBytes(*decoded.image, 15), Bytes(payload.begin() + 30, payload.begin() + 32));
}

TEST(ImagePVR, Version3SkipsMetadataAndWalksLevels)
{
    Image::setPvrPremultipliedAlpha(false);
    // 4 x 2 RGB565 is 16 bytes and its 2 x 1 level is 4 more, 20 bytes in all.
    const Bytes payload = counting(4 * 2 * 2 + 2 * 1 * 2, 3);
    // The fourth value is the level count and the last is the metadata length, which the five 0xEE
    // bytes fill ahead of the pixels.
    test::Decoded decoded = test::decodeBytes(test::pvr3({ kRGB565, 4, 2, 2, 0, 5 }, concat(Bytes(5, 0xEE), payload)));
    ASSERT_TRUE(decoded.loaded);
    const Image& image = *decoded.image;
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::RGB565);
    EXPECT_EQ(image.getWidth(), 4);
    EXPECT_EQ(image.getHeight(), 2);
    // The header's flag bit is clear: the pixels are as stored, not premultiplied.
    EXPECT_FALSE(image.hasPremultipliedAlpha());
    ASSERT_EQ(image.getNumberOfMipmaps(), 2);
    // Level 0 is the first 16 bytes after the metadata, and level 1 is the 4 that follow.
    EXPECT_EQ(test::levelBytes(image, 0), Bytes(payload.begin(), payload.begin() + 16));
    EXPECT_EQ(test::levelBytes(image, 1), Bytes(payload.begin() + 16, payload.end()));
}

TEST(ImagePVR, Version3Etc1IsDecodedToRgb888)
{
    test::Decoded decoded = test::decodeBytes(test::readImageFile("etc1_v3.pvr"));
    ASSERT_TRUE(decoded.loaded);
    const Image& image = *decoded.image;
    EXPECT_EQ(image.getRenderFormat(), PixelFormat::RGB888);
    // The flag comes from this file's version 3 header, not from the setter called earlier.
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    ASSERT_EQ(image.getNumberOfMipmaps(), 1);
    EXPECT_EQ(test::imageBytes(image), test::repeat({ 138, 70, 2 }, 16));
}

TEST(ImagePVR, Version3PvrtcIsDecoded)
{
    // 16 x 8 at 2 bpp is 2 x 2 blocks of 8 x 4 pixels.
    const Bytes payload = counting(32, 11);
    test::Decoded decoded = test::decodeBytes(test::pvr3({ kPVRTC2RGBA, 16, 8 }, payload));
    ASSERT_TRUE(decoded.loaded);
    EXPECT_EQ(decoded.image->getRenderFormat(), PixelFormat::RGBA8888);
    // The expected bytes come from the same decoder run in 2 bpp mode over the whole 32-byte
    // payload.
    EXPECT_EQ(test::imageBytes(*decoded.image), pvrtcDecoded(payload, 16, 8, PVRTCMode::TWO_BPP));
}

TEST(ImagePVR, Version3RefusesWhatItCannotRead)
{
    struct Case {
        const char* name;
        Bytes file;
    };
    // A 2 x 2 RGB565 level needs 8 bytes (7 are given), two levels need 8 + 2 = 10 (8 are given),
    // and 8 x 4 ETC1 needs two 8-byte blocks (15 bytes are given).
    const Case cases[] = {
        { "metadata past the end", test::pvr3({ kRGB565, 1, 1, 1, 0, 100 }, Bytes(10)) },
        { "DXT1, which version 3 does not map", test::pvr3({ kDXT1, 4, 4 }, Bytes(8)) },
        { "unknown pixel format", test::pvr3({ 0x0808080861616161ull, 1, 1 }, Bytes(4)) },
        { "level cut short", test::pvr3({ kRGB565, 2, 2 }, Bytes(7)) },
        { "second level missing", test::pvr3({ kRGB565, 2, 2, 2 }, Bytes(8)) },
        { "ETC1 blocks cut short", test::pvr3({ kETC1, 8, 4 }, Bytes(15)) },
        { "zero height", test::pvr3({ kRGB565, 2, 0 }, Bytes(8)) },
        // A level count of 0 still means the full-size level, which must be there.
        { "no levels and no data", test::pvr3({ kRGB565, 2, 2, 0 }, {}) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(test::decodeBytes(c.file).loaded);
    }
    // With a level count of 0 and the 8 bytes of the full-size level present, the load succeeds
    // with one level.
    test::Decoded noLevels = test::decodeBytes(test::pvr3({ kRGB565, 2, 2, 0 }, Bytes(8, 9)));
    ASSERT_TRUE(noLevels.loaded);
    EXPECT_EQ(noLevels.image->getNumberOfMipmaps(), 1);
}

TEST(ImagePVR, DevicePixelFormatFollowsGpuSupport)
{
    // Before the GPU is asked, nothing compressed is supported.
    EXPECT_EQ(Image::getDevicePixelFormat(PixelFormat::PVRTC4A), PixelFormat::RGBA8888);
    // PVRTC formats fall back to RGBA8888 and ETC falls back to RGB888, the formats the decoders
    // above produce.
    EXPECT_EQ(Image::getDevicePixelFormat(PixelFormat::PVRTC2), PixelFormat::RGBA8888);
    EXPECT_EQ(Image::getDevicePixelFormat(PixelFormat::ETC), PixelFormat::RGB888);
    // RGB565 and S3TC_DXT1 are returned as passed in.
    EXPECT_EQ(Image::getDevicePixelFormat(PixelFormat::RGB565), PixelFormat::RGB565);
    EXPECT_EQ(Image::getDevicePixelFormat(PixelFormat::S3TC_DXT1), PixelFormat::S3TC_DXT1);
}

} // namespace
} // namespace kite
