#include "kite/ui/Scale9Sprite.h"

#include "kite/render/Texture2D.h"
#include "kite/scene/Sprite.h"
#include "tests/ui/UITestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace kite {
namespace {

using namespace test;
using ui::Scale9Sprite;

class Scale9SpriteTest : public UITest {
protected:
    // Without filtering the slices do not blend into their neighbours, so edges are exact.
    static void crisp(Scale9Sprite* sprite) { sprite->getSprite()->getTexture()->setAliasTexParameters(); }

    // A nine-slice sprite of the 30 x 30 test picture centred on (x, y), stretched to size.
    Scale9Sprite* addNine(float x, float y, const Size& size)
    {
        Scale9Sprite* sprite = Scale9Sprite::create();
        EXPECT_TRUE(sprite->initWithFile(kUIFiles + "nine.png"));
        crisp(sprite);
        sprite->setPreferredSize(size);
        sprite->setPosition(x, y);
        scene->addChild(sprite);
        return sprite;
    }

    // The nine cells of a box from (left, bottom) of the given size, sampled 5 points in from each
    // edge and at the middle: rows top to bottom.
    static std::array<std::array<Pixel, 3>, 3> cells(int left, int bottom, int width, int height)
    {
        const int xs[] = { left + 5, left + width / 2, left + width - 5 };
        const int ys[] = { bottom + height - 5, bottom + height / 2, bottom + 5 };
        std::array<std::array<Pixel, 3>, 3> result;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                result[row][column] = readPixel(xs[column], ys[row]);
        }
        return result;
    }
};

const std::array<std::array<Pixel, 3>, 3> kNineCells { {
    { kRed, kYellow, kGreen },
    { kMagenta, kGrey, kCyan },
    { kBlue, kOrange, kWhite },
} };

TEST_F(Scale9SpriteTest, StretchingKeepsTheCornersAndStretchesEdgesAndCentre)
{
    Scale9Sprite* sprite = addNine(200, 200, Size(100, 40));
    frame();

    EXPECT_EQ(cells(150, 180, 100, 40), kNineCells);
    // The corners stay 10 x 10: the top-left one ends 10 points in, where the top edge begins.
    EXPECT_EQ(readPixel(159, 211), kRed);
    EXPECT_EQ(readPixel(160, 211), kYellow);
    EXPECT_EQ(readPixel(159, 209), kMagenta);
    EXPECT_EQ(readPixel(240, 190), kCyan);
    EXPECT_EQ(readPixel(240, 189), kWhite);
    EXPECT_EQ(readPixel(149, 200), kBlack) << "nothing beyond the content box";
    EXPECT_EQ(readPixel(250, 200), kBlack);
    EXPECT_EQ(readPixel(200, 220), kBlack);

    ASSERT_EQ(sprite->getSlices().size(), 9);
    Node* centre = sprite->getSlices().at(0);
    EXPECT_FLOAT_EQ(centre->getScaleX(), 8.0f);
    EXPECT_FLOAT_EQ(centre->getScaleY(), 2.0f);
}

TEST_F(Scale9SpriteTest, ARotatedFrameDrawsLikeItsUprightTwin)
{
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kUIFiles + "nine_sheet.plist");
    for (const char* name : { "nine", "nine_turned" }) {
        Scale9Sprite* sprite = Scale9Sprite::create();
        ASSERT_TRUE(sprite->initWithSpriteFrameName(name));
        crisp(sprite);
        sprite->setPreferredSize(Size(100, 40));
        sprite->setPosition(std::string(name) == "nine" ? 200.0f : 400.0f, 200.0f);
        scene->addChild(sprite);
    }
    frame();

    EXPECT_EQ(cells(150, 180, 100, 40), kNineCells);
    EXPECT_EQ(cells(350, 180, 100, 40), kNineCells);
    for (int y = 181; y < 220; y += 3) {
        for (int x = 1; x < 100; x += 3)
            ASSERT_EQ(readPixel(150 + x, y), readPixel(350 + x, y)) << "at " << x << ", " << y;
    }
}

