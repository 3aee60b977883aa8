/*
 * Tests SpriteBatchNode, which keeps the sprites of its texture in one texture atlas and draws
 * them with a single command. Results are checked both by reading window pixels and by inspecting
 * the atlas. The descendant list, ordered by atlas index, must match the atlas slot by slot, and
 * expectAtlasMatchesDescendants checks this after adds, reorders and removals. Every sprite is a
 * tinted copy of a 32 x 32 white texture, so a read pixel shows which sprite is on top. Further
 * tests cover capacity growth and its limit, refused children, blending, and the raw quad calls
 * used to stamp tiles.
 */
#include "kite/scene/SpriteBatchNode.h"

#include "kite/render/Renderer.h"
#include "kite/render/Texture2D.h"
#include "kite/render/TextureAtlas.h"
#include "kite/scene/Director.h"
#include "kite/scene/Scene.h"
#include "kite/scene/Sprite.h"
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
// Pixels are RGBA bytes as readPixel reports them, and the clear colour reads as kBlack.
const Pixel kBlack { 0, 0, 0, 255 };
const Pixel kWhite { 255, 255, 255, 255 };
const Pixel kRed { 255, 0, 0, 255 };
const Pixel kGreen { 0, 255, 0, 255 };
const Pixel kBlue { 0, 0, 255, 255 };

// Batches drawn by the director into the 800 x 480 window (black clear colour), over a 32 x 32 white
// texture that sprites tint with their colour.
class SpriteBatchNodeTest : public RunningSceneTest {
protected:
    void SetUp() override
    {
        RunningSceneTest::SetUp();
        // The fixture holds the texture's single reference from new and gives it up in TearDown.
        texture = solidTexture(32, 32);
    }
    void TearDown() override { texture->release(); }

    static Texture2D* solidTexture(int width, int height)
    {
        // Every byte is 255, so the texture is opaque white and a sprite shows its tint colour
        // unchanged.
        std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 255);
        auto* made = new Texture2D();
        EXPECT_TRUE(made->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()),
            Texture2D::PixelFormat::RGBA8888, width, height, Size()));
        return made;
    }

    Sprite* sprite(const Color3B& color = Color3B::WHITE, float x = 0, float y = 0)
    {
        Sprite* made = Sprite::createWithTexture(texture);
        made->setColor(color);
        made->setPosition(x, y);
        return made;
    }

    int64_t drawCalls() const { return director->getRenderer()->getDrawnBatches(); }

    // Every descendant owns the atlas slot of its index, and the atlas holds exactly their quads.
    static void expectAtlasMatchesDescendants(SpriteBatchNode* batch)
    {
        const std::vector<Sprite*>& descendants = batch->getDescendants();
        TextureAtlas* atlas = batch->getTextureAtlas();
        // The invariant: total quads equal the descendant count, and descendant i owns slot i with
        // quad corners equal to its own.
        ASSERT_EQ(atlas->getTotalQuads(), static_cast<int64_t>(descendants.size()));
        for (size_t i = 0; i < descendants.size(); ++i) {
            EXPECT_EQ(descendants[i]->getAtlasIndex(), static_cast<int64_t>(i));
            EXPECT_EQ(descendants[i]->getBatchNode(), batch);
            const TexturedQuad& quad = atlas->getQuads()[i];
            EXPECT_EQ(quad.bl.position, descendants[i]->getQuad().bl.position) << "slot " << i;
            EXPECT_EQ(quad.tr.position, descendants[i]->getQuad().tr.position) << "slot " << i;
        }
    }

    Texture2D* texture = nullptr;
};

