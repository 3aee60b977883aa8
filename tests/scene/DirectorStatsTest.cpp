/*
 * Checks the director's three statistics labels: their rows and placeholder texts, that rebuilding
 * them keeps their texts and the default alpha pixel format, how often the frame-rate text
 * changes, and that they paint the bottom-left corner only while shown. SetUp gives every test an
 * 800 x 480 view with statistics off. The view runs a scene whose only content is a white 10 x 10
 * patch at (700, 400), and one frame is already drawn.
 */
#include "kite/render/Texture2D.h"
#include "kite/scene/Director.h"
#include "kite/scene/LabelAtlas.h"
#include "kite/scene/LayerColor.h"
#include "kite/scene/Scene.h"
#include "tests/support/DirectorTestSupport.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <vector>

namespace kite {
namespace {

class DirectorStatsTest : public test::DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        // An 800 x 480 view keeps the patch at (700, 400) on screen and far from the 120 x 80
        // corner that litPixelsInCorner reads.
        director->setOpenGLView(test::TestGLView::create(800.0f, 480.0f));
        // Statistics start off, so each test turns them on itself and the corner starts out unlit.
        director->setDisplayStats(false);
        // Something to draw away from the corner, so the counters have values.
        Scene* scene = Scene::create();
        LayerColor* patch = LayerColor::create(Color4B(255, 255, 255, 255), 10, 10);
        patch->setPosition(700, 400);
        scene->addChild(patch);
        director->runWithScene(scene);
        frame();
    }

    // Pixels of the bottom-left corner that are not the black clear colour.
    static int litPixelsInCorner()
    {
        // 120 x 80 pixels of four bytes each, read from the origin where the labels stand.
        std::vector<uint8_t> pixels(120 * 80 * 4);
        glReadPixels(0, 0, 120, 80, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int lit = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            lit += (pixels[i] | pixels[i + 1] | pixels[i + 2]) ? 1 : 0;
        return lit;
    }
};

TEST_F(DirectorStatsTest, TheThreeLabelsStandInRowsAndKeepTheirTextsWhenRebuilt)
{
    ASSERT_NE(director->getFPSLabel(), nullptr);
    // The rows are 22 apart: frame rate at the origin, batches above it, vertices above that. The
    // labels exist although SetUp turned statistics off.
    EXPECT_EQ(director->getFPSLabel()->getPosition(), Vec2(0, 0));
    EXPECT_EQ(director->getDrawnBatchesLabel()->getPosition(), Vec2(0, 22));
    EXPECT_EQ(director->getDrawnVerticesLabel()->getPosition(), Vec2(0, 44));
    EXPECT_EQ(director->getFPSLabel()->getString(), "00.0");
    EXPECT_EQ(director->getDrawnVerticesLabel()->getString(), "00000");

    director->getDrawnBatchesLabel()->setString("GL calls:     7");
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGB565);
    // Rebuilding while RGB565 is the default must leave that default in place and keep the text
    // set just before.
    director->createStatsLabel();
    EXPECT_EQ(Texture2D::getDefaultAlphaPixelFormat(), Texture2D::PixelFormat::RGB565);
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA8888);
    EXPECT_EQ(director->getDrawnBatchesLabel()->getString(), "GL calls:     7");
}

TEST_F(DirectorStatsTest, TheFrameRateTextChangesAtMostEveryTenthOfASecond)
{
    director->setDisplayStats(true);
    frame(16600);  // the first frame with statistics
    const std::string first = director->getFPSLabel()->getString();
    // Six frames of 16.6 ms stay under 0.1 s: the text stays; the seventh passes it.
    for (int i = 0; i < 5; ++i) {
        frame(16600);
        EXPECT_EQ(director->getFPSLabel()->getString(), first) << i;
    }
    frame(16600);
    frame(16600);
    // The text is read after eight frames in all, 8 x 16.6 = 132.8 ms, well past 0.1 s.
    const std::string last = director->getFPSLabel()->getString();
    EXPECT_NE(last, first);
    EXPECT_NE(last.find(" / "), std::string::npos) << last;
    // rfind with position 0 returns 0 only when the string starts with the prefix.
    EXPECT_EQ(director->getDrawnBatchesLabel()->getString().rfind("GL calls:", 0), 0u);
    EXPECT_EQ(director->getDrawnVerticesLabel()->getString().rfind("GL verts:", 0), 0u);
}

TEST_F(DirectorStatsTest, TheStatisticsDrawInTheBottomLeftCornerOnlyWhenShown)
{
    frame();
    EXPECT_EQ(litPixelsInCorner(), 0);
    director->setDisplayStats(true);
    frame();
    // More than 50 of the 9600 corner pixels must be lit once the labels draw.
    EXPECT_GT(litPixelsInCorner(), 50);
    director->setDisplayStats(false);
    frame();
    EXPECT_EQ(litPixelsInCorner(), 0);
}

}  // namespace
}  // namespace kite