TEST_F(Scale9SpriteTest, WithNineSliceModeOffTheWholePictureDrawsAtItsOwnSize)
{
    Scale9Sprite* sprite = addNine(200, 200, Size(100, 40));
    sprite->setScale9Enabled(false);
    frame();
    EXPECT_TRUE(sprite->getSlices().empty());
    EXPECT_EQ(cells(185, 185, 30, 30), kNineCells) << "centred on the content box";
    EXPECT_EQ(readPixel(183, 200), kBlack);

    // Turning it on again rebuilds the slices from the kept source, at the source's size.
    sprite->setScale9Enabled(true);
    EXPECT_EQ(sprite->getSlices().size(), 9);
    EXPECT_EQ(sprite->getContentSize(), Size(30, 30));
    sprite->setPreferredSize(Size(100, 40));
    frame();
    EXPECT_EQ(cells(150, 180, 100, 40), kNineCells);
}

TEST_F(Scale9SpriteTest, CapInsetsChooseTheCuts)
{
    Scale9Sprite* sprite = addNine(200, 200, Size(100, 40));
    // Insets reaching the far edges leave no right column and no bottom row.
    sprite->setCapInsets(Rect(10, 10, 20, 20));
    EXPECT_EQ(sprite->getSlices().size(), 4);
    EXPECT_EQ(sprite->getContentSize(), Size(100, 40)) << "the content size is kept";
    EXPECT_FLOAT_EQ(sprite->getInsetRight(), 0.0f);
    frame();

    // A centre of no width stretches by 0 instead of dividing by zero.
    sprite->setCapInsets(Rect(10, 10, 0, 10));
    frame();
    for (Node* slice : sprite->getSlices()) {
        EXPECT_TRUE(std::isfinite(slice->getScaleX()));
        EXPECT_TRUE(std::isfinite(slice->getPositionX()));
    }
}

TEST_F(Scale9SpriteTest, WithoutAnImageInsetsAndSizesAreOnlyStored)
{
    Scale9Sprite* sprite = Scale9Sprite::create();
    sprite->setCapInsets(Rect(5, 6, 7, 8));
    sprite->setPreferredSize(Size(50, 60));
    EXPECT_EQ(sprite->getCapInsets(), Rect(5, 6, 7, 8));
    EXPECT_EQ(sprite->getPreferredSize(), Size(50, 60));
    EXPECT_EQ(sprite->getSprite(), nullptr);
    EXPECT_TRUE(sprite->getSlices().empty());

    // The insets wait for the image, and a file that cannot load keeps the one loaded before.
    EXPECT_FALSE(sprite->initWithFile(kUIFiles + "missing.png"));
    EXPECT_TRUE(sprite->initWithFile(Rect(10, 10, 10, 10), kUIFiles + "nine.png"));
    Sprite* source = sprite->getSprite();
    EXPECT_FALSE(sprite->initWithFile(kUIFiles + "missing.png"));
    EXPECT_EQ(sprite->getSprite(), source);
    EXPECT_FALSE(sprite->initWithSpriteFrameName("unknown"));
    EXPECT_EQ(sprite->getSprite(), source);
}

TEST_F(Scale9SpriteTest, ColourReachesRebuiltSlicesOnlyAfterTheFirstSetUp)
{
    Scale9Sprite* sprite = Scale9Sprite::create();
    sprite->setColor(Color3B::RED);
    ASSERT_TRUE(sprite->initWithFile(kUIFiles + "nine.png"));
    EXPECT_EQ(sprite->getSlices().at(0)->getDisplayedColor(), Color3B::WHITE);

    sprite->setColor(Color3B::GREEN);
    sprite->setCapInsets(Rect(5, 5, 20, 20));
    for (Node* slice : sprite->getSlices())
        EXPECT_EQ(slice->getDisplayedColor(), Color3B::GREEN);
    sprite->setOpacity(100);
    EXPECT_EQ(sprite->getSprite()->getDisplayedOpacity(), 100);
}

TEST_F(Scale9SpriteTest, MirroringKeepsTheReportedScale)
{
    Scale9Sprite* sprite = addNine(200, 200, Size(100, 40));
    sprite->setScaleX(2.0f);
    sprite->setFlippedX(true);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(sprite->Node::getScaleX(), -2.0f);
    sprite->setScale(1.0f);
    frame();
    // Mirrored: green (top right of the picture) now at the top left.
    EXPECT_EQ(readPixel(155, 215), kGreen);
    EXPECT_EQ(readPixel(245, 215), kRed);
}

}  // namespace
}  // namespace kite
