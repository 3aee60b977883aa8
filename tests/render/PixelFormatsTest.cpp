/*
 * Tests Texture2D's pixel-format table and its CPU pixel converters. The first test pins the table
 * to exactly sixteen formats, each with its GL enums, bits per pixel and compressed and alpha
 * flags, and checks that formats outside the table report 0 bits. The conversion tests send one
 * pixel from each of four source formats (I8, AI88, RGB888, RGBA8888) through convertDataToFormat
 * to every target listed. They also check that a trailing partial pixel is dropped, that pairs
 * with nothing to convert hand back the input pointer and the source format, and that a named loop
 * writes straight into a caller's buffer.
 */
#include "kite/render/Texture2D.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace kite {
namespace {

using PixelFormat = Texture2D::PixelFormat;
using Bytes = std::vector<unsigned char>;

TEST(PixelFormatTable, HasExactlyTheUploadableFormatsWithTheirGLEnums)
{
    // Compressed rows use this for format and type, since compressed uploads take only an internal
    // format.
    constexpr GLenum none = 0xFFFFFFFF;
    struct Row {
        PixelFormat format;
        Texture2D::PixelFormatInfo info;
    };
    const Row expected[] = {
        { PixelFormat::BGRA8888, { GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 32, false, true } },
        { PixelFormat::RGBA8888, { GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true } },
        { PixelFormat::RGB888, { GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false } },
        { PixelFormat::RGB565, { GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false } },
        { PixelFormat::A8, { GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, false } },
        { PixelFormat::I8, { GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false } },
        { PixelFormat::AI88, { GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true } },
        { PixelFormat::RGBA4444, { GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true } },
        { PixelFormat::RGB5A1, { GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true } },
        { PixelFormat::PVRTC4, { GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, none, none, 4, true, false } },
        { PixelFormat::PVRTC4A, { GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, none, none, 4, true, true } },
        { PixelFormat::PVRTC2, { GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, none, none, 2, true, false } },
        { PixelFormat::PVRTC2A, { GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, none, none, 2, true, true } },
        { PixelFormat::S3TC_DXT1, { GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, none, none, 4, true, true } },
        { PixelFormat::S3TC_DXT3, { GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, none, none, 8, true, true } },
        { PixelFormat::S3TC_DXT5, { GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, none, none, 8, true, true } },
    };
    const Texture2D::PixelFormatInfoMap& table = Texture2D::getPixelFormatInfoMap();
    // Equal sizes plus every expected row being found means the table holds exactly these keys and
    // no others.
    ASSERT_EQ(table.size(), std::size(expected));
    for (const Row& row : expected) {
        SCOPED_TRACE(static_cast<int>(row.format));
        const auto found = table.find(row.format);
        ASSERT_NE(found, table.end());
        EXPECT_EQ(found->second.internalFormat, row.info.internalFormat);
        EXPECT_EQ(found->second.format, row.info.format);
        EXPECT_EQ(found->second.type, row.info.type);
        EXPECT_EQ(found->second.bpp, row.info.bpp);
        EXPECT_EQ(found->second.compressed, row.info.compressed);
        EXPECT_EQ(found->second.alpha, row.info.alpha);
        // The bits-per-pixel accessor must agree with the table entry for each format.
        EXPECT_EQ(Texture2D::getBitsPerPixelForFormat(row.format), static_cast<unsigned int>(row.info.bpp));
    }
    // Formats missing from the table, compressed ones included, report 0 bits rather than a guess.
    for (PixelFormat missing :
        { PixelFormat::NONE, PixelFormat::AUTO, PixelFormat::ETC, PixelFormat::ATC_RGB, PixelFormat::ATC_INTERPOLATED_ALPHA })
        EXPECT_EQ(Texture2D::getBitsPerPixelForFormat(missing), 0u);
}

// Little-endian bytes of a packed 16-bit pixel, as the converters store them on this machine.
Bytes packed(uint16_t value)
{
    // Example: 0x999F gives { 0x9F, 0x99 }.
    return { static_cast<unsigned char>(value & 0xFF), static_cast<unsigned char>(value >> 8) };
}

// One row of the conversion list: a single pixel in source, the target asked for, and the exact
// bytes the result must hold. name labels failures through SCOPED_TRACE.
struct Conversion {
    const char* name;
    PixelFormat source;
    Bytes pixel;
    PixelFormat target;
    Bytes expected;
};

// One pixel through every conversion the four source converters offer.
const Conversion kConversions[] = {
    // Grey (i = 0x90) without alpha.
    { "I8>RGBA8888", PixelFormat::I8, { 0x90 }, PixelFormat::RGBA8888, { 0x90, 0x90, 0x90, 0xFF } },
    { "I8>RGB888", PixelFormat::I8, { 0x90 }, PixelFormat::RGB888, { 0x90, 0x90, 0x90 } },
    { "I8>RGB565", PixelFormat::I8, { 0x90 }, PixelFormat::RGB565, packed((0x12 << 11) | (0x24 << 5) | 0x12) },
    { "I8>AI88", PixelFormat::I8, { 0x90 }, PixelFormat::AI88, { 0x90, 0xFF } },
    { "I8>RGBA4444", PixelFormat::I8, { 0x90 }, PixelFormat::RGBA4444, packed(0x999F) },
    { "I8>RGB5A1", PixelFormat::I8, { 0x90 }, PixelFormat::RGB5A1,
        packed((0x12 << 11) | (0x12 << 6) | (0x12 << 1) | 1) },
    // Grey 0x90 with alpha 0x40: alpha below half clears the 1-bit alpha.
    { "AI88>RGBA8888", PixelFormat::AI88, { 0x90, 0x40 }, PixelFormat::RGBA8888, { 0x90, 0x90, 0x90, 0x40 } },
    { "AI88>RGB888", PixelFormat::AI88, { 0x90, 0x40 }, PixelFormat::RGB888, { 0x90, 0x90, 0x90 } },
    { "AI88>RGB565", PixelFormat::AI88, { 0x90, 0x40 }, PixelFormat::RGB565,
        packed((0x12 << 11) | (0x24 << 5) | 0x12) },
    { "AI88>A8", PixelFormat::AI88, { 0x90, 0x40 }, PixelFormat::A8, { 0x40 } },
    { "AI88>I8", PixelFormat::AI88, { 0x90, 0x40 }, PixelFormat::I8, { 0x90 } },
    { "AI88>RGBA4444", PixelFormat::AI88, { 0x90, 0x40 }, PixelFormat::RGBA4444, packed(0x9994) },
    { "AI88>RGB5A1", PixelFormat::AI88, { 0x90, 0x40 }, PixelFormat::RGB5A1,
        packed((0x12 << 11) | (0x12 << 6) | (0x12 << 1)) },
    // (200, 100, 50): intensity (59800 + 58700 + 5700 + 500) / 1000 = 124.
    { "RGB888>RGBA8888", PixelFormat::RGB888, { 200, 100, 50 }, PixelFormat::RGBA8888, { 200, 100, 50, 255 } },
    { "RGB888>RGB565", PixelFormat::RGB888, { 200, 100, 50 }, PixelFormat::RGB565, packed((25 << 11) | (25 << 5) | 6) },
    { "RGB888>I8", PixelFormat::RGB888, { 200, 100, 50 }, PixelFormat::I8, { 124 } },
    { "RGB888>AI88", PixelFormat::RGB888, { 200, 100, 50 }, PixelFormat::AI88, { 124, 255 } },
    { "RGB888>RGBA4444", PixelFormat::RGB888, { 200, 100, 50 }, PixelFormat::RGBA4444, packed(0xC63F) },
    { "RGB888>RGB5A1", PixelFormat::RGB888, { 200, 100, 50 }, PixelFormat::RGB5A1,
        packed((25 << 11) | (12 << 6) | (6 << 1) | 1) },
    // (255, 128, 0, 200): intensity (76245 + 75136 + 500) / 1000 = 151.
    { "RGBA8888>RGB888", PixelFormat::RGBA8888, { 255, 128, 0, 200 }, PixelFormat::RGB888, { 255, 128, 0 } },
    { "RGBA8888>RGB565", PixelFormat::RGBA8888, { 255, 128, 0, 200 }, PixelFormat::RGB565,
        packed((31 << 11) | (32 << 5)) },
    { "RGBA8888>A8", PixelFormat::RGBA8888, { 255, 128, 0, 200 }, PixelFormat::A8, { 200 } },
    { "RGBA8888>I8", PixelFormat::RGBA8888, { 255, 128, 0, 200 }, PixelFormat::I8, { 151 } },
    { "RGBA8888>AI88", PixelFormat::RGBA8888, { 255, 128, 0, 200 }, PixelFormat::AI88, { 151, 200 } },
    { "RGBA8888>RGBA4444", PixelFormat::RGBA8888, { 255, 128, 0, 200 }, PixelFormat::RGBA4444, packed(0xF80C) },
    { "RGBA8888>RGB5A1", PixelFormat::RGBA8888, { 255, 128, 0, 200 }, PixelFormat::RGB5A1,
        packed((31 << 11) | (16 << 6) | 1) },
};

// Expected bytes keep the top bits of each 8-bit channel. Grey 0x90 gives 0x90 >> 3 = 0x12 for
// 5-bit fields, 0x90 >> 2 = 0x24 for the 6-bit green and nibble 9 in RGBA4444, hence 0x999F. (200,
// 100, 50) gives 25, 25, 6 in RGB565, and 100 >> 3 = 12 for the green in RGB5A1. (255, 128, 0,
// 200) gives nibbles F, 8, 0 and C, hence 0xF80C. Alpha 0x40 is below half, so the RGB5A1 alpha
// bit stays 0.
TEST(PixelFormatConversion, EveryListedPairConvertsOnePixelExactly)
{
    for (const Conversion& conversion : kConversions) {
        SCOPED_TRACE(conversion.name);
        unsigned char* out = nullptr;
        ssize_t outLen = 0;
        const PixelFormat result = Texture2D::convertDataToFormat(conversion.pixel.data(),
            static_cast<ssize_t>(conversion.pixel.size()), conversion.source, conversion.target, &out, &outLen);
        // A result equal to the target means a conversion took place; the no-conversion case
        // returns the source format instead.
        ASSERT_EQ(result, conversion.target);
        // A real conversion must give a new buffer, which the test then releases with std::free.
        ASSERT_NE(out, conversion.pixel.data());
        EXPECT_EQ(Bytes(out, out + outLen), conversion.expected);
        std::free(out);
    }
}

// Only whole pixels are converted: 7 bytes of RGB888 are 2 pixels of 3 bytes, so the seventh byte
// is ignored and the output is 2 × 4 = 8 bytes.
TEST(PixelFormatConversion, ConvertsOnlyWholePixelsOfALongerRun)
{
    // Two RGB888 pixels and one stray byte.
    const Bytes data = { 10, 20, 30, 40, 50, 60, 70 };
    unsigned char* out = nullptr;
    ssize_t outLen = 0;
    ASSERT_EQ(Texture2D::convertDataToFormat(data.data(), 7, PixelFormat::RGB888, PixelFormat::RGBA8888, &out, &outLen),
        PixelFormat::RGBA8888);
    EXPECT_EQ(Bytes(out, out + outLen), (Bytes { 10, 20, 30, 255, 40, 50, 60, 255 }));
    std::free(out);
}

// When nothing applies, the call returns the source format and passes the input pointer and length
// back, so out is not freed here. The cases cover identical formats, AUTO, a source with no
// converter, A8 targets that RGB888 and I8 do not offer, a compressed target and BGRA8888.
TEST(PixelFormatConversion, HandsTheDataBackWhenThereIsNothingToConvert)
{
    const Bytes data = { 1, 2, 3, 4, 5, 6, 7, 8 };
    struct Case {
        const char* name;
        PixelFormat source;
        PixelFormat target;
    };
    const Case cases[] = {
        { "same format", PixelFormat::RGBA8888, PixelFormat::RGBA8888 },
        { "target AUTO", PixelFormat::RGBA8888, PixelFormat::AUTO },
        { "source without converter", PixelFormat::RGB565, PixelFormat::RGBA8888 },
        { "target RGB888 has no A8", PixelFormat::RGB888, PixelFormat::A8 },
        { "target I8 has no A8", PixelFormat::I8, PixelFormat::A8 },
        { "target compressed", PixelFormat::RGBA8888, PixelFormat::PVRTC4 },
        { "target BGRA8888", PixelFormat::RGBA8888, PixelFormat::BGRA8888 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned char* out = nullptr;
        ssize_t outLen = 0;
        EXPECT_EQ(Texture2D::convertDataToFormat(data.data(), 8, c.source, c.target, &out, &outLen), c.source);
        EXPECT_EQ(out, data.data());
        EXPECT_EQ(outLen, 8);
    }
}

// The 0xAA fill shows any byte the loop left unwritten. White packs to 0xFFFF, black to 0 and pure
// green to 63 << 5 = 0x07E0, stored low byte first as E0 07.
TEST(PixelFormatConversion, NamedPixelLoopsWriteEveryPixel)
{
    // Three RGB888 pixels through a named loop straight into a caller's buffer.
    const Bytes data = { 255, 255, 255, 0, 0, 0, 0, 255, 0 };
    Bytes out(6, 0xAA);
    // 9 bytes are 3 pixels, so out needs 3 × 2 = 6 bytes.
    Texture2D::convertRGB888ToRGB565(data.data(), 9, out.data());
    const Bytes expected = { 0xFF, 0xFF, 0x00, 0x00, 0xE0, 0x07 };
    EXPECT_EQ(out, expected);
}

} // namespace
} // namespace kite