TEST_F(SpriteBatchNodeTest, ManySpritesDrawInOneCallWhereTheyStandAndFollowTheirMoves)
{
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 0);
    scene->addChild(batch);
    // A 20 x 10 grid of sprites 40 points apart, alternating red and blue.
    std::vector<Sprite*> sprites;
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 20; ++column) {
            // An odd row + column gives blue. So (0,0) and (19,9), whose sum is 28, are red, and
            // (1,0) is blue.
            const Color3B color = (row + column) % 2 ? Color3B::BLUE : Color3B::RED;
            sprites.push_back(sprite(color, 20.0f + column * 40.0f, 40.0f + row * 40.0f));
            batch->addChild(sprites.back());
        }
    }
    frame();

    EXPECT_EQ(drawCalls(), 1) << "two hundred sprites, one batch command";
    EXPECT_EQ(readPixel(20, 40), kRed);
    EXPECT_EQ(readPixel(60, 40), kBlue);
    EXPECT_EQ(readPixel(780, 400), kRed);
    // Sprite 0 is centred on x 20 and spans 4 to 36, so x 38 lies in the gap before sprite 1
    // starts at 44.
    EXPECT_EQ(readPixel(20 + 18, 40), kBlack) << "nothing between the 32-point sprites";
    expectAtlasMatchesDescendants(batch);

    // Only the moved sprite's quad is recomputed; it must land where the sprite now stands.
    sprites[0]->setPosition(400, 460);
    sprites[1]->setRotation(45);
    frame();
    // Still one command, because the updates rewrite quads in place.
    EXPECT_EQ(drawCalls(), 1);
    EXPECT_EQ(readPixel(20, 40), kBlack);
    EXPECT_EQ(readPixel(400, 460), kRed);
    // Turned 45 degrees, the square's half-diagonal is 16 * sqrt(2) ≈ 22.6, so x 80, 20 out along
    // the axis, is covered.
    EXPECT_EQ(readPixel(60 + 20, 40), kBlue) << "the turned square's corner reaches 22.6 points out";
    // The point (74, 54) is 14 + 14 = 28 > 22.6 from the centre in the turned square's metric, so
    // it is empty.
    EXPECT_EQ(readPixel(60 + 14, 40 + 14), kBlack) << "while its old corner is empty";
}

TEST_F(SpriteBatchNodeTest, AnEmptyBatchIssuesNoCommand)
{
    scene->addChild(SpriteBatchNode::createWithTexture(texture, 0));
    frame();
    // With zero quads no command is issued, so the batch count stays 0.
    EXPECT_EQ(drawCalls(), 0);
}

TEST_F(SpriteBatchNodeTest, ChildZOrderDecidesWhichSpritePaintsOnTopAndMayChangeLater)
{
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 0);
    scene->addChild(batch);
    Sprite* red = sprite(Color3B::RED, 100, 100);
    Sprite* green = sprite(Color3B::GREEN, 100, 100);
    batch->addChild(red, 1);
    batch->addChild(green, -1);  // added last, yet below
    frame();
    EXPECT_EQ(readPixel(100, 100), kRed);
    expectAtlasMatchesDescendants(batch);

    // reorderChild moves green's quad past red's, and the atlas check confirms the slots still
    // match.
    batch->reorderChild(green, 2);
    frame();
    EXPECT_EQ(readPixel(100, 100), kGreen);
    expectAtlasMatchesDescendants(batch);

    // Equal Z: the later arrival paints on top.
    Sprite* blue = sprite(Color3B::BLUE, 100, 100);
    // Same Z as green, so arrival order breaks the tie.
    batch->addChild(blue, 2);
    frame();
    EXPECT_EQ(readPixel(100, 100), kBlue);
}

TEST_F(SpriteBatchNodeTest, TheBatchTakesItsPlaceAmongItsSiblingsAsOneNode)
{
    // A lone green sprite under the batch's Z paints first; one above it paints over the batch.
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 0);
    batch->addChild(sprite(Color3B::RED, 100, 100));
    batch->addChild(sprite(Color3B::RED, 300, 100));
    scene->addChild(batch, 1);
    scene->addChild(sprite(Color3B::GREEN, 100, 100), 0);
    scene->addChild(sprite(Color3B::BLUE, 300, 100), 2);
    frame();

    EXPECT_EQ(readPixel(100, 100), kRed);
    EXPECT_EQ(readPixel(300, 100), kBlue);
    // The batch counts as one draw between the lone sprites at Z 0 and Z 2, which makes three
    // batches.
    EXPECT_EQ(drawCalls(), 3) << "lone sprite, batch, lone sprite";

    batch->setLocalZOrder(-1);
    frame();
    // The batch moves below Z 0, so the green sprite now covers the red one.
    EXPECT_EQ(readPixel(100, 100), kGreen);
}

