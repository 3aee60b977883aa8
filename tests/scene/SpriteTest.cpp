/*
 * Tests for Sprite. Each test builds sprites from the cached quadrants.png texture, from blank
 * textures or from sprite frames, then checks the resulting quad's texture coordinates, vertex
 * positions, colours, content size and blend settings. The fixture gives the director a view
 * before each test. After each test it destroys the sprite frame and animation caches, so names
 * registered in one test cannot be found in another. Free helpers compare one vertex's
 * coordinates, or whole quads byte for byte.
 */
#include "kite/scene/Sprite.h"

#include "kite/core/FileUtils.h"
#include "kite/render/Renderer.h"
#include "kite/render/Texture2D.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/Animation.h"
#include "kite/scene/AnimationCache.h"
#include "kite/scene/SpriteFrame.h"
#include "kite/scene/SpriteFrameCache.h"
#include "tests/support/DirectorTestSupport.h"

#include <GLES2/gl2.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kite;
using kite::test::DirectorTest;
using kite::test::TestGLView;

namespace {

// Directory prefix for the sprite test files; each path below is appended to it.
const std::string kSprites = std::string(KITE_TEST_FILES_DIR) + "sprites/";

// A director with its view, so textures can be made.
class SpriteTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        // An 800 by 480 view; the visibility test at the end relies on a translation of 5000 along
        // x falling outside it.
        director->setOpenGLView(TestGLView::create(800.0f, 480.0f));
    }
    void TearDown() override
    {
        // Both caches are singletons that outlive a single test; destroying them stops frames and
        // animations added by one test from being found by name in the next.
        SpriteFrameCache::destroyInstance();
        AnimationCache::destroyInstance();
    }

    // A texture of the given pixel size, autoreleased.
    static Texture2D* blankTexture(int width, int height)
    {
        // Four zero bytes per RGBA8888 pixel; the cast to size_t comes before the multiplications
        // so they are not done in int, e.g. 256 x 128 x 4 = 131072 bytes.
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 0);
        auto* texture = new Texture2D();
        // EXPECT rather than ASSERT because gtest's ASSERT macros only compile in functions
        // returning void.
        EXPECT_TRUE(texture->initWithData(
            pixels.data(), pixels.size(), Texture2D::PixelFormat::RGBA8888, width, height, Size()));
        // Ownership passes to the autorelease pool, so tests use the texture without releasing it.
        texture->autorelease();
        return texture;
    }

    // The cache returns the texture already loaded for this path, so repeated calls give the same
    // pointer; the equality checks below on getTexture depend on that.
    Texture2D* quadrants() { return director->getTextureCache()->addImage(kSprites + "quadrants.png"); }
};

void expectUV(const QuadVertex& vertex, float u, float v, const char* name)
{
    EXPECT_FLOAT_EQ(vertex.texCoords.u, u) << name;
    EXPECT_FLOAT_EQ(vertex.texCoords.v, v) << name;
}

void expectXY(const QuadVertex& vertex, float x, float y, const char* name)
{
    EXPECT_FLOAT_EQ(vertex.position.x, x) << name;
    EXPECT_FLOAT_EQ(vertex.position.y, y) << name;
    EXPECT_FLOAT_EQ(vertex.position.z, 0.0f) << name;
}

// Compares raw bytes, so quads match only when every field, colours included, is bit-identical;
// equal floats with different bit patterns, such as 0 and -0, count as different.
bool sameQuad(const TexturedQuad& a, const TexturedQuad& b)
{
    return std::memcmp(&a, &b, sizeof(TexturedQuad)) == 0;
}

