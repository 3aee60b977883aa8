/*
 * Tests SpriteFrame's geometry, cloning and texture lookup by file name. A frame stores its rect,
 * offset and original size in pixels and gives them in points divided by Texture2D's content scale
 * factor. A frame built from a texture file name goes to the texture cache on each getTexture
 * call. TearDown puts the content scale factor back to 1 since it is shared by all later tests.
 */
#include "kite/scene/SpriteFrame.h"

#include "kite/core/FileUtils.h"
#include "kite/render/Texture2D.h"
#include "kite/render/TextureCache.h"
#include "tests/support/DirectorTestSupport.h"

#include <gtest/gtest.h>
#include <string>

using namespace kite;
using kite::test::DirectorTest;

namespace {

const std::string kQuadrants = std::string(KITE_TEST_FILES_DIR) + "sprites/quadrants.png";

class SpriteFrameTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        director->setOpenGLView(kite::test::TestGLView::create(800.0f, 480.0f));
    }
    void TearDown() override { Texture2D::setContentScaleFactor(1.0f); }

    Texture2D* quadrants() { return director->getTextureCache()->addImage(kQuadrants); }
};

TEST_F(SpriteFrameTest, PointGeometryIsThePixelGeometryOverTheContentScaleFactor)
{
    Texture2D::setContentScaleFactor(2.0f);
    // With a factor of 2, the pixel rect 64 x 32 reads as 32 x 16 in points, the offset (4, -2) as
    // (2, -1) and the size 80 x 40 as 40 x 20.
    SpriteFrame* frame = SpriteFrame::create(nullptr, Rect(0, 0, 64, 32), true, Vec2(4, -2), Size(80, 40));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->getRect().equals(Rect(0, 0, 32, 16)));
    EXPECT_TRUE(frame->getOffset().equals(Vec2(2, -1)));
    EXPECT_TRUE(frame->getOriginalSize().equals(Size(40, 20)));
    EXPECT_TRUE(frame->getRectInPixels().equals(Rect(0, 0, 64, 32)));
    EXPECT_TRUE(frame->getOffsetInPixels().equals(Vec2(4, -2)));
    EXPECT_TRUE(frame->getOriginalSizeInPixels().equals(Size(80, 40)));
    EXPECT_TRUE(frame->isRotated());
    EXPECT_EQ(frame->getTexture(), nullptr) << "no texture and no file name";
}

TEST_F(SpriteFrameTest, CloneIsADistinctFrameWithTheSameTextureAndGeometry)
{
    Texture2D* texture = quadrants();
    ASSERT_NE(texture, nullptr);
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(1, 2, 3, 4), true, Vec2(5, 6), Size(7, 8));
    const unsigned int textureReferences = texture->getReferenceCount();

    // The clone is called through the Clonable base and cast back, so the test covers the override
    // reached through that interface.
    const Clonable& asClonable = *frame;
    auto* copy = dynamic_cast<SpriteFrame*>(asClonable.clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, frame);
    EXPECT_EQ(copy->getTexture(), texture);
    // The texture's count rises by one once the clone exists.
    EXPECT_EQ(texture->getReferenceCount(), textureReferences + 1) << "the clone holds the texture too";
    EXPECT_TRUE(copy->getRectInPixels().equals(Rect(1, 2, 3, 4)));
    EXPECT_TRUE(copy->isRotated());
    EXPECT_TRUE(copy->getOffsetInPixels().equals(Vec2(5, 6)));
    EXPECT_TRUE(copy->getOriginalSizeInPixels().equals(Size(7, 8)));
}

TEST_F(SpriteFrameTest, AFrameByFileNameAsksTheTextureCacheEachTime)
{
    // Made with plain new rather than create, so the test owns this reference and releases it at
    // the end.
    auto* frame = new SpriteFrame();
    frame->initWithTextureFilename(kQuadrants, Rect(0, 0, 16, 16), false, Vec2(), Size(16, 16));
    TextureCache* cache = director->getTextureCache();

    Texture2D* first = frame->getTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, cache->addImage(kQuadrants));

    // Not kept by the frame: once the cache forgets it, the next ask loads it anew.
    cache->removeTextureForKey(kQuadrants);
    Texture2D* second = frame->getTexture();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, cache->getTextureForKey(kQuadrants));

    // The clone keeps the file name, so it also goes to the cache and gets the reloaded texture.
    auto* copy = frame->clone();
    EXPECT_EQ(copy->getTextureFilename(), kQuadrants);
    EXPECT_EQ(copy->getTexture(), second);
    frame->release();
}

} // namespace