TEST_F(SpriteBatchNodeTest, EqualZSpritesKeepTheirDrawingOrderThroughLaterSorts)
{
    // Sorting hands placed sprites order of arrival 0: equals must keep the order they had.
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 0);
    scene->addChild(batch);
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 60; ++i) {
        sprites.push_back(sprite(i % 2 ? Color3B::GREEN : Color3B::RED, 100, 100));
        batch->addChild(sprites.back(), i % 3);
    }
    frame();
    // A copy taken after the first sort. Each round adds a Z 5 sprite that must land after this
    // prefix without reshuffling the equal-Z sprites.
    const std::vector<Sprite*> order = batch->getDescendants();
    for (int round = 0; round < 3; ++round) {
        batch->addChild(sprite(Color3B::BLUE, 500, 300), 5);
        frame();
        const std::vector<Sprite*>& now = batch->getDescendants();
        ASSERT_EQ(now.size(), order.size() + round + 1);
        EXPECT_TRUE(std::equal(order.begin(), order.end(), now.begin())) << "round " << round;
    }
    // 59 % 3 = 2 and 59 is odd, so sprite 59 has the highest Z, arrived latest of its equals, and
    // is green.
    EXPECT_EQ(readPixel(100, 100), kGreen) << "sprite 59 has Z 2 and arrived last of its equals";
}

TEST_F(SpriteBatchNodeTest, ASpriteSitsBetweenItsChildrenOfNegativeAndOtherZ)
{
    struct Case {
        int firstZ;
        int secondZ;
        std::array<int, 3> expected;  // atlas order: 0 the parent, 1 and 2 its children
    };
    // Children with negative Z go before the parent and the rest after it, each group in Z order;
    // Z 0 counts as after.
    const Case cases[] = {
        { -1, 1, { 1, 0, 2 } },
        { -2, -1, { 1, 2, 0 } },
        { 0, 3, { 0, 1, 2 } },
    };
    for (const Case& c : cases) {
        SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 0);
        batch->addChild(sprite());  // occupies slot 0 before the family
        Sprite* family[3] = { sprite(), sprite(), sprite() };
        family[0]->addChild(family[1], c.firstZ);
        family[0]->addChild(family[2], c.secondZ);
        batch->addChild(family[0], 1);

        // A reference, so it reflects the order produced by sortAllChildren below.
        const std::vector<Sprite*>& descendants = batch->getDescendants();
        ASSERT_EQ(descendants.size(), 4u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(family[i]->getAtlasIndex(), i + 1) << "appended parent first, then its children";

        batch->sortAllChildren();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(descendants[static_cast<size_t>(i) + 1], family[c.expected[static_cast<size_t>(i)]])
                << "children at Z " << c.firstZ << " and " << c.secondZ << ", slot " << i + 1;
        // Quads are rewritten after the sort, so the atlas check sees each sprite's quad in its
        // new slot.
        for (Node* child : batch->getChildren())
            child->updateTransform();
        expectAtlasMatchesDescendants(batch);
    }
}

TEST_F(SpriteBatchNodeTest, CapacityGrowsByAThirdPlusOneAsSpritesArrive)
{
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 0);
    TextureAtlas* atlas = batch->getTextureAtlas();
    // A requested capacity of 0 yields 29.
    EXPECT_EQ(atlas->getCapacity(), 29);
    // Each pair gives the sprites added and the capacity expected. Growth happens only when a quad
    // would not fit, following n + n/3 for n quads needed: 30 -> 40, 41 -> 54, 55 -> 73.
    const std::pair<int, int64_t> steps[] = { { 29, 29 }, { 30, 40 }, { 40, 40 }, { 41, 54 }, { 55, 73 } };
    int added = 0;
    for (const auto& [count, capacity] : steps) {
        while (added < count) {
            batch->addChild(sprite());
            ++added;
        }
        EXPECT_EQ(atlas->getCapacity(), capacity) << count << " sprites";
    }
    expectAtlasMatchesDescendants(batch);

    // A sprite bringing children needs room for all of them at once.
    SpriteBatchNode* small = SpriteBatchNode::createWithTexture(texture, 2);
    Sprite* parent = sprite();
    parent->addChild(sprite());
    parent->addChild(sprite());
    small->addChild(parent);
    // The parent brings three quads at once into capacity 2, so it grows to 3 + 3/3 = 4.
    EXPECT_EQ(small->getTextureAtlas()->getCapacity(), 4);
    expectAtlasMatchesDescendants(small);
}

