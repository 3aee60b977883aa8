/*
 * Checks, by reading drawn pixels, how a loading bar cuts its picture by percentage and direction,
 * how nine-slice mode stretches it, and how an image view scales its renderer to a set size. Each
 * test builds widgets under the fixture's scene, calls frame() to draw, then compares pixels or
 * properties. addBar places a 200 x 20 striped bar so that stripes() can sample each of its four
 * stripes at fixed points.
 */
#include "kite/ui/ImageView.h"

#include "kite/scene/Sprite.h"
#include "kite/ui/LoadingBar.h"
#include "kite/ui/Scale9Sprite.h"
#include "tests/ui/UITestSupport.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

using namespace test;
using ui::ImageView;
using ui::LoadingBar;
using ui::Scale9Sprite;

class ImageViewTest : public UITest {
protected:
    // A bar of the 200 x 20 striped picture (red, green, blue, white, 50 points each) from (100, 100).
    LoadingBar* addBar()
    {
        LoadingBar* bar = LoadingBar::create();
        bar->loadTexture(kUIFiles + "bar.png");
        bar->setAnchorPoint(Vec2::ZERO);
        bar->setPosition(Vec2(100, 100));
        scene->addChild(bar);
        return bar;
    }
    // The colours at the middles of the four 50-point stripes of the bar's place, y = 110.
    static std::array<Pixel, 4> stripes()
    {
        // The bar spans x 100..300, so 125, 175, 225 and 275 are the centres of the stripes at
        // 100..150, 150..200, 200..250 and 250..300.
        return { readPixel(125, 110), readPixel(175, 110), readPixel(225, 110), readPixel(275, 110) };
    }
};

using Stripes = std::array<Pixel, 4>;

TEST_F(ImageViewTest, ABarShowsItsPercentageFromTheLeft)
{
    LoadingBar* bar = addBar();
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
    frame();
    EXPECT_EQ(stripes(), (Stripes { kRed, kGreen, kBlue, kWhite }));

    struct Case {
        float percent;
        float stored;
        Stripes shown;
    };
    // Each case sets a percentage, then expects the clamped stored value and the stripes left
    // showing. 50 percent of 200 points is 100, so only red and green remain. 150 is kept at 100
    // and -5 at 0. 75 gives 150 points, which is three stripes.
    const Case cases[] = {
        { 50, 50, { kRed, kGreen, kBlack, kBlack } },
        { 150, 100, { kRed, kGreen, kBlue, kWhite } },
        { -5, 0, { kBlack, kBlack, kBlack, kBlack } },
        { 75, 75, { kRed, kGreen, kBlue, kBlack } },
    };
    for (const Case& c : cases) {
        bar->setPercent(c.percent);
        EXPECT_FLOAT_EQ(bar->getPercent(), c.stored);
        frame();
        EXPECT_EQ(stripes(), c.shown) << c.percent;
    }

    // Loading the picture again keeps showing the percentage set.
    bar->loadTexture(kUIFiles + "bar.png");
    frame();
    EXPECT_EQ(stripes(), (Stripes { kRed, kGreen, kBlue, kBlack }));
}

TEST_F(ImageViewTest, ARightToLeftBarKeepsItsRightEdge)
{
    LoadingBar* bar = addBar();
    // Right-to-left draws the picture mirrored. As the pixels at 299 and 301 show, it cuts from
    // the left, so the filled part stays against the bar's right edge at x 300.
    bar->setDirection(LoadingBar::Direction::RIGHT);
    frame();
    EXPECT_EQ(stripes(), (Stripes { kWhite, kBlue, kGreen, kRed })) << "mirrored";
    bar->setPercent(50);
    frame();
    // Half of 200 points keeps x 200..300, which holds the mirrored green and red.
    EXPECT_EQ(stripes(), (Stripes { kBlack, kBlack, kGreen, kRed }));
    EXPECT_EQ(readPixel(299, 110), kRed);
    EXPECT_EQ(readPixel(301, 110), kBlack);
}

TEST_F(ImageViewTest, ANineSliceBarStretchesItsImageToTheFilledLength)
{
    LoadingBar* bar = addBar();
    // Turning nine-slice on clears sizeFollowsRenderer, so the size set next stands rather than
    // the picture's.
    bar->setScale9Enabled(true);
    EXPECT_FALSE(bar->sizeFollowsRenderer());
    bar->setContentSize(Size(300, 20));
    bar->setPercent(40);
    frame();
    auto* renderer = dynamic_cast<Scale9Sprite*>(bar->getRendererNode());
    ASSERT_NE(renderer, nullptr);
    // 40 percent of the 300-point width is 120, and the nine-slice renderer takes that as its
    // preferred width at the full 20-point height.
    EXPECT_EQ(renderer->getPreferredSize(), Size(120, 20));
    EXPECT_EQ(readPixel(105, 110)[0], 255) << "the red end starts the bar";
    // The bar starts at x 100, so 120 points end at 220 and x 225 lies past it.
    EXPECT_EQ(readPixel(225, 110), kBlack) << "the bar ends at 120 points";

    bar->setScale9Enabled(false);
    EXPECT_TRUE(bar->sizeFollowsRenderer()) << "the earlier flag is back";
}