TEST_F(SpriteTest, AnEmptySpriteShowsTheSharedWhiteTexture)
{
    // A sprite with no image gets a shared 2 x 2 white texture but a zero content size, so it
    // draws nothing until sized or given a frame.
    Sprite* sprite = Sprite::create();
    ASSERT_NE(sprite, nullptr);
    Texture2D* white = director->getTextureCache()->getTextureForKey("/kt_2x2_white_image");
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(sprite->getTexture(), white);
    EXPECT_EQ(white->getPixelsWide(), 2);
    EXPECT_FALSE(white->hasPremultipliedAlpha());
    EXPECT_TRUE(sprite->getContentSize().equals(Size(0, 0)));
    EXPECT_TRUE(sprite->getAnchorPoint().equals(Vec2(0.5f, 0.5f)));
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_FALSE(sprite->isOpacityModifyRGB());
    EXPECT_TRUE(sprite->isDirty());
    EXPECT_EQ(sprite->getAtlasIndex(), Sprite::INDEX_NOT_INITIALIZED);

    EXPECT_EQ(Sprite::createWithTexture(nullptr)->getTexture(), white) << "one white texture for all";
    Sprite* textured = Sprite::createWithTexture(quadrants());
    // The cast selects the Texture2D* overload rather than the one taking a file name; clearing
    // the texture falls back to the same white texture.
    textured->setTexture(static_cast<Texture2D*>(nullptr));
    EXPECT_EQ(textured->getTexture(), white);
    // A file that cannot be loaded also falls back to white, and the content size stays zero
    // rather than taking the white texture's 2 x 2.
    textured->setTexture("missing.png");
    EXPECT_EQ(textured->getTexture(), white);
    EXPECT_TRUE(textured->getContentSize().equals(Size(0, 0)));
}

TEST_F(SpriteTest, ASpriteFromAFileTakesTheWholePremultipliedTexture)
{
    Sprite* sprite = Sprite::create(kSprites + "quadrants.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), quadrants());
    EXPECT_TRUE(sprite->getContentSize().equals(Size(32, 32)));
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(sprite->isOpacityModifyRGB());
    expectUV(sprite->getQuad().tl, 0, 0, "tl");
    expectUV(sprite->getQuad().br, 1, 1, "br");
    expectXY(sprite->getQuad().tr, 32, 32, "tr");

    // On the 32 x 32 texture, x 16 to 32 gives u 0.5 to 1 and y 0 to 8 gives v 0 to 8/32 = 0.25; v
    // grows downward, so tl has the smaller v.
    Sprite* part = Sprite::createWithTextureRect(quadrants(), Rect(16, 0, 16, 8));
    ASSERT_NE(part, nullptr);
    expectUV(part->getQuad().tl, 0.5f, 0, "part tl");
    expectUV(part->getQuad().br, 1, 0.25f, "part br");

    EXPECT_EQ(Sprite::create(kSprites + "missing.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    // Made with new because the failing init leaves the object owned by the test, which must
    // release it itself.
    auto* unnamed = new Sprite();
    EXPECT_FALSE(unnamed->initWithSpriteFrameName("no such frame"));
    unnamed->release();
}

// The image says why; neither the texture cache nor the sprite says it again.
TEST_F(SpriteTest, ASpriteOfARefusedFileIsSaidOnce)
{
    const std::string refused = std::string(KITE_TEST_FILES_DIR) + "images/refusals/colour_mapped.tga";
    // Stdout is captured so the test can require exactly one line about the refusal, the one from
    // the image loader.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Sprite::create(refused), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
        "Image: cannot read \"" + refused + "\": the TGA is colour-mapped (type 1), which is not read\n");
}

TEST_F(SpriteTest, ARotatedFrameSwapsTheRolesOfWidthAndHeightInTheTexture)
{
    Texture2D* texture = blankTexture(256, 128);
    // A 30 x 20 region stored turned in the texture covers 20 texels across and 30 down, i.e. u
    // from 10 to 30 and v from 40 to 70.
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(10, 40, 30, 20), true, Vec2(), Size(30, 20));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    const TexturedQuad& quad = sprite->getQuad();
    // Along the quad's x axis (bl to br) only v changes, from 40/128 to 70/128; along its y axis
    // (bl to tl) only u changes, from 10/256 to 30/256.
    expectUV(quad.bl, 10 / 256.0f, 40 / 128.0f, "bl");
    expectUV(quad.br, 10 / 256.0f, 70 / 128.0f, "br");
    expectUV(quad.tl, 30 / 256.0f, 40 / 128.0f, "tl");
    expectUV(quad.tr, 30 / 256.0f, 70 / 128.0f, "tr");
    // The quad itself stands upright.
    expectXY(quad.bl, 0, 0, "bl");
    expectXY(quad.tr, 30, 20, "tr");
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));

    // Mirroring a turned region swaps along the texture's other axis.
    sprite->setFlippedX(true);
    // For a turned region, flipping X swaps the v values between left and right corners: bl now
    // takes v 70/128 and tr v 40/128, while u is unchanged.
    expectUV(sprite->getQuad().bl, 10 / 256.0f, 70 / 128.0f, "flipped X bl");
    expectUV(sprite->getQuad().tr, 30 / 256.0f, 40 / 128.0f, "flipped X tr");
    sprite->setFlippedX(false);
    sprite->setFlippedY(true);
    // Flipping Y swaps the u values instead: bl takes u 30/256 and tr u 10/256.
    expectUV(sprite->getQuad().bl, 30 / 256.0f, 40 / 128.0f, "flipped Y bl");
    expectUV(sprite->getQuad().tr, 10 / 256.0f, 70 / 128.0f, "flipped Y tr");
}

