/*
 * Tests preparePromoPicture, which takes encoded bytes and a box size and returns a PromoPicture,
 * or null with problem set to a reason. It reads the header before decoding and refuses formats
 * other than PNG and JPEG, sides over 2048 pixels and a JPEG with 100 scans. It reports data that
 * ends early by the chunk it ended in. Accepted pictures are averaged down to fit the box with
 * their aspect kept, are never enlarged, and come back as premultiplied RGBA8888.
 */
#include "shell/ios/PromoPicture.h"

#include "kite/render/Image.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/PngFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// width x height pixels alternating opaque black and white, so that any average of whole pairs is grey.
kite::test::RgbaPicture checkerboard(int width, int height)
{
    // Every channel starts at 255 (opaque white); squares where x + y is even get their RGB set to
    // 0.
    kite::test::RgbaPicture picture { width, height, std::vector<uint8_t>(size_t(width) * height * 4, 255) };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((x + y) % 2 == 0)
                std::fill_n(&picture.pixels[(size_t(y) * width + x) * 4], 3, 0);
        }
    }
    return picture;
}

TEST(PromoPictureTest, APictureDeclaringMoreThanTheCapIsRefusedFromItsHeaderAlone)
{
    const std::string bomb = readFile(KITE_TEST_FILES_DIR "promo/bomb.png");
    // The file is small, so any large growth in memory could only come from trusting its header.
    ASSERT_LE(bomb.size(), 32u * 1024);
    const long before = kite::test::peakResidentKilobytes();
    std::string problem;
    EXPECT_EQ(preparePromoPicture(bomb, kite::Size(200, 100), problem), nullptr);
    EXPECT_NE(problem.find("16384 x 16384"), std::string::npos) << problem;
    // Decoding would take 256 MB for its grey rows alone.
    EXPECT_LT(kite::test::peakResidentKilobytes() - before, 32 * 1024) << "nothing of its size was allocated";
}

TEST(PromoPictureTest, WhatIsNoAcceptablePictureSaysWhy)
{
    // A progressive JPEG whose scans each pass over the whole picture.
    std::string manyScans = "\xff\xd8\xff\xc2";
    manyScans += std::string("\x00\x0b\x08\x00\x40\x00\x40\x01\x01\x11\x00", 11);
    // Repeats one scan segment 100 times, the count the refusal must name.
    for (int i = 0; i < 100; ++i)
        manyScans += std::string("\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00\x12", 11);
    // Each case gives part of the expected reason; a tEXt chunk declaring more than the file holds
    // is reported as ending early.
    const struct {
        const char* what;
        std::string bytes;
        const char* problem;
    } cases[] = {
        { "a GIF", "GIF89a", "not a PNG or JPEG picture" },
        { "2049 pixels wide", kite::test::encodePng(checkerboard(2049, 1)), "2049 x 1 pixels, more than 2048" },
        { "a hundred scans", manyScans + "\xff\xd9", "has 100 scans" },
        { "a PNG cut short", kite::test::encodePng(checkerboard(64, 64)).substr(0, 60),
            "does not decode: the PNG ends early, inside its IDAT chunk" },
        { "a text chunk declaring a gigabyte", readFile(KITE_TEST_FILES_DIR "images/refusals/huge_tEXt.png"),
            "does not decode: the PNG ends early, inside its tEXt chunk" },
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_EQ(preparePromoPicture(c.bytes, kite::Size(200, 100), problem), nullptr) << c.what;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
    }
}

TEST(PromoPictureTest, PicturesAreAveragedDownToFitTheirBoxAsPremultipliedRgba)
{
    // 2048x2048 into 134x69: height limits, 2048*69/2048 = 69, so 69x69. 1000x250 into 200x100:
    // width limits, giving 200x50. 40x20 already fits and is kept as is.
    const struct {
        const char* what;
        std::string bytes;
        kite::Size box;
        int width, height;
        bool averaged;
    } cases[] = {
        { "the largest accepted picture", kite::test::encodePng(checkerboard(2048, 2048)), kite::Size(134, 69), 69, 69,
            true },
        { "a wide picture", kite::test::encodePng(checkerboard(1000, 250)), kite::Size(200, 100), 200, 50, true },
        { "a small picture is not enlarged", kite::test::encodePng(checkerboard(40, 20)), kite::Size(200, 100), 40, 20,
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problem;
        const PromoPicture picture = preparePromoPicture(c.bytes, c.box, problem);
        ASSERT_NE(picture, nullptr) << problem;
        EXPECT_EQ(picture->getWidth(), c.width);
        EXPECT_EQ(picture->getHeight(), c.height);
        EXPECT_EQ(picture->getRenderFormat(), kite::Texture2D::PixelFormat::RGBA8888);
        EXPECT_TRUE(picture->hasPremultipliedAlpha());
        // The pixel nearest the centre: row height/2, column width/2, four bytes each.
        const unsigned char* middle = picture->getData() + (size_t(c.height / 2) * c.width + c.width / 2) * 4;
        // Black and white in (nearly) equal parts: every source pixel counts.
        if (c.averaged)
            EXPECT_NEAR(middle[0], 128, 8);
        else
            EXPECT_TRUE(middle[0] == 0 || middle[0] == 255);
        // Every checkerboard pixel is opaque, so averaging keeps alpha at 255.
        EXPECT_EQ(middle[3], 255);
    }
}

TEST(PromoPictureTest, JpegAndGreyAlphaPicturesBecomePremultipliedRgba)
{
    std::string problem;
    const PromoPicture colour
        = preparePromoPicture(readFile(KITE_TEST_FILES_DIR "images/colour.jpg"), kite::Size(200, 100), problem);
    ASSERT_NE(colour, nullptr) << problem;
    // colour.jpg is 16x8, which fits the box, so it keeps its size.
    EXPECT_EQ(colour->getWidth(), 16);
    EXPECT_EQ(colour->getHeight(), 8);
    EXPECT_EQ(colour->getData()[3], 255) << "opaque";

    const PromoPicture greyAlpha
        = preparePromoPicture(readFile(KITE_TEST_FILES_DIR "images/grey_alpha.png"), kite::Size(200, 100), problem);
    ASSERT_NE(greyAlpha, nullptr) << problem;
    // Decodes the same file with kite::Image to get the source grey and alpha values.
    kite::Image decoded;
    const std::string bytes = readFile(KITE_TEST_FILES_DIR "images/grey_alpha.png");
    ASSERT_TRUE(decoded.initFromMemory(reinterpret_cast<const unsigned char*>(bytes.data()), ssize_t(bytes.size())));
    for (int x = 0; x < 2; ++x) {
        // Grey-alpha data has two bytes per pixel, grey then alpha.
        const unsigned grey = decoded.getData()[x * 2];
        const unsigned alpha = decoded.getData()[x * 2 + 1];
        const unsigned char* pixel = greyAlpha->getData() + x * 4;
        // Premultiplied as grey*(alpha+1)>>8: grey 200 with alpha 128 gives 200*129>>8 = 100.
        EXPECT_EQ(pixel[0], grey * (alpha + 1) >> 8) << x;
        // Grey spreads to equal colour channels.
        EXPECT_EQ(pixel[2], pixel[0]) << x;
        EXPECT_EQ(pixel[3], alpha) << x;
    }
}

}  // namespace
