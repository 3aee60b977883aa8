/*
 * Tests a sprite drawn through a SpriteBatchNode, where each sprite writes its quad into the
 * batch's shared texture atlas instead of keeping it alone. The fixture builds a three-level chain
 * of sprites under one batch, sorts it and writes the quads. Each test then changes one sprite and
 * checks the atlas quads, dirty flags, sort flags or drawn pixels. A quad is read back through the
 * sprite's atlas index, so any reshuffle of the tree is followed by a sort and an updateTransform
 * before it is read.
 */
#include "kite/scene/Sprite.h"

#include "kite/render/Texture2D.h"
#include "kite/render/TextureAtlas.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/Director.h"
#include "kite/scene/Scene.h"
#include "kite/scene/SpriteBatchNode.h"
#include "tests/support/DirectorTestSupport.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <new>
#include <string>

using namespace kite;
using kite::test::DirectorTest;
using kite::test::TestGLView;

namespace {

const std::string kSprites = std::string(KITE_TEST_FILES_DIR) + "sprites/";

// A sprite whose reorder flag a test can read.
class ProbeSprite : public Sprite {
public:
    // Allocates with nothrow new, so a failed allocation gives null rather than throwing; a failed
    // init deletes the object and also returns null, and only a fully initialised sprite is handed
    // to the autorelease pool.
    static ProbeSprite* create(Texture2D* texture)
    {
        auto* sprite = new (std::nothrow) ProbeSprite();
        if (sprite && sprite->initWithTexture(texture)) {
            sprite->autorelease();
            return sprite;
        }
        delete sprite;
        return nullptr;
    }
    // Exposes the protected reorder flag, which Sprite itself keeps hidden, so tests can see which
    // sprites were marked for sorting.
    bool childrenToSort() const { return _reorderChildDirty; }
};

// A batch over the 32 x 32 quadrants picture holding parent (at (100, 50)) > child > grandchild.
class SpriteBatchedTest : public DirectorTest {
protected:
    // Every sprite uses the batch's own texture; a sprite with any other texture would be refused
    // by the batch.
    void SetUp() override
    {
        DirectorTest::SetUp();
        director->setOpenGLView(TestGLView::create(800.0f, 480.0f));
        texture = director->getTextureCache()->addImage(kSprites + "quadrants.png");
        ASSERT_NE(texture, nullptr);
        batch = SpriteBatchNode::createWithTexture(texture, 0);
        // The batch is never added to a scene outside the draw test, so this reference keeps it,
        // and with it the whole tree, alive until TearDown.
        batch->retain();
        parent = ProbeSprite::create(texture);
        child = ProbeSprite::create(texture);
        grandchild = ProbeSprite::create(texture);
        parent->setPosition(100, 50);
        batch->addChild(parent);
        parent->addChild(child);
        child->addChild(grandchild);
        // The batch counts the grandchild as well, so descendants hold the whole subtree and not
        // only direct children.
        ASSERT_EQ(batch->getDescendants().size(), 3u);
        // Sorting gives each sprite its atlas index; updateTransform on the top sprite then writes
        // its quad and those of its children, which atlasQuadOf reads.
        batch->sortAllChildren();
        parent->updateTransform();
    }
    void TearDown() override { batch->release(); }

    // Valid only while the sprite is batched and sorted: the atlas index picks the sprite's slot
    // in the batch's quad array.
    const TexturedQuad& atlasQuadOf(Sprite* sprite)
    {
        return batch->getTextureAtlas()->getQuads()[sprite->getAtlasIndex()];
    }