TEST_F(SpriteTest, FlippingTwiceRestoresTheQuadAndFlippingToTheSameValueDoesNothing)
{
    // Rect (8, 4, 16, 8) on the 32 x 32 texture spans u 8/32 to 24/32 and v 4/32 to 12/32;
    // unflipped, bl is (8/32, 12/32).
    Sprite* sprite = Sprite::createWithTextureRect(quadrants(), Rect(8, 4, 16, 8));
    const TexturedQuad original = sprite->getQuad();

    sprite->setFlippedX(true);
    // Flipping X swaps only the u values, so bl moves to u 24/32 while keeping v 12/32.
    expectUV(sprite->getQuad().bl, 24 / 32.0f, 12 / 32.0f, "bl");
    expectUV(sprite->getQuad().tr, 8 / 32.0f, 4 / 32.0f, "tr");
    const TexturedQuad flipped = sprite->getQuad();
    // Setting the flag to the value it already has must not swap the coordinates a second time.
    sprite->setFlippedX(true);
    EXPECT_TRUE(sameQuad(sprite->getQuad(), flipped));
    sprite->setFlippedX(false);
    EXPECT_TRUE(sameQuad(sprite->getQuad(), original));

    sprite->setFlippedY(true);
    // Flipping Y swaps only the v values, so bl takes the top texel row, v 4/32.
    expectUV(sprite->getQuad().bl, 8 / 32.0f, 4 / 32.0f, "flipped Y bl");
    sprite->setFlippedY(false);
    EXPECT_TRUE(sameQuad(sprite->getQuad(), original));
}

TEST_F(SpriteTest, ATrimmedFrameSitsAtItsOffsetInsideTheUntrimmedBox)
{
    // A 60 x 40 region trimmed from a 100 x 100 original, its centre shifted by (5, -3).
    SpriteFrame* frame = SpriteFrame::create(quadrants(), Rect(0, 0, 60, 40), false, Vec2(5, -3), Size(100, 100));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getContentSize().equals(Size(100, 100)));
    // The offset position is (100 - 60) / 2 + 5 = 25 and (100 - 40) / 2 - 3 = 27; the quad's
    // corners run from there to 25 + 60 = 85 and 27 + 40 = 67.
    EXPECT_TRUE(sprite->getOffsetPosition().equals(Vec2(25, 27)));
    expectXY(sprite->getQuad().bl, 25, 27, "bl");
    expectXY(sprite->getQuad().tr, 85, 67, "tr");

    sprite->setFlippedX(true);
    // Flipping X mirrors the offset's x: 20 - 5 = 15. Flipping Y then mirrors y: 30 + 3 = 33.
    EXPECT_TRUE(sprite->getOffsetPosition().equals(Vec2(15, 27)));
    expectXY(sprite->getQuad().bl, 15, 27, "flipped bl");
    sprite->setFlippedY(true);
    EXPECT_TRUE(sprite->getOffsetPosition().equals(Vec2(15, 33)));
}

