/*
 * Draws whole pictures and sprite-sheet frames through the running scene and checks them by
 * colour. The 32 x 32 quadrants picture is red top left, green top right, blue bottom left and
 * white bottom right, so each quarter shows whether the picture was turned or mirrored. Each test
 * places sprites with add, renders one frame and reads pixels. TearDown destroys the frame cache
 * singleton so no test finds another test's frames.
 */
#include "kite/scene/Director.h"
#include "kite/scene/Scene.h"
#include "kite/scene/Sprite.h"
#include "kite/scene/SpriteFrameCache.h"
#include "tests/support/DirectorTestSupport.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

using namespace kite;
using kite::test::RunningSceneTest;
using kite::test::TestGLView;

namespace {

const std::string kSprites = std::string(KITE_TEST_FILES_DIR) + "sprites/";

using Pixel = std::array<uint8_t, 4>;
const Pixel kRed { 255, 0, 0, 255 };
const Pixel kGreen { 0, 255, 0, 255 };
const Pixel kBlue { 0, 0, 255, 255 };
const Pixel kWhite { 255, 255, 255, 255 };
const Pixel kYellow { 255, 255, 0, 255 };
const Pixel kBlack { 0, 0, 0, 255 };

// Draws sprites through the director into the 800 x 480 window (black clear colour) and reads pixels.
class SpriteDrawTest : public RunningSceneTest {
protected:
    void TearDown() override { SpriteFrameCache::destroyInstance(); }

    // Places the sprite in scene coordinates; the null check only reports, so a null sprite still
    // reaches setPosition.
    Sprite* add(Sprite* sprite, float x, float y)
    {
        EXPECT_NE(sprite, nullptr);
        sprite->setPosition(x, y);
        scene->addChild(sprite);
        return sprite;
    }

    // The colours at the middles of the quarters of a box centred on (x, y) with the given half sizes:
    // top left, top right, bottom left, bottom right.
    static std::array<Pixel, 4> quarters(int x, int y, int halfWidth = 16, int halfHeight = 16)
    {
        // The sample point is half a half size in from the centre, the middle of a quarter. With
        // the default 16 it reads 8 pixels off, so quarters(100, 100) reads (92, 108), (108, 108),
        // (92, 92) and (108, 92).
        const int dx = halfWidth / 2;
        const int dy = halfHeight / 2;
        return { readPixel(x - dx, y + dy), readPixel(x + dx, y + dy), readPixel(x - dx, y - dy),
            readPixel(x + dx, y - dy) };
    }
};

using Quarters = std::array<Pixel, 4>;

TEST_F(SpriteDrawTest, APictureDrawsAtItsPositionTurnedAndMirrored)
{
    add(Sprite::create(kSprites + "quadrants.png"), 100, 100);
    add(Sprite::create(kSprites + "quadrants.png"), 200, 100)->setRotation(90);
    add(Sprite::create(kSprites + "quadrants.png"), 300, 100)->setFlippedX(true);
    add(Sprite::create(kSprites + "quadrants.png"), 400, 100)->setFlippedY(true);
    frame();

    EXPECT_EQ(quarters(100, 100), (Quarters { kRed, kGreen, kBlue, kWhite }));
    // The picture spans x = 84 to 116, so x = 82 and x = 117 are both just outside it.
    EXPECT_EQ(readPixel(100 - 18, 100), kBlack) << "nothing beyond the 32 x 32 picture";
    EXPECT_EQ(readPixel(100 + 17, 100), kBlack);
    // A quarter turn clockwise brings blue from the bottom left to the top left and red to the top
    // right.
    EXPECT_EQ(quarters(200, 100), (Quarters { kBlue, kRed, kWhite, kGreen })) << "a quarter turn clockwise";
    EXPECT_EQ(quarters(300, 100), (Quarters { kGreen, kRed, kWhite, kBlue }));
    EXPECT_EQ(quarters(400, 100), (Quarters { kBlue, kWhite, kRed, kGreen }));
}

TEST_F(SpriteDrawTest, SheetFramesDrawUprightAndTrimmedInPlace)
{
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSprites + "format2.plist");
    add(Sprite::createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName("upright.png")), 100, 300);
    // 16 x 8 upright, stored turned in an 8 x 16 slot of the sheet.
    add(Sprite::createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName("turned.png")), 200, 300);
    Sprite* mirrored = add(
        Sprite::createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName("turned.png")), 300, 300);
    mirrored->setFlippedX(true);
    // 16 x 8 of yellow at offset (4, -6) in a 32 x 32 box: it covers (12, 6) to (28, 14) of the box.
    add(Sprite::createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName("trimmed.png")), 400, 300);
    frame();

    // The frame is 16 x 16, so half sizes of 8 put each sample 4 pixels from the centre.
    EXPECT_EQ(quarters(100, 300, 8, 8), (Quarters { kRed, kGreen, kBlue, kWhite }));
    // Half sizes 8 and 4 match a 16 x 8 frame, whose samples sit 4 across and 2 up or down from
    // the centre.
    EXPECT_EQ(quarters(200, 300, 8, 4), (Quarters { kRed, kGreen, kBlue, kWhite }));
    EXPECT_EQ(readPixel(200, 300 + 5), kBlack) << "the turned frame is 8 high";
    EXPECT_EQ(readPixel(200 + 9, 300), kBlack) << "and 16 wide";
    EXPECT_EQ(quarters(300, 300, 8, 4), (Quarters { kGreen, kRed, kWhite, kBlue }));

    // Bottom-left corner of the 32 x 32 box centred on (400, 300), from which the yellow area is
    // measured.
    const int left = 400 - 16;
    const int bottom = 300 - 16;
    // (14, 8) and (26, 12) lie inside the yellow area; the four black checks sit just left, right,
    // below and above it.
    EXPECT_EQ(readPixel(left + 14, bottom + 8), kYellow);
    EXPECT_EQ(readPixel(left + 26, bottom + 12), kYellow);
    EXPECT_EQ(readPixel(left + 10, bottom + 10), kBlack);
    EXPECT_EQ(readPixel(left + 30, bottom + 10), kBlack);
    EXPECT_EQ(readPixel(left + 20, bottom + 4), kBlack);
    EXPECT_EQ(readPixel(left + 20, bottom + 16), kBlack);
}

} // namespace