    Texture2D* texture = nullptr;
    SpriteBatchNode* batch = nullptr;
    ProbeSprite* parent = nullptr;
    ProbeSprite* child = nullptr;
    ProbeSprite* grandchild = nullptr;
};

// The name is streamed into both checks so a failure says which corner of which sprite was wrong.
void expectXY(const QuadVertex& vertex, float x, float y, const char* name)
{
    EXPECT_FLOAT_EQ(vertex.position.x, x) << name;
    EXPECT_FLOAT_EQ(vertex.position.y, y) << name;
}

TEST_F(SpriteBatchedTest, QuadsAreWrittenToTheAtlasInBatchSpace)
{
    EXPECT_EQ(parent->getBatchNode(), batch);
    EXPECT_EQ(grandchild->getTextureAtlas(), batch->getTextureAtlas());
    EXPECT_FALSE(parent->isDirty());
    // Parent's box spans (84, 34)-(116, 66); each child sits with its centre on its parent's origin.
    expectXY(atlasQuadOf(parent).bl, 84, 34, "parent bl");
    expectXY(atlasQuadOf(parent).tr, 116, 66, "parent tr");
    // The child has no position of its own, so its centre sits at the parent's bottom-left corner
    // (84, 34) and its corner is 16 lower on each axis: (68, 18); the grandchild is another 16
    // lower at (52, 2).
    expectXY(atlasQuadOf(child).bl, 68, 18, "child bl");
    expectXY(atlasQuadOf(grandchild).bl, 52, 2, "grandchild bl");

    // Scaling by 2 about the centre doubles the half size to 32, so the parent's corner moves to
    // (100 - 32, 50 - 32) = (68, 18).
    parent->setScale(2.0f);
    parent->setPositionZ(3.0f);
    parent->updateTransform();
    expectXY(atlasQuadOf(parent).bl, 68, 18, "scaled parent bl");
    EXPECT_FLOAT_EQ(atlasQuadOf(parent).bl.position.z, 3.0f);
    // The child's centre follows the parent's new corner (68, 18) and takes the parent's scale, so
    // its top right is 32 further on each axis.
    expectXY(atlasQuadOf(child).tr, 68 + 32, 18 + 32, "child of scaled parent tr");
}

TEST_F(SpriteBatchedTest, ASpriteTakenFromUnderASpriteToTheBatchIsPlacedByItsOwnTransform)
{
    // Removing the child would otherwise let go of its last owner before the batch takes it.
    child->retain();
    parent->removeChild(child);
    batch->addChild(child);
    child->release();
    batch->sortAllChildren();
    child->updateTransform();
    // At the batch's origin now, no longer after the parent's (100, 50); its child still follows it.
    expectXY(atlasQuadOf(child).bl, -16, -16, "child bl");
    // The grandchild's centre sits on the child's corner (-16, -16), so its own corner is at (-32,
    // -32).
    expectXY(atlasQuadOf(grandchild).bl, -32, -32, "grandchild bl");
}

TEST_F(SpriteBatchedTest, ASetterMarksTheWholeSubtreeOnceAFrame)
{
    parent->setPosition(120, 50);
    EXPECT_TRUE(parent->isDirty());
    EXPECT_TRUE(child->isDirty());
    EXPECT_TRUE(grandchild->isDirty());

    // Clearing one flag by hand shows whether a second setter in the same frame walks the subtree
    // again.
    grandchild->setDirty(false);
    parent->setRotation(30);
    EXPECT_FALSE(grandchild->isDirty()) << "already marked this frame: the children are not walked again";

    parent->updateTransform();
    EXPECT_FALSE(child->isDirty());
    child->setPosition(1, 1);
    EXPECT_FALSE(parent->isDirty()) << "marking goes down, not up";
    EXPECT_TRUE(grandchild->isDirty());
}

TEST_F(SpriteBatchedTest, AddingUnderABatchedSpriteMarksItAndItsSpriteAncestorsForSorting)
{
    ASSERT_FALSE(parent->childrenToSort());
    ASSERT_FALSE(child->childrenToSort());
    ProbeSprite* late = ProbeSprite::create(texture);
    // Z of -1 places the new sprite before its parent in draw order.
    grandchild->addChild(late, -1);
    EXPECT_TRUE(grandchild->childrenToSort());
    EXPECT_TRUE(child->childrenToSort());
    EXPECT_TRUE(parent->childrenToSort());
    EXPECT_EQ(late->getBatchNode(), batch);
    EXPECT_EQ(batch->getDescendants().size(), 4u);

    batch->sortAllChildren();
    EXPECT_FALSE(parent->childrenToSort());
    // One sortAllChildren on the batch clears the flag even on the grandchild, three levels down.
    EXPECT_FALSE(grandchild->childrenToSort()) << "a batched sprite sorts its children's children too";
    EXPECT_LT(late->getAtlasIndex(), grandchild->getAtlasIndex()) << "negative Z draws below its parent";
}

TEST_F(SpriteBatchedTest, ABatchedSpriteRefusesWhatTheBatchCannotDraw)
{
    // Three kinds are offered: a plain node, a sprite without the batch's texture, and a sprite
    // that already has another parent; none becomes a child.
    grandchild->addChild(Node::create());
    Sprite* otherTexture = Sprite::create();
    grandchild->addChild(otherTexture);
    Sprite* owned = Sprite::createWithTexture(texture);
    Node::create()->addChild(owned);
    grandchild->addChild(owned);
    EXPECT_EQ(grandchild->getChildrenCount(), 0);
    EXPECT_EQ(batch->getDescendants().size(), 3u);
    EXPECT_EQ(otherTexture->getBatchNode(), nullptr);
}

TEST_F(SpriteBatchedTest, HiddenSpritesCollapseTheirQuadsWithTheirSubtree)
{
    // Both the hidden sprite and its child have every corner of their quads at the origin, and
    // showing it again restores the child's quad.
    parent->setVisible(false);
    parent->updateTransform();
    for (Sprite* sprite : { static_cast<Sprite*>(parent), static_cast<Sprite*>(child) }) {
        expectXY(atlasQuadOf(sprite).bl, 0, 0, "hidden bl");
        expectXY(atlasQuadOf(sprite).tr, 0, 0, "hidden tr");
    }
    parent->setVisible(true);
    parent->updateTransform();
    expectXY(atlasQuadOf(child).bl, 68, 18, "shown again");
}

TEST_F(SpriteBatchedTest, ColourAndTextureChangesGoThroughTheBatch)
{
    // The change reaches the atlas without an updateTransform call.
    child->setOpacity(128);
    EXPECT_EQ(atlasQuadOf(child).tl.color, Color4B(128, 128, 128, 128)) << "written to the atlas at once";

    // The cast picks the Texture2D overload of setTexture.
    child->setTexture(static_cast<Texture2D*>(nullptr));
    EXPECT_EQ(child->getTexture(), texture) << "a batched sprite keeps the batch's texture";
    EXPECT_EQ(child->getDescription(), "<Sprite | Tag = -1, TextureID = " + std::to_string(texture->getName()) + ">");
}

TEST_F(SpriteBatchedTest, LeavingTheBatchGivesBackAQuadInTheSpritesOwnSpace)
{
    // Kept alive past its removal so its state can be checked afterwards.
    parent->retain();
    batch->removeChild(parent);
    for (Sprite* sprite : { static_cast<Sprite*>(parent), static_cast<Sprite*>(grandchild) }) {
        EXPECT_EQ(sprite->getBatchNode(), nullptr);
        EXPECT_EQ(sprite->getAtlasIndex(), Sprite::INDEX_NOT_INITIALIZED);
        EXPECT_EQ(sprite->getTextureAtlas(), nullptr);
        expectXY(sprite->getQuad().bl, 0, 0, "own bl");
        expectXY(sprite->getQuad().tr, 32, 32, "own tr");
    }
    // The whole subtree left, so the atlas has no quads at all.
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 0);
    parent->release();
}

