/*
 * Checks how Image picks a format from leading bytes and how initFromMemory handles what it gets.
 * It covers the shortest input each signature needs, the fallback to TGA when no signature
 * matches, gzip and KTZ wrappers being removed before the format is chosen, and broken wrappers
 * failing. The helpers build signatures padded with zeros, so each case differs from its neighbour
 * only in length or in a few bytes.
 */
#include "kite/core/ZipUtils.h"
#include "tests/render/ImageTestData.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace kite {
namespace {

using test::Bytes;
using test::concat;
using Format = Image::Format;

// Pads with zeros up to length, or cuts if head is longer; withTail({ 0xFF, 0xD8 }, 5) gives FF D8
// 00 00 00.
Bytes withTail(Bytes head, size_t length)
{
    head.resize(length, 0);
    return head;
}

// Writes text without its terminator into a zero buffer, so offset plus the text length must not
// pass length; at(44, "PVR!", 52) sets bytes 44 to 47 of 52.
Bytes at(size_t offset, const char* text, size_t length)
{
    Bytes bytes(length, 0);
    std::memcpy(bytes.data() + offset, text, std::strlen(text));
    return bytes;
}

TEST(ImageDetect, RecognisesEachSignatureAtItsShortestLength)
{
    const Bytes png = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    const Bytes pkmHeader = test::pkm(4, 4, {});
    struct Case {
        const char* name;
        Bytes bytes;
        Format format;
    };
    // Most signatures appear twice, once at a length that is recognised and once a byte shorter or
    // with one byte changed, so the minimum length and the exact bytes are both pinned.
    const Case cases[] = {
        { "png, 9 bytes", withTail(png, 9), Format::PNG },
        { "png signature alone (8 bytes)", png, Format::UNKNOWN },
        { "jpeg, 5 bytes", withTail({ 0xFF, 0xD8 }, 5), Format::JPG },
        { "jpeg, 4 bytes", withTail({ 0xFF, 0xD8 }, 4), Format::UNKNOWN },
        { "tiff little-endian", withTail({ 'I', 'I', 0x2A, 0x00 }, 5), Format::TIFF },
        { "tiff big-endian", withTail({ 'M', 'M', 0x00, 0x2A }, 5), Format::TIFF },
        { "tiff with the other byte order's magic", withTail({ 'I', 'I', 0x00, 0x2A }, 5), Format::UNKNOWN },
        { "webp, 13 bytes", concat(at(0, "RIFF", 8), at(0, "WEBP", 5)), Format::WEBP },
        { "webp, 12 bytes", concat(at(0, "RIFF", 8), at(0, "WEBP", 4)), Format::UNKNOWN },
        { "pvr version 2", at(44, "PVR!", 52), Format::PVR },
        { "pvr version 2, 51 bytes", withTail(at(44, "PVR!", 48), 51), Format::UNKNOWN },
        { "pvr version 3", at(0, "PVR\x03", 52), Format::PVR },
        { "pkm", pkmHeader, Format::ETC },
        { "pkm with a bad version", withTail(at(0, "PKM 20", 16), 16), Format::UNKNOWN },
        { "dds", at(0, "DDS", 4), Format::S3TC },
        { "dds, 3 bytes", at(0, "DDS", 3), Format::UNKNOWN },
        { "ktx", at(1, "KTX", 4), Format::ATITC },
        { "nothing known", Bytes(64, 0x42), Format::UNKNOWN },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Image::detectFormat(c.bytes.data(), ssize_t(c.bytes.size())), c.format);
    }
    // A null pointer gives UNKNOWN even when the length claims 100 bytes.
    EXPECT_EQ(Image::detectFormat(nullptr, 100), Format::UNKNOWN);
}

TEST(ImageDetect, NothingToDecodeFails)
{
    test::ImagePtr image(new Image());
    const unsigned char byte = 0;
    EXPECT_FALSE(image->initFromMemory(nullptr, 10));
    EXPECT_FALSE(image->initFromMemory(&byte, 0));
}

TEST(ImageDetect, PngSignatureAloneFallsBackToTgaAndFails)
{
    // Eight bytes are one short of what PNG detection needs, so decoding takes the TGA path,
    // fails, and leaves the file type UNKNOWN.
    test::Decoded decoded = test::decodeBytes({ 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A });
    EXPECT_FALSE(decoded.loaded);
    EXPECT_EQ(decoded.image->getFileType(), Format::UNKNOWN);
}

