// Files the loader refuses: each is refused without the memory its header asks for, and says why,
// once. The files are made by tests/files/images/refusals/make_refusals.py.
#include "tests/render/ImageTestData.h"
#include "tests/support/PeakMemory.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace kite {
namespace {

struct Refusal {
    const char* file;
    // The reason the refusal gives, in full or, where a library words it, its start.
    const char* why;
};

std::string refusalPath(const char* file)
{
    return test::imageFilePath(std::string("refusals/") + file);
}

// Text a terminal shows as it is, on one line: printable ASCII only.
bool isOnePrintableLine(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// Each file declares a gigabyte or more for a chunk, tag, segment, canvas, metadata block or pixels it
// does not hold.
TEST(ImageRefusal, LengthsDeclaredPastTheEndAreNotAllocated)
{
    const Refusal cases[] = {
        { "huge_tEXt.png", "the PNG ends early, inside its tEXt chunk" },
        { "huge_zTXt.png", "the PNG ends early, inside its zTXt chunk" },
        { "huge_iTXt.png", "the PNG ends early, inside its iTXt chunk" },
        { "huge_pCAL.png", "the PNG ends early, inside its pCAL chunk" },
        { "huge_sCAL.png", "the PNG ends early, inside its sCAL chunk" },
        { "huge_sPLT.png", "the PNG ends early, inside its sPLT chunk" },
        { "huge_eXIf.png", "the PNG ends early, inside its eXIf chunk" },
        { "huge_iCCP.png", "the PNG ends early, inside its iCCP chunk" },
        { "huge_kiTe.png", "the PNG ends early, inside its kiTe chunk" },
        { "huge_comment.jpg", "the JPEG does not decode (libjpeg: " },
        { "huge_strips.tif", "the TIFF does not " },
        { "huge_iccp.webp", "the WebP ends early" },
        { "huge_canvas.webp", "the WebP is 16777216 x 16 pixels, more than 16384 a side" },
        { "huge_metadata.pvr", "the PVR declares 1073741808 bytes of metadata, past the end of the file" },
        { "huge_key_values.ktx", "the KTX declares 1073741808 bytes of key-value data, past the end of the file" },
        { "huge_sides.tga", "the TGA is 32768 x 32768 pixels, more than 16384 a side" },
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.file);
        const test::Bytes bytes = test::readImageFile(std::string("refusals/") + c.file);
        ASSERT_FALSE(bytes.empty());
        const long before = test::peakResidentKilobytes();
        test::Decoded decoded = test::decodeBytes(bytes);
        const long grown = test::peakResidentKilobytes() - before;
        EXPECT_FALSE(decoded.loaded);
        EXPECT_EQ(decoded.image->getRefusal().rfind(c.why, 0), 0u) << decoded.image->getRefusal();
        // Allocating what the file declares shows as a gigabyte; the decoders' own state is a few MB.
        EXPECT_LT(grown, test::kResidentBytesPerTouchedByte * 16 * 1024) << "kilobytes";
    }
}

// Kinds of file that are not read, and damaged files: one line each, naming the file and why.
TEST(ImageRefusal, EveryRefusalSaysTheFileAndWhyOnce)
{
    const Refusal cases[] = {
        { "cmyk.jpg", "the JPEG is CMYK, which is not read" },
        { "too_many_scans.jpg", "the JPEG has more than 32 scans" },
        { "colour_mapped.tga", "the TGA is colour-mapped (type 1), which is not read" },
        { "run_length_colour_mapped.tga", "the TGA is run-length colour-mapped (type 9), which is not read" },
        { "run_length_grey.tga", "the TGA is run-length grey (type 11), which is not read" },
        { "animated.webp", "the WebP is animated, which is not read" },
        { "too_wide.png", "the PNG is 16385 x 1 pixels, more than 16384 a side" },
        { "too_wide.tga", "the TGA is 16385 x 1 pixels, more than 16384 a side" },
        { "cut.png", "the PNG ends early, inside its IDAT chunk" },
        { "bad_crc.png", "the PNG does not decode (libpng: IDAT: CRC error)" },
        { "cut_colour.jpg", "the JPEG does not decode (libjpeg: " },
        { "cut_rgba.tif", "the TIFF does not " },
        // libtiff fails these without a reason: the step that failed is said instead.
        { "no_directory.tif", "the TIFF does not open (libtiff gave no reason while reading its first directory)" },
        { "cut_fax_strip.tif", "the TIFF does not decode (libtiff gave no reason while reading its strips)" },
        { "cut_old_jpeg_tile.tif", "the TIFF does not decode (libtiff gave no reason while reading its tiles)" },
        // libtiff breaks this reason into two lines; the refusal keeps to one.
        { "ink_count_mismatch.tif",
            "the TIFF does not decode (libtiff: Warning file.tif; Tag InkNames: Value 1 of NumberOfInks is different "
            "from the SamplesPerPixel value 20481)" },
        { "cut_rgba.webp", "the WebP ends early" },
        { "cut_rgba8888_mipmaps.pvr", "the PVR declares 20 bytes of pixels and holds 12" },
        { "cut_dxt1_mipmaps.dds", "the DDS ends before its level 1 (2 x 2 pixels) does" },
        { "cut_atc_rgb.ktx", "the KTX ends before its level 0 (4 x 4 pixels) does" },
        { "cut_etc1.pkm", "the PKM holds 4 bytes of blocks where 4 x 4 pixels need 8" },
        { "cut_rle32.tga", "the TGA ends before its pixels do" },
        { "noise.bin", "it matches no image format that is read" },
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = refusalPath(c.file);
        test::ImagePtr image(new Image());
        testing::internal::CaptureStdout();
        EXPECT_FALSE(image->initFromFile(path));
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(image->getRefusal().rfind(c.why, 0), 0u) << image->getRefusal();
        EXPECT_TRUE(isOnePrintableLine(image->getRefusal())) << image->getRefusal();
        EXPECT_EQ(log, "Image: cannot read \"" + path + "\": " + image->getRefusal() + "\n");
    }
}

// Bytes handed over from memory are not logged: their owner says where they came from.
TEST(ImageRefusal, BytesFromMemoryKeepWhyWithoutALine)
{
    const test::Bytes bytes = test::readImageFile("refusals/cmyk.jpg");
    testing::internal::CaptureStdout();
    test::Decoded decoded = test::decodeBytes(bytes);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(decoded.loaded);
    EXPECT_EQ(decoded.image->getRefusal(), "the JPEG is CMYK, which is not read");

    // A later load that succeeds leaves no reason behind.
    const test::Bytes good = test::readImageFile("rgba.png");
    ASSERT_TRUE(decoded.image->initFromMemory(good.data(), static_cast<ssize_t>(good.size())));
    EXPECT_EQ(decoded.image->getRefusal(), "");
}

}  // namespace
}  // namespace kite
