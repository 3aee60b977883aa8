/*
 * Checks that ImageHeader::read takes format, size and JPEG scan count from the header bytes
 * alone, without decoding pixels. PNG input comes from sample files; JPEG input is built from
 * segments by the helpers, so scan counts and malformed layouts can be set exactly. One test lists
 * inputs that must give sizes, the other inputs that must give no header.
 */
#include "kite/render/ImageHeader.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace kite {
namespace {

std::string readFile(const std::string& path)
{
    // A missing file reads as an empty string, which the tests reject before using it.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string bigEndian16(unsigned value)
{
    // High byte first; 640 gives 0x02, 0x80.
    return { char(value >> 8), char(value & 0xff) };
}

std::string segment(unsigned char marker, const std::string& data)
{
    // The length field counts its own two bytes plus the data, as JPEG segments require.
    return std::string("\xff") + char(marker) + bigEndian16(unsigned(data.size() + 2)) + data;
}

// A progressive JPEG's layout: a frame header of one component, then `scans` scans whose data holds
// a stuffed zero, a restart and fill bytes, as real scan data may.
std::string progressiveJpeg(unsigned width, unsigned height, int scans, const std::string& afterFrame = "")
{
    std::string jpeg = "\xff\xd8" + segment(0xe0, std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
    jpeg += segment(0xc2, "\x08" + bigEndian16(height) + bigEndian16(width) + std::string("\x01\x01\x11\x00", 4));
    jpeg += afterFrame;
    for (int i = 0; i < scans; ++i)
        jpeg += segment(0xda, std::string("\x01\x01\x00\x00\x3f\x00", 6))
            + std::string("\x12\xff\x00\x34\xff\xd0\x56", 7);
    // A fill byte comes before the end marker, so the reader must skip fill bytes.
    return jpeg + "\xff\xff\xd9";
}

std::optional<ImageHeader> headerOf(const std::string& bytes)
{
    // Wraps read for std::string input; the size is the string's byte count, not a C string
    // length.
    return ImageHeader::read(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

TEST(ImageHeaderTest, SizesAndScansAreReadWithoutDecoding)
{
    // A PNG always reports one scan. The cut JPEG is 55 bytes: SOI 2, APP0 18, frame 13, then a
    // first scan of 10 header bytes and 7 data bytes ends at 50. The second scan header is cut, so
    // only 1 scan is counted.
    const struct {
        const char* what;
        std::string bytes;
        Image::Format format;
        uint32_t width, height, scans;
    } cases[] = {
        { "a PNG", readFile(KITE_TEST_FILES_DIR "images/rgba.png"), Image::Format::PNG, 2, 2, 1 },
        { "a 32 KB PNG of 16384 x 16384", readFile(KITE_TEST_FILES_DIR "promo/bomb.png"), Image::Format::PNG, 16384,
            16384, 1 },
        { "a baseline JPEG", readFile(KITE_TEST_FILES_DIR "images/colour.jpg"), Image::Format::JPG, 16, 8, 1 },
        { "a grey JPEG", readFile(KITE_TEST_FILES_DIR "images/grey.jpg"), Image::Format::JPG, 16, 16, 1 },
        { "a progressive JPEG", progressiveJpeg(640, 480, 10), Image::Format::JPG, 640, 480, 10 },
        { "a JPEG of many scans", progressiveJpeg(64, 64, 4000), Image::Format::JPG, 64, 64, 4000 },
        { "a JPEG cut short", progressiveJpeg(64, 32, 3).substr(0, 55), Image::Format::JPG, 64, 32, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.empty());
        const std::optional<ImageHeader> header = headerOf(c.bytes);
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->format, c.format);
        EXPECT_EQ(header->width, c.width);
        EXPECT_EQ(header->height, c.height);
        EXPECT_EQ(header->scans, c.scans);
    }
}

TEST(ImageHeaderTest, LayoutsADecoderCouldReadOtherwiseAreRefused)
{
    const std::string png = readFile(KITE_TEST_FILES_DIR "images/rgba.png");
    std::string zeroWidth = png;
    // Bytes 16 to 19 of a PNG are the IHDR width: 8 signature bytes, then a 4-byte length and a
    // 4-byte chunk type.
    zeroWidth.replace(16, 4, std::string(4, '\0'));
    std::string laterIhdr = png;
    // Bytes 12 to 15 name the first chunk, so IHDR is no longer first.
    laterIhdr.replace(12, 4, "tEXt");
    const std::string frame
        = segment(0xc0, "\x08" + bigEndian16(8) + bigEndian16(8) + std::string("\x01\x01\x11\x00", 4));
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        { "nothing", "" },
        { "a GIF", "GIF89a\x01\x00\x01\x00" },
        { "a PNG signature alone", png.substr(0, 8) },
        { "a PNG whose first chunk is not IHDR", laterIhdr },
        { "a PNG of zero width", zeroWidth },
        { "a JPEG without a frame header", "\xff\xd8" + segment(0xe0, "JFIF") + "\xff\xd9" },
        { "a JPEG without a scan", "\xff\xd8" + frame + "\xff\xd9" },
        { "bytes between JPEG segments", progressiveJpeg(8, 8, 1, "junk") },
        { "a second frame header", progressiveJpeg(8, 8, 1, frame) },
        { "a scan before the frame header",
            "\xff\xd8" + segment(0xda, std::string("\x01\x01\x00\x00\x3f\x00", 6)) + frame + "\xff\xd9" },
        { "a height left to a later marker", progressiveJpeg(8, 0, 1) },
        { "a stuffed zero as a marker", std::string("\xff\xd8\xff\x00", 4) + frame },
        { "a segment length below 2", std::string("\xff\xd8\xff\xe0\x00\x01", 6) + frame },
    };
    // Each layout must give no header at all, not a header with partial fields.
    for (const auto& c : cases)
        EXPECT_FALSE(headerOf(c.bytes).has_value()) << c.what;
    // A null pointer is refused even with a nonzero length.
    EXPECT_FALSE(ImageHeader::read(nullptr, 10).has_value());
}

}  // namespace
}  // namespace kite
