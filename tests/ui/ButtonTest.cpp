/*
 * Tests a UI button's three looks (normal, pressed, disabled), the zoom or tint it shows while
 * pressed, sizing by picture or by title, cap insets, reloading and cloning. Each test adds the
 * button to the fixture's scene. It then drives touches with begin and end, draws with frame, and
 * checks pixels or renderer scales. The pictures come from kUIFiles: a 100 x 40 red normal one,
 * plus the green pressed and blue disabled ones that the expected colours imply.
 */
#include "kite/ui/Button.h"

#include "kite/scene/Label.h"
#include "kite/ui/Scale9Sprite.h"
#include "tests/ui/UITestSupport.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

using namespace test;
using ui::Button;
using ui::Scale9Sprite;

class ButtonTest : public UITest {
protected:
    // A button of the 100 x 40 red picture centred on (200, 200).
    Button* addButton(const std::string& pressed = "", const std::string& disabled = "")
    {
        // An empty name is passed as "" so the button gets no pressed or disabled picture. The
        // zoom test below depends on the missing pressed picture.
        Button* button = Button::create(kUIFiles + "normal.png", pressed.empty() ? "" : kUIFiles + pressed,
            disabled.empty() ? "" : kUIFiles + disabled);
        button->setPosition(Vec2(200, 200));
        scene->addChild(button);
        return button;
    }
    static Vec2 scaleOf(Node* node) { return Vec2(node->getScaleX(), node->getScaleY()); }
};

TEST_F(ButtonTest, ThreeLooksDrawTheirOwnPictures)
{
    Button* button = addButton("pressed.png", "disabled.png");
    EXPECT_EQ(button->getDescription(), "Button");
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_EQ(button->getContentSize(), Size(100, 40));
    frame();
    // The 100-wide picture centred on x = 200 spans 150 to 250. So 155 is inside it and 145 falls
    // on the black background.
    EXPECT_EQ(readPixel(200, 200), kRed);
    EXPECT_EQ(readPixel(155, 200), kRed);
    EXPECT_EQ(readPixel(145, 200), kBlack);

    begin(200, 200);
    frame();
    EXPECT_EQ(readPixel(200, 200), kGreen);
    EXPECT_EQ(scaleOf(button->getPressedRenderer()), Vec2(1, 1)) << "no zoom without the pressed action";
    end(200, 200);
    frame();
    EXPECT_EQ(readPixel(200, 200), kRed);

    button->setBright(false);
    frame();
    EXPECT_EQ(readPixel(200, 200), kBlue);
    // A dimmed button draws through its disabled renderer, not the normal one.
    EXPECT_EQ(button->getRendererNode(), button->getDisabledRenderer());
}

TEST_F(ButtonTest, WithoutAPressedPictureTheNormalOneZooms)
{
    Button* button = addButton();
    button->setTitleText("Go");
    // Setting a title can change the size. One frame lets the pictures fit before the press, so
    // the scales read below start from 1.
    frame(); // fits the pictures to the new size first
    begin(200, 200);
    EXPECT_EQ(scaleOf(button->getNormalRenderer()), Vec2(1.1f, 1.1f));
    EXPECT_EQ(scaleOf(button->getTitleRenderer()), Vec2(1.1f, 1.1f));
    frame();
    // Zoomed by 1.1, the width is 110, so the picture spans 145 to 255. x = 148 is red only
    // because of the zoom, since the unzoomed edge is 150.
    EXPECT_EQ(readPixel(148, 200), kRed) << "the picture grows by a tenth";
    end(200, 200);
    EXPECT_EQ(scaleOf(button->getNormalRenderer()), Vec2(1, 1)) << "at once, no animation";
    EXPECT_EQ(scaleOf(button->getTitleRenderer()), Vec2(1, 1));

    // Stretched to twice its picture, the zoom adds to the stretch.
    button->setSizeFollowsRenderer(false);
    // With sizeFollowsRenderer off, 200 x 80 over the 100 x 40 picture gives a scale of 2.
    // Pressing adds 0.1 to it, giving 2.1 rather than 2 x 1.1.
    button->setContentSize(Size(200, 80));
    frame();
    EXPECT_EQ(scaleOf(button->getNormalRenderer()), Vec2(2, 2));
    begin(200, 200);
    EXPECT_EQ(scaleOf(button->getNormalRenderer()), Vec2(2.1f, 2.1f));
    end(200, 200);
}