TEST_F(SpriteBatchNodeTest, AFullAtlasThatCannotGrowRefusesTheSpriteInsteadOfOverrunning)
{
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, TextureAtlas::MAX_QUADS);
    ASSERT_NE(batch, nullptr);
    // A tile-map layer may fill its atlas directly; here it is full at the 16-bit index limit.
    TextureAtlas* atlas = batch->getTextureAtlas();
    // Fills every slot without adding children, so the next add finds no room and no way to grow.
    atlas->increaseTotalQuadsWith(TextureAtlas::MAX_QUADS);

    Sprite* refused = sprite();
    batch->addChild(refused);
    // A refused sprite stays untouched: it has no parent and no batch, and the batch's lists stay
    // empty.
    EXPECT_EQ(refused->getParent(), nullptr);
    EXPECT_EQ(refused->getBatchNode(), nullptr);
    EXPECT_EQ(batch->getChildrenCount(), 0);
    EXPECT_TRUE(batch->getDescendants().empty());
    EXPECT_EQ(atlas->getCapacity(), TextureAtlas::MAX_QUADS);
    EXPECT_FALSE(batch->increaseAtlasCapacity());

    // A quad aimed past the limit is dropped rather than looping forever on growth.
    Sprite* tile = sprite();
    // Slot MAX_QUADS is one past the last valid index.
    batch->insertQuadFromSprite(tile, TextureAtlas::MAX_QUADS);
    EXPECT_EQ(tile->getBatchNode(), nullptr);
    EXPECT_EQ(atlas->getTotalQuads(), TextureAtlas::MAX_QUADS);

    // Growth stops at the limit rather than asking for more than 16-bit indices reach.
    SpriteBatchNode* nearlyFull = SpriteBatchNode::createWithTexture(texture, TextureAtlas::MAX_QUADS - 10);
    EXPECT_TRUE(nearlyFull->increaseAtlasCapacity());
    EXPECT_EQ(nearlyFull->getTextureAtlas()->getCapacity(), TextureAtlas::MAX_QUADS);
}

TEST_F(SpriteBatchNodeTest, RemovingASpriteRenumbersTheLaterOnesAndLetsItDrawAlone)
{
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 0);
    scene->addChild(batch);
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 5; ++i) {
        // Centres at x 40, 80, 120, 160 and 200, so the middle sprite is at x 120.
        sprites.push_back(sprite(Color3B::RED, 40.0f + i * 40.0f, 100));
        batch->addChild(sprites.back());
    }
    Sprite* middle = sprites[2];
    // Child positions are local to the parent's bottom-left corner (104, 84), so (16, 56) lands at
    // (120, 140).
    middle->addChild(sprite(Color3B::RED, 16, 56));  // joins the batch with its parent, 40 points above it
    frame();
    ASSERT_EQ(batch->getDescendants().size(), 6u);

    // Retained so that removal with cleanup leaves the sprite alive for reuse.
    middle->retain();
    batch->removeChild(middle, true);
    EXPECT_EQ(middle->getBatchNode(), nullptr);
    // Its slot index is reset, and sprites 3 and 4 move down from slots 4 and 5 to slots 2 and 3.
    EXPECT_EQ(middle->getAtlasIndex(), Sprite::INDEX_NOT_INITIALIZED);
    EXPECT_EQ(batch->getDescendants(), (std::vector<Sprite*> { sprites[0], sprites[1], sprites[3], sprites[4] }));
    expectAtlasMatchesDescendants(batch);
    batch->removeChild(nullptr, true);  // ignored

    frame();
    EXPECT_EQ(readPixel(120, 100), kBlack);
    // Both the middle sprite and its child are gone from the picture, while sprites[3] at x 160
    // still draws.
    EXPECT_EQ(readPixel(120, 140), kBlack);
    EXPECT_EQ(readPixel(160, 100), kRed);

    middle->setColor(Color3B::GREEN);
    // Outside a batch the sprite draws on its own with its child. The scene's reference lets the
    // release below drop the test's retain.
    scene->addChild(middle);
    middle->release();
    frame();
    EXPECT_EQ(readPixel(120, 100), kGreen) << "on its own again";
    EXPECT_EQ(readPixel(120, 140), kRed) << "with its child";
}

TEST_F(SpriteBatchNodeTest, RemovingAllChildrenEmptiesTheAtlasAndFreesTheSprites)
{
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 0);
    Sprite* parent = sprite();
    Sprite* child = sprite();
    parent->addChild(child);
    batch->addChild(parent);
    // Cleanup removal also detaches the grandchild and empties the atlas.
    batch->removeAllChildrenWithCleanup(true);

    EXPECT_TRUE(batch->getDescendants().empty());
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 0);
    EXPECT_EQ(child->getBatchNode(), nullptr) << "grandchildren leave the batch too";
    scene->addChild(batch);
    frame();
    EXPECT_EQ(drawCalls(), 0);
}

