/*
 * Tests AtlasNode through RowOfItems, a subclass whose updateAtlasValues fills one quad per atlas
 * slot along a row, using textures built from solid colour cells. The tests cover how the item
 * counts per row and column follow the texture size in points or in pixels, how opacity
 * premultiplies the stored colour, and how the blend function and opacity-modify-RGB follow the
 * texture's premultiplied alpha. They also check how many quads a single draw command renders and
 * when initialisation fails. The drawing test renders frames in the running scene and reads pixels
 * back.
 */
#include "kite/scene/AtlasNode.h"

#include "kite/render/Image.h"
#include "kite/render/Renderer.h"
#include "kite/render/Texture2D.h"
#include "kite/render/TextureAtlas.h"
#include "kite/scene/Director.h"
#include "kite/scene/Scene.h"
#include "tests/support/DirectorTestSupport.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using namespace kite;
using kite::test::RunningSceneTest;
using kite::test::TestGLView;

namespace {

using Pixel = std::array<uint8_t, 4>;
// Opaque black is what a part of the frame with nothing drawn reads back in the drawing test.
const Pixel kBlack { 0, 0, 0, 255 };
const Pixel kRed { 255, 0, 0, 255 };
const Pixel kGreen { 0, 255, 0, 255 };

// A row of items: item i shows cell i of the texture, placed i item widths to the right.
class RowOfItems : public AtlasNode {
public:
    static RowOfItems* create(Texture2D* texture, int32_t itemWidth, int32_t itemHeight, int32_t items)
    {
        auto* node = new RowOfItems();
        if (!node->initWithTexture(texture, itemWidth, itemHeight, items)) {
            delete node;
            return nullptr;
        }
        node->autorelease();
        return node;
    }

    // Fills every slot up to the atlas capacity: quad i spans x from i item widths to i + 1, and
    // samples cell i modulo items per row, each cell 1 / itemsPerRow wide in u. For a 32-pixel
    // texture of two 16-pixel cells with 16-wide items, itemsPerRow is 2, so quads 0, 1 and 2 take
    // u 0, 0.5 and 0.
    void updateAtlasValues() override
    {
        TextureAtlas* atlas = getTextureAtlas();
        const int64_t count = atlas->getCapacity();
        const float cellU = 1.0f / static_cast<float>(_itemsPerRow);
        for (int64_t i = 0; i < count; ++i) {
            TexturedQuad quad;
            const float left = static_cast<float>(_itemWidth * i);
            const float right = left + static_cast<float>(_itemWidth);
            const auto height = static_cast<float>(_itemHeight);
            quad.bl.position = Vec3(left, 0, 0);
            quad.br.position = Vec3(right, 0, 0);
            quad.tl.position = Vec3(left, height, 0);
            quad.tr.position = Vec3(right, height, 0);
            const float u = cellU * static_cast<float>(i % _itemsPerRow);
            quad.bl.texCoords = TexCoord2F { u, 1.0f };
            quad.br.texCoords = TexCoord2F { u + cellU, 1.0f };
            quad.tl.texCoords = TexCoord2F { u, 0.0f };
            quad.tr.texCoords = TexCoord2F { u + cellU, 0.0f };
            const Color4B white(255, 255, 255, 255);
            quad.bl.color = quad.br.color = quad.tl.color = quad.tr.color = white;
            atlas->updateQuad(quad, i);
        }
        // Raises the atlas's total quad count to its capacity when it is lower, so every slot
        // written above is counted.
        if (atlas->getTotalQuads() < count)
            atlas->increaseTotalQuadsWith(count - atlas->getTotalQuads());
    }

    int32_t itemsPerRow() const { return _itemsPerRow; }
    int32_t itemsPerColumn() const { return _itemsPerColumn; }
    // Lets a test recount the items after changing setIgnoreContentScaleFactor.
    void recalculate() { calculateMaxItems(); }
};

class AtlasNodeTest : public RunningSceneTest {
protected:
    // The content scale factor is global to Texture2D, so resetting it keeps the factor of 2 set
    // by one test from carrying into later ones.
    void TearDown() override { Texture2D::setContentScaleFactor(1.0f); }

    // A texture of the given cell colours side by side, each cell width x height pixels.
    static Texture2D* cellsTexture(const std::vector<Pixel>& cells, int width, int height)
    {
        // Cells sit side by side, so the texture is width times the cell count wide, and pixel x
        // takes the colour of cell x / width; with width 16, pixel 20 falls in cell 1.
        const int wide = width * static_cast<int>(cells.size());
        std::vector<uint8_t> pixels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < wide; ++x)
                pixels.insert(pixels.end(), cells[static_cast<size_t>(x / width)].begin(),
                    cells[static_cast<size_t>(x / width)].end());
        }
        auto* texture = new Texture2D();
        EXPECT_TRUE(texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()),
            Texture2D::PixelFormat::RGBA8888, wide, height, Size()));
        texture->autorelease();
        return texture;
    }
};

TEST_F(AtlasNodeTest, ItemCountsFollowTheTextureInPointsOrInPixels)
{
    Texture2D::setContentScaleFactor(2.0f);
    // 512 x 256 pixels: 256 x 128 points at content scale 2.
    RowOfItems* node = RowOfItems::create(cellsTexture({ kRed }, 512, 256), 16, 32, 4);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->itemsPerRow(), 16);
    EXPECT_EQ(node->itemsPerColumn(), 4);

    // Counted in pixels instead: 512 / 16 = 32 and 256 / 32 = 8.
    node->setIgnoreContentScaleFactor(true);
    node->recalculate();
    EXPECT_EQ(node->itemsPerRow(), 32);
    EXPECT_EQ(node->itemsPerColumn(), 8);

    // An item of no size fits nowhere rather than dividing by zero.
    RowOfItems* empty = RowOfItems::create(cellsTexture({ kRed }, 8, 8), 0, 0, 1);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->itemsPerRow(), 0);
    EXPECT_EQ(empty->itemsPerColumn(), 0);
}