TEST_F(SpriteBatchedTest, TheBatchDrawsSpritesAndTheirChildrenWhereTheyWouldStandAlone)
{
    Scene* scene = Scene::create();
    // The first frame runs with an empty scene; the batch is added only after the child and
    // grandchild are changed.
    director->runWithScene(scene);
    frame();
    child->setFlippedX(true);
    child->setPosition(40, 16);  // in the parent's space: its centre at (124, 50), over the parent
    grandchild->setVisible(false);  // it would cover (92, 18)-(124, 50)
    scene->addChild(batch);
    frame();

    using Pixel = std::array<uint8_t, 4>;
    const Pixel red { 255, 0, 0, 255 };
    const Pixel green { 0, 255, 0, 255 };
    const Pixel blue { 0, 0, 255, 255 };
    const Pixel white { 255, 255, 255, 255 };
    EXPECT_EQ(readPixel(92, 58), red);
    EXPECT_EQ(readPixel(92, 42), blue);
    // The parent spans (84, 34)-(116, 66), and the child's box starts at x = 108, so (104, 42)
    // falls in the parent's white bottom-right quarter and not under the child.
    EXPECT_EQ(readPixel(104, 42), white);
    // Mirrored, the child has green top left, red top right, white bottom left and blue bottom
    // right; (116, 58) lies in its top-left quarter.
    EXPECT_EQ(readPixel(116, 58), green) << "the mirrored child, drawn over its parent";
    EXPECT_EQ(readPixel(132, 58), red);
    EXPECT_EQ(readPixel(132, 42), blue);
    EXPECT_EQ(readPixel(100, 25), (Pixel { 0, 0, 0, 255 })) << "the hidden grandchild is not drawn";
}

}  // namespace