TEST_F(SpriteTest, TheShownFrameCanBeReadBackInPixels)
{
    // A scale factor of 2 checks that the frame read back reports the values given in pixels, not
    // values divided by the scale.
    Texture2D::setContentScaleFactor(2.0f);
    SpriteFrame* frame = SpriteFrame::create(quadrants(), Rect(0, 0, 16, 8), true, Vec2(2, -2), Size(20, 12));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    SpriteFrame* shown = sprite->getSpriteFrame();
    ASSERT_NE(shown, nullptr);
    // getSpriteFrame builds a new frame rather than returning the one passed in, but with the same
    // texture, rect, offset, size and rotation.
    EXPECT_NE(shown, frame);
    EXPECT_EQ(shown->getTexture(), frame->getTexture());
    EXPECT_TRUE(shown->getRectInPixels().equals(Rect(0, 0, 16, 8)));
    EXPECT_TRUE(shown->getOffsetInPixels().equals(Vec2(2, -2)));
    EXPECT_TRUE(shown->getOriginalSizeInPixels().equals(Size(20, 12)));
    EXPECT_TRUE(shown->isRotated());
    EXPECT_TRUE(sprite->isFrameDisplayed(shown));
    // This frame differs from the shown one only in its offset, so isFrameDisplayed must compare
    // offsets too.
    EXPECT_FALSE(
        sprite->isFrameDisplayed(SpriteFrame::create(quadrants(), Rect(0, 0, 16, 8), true, Vec2(), Size(20, 12))));
    Texture2D::setContentScaleFactor(1.0f);
}

TEST_F(SpriteTest, FramesAreShownByNameAndUnknownNamesChangeNothing)
{
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSprites + "format2.plist");
    Sprite* sprite = Sprite::create(kSprites + "quadrants.png");
    const TexturedQuad before = sprite->getQuad();
    // An unknown frame name and a null frame both leave the sprite as it was, texture and quad
    // included.
    sprite->setSpriteFrame("no such frame");
    sprite->setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
    EXPECT_TRUE(sameQuad(sprite->getQuad(), before));

    sprite->setSpriteFrame("trimmed.png");
    EXPECT_EQ(sprite->getTexture(), director->getTextureCache()->addImage(kSprites + "sheet.png"));
    EXPECT_TRUE(sprite->getContentSize().equals(Size(32, 32)));
    // The texture, size and offset of trimmed.png come from format2.plist, whose frames name
    // sheet.png as their texture.
    EXPECT_TRUE(sprite->getOffsetPosition().equals(Vec2(12, 6)));

    auto* named = new Sprite();
    EXPECT_TRUE(named->initWithSpriteFrameName("turned.png"));
    EXPECT_TRUE(named->isTextureRectRotated());
    EXPECT_TRUE(named->getContentSize().equals(Size(16, 8)));
    named->release();
}