TEST_F(SpriteBatchNodeTest, SpritesOutlivingTheirBatchStopPointingAtIt)
{
    Sprite* kept = sprite();
    kept->retain();
    // Made with new, so the test holds the only reference and the release below destroys the batch
    // at a known point.
    auto* batch = new SpriteBatchNode();
    ASSERT_TRUE(batch->initWithTexture(texture, 0));
    batch->addChild(kept);
    ASSERT_EQ(kept->getBatchNode(), batch);
    batch->release();
    // Destroying the batch clears both back pointers on sprites that outlive it.
    EXPECT_EQ(kept->getBatchNode(), nullptr);
    EXPECT_EQ(kept->getTextureAtlas(), nullptr);
    kept->release();
}

TEST_F(SpriteBatchNodeTest, RefusesNodesThatAreNotSpritesOfItsTexture)
{
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 0);
    // A plain node and a sprite of another texture are both refused, leaving the count at 0.
    batch->addChild(Node::create());
    Texture2D* other = solidTexture(8, 8);
    Sprite* foreign = Sprite::createWithTexture(other);
    batch->addChild(foreign);
    other->release();
    EXPECT_EQ(batch->getChildrenCount(), 0);
    EXPECT_EQ(foreign->getBatchNode(), nullptr);

    Sprite* own = sprite();
    batch->addChild(own, 0, "own");
    EXPECT_EQ(batch->getChildByName("own"), own);
    // A node's default tag is -1.
    EXPECT_EQ(batch->getDescription(), "<SpriteBatchNode | tag = -1>");
}

TEST_F(SpriteBatchNodeTest, BlendingFollowsTheTexturesAlpha)
{
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 0);
    EXPECT_EQ(batch->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED) << "raw data is not premultiplied";

    auto* empty = new SpriteBatchNode();
    ASSERT_TRUE(empty->init());
    // init without a texture still gives the default capacity and a texture.
    EXPECT_EQ(empty->getTextureAtlas()->getCapacity(), 29);
    EXPECT_NE(empty->getTexture(), nullptr);
    empty->setTexture(texture);
    EXPECT_EQ(empty->getTexture(), texture);
    EXPECT_EQ(empty->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    empty->setBlendFunc(BlendFunc::DISABLE);
    EXPECT_EQ(empty->getBlendFunc(), BlendFunc::DISABLE);
    empty->release();

    // A negative capacity makes creation fail.
    EXPECT_EQ(SpriteBatchNode::createWithTexture(texture, -1), nullptr);
}

TEST_F(SpriteBatchNodeTest, QuadLevelOperationsPlaceQuadsWhereTheCallerSays)
{
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 2);
    // A reused tile stamps quads into slots; it is neither child nor descendant.
    Sprite* tile = sprite(Color3B::WHITE, 100, 100);
    // Each quad is computed from the tile's current position, so moving the one tile between calls
    // stamps three different quads.
    batch->insertQuadFromSprite(tile, 0);
    tile->setPosition(200, 100);
    batch->insertQuadFromSprite(tile, 1);
    tile->setPosition(300, 100);
    batch->insertQuadFromSprite(tile, 2);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 3);
    // Slot 2 needs three quads from capacity 2, so 3 + 3/3 = 4.
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 4) << "grown once to reach slot 2";
    EXPECT_EQ(batch->getChildrenCount(), 0);
    // Bottom-left x lies half the 32-point width left of the centre: 200 - 16.
    EXPECT_FLOAT_EQ(batch->getTextureAtlas()->getQuads()[1].bl.position.x, 200 - 16);

    // Tiles added without quads go into the descendants by their atlas index.
    Sprite* third = sprite();
    Sprite* first = sprite();
    // The arguments are the sprite, its atlas index and its tag. Descendants follow atlas-index
    // order, not call order.
    batch->addSpriteWithoutQuad(third, 2, 7);
    batch->addSpriteWithoutQuad(first, 0, 8);
    EXPECT_EQ(batch->getDescendants(), (std::vector<Sprite*> { first, third }));
    EXPECT_EQ(batch->getChildByTag(7), third);

    scene->addChild(batch);
    frame();
    // These pixels come from the stamped quads at x 200 and 300.
    EXPECT_EQ(readPixel(200, 100), kWhite);
    EXPECT_EQ(readPixel(300, 100), kWhite);
}

}  // namespace