TEST_F(AtlasNodeTest, OpacityPremultipliesTheStoredColourWhileGetColorAnswersItAsSet)
{
    RowOfItems* node = RowOfItems::create(cellsTexture({ kRed }, 8, 8), 8, 8, 1);
    node->setOpacityModifyRGB(true);
    node->setOpacity(128);
    node->setColor(Color3B(200, 100, 50));
    EXPECT_EQ(node->getColor(), Color3B(200, 100, 50));
    EXPECT_EQ(node->getDisplayedColor(), Color3B(100, 50, 25)) << "200 x 128 / 255 truncates to 100";
    node->setColor(Color3B(3, 3, 3));
    EXPECT_EQ(node->getDisplayedColor(), Color3B(1, 1, 1)) << "1.5 truncates, it is not rounded";
    node->setColor(Color3B(200, 100, 50));

    node->setOpacity(255);
    EXPECT_EQ(node->getDisplayedColor(), Color3B(200, 100, 50)) << "full opacity restores the colour as set";

    node->setOpacity(128);
    // With premultiplying off, the displayed colour is the stored colour again, while opacity
    // stays 128.
    node->setOpacityModifyRGB(false);
    EXPECT_EQ(node->getColor(), Color3B(200, 100, 50));
    EXPECT_EQ(node->getDisplayedColor(), Color3B(200, 100, 50)) << "no longer premultiplied";
}

TEST_F(AtlasNodeTest, BlendingAndOpacityModifyingColourFollowTheTexturesAlpha)
{
    RowOfItems* node = RowOfItems::create(cellsTexture({ kRed }, 8, 8), 8, 8, 1);
    // A texture made from raw cell data gives non-premultiplied blending, and opacity leaves RGB
    // alone.
    EXPECT_EQ(node->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_FALSE(node->isOpacityModifyRGB());

    std::vector<uint8_t> rgba(8 * 8 * 4, 255);
    auto* image = new Image();
    // The texture made from this image leads the node to switch to premultiplied blending and
    // opacity-modify-RGB, as checked below.
    ASSERT_TRUE(image->initWithRawRGBA(rgba.data(), static_cast<ssize_t>(rgba.size()), 8, 8, 8, true));
    auto* premultiplied = new Texture2D();
    ASSERT_TRUE(premultiplied->initWithImage(image));
    image->release();
    node->setTexture(premultiplied);
    EXPECT_EQ(node->getTexture(), premultiplied);
    EXPECT_EQ(node->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(node->isOpacityModifyRGB());
    premultiplied->release();

    // A blend function set explicitly then overrides the one picked from the texture.
    node->setBlendFunc(BlendFunc::DISABLE);
    EXPECT_EQ(node->getBlendFunc(), BlendFunc::DISABLE);
}

TEST_F(AtlasNodeTest, DrawsTheFirstQuadsToDrawWithOneCommand)
{
    // Cells red, green: items 0 and 2 show red, item 1 green.
    RowOfItems* node = RowOfItems::create(cellsTexture({ kRed, kGreen }, 16, 16), 16, 16, 3);
    ASSERT_NE(node, nullptr);
    node->updateAtlasValues();
    node->setPosition(100, 100);
    scene->addChild(node);
    // At position (100, 100) the items cover x 100 to 116, 116 to 132 and 132 to 148; the reads at
    // 108, 124 and 140 hit their middles, and 156 lies past the last item.
    frame();

    // All three quads go out in one batch.
    EXPECT_EQ(director->getRenderer()->getDrawnBatches(), 1);
    EXPECT_EQ(readPixel(108, 108), kRed);
    EXPECT_EQ(readPixel(124, 108), kGreen);
    EXPECT_EQ(readPixel(140, 108), kRed);
    EXPECT_EQ(readPixel(156, 108), kBlack);

    node->setQuadsToDraw(2);
    frame();
    EXPECT_EQ(readPixel(124, 108), kGreen);
    EXPECT_EQ(readPixel(140, 108), kBlack) << "the third quad is left out";

    // More quads than the atlas holds: only those it holds are read.
    node->setQuadsToDraw(1000);
    frame();
    // With 1000 asked and 3 held, the third quad draws again.
    EXPECT_EQ(readPixel(140, 108), kRed);

    node->setQuadsToDraw(0);
    frame();
    // Zero quads to draw issues no batch at all.
    EXPECT_EQ(director->getRenderer()->getDrawnBatches(), 0);
}

TEST_F(AtlasNodeTest, InitialisingFailsOnlyWhenTheAtlasCannotBeMade)
{
    // A negative item count fails initialisation, so create deletes the node and returns null.
    EXPECT_EQ(RowOfItems::create(cellsTexture({ kRed }, 8, 8), 8, 8, -1), nullptr);
    RowOfItems* none = RowOfItems::create(cellsTexture({ kRed }, 8, 8), 8, 8, 0);
    ASSERT_NE(none, nullptr);
    // Zero items still make a node, which has nothing to draw and the default white colour.
    EXPECT_EQ(none->getQuadsToDraw(), 0);
    EXPECT_EQ(none->getColor(), Color3B::WHITE);
}

}  // namespace