TEST_F(SpriteTest, AnAnimationFrameIsShownByIndexAndBadIndexesChangeNothing)
{
    SpriteFrame* wide = SpriteFrame::create(quadrants(), Rect(0, 0, 32, 16), false, Vec2(), Size(32, 16));
    SpriteFrame* tall = SpriteFrame::create(quadrants(), Rect(0, 0, 8, 24), false, Vec2(), Size(8, 24));
    Vector<AnimationFrame*> steps;
    steps.pushBack(AnimationFrame::create(wide));
    steps.pushBack(AnimationFrame::create(tall));
    AnimationCache::getInstance()->addAnimation(Animation::create(steps), "stretch");

    Sprite* sprite = Sprite::create(kSprites + "quadrants.png");
    // The animation has two frames, so the valid indexes are 0 and 1; -1 and 2 must leave the 32 x
    // 32 file size in place.
    for (int64_t index : { int64_t { -1 }, int64_t { 2 } }) {
        sprite->setDisplayFrameWithAnimationName("stretch", index);
        EXPECT_TRUE(sprite->getContentSize().equals(Size(32, 32))) << index;
    }
    sprite->setDisplayFrameWithAnimationName("no such animation", 0);
    EXPECT_TRUE(sprite->getContentSize().equals(Size(32, 32)));

    sprite->setDisplayFrameWithAnimationName("stretch", 1);
    EXPECT_TRUE(sprite->isFrameDisplayed(tall));
    sprite->setDisplayFrameWithAnimationName("stretch", 0);
    EXPECT_TRUE(sprite->isFrameDisplayed(wide));
}

TEST_F(SpriteTest, OpacityIsMultipliedIntoTheColourOnlyForPremultipliedTextures)
{
    Sprite* premultiplied = Sprite::create(kSprites + "quadrants.png");
    Sprite* straight = Sprite::create();
    for (Sprite* sprite : { premultiplied, straight }) {
        sprite->setColor(Color3B(200, 100, 50));
        sprite->setOpacity(128);
    }
    // With premultiplied alpha each channel is scaled by 128 / 255, truncated: 200 gives 100, 100
    // gives 50 and 50 gives 25. Straight alpha keeps the colour as set.
    const Color4B expectedPremultiplied(100, 50, 25, 128);
    const Color4B expectedStraight(200, 100, 50, 128);
    EXPECT_EQ(premultiplied->getQuad().tl.color, expectedPremultiplied);
    EXPECT_EQ(premultiplied->getQuad().br.color, expectedPremultiplied);
    EXPECT_EQ(straight->getQuad().bl.color, expectedStraight);

    premultiplied->setOpacityModifyRGB(false);
    // Turning off opacity-modifies-RGB recomputes the vertex colours at once, without a new
    // setColor or setOpacity.
    EXPECT_EQ(premultiplied->getQuad().tr.color, expectedStraight) << "switching recolours at once";
}

TEST_F(SpriteTest, DescriptionNamesTheTagAndTheTexture)
{
    Sprite* sprite = Sprite::create(kSprites + "quadrants.png");
    sprite->setTag(7);
    EXPECT_EQ(sprite->getDescription(),
        "<Sprite | Tag = 7, TextureID = " + std::to_string(sprite->getTexture()->getName()) + ">");
}

TEST_F(SpriteTest, VisibilityIsTestedOnlyWhenTheTransformChanged)
{
    Renderer* renderer = director->getRenderer();
    Sprite* sprite = Sprite::create(kSprites + "quadrants.png");
    Mat4 outside;
    // Mat4 starts as identity; element 12 is the x translation, so this moves the sprite 5000
    // units right, outside the 800-wide view.
    outside.m[12] = 5000.0f;
    const Mat4 inside;

    // Clearing the stats first makes each count cover only this one draw and render.
    auto batchesOfOneDraw = [&](const Mat4& transform, uint32_t flags) {
        renderer->clearDrawStats();
        sprite->draw(renderer, transform, flags);
        renderer->render();
        return renderer->getDrawnBatches();
    };
    // Culling is recomputed only when the flags carry FLAGS_TRANSFORM_DIRTY: the first draw is
    // culled, the second keeps that result though inside, the third re-tests and draws, and the
    // fourth keeps "visible" though outside.
    EXPECT_EQ(batchesOfOneDraw(outside, Node::FLAGS_TRANSFORM_DIRTY), 0) << "outside the window: no command";
    EXPECT_EQ(batchesOfOneDraw(inside, 0), 0) << "an unchanged transform keeps the last answer";
    EXPECT_EQ(batchesOfOneDraw(inside, Node::FLAGS_TRANSFORM_DIRTY), 1);
    EXPECT_EQ(batchesOfOneDraw(outside, 0), 1);
}

} // namespace