TEST_F(ImageViewTest, ABarWithoutAnImageOnlyStoresItsPercentage)
{
    LoadingBar* bar = LoadingBar::create();
    scene->addChild(bar);
    bar->setPercent(30);
    EXPECT_FLOAT_EQ(bar->getPercent(), 30.0f);

    // A fixed size gives the bar a length, still without an image to cut.
    LoadingBar* sized = LoadingBar::create();
    sized->setSizeFollowsRenderer(false);
    sized->setContentSize(Size(200, 20));
    scene->addChild(sized);
    frame();
    sized->setPercent(60);
    frame();
    EXPECT_FLOAT_EQ(sized->getPercent(), 60.0f);
}

TEST_F(ImageViewTest, AnImageViewStretchesToItsSize)
{
    ImageView* image = ImageView::create(kUIFiles + "square.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getDescription(), "ImageView");
    EXPECT_EQ(image->getContentSize(), Size(64, 64));
    image->setSizeFollowsRenderer(false);
    image->setContentSize(Size(128, 32));
    image->setPosition(Vec2(200, 200));
    scene->addChild(image);
    frame();
    Node* renderer = image->getRendererNode();
    // 64 points stretched to 128 wide and to 32 high gives scales of 2 and 0.5.
    EXPECT_FLOAT_EQ(renderer->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(renderer->getScaleY(), 0.5f);
    // The checks fit a 128 x 32 box centred on (200, 200). It spans y 184..216, so 213 is inside
    // and 218 outside, and x 140 lies within 136..264.
    EXPECT_EQ(readPixel(140, 200), kYellow);
    EXPECT_EQ(readPixel(200, 213), kYellow);
    EXPECT_EQ(readPixel(200, 218), kBlack);

    // The same name of the same kind is not loaded again; a bar loads again.
    Sprite* source = dynamic_cast<Scale9Sprite*>(renderer)->getSprite();
    image->loadTexture(kUIFiles + "square.png");
    EXPECT_EQ(dynamic_cast<Scale9Sprite*>(renderer)->getSprite(), source);
    LoadingBar* bar = addBar();
    Sprite* barSource = dynamic_cast<Scale9Sprite*>(bar->getRendererNode())->getSprite();
    bar->loadTexture(kUIFiles + "bar.png");
    EXPECT_NE(dynamic_cast<Scale9Sprite*>(bar->getRendererNode())->getSprite(), barSource);
}

TEST_F(ImageViewTest, NineSliceModeStopsAndRestoresFollowingTheImage)
{
    ImageView* image = ImageView::create(kUIFiles + "square.png");
    image->setScale9Enabled(true);
    EXPECT_FALSE(image->sizeFollowsRenderer());
    // Asking to follow the renderer while nine-slice is on leaves the flag false. Turning
    // nine-slice off then brings back true.
    image->setSizeFollowsRenderer(true);
    EXPECT_FALSE(image->sizeFollowsRenderer()) << "a nine-sliced image cannot size the widget";
    image->setScale9Enabled(false);
    EXPECT_TRUE(image->sizeFollowsRenderer());

    // A missing file keeps the picture and the size.
    image->loadTexture(kUIFiles + "missing.png");
    EXPECT_EQ(image->getContentSize(), Size(64, 64));
}

TEST_F(ImageViewTest, ClonesShowTheSamePicture)
{
    LoadingBar* bar = addBar();
    bar->setPercent(25);
    bar->setDirection(LoadingBar::Direction::RIGHT);
    // clone() returns a base pointer, so the cast checks that the copy is a LoadingBar too.
    // Percentage, direction and the 200 x 20 size must carry over.
    auto* copy = dynamic_cast<LoadingBar*>(bar->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->getPercent(), 25.0f);
    EXPECT_EQ(copy->getDirection(), LoadingBar::Direction::RIGHT);
    EXPECT_EQ(copy->getContentSize(), Size(200, 20));

    ImageView* image = ImageView::create(kUIFiles + "square.png");
    image->setCapInsets(Rect(1, 2, 3, 4));
    auto* imageCopy = dynamic_cast<ImageView*>(image->clone());
    ASSERT_NE(imageCopy, nullptr);
    EXPECT_EQ(imageCopy->getCapInsets(), Rect(1, 2, 3, 4));
    EXPECT_EQ(imageCopy->getContentSize(), Size(64, 64));
}

}  // namespace
}  // namespace kite