// Bytes that announce no format are read as a TGA: a true-colour one loads, others fail.
TEST(ImageDetect, UnknownBytesAreReadAsTga)
{
    // Uses the TGA header layout: image type 2 (uncompressed true colour), a 1 x 1 size at bytes
    // 12 and 14, 24 bits per pixel, and descriptor bit 5 for top-to-bottom rows. The stored pixel
    // is BGR, so 30, 20, 10 comes out as RGB 10, 20, 30.
    Bytes header(18, 0);
    header[2] = 2;
    header[12] = 1;
    header[14] = 1;
    header[16] = 24;
    header[17] = 0x20;
    test::Decoded trueColour = test::decodeBytes(concat(header, { 30, 20, 10 }));
    ASSERT_TRUE(trueColour.loaded);
    EXPECT_EQ(trueColour.image->getFileType(), Format::TGA);
    EXPECT_EQ(trueColour.image->getRenderFormat(), Texture2D::PixelFormat::RGB888);
    EXPECT_EQ(test::imageBytes(*trueColour.image), (Bytes { 10, 20, 30 }));

    // Only the type byte changes, so the refusal rests on that byte alone.
    header[2] = 1; // colour-mapped
    EXPECT_FALSE(test::decodeBytes(concat(header, { 0 })).loaded);
    // Bytes that match no signature and no valid TGA header must fail.
    EXPECT_FALSE(test::decodeBytes(Bytes(64, 0x42)).loaded);
}

TEST(ImageDetect, GzipWrappedPngDecodesLikeThePlainFile)
{
    test::Decoded plain = test::decodeBytes(test::readImageFile("rgba.png"));
    test::Decoded wrapped = test::decodeBytes(test::readImageFile("rgba.png.gz"));
    ASSERT_TRUE(plain.loaded);
    ASSERT_TRUE(wrapped.loaded);
    EXPECT_EQ(wrapped.image->getFileType(), Format::PNG);
    EXPECT_EQ(test::imageBytes(*wrapped.image), test::imageBytes(*plain.image));
    EXPECT_EQ(wrapped.image->getRenderFormat(), plain.image->getRenderFormat());
}

TEST(ImageDetect, KtzContainerIsUnwrapped)
{
    test::Decoded plain = test::decodeBytes(test::readImageFile("rgba.png"));
    test::Decoded wrapped = test::decodeBytes(test::readImageFile("rgba.png.ktz"));
    ASSERT_TRUE(wrapped.loaded);
    EXPECT_EQ(wrapped.image->getFileType(), Format::PNG);
    EXPECT_EQ(test::imageBytes(*wrapped.image), test::imageBytes(*plain.image));
}

// The enciphered container is deciphered in a copy: decoding the same bytes twice works.
TEST(ImageDetect, EncipheredContainerLeavesTheCallersBytesAlone)
{
    // The tag byte and version are changed to the form the decoder takes as the enciphered
    // container.
    Bytes container = test::readImageFile("rgba.png.ktz");
    container[3] = 'p';
    container[7] = 0; // the enciphered form has version 0
    unsigned char* plain = nullptr;
    Bytes scratch = container;
    // Enciphering is its own inverse: deciphering a plain payload gives the enciphered one.
    ZipUtils::inflateKTZBuffer(scratch.data(), ssize_t(scratch.size()), &plain);
    // inflateKTZBuffer changes scratch in place; its inflated output is not needed and is freed.
    std::free(plain);
    Bytes enciphered = scratch;
    // Keeping a copy shows that decoding did not touch the caller's vector. The second decode
    // would fail if the first had deciphered those bytes in place.
    const Bytes before = enciphered;

    EXPECT_TRUE(test::decodeBytes(enciphered).loaded);
    EXPECT_EQ(enciphered, before);
    EXPECT_TRUE(test::decodeBytes(enciphered).loaded);
}

TEST(ImageDetect, BrokenWrappersFail)
{
    Bytes gzip = test::readImageFile("rgba.png.gz");
    // Twenty bytes leave a gzip stream that cannot inflate to its end.
    Bytes truncatedGzip(gzip.begin(), gzip.begin() + 20);
    Bytes ktz = test::readImageFile("rgba.png.ktz");
    // One flipped byte inside the container's data is enough to make the load fail.
    ktz[20] ^= 0xFF;
    EXPECT_FALSE(test::decodeBytes(truncatedGzip).loaded);
    EXPECT_FALSE(test::decodeBytes(ktz).loaded);
}

} // namespace
} // namespace kite