TEST_F(ButtonTest, NineSlicedButtonsTintInsteadOfZooming)
{
    Button* button = addButton();
    button->setScale9Enabled(true);
    // Turning nine-slicing on turns the size-follows flag off. Turning it back off restores the
    // value the flag had before.
    EXPECT_FALSE(button->sizeFollowsRenderer());
    begin(200, 200);
    // A nine-sliced button's press tints the normal renderer gray and leaves its scale at 1.
    // Releasing puts the white colour back.
    EXPECT_EQ(button->getNormalRenderer()->getColor(), Color3B::GRAY);
    EXPECT_EQ(scaleOf(button->getNormalRenderer()), Vec2(1, 1));
    end(200, 200);
    EXPECT_EQ(button->getNormalRenderer()->getColor(), Color3B::WHITE);
    button->setScale9Enabled(false);
    EXPECT_TRUE(button->sizeFollowsRenderer()) << "the earlier flag is back";
}

TEST_F(ButtonTest, APressedPictureThatFailsToLoadLeavesTheNormalOneShowing)
{
    Button* button = addButton("missing.png");
    begin(200, 200);
    frame();
    EXPECT_TRUE(button->getNormalRenderer()->isVisible());
    // The pressed picture failed to load, so the red normal picture still shows under the touch.
    EXPECT_EQ(readPixel(200, 200), kRed);
    end(200, 200);
}

TEST_F(ButtonTest, ATitleAloneSizesTheButton)
{
    Button* button = Button::create();
    button->setTitleText("Start");
    const Size title = button->getTitleRenderer()->getContentSize();
    EXPECT_GT(title.width, 0.0f);
    EXPECT_EQ(button->getContentSize(), title);
    button->setPosition(Vec2(200, 200));
    button->setTitleColor(Color3B::WHITE);
    scene->addChild(button);
    frame();
    bool drawn = false;
    // The loops scan the title's rectangle around (200, 200) and stop at the first pixel whose
    // first channel is above 128. That is how a white title on the black background is found.
    for (int x = 200 - static_cast<int>(title.width / 2); x < 200 + title.width / 2 && !drawn; ++x) {
        for (int y = 200 - static_cast<int>(title.height / 2); y < 200 + title.height / 2 && !drawn; ++y)
            drawn = readPixel(x, y)[0] > 128;
    }
    EXPECT_TRUE(drawn) << "the title draws";
}

TEST_F(ButtonTest, CapInsetsAreCutToThePictures)
{
    Button* button = Button::create();
    button->setCapInsets(Rect(10, 10, 20, 20));
    // Before any picture is loaded, the per-look insets come back as an empty Rect.
    EXPECT_EQ(button->getCapInsetsNormalRenderer(), Rect());
    EXPECT_EQ(button->getCapInsetsPressedRenderer(), Rect());
    button->loadTextures(kUIFiles + "square.png", kUIFiles + "square.png", kUIFiles + "square.png");
    button->setCapInsets(Rect(10, 10, 20, 20));
    // Once pictures are loaded, the same insets are kept whole for each look.
    EXPECT_EQ(button->getCapInsetsNormalRenderer(), Rect(10, 10, 20, 20));
    EXPECT_EQ(button->getCapInsetsDisabledRenderer(), Rect(10, 10, 20, 20));
}

TEST_F(ButtonTest, LoadingTheSamePictureAgainChangesNothing)
{
    Button* button = addButton();
    Scale9Sprite* normal = button->getNormalRenderer();
    Sprite* source = normal->getSprite();
    button->loadTextureNormal(kUIFiles + "normal.png");
    EXPECT_EQ(normal->getSprite(), source);
    // Asked for a PLIST frame by a file name that is no frame, the button keeps its existing
    // sprite.
    button->loadTextureNormal(kUIFiles + "normal.png", ui::Widget::TextureResType::PLIST);
    EXPECT_EQ(normal->getSprite(), source) << "no such frame: the picture stays";

    button->setBright(false);
    // Even without a disabled picture, dimming shows the disabled renderer and hides the normal
    // one.
    EXPECT_TRUE(button->getDisabledRenderer()->isVisible()) << "shown even with no picture";
    EXPECT_FALSE(button->getNormalRenderer()->isVisible());
}

TEST_F(ButtonTest, AClonedButtonLooksTheSame)
{
    Button* button = addButton("pressed.png");
    button->setTitleText("Copy");
    button->setTitleColor(Color3B::YELLOW);
    button->setScale9Enabled(true);
    // clone returns a base pointer, so the cast checks that the copy is a Button.
    auto* copy = dynamic_cast<Button*>(button->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTitleText(), "Copy");
    EXPECT_EQ(copy->getTitleColor(), Color3B::YELLOW);
    EXPECT_TRUE(copy->isScale9Enabled());
    EXPECT_EQ(copy->getContentSize(), button->getContentSize());
}

}  // namespace
}  // namespace kite
