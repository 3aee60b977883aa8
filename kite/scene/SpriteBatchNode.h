#pragma once

#include "kite/core/Types.h"
#include "kite/core/math/Mat4.h"
#include "kite/render/BatchCommand.h"
#include "kite/scene/Node.h"
#include "kite/scene/TextureProtocol.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kite {

class Renderer;
class Sprite;
class Texture2D;
class TextureAtlas;

// Draws any number of sprites that share one texture with a single batch command. Its sprite children
// and all their sprite descendants keep their quads in one texture atlas, ordered so that drawing the
// atlas from first to last quad paints them in scene-graph order. The children are not visited: the
// batch asks each sprite to refresh its quad (only dirty ones recompute) and draws the whole atlas.
//
// Invariant: descendant i has atlas index i and its quad is quad i of the atlas. Labels and tile-map
// layers derive from it and fill quads directly through insertQuadFromSprite and addSpriteWithoutQuad.
class SpriteBatchNode : public Node, public TextureProtocol {
public:
    // The atlas capacity a batch made with capacity 0 starts with.
    static constexpr int64_t DEFAULT_CAPACITY = 29;

    // An autoreleased batch over texture, or null when the atlas cannot be made.
    static SpriteBatchNode* createWithTexture(Texture2D* texture, int64_t capacity = DEFAULT_CAPACITY);

    SpriteBatchNode();
    ~SpriteBatchNode() override;

    std::string getDescription() const override;

    // Takes only sprites over the batch's texture, with no parent yet. A sprite (with its sprite
    // children) that the atlas cannot make room for is refused, so nothing is written past the atlas.
    using Node::addChild;
    void addChild(Node* child, int32_t localZOrder, int32_t tag) override;
    void addChild(Node* child, int32_t localZOrder, const std::string& name) override;
    // A null child is ignored.
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int32_t localZOrder) override;
    // Sorts the children and renumbers the atlas after an addition or a Z change; nothing otherwise.
    void sortAllChildren() override;

    using Node::draw;
    using Node::visit;
    // Refreshes the sprites' quads and submits one batch command; an empty atlas submits nothing.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // Sorts, then draws the node alone: the children are drawn through the atlas, not visited.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    // An empty batch over a texture without image.
    bool init() override;

    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    // A capacity of 0 becomes DEFAULT_CAPACITY. False when the atlas cannot be made.
    virtual bool initWithTexture(Texture2D* texture, int64_t capacity = DEFAULT_CAPACITY);

    // ---- Called by sprites of this batch ----
    // Enters sprite and its sprite descendants (depth first) at the end of the atlas. False, with
    // nothing changed, when the atlas cannot grow to hold them all.
    bool appendChild(Sprite* sprite);
    // Takes the quads of sprite and its descendants out of the atlas and renumbers those after.
    void removeSpriteFromAtlas(Sprite* sprite);
    // Marks the children for sorting at the next visit.
    void reorderBatch(bool reorder) { _reorderChildDirty = reorder; }

    // ---- Quad-level operations for labels and tile maps ----
    // Writes sprite's transformed quad into slot index, growing the atlas as needed; the sprite is
    // neither a child nor a descendant. Ignored when the atlas cannot grow to reach the slot.
    void insertQuadFromSprite(Sprite* sprite, int64_t index);
    // Adds sprite as a child of local Z z whose quad the caller has placed at atlas index z already.
    SpriteBatchNode* addSpriteWithoutQuad(Sprite* sprite, int32_t z, int32_t tag);
    // Grows the atlas by a third plus one slot, never past TextureAtlas::MAX_QUADS. False when it is
    // full at that limit or memory runs out.
    bool increaseAtlasCapacity();

    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    // Every sprite drawn by the batch, in atlas order; not retained.
    const std::vector<Sprite*>& getDescendants() const { return _descendants; }

protected:
    // Premultiplied textures blend with {ONE, ONE_MINUS_SRC_ALPHA}, others with straight alpha.
    virtual void updateBlendFunc();
    // Gives sprite and its subtree consecutive atlas slots from *curIndex on, in drawing order.
    void updateAtlasIndex(Sprite* sprite, int64_t* curIndex);
    // Exchanges two quads and the descendants that own them.
    void swap(int64_t oldIndex, int64_t newIndex);

    TextureAtlas* _textureAtlas = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    BatchCommand _batchCommand;
    std::vector<Sprite*> _descendants;

private:
    // What the batch command draws: the texture atlas seen through the command's interface.
    class AtlasForCommand : public BatchCommand::Atlas {
    public:
        explicit AtlasForCommand(const SpriteBatchNode& owner) : _owner(owner) { }
        GLuint getTextureName() const override;
        void drawQuads() override;

    private:
        const SpriteBatchNode& _owner;
    };

    // Checks a child offered to addChild: a sprite over the batch's texture the atlas has room for.
    bool canTake(Node* child);
    bool ensureRoomFor(int64_t quadCount);
    void appendOne(Sprite* sprite);
    void placeInAtlas(Sprite* sprite, int64_t* curIndex);

    AtlasForCommand _atlasForCommand { *this };
};

}  // namespace kite
