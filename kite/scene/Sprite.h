#pragma once

#include "kite/core/Types.h"
#include "kite/core/math/Geometry.h"
#include "kite/core/math/Mat4.h"
#include "kite/core/math/Vec2.h"
#include "kite/render/QuadCommand.h"
#include "kite/scene/Node.h"
#include "kite/scene/TextureProtocol.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kite {

class SpriteBatchNode;
class SpriteFrame;
class Texture2D;
class TextureAtlas;

// A node that shows one rectangle of a texture as a single textured quad. On its own it draws the
// quad with one quad command a frame; inside a SpriteBatchNode it keeps the quad in the batch's
// atlas, in batch-node space, and the batch draws all its sprites at once. The rectangle can come
// from a sheet frame stored turned by 90 degrees and trimmed: the content size is then the untrimmed
// size and the quad sits at the trim offset inside it.
//
// Children of a batched sprite must be sprites over the batch's texture; other nodes are refused.
class Sprite : public Node, public TextureProtocol {
public:
    // The atlas index of a sprite that is not in a batch.
    static constexpr int64_t INDEX_NOT_INITIALIZED = -1;

    // Each form answers an autoreleased sprite, or null when its initialiser fails.
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTextureRect(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);

    Sprite() = default;
    ~Sprite() override;

    std::string getDescription() const override;

    // Geometry setters: the Node's, then the quad is marked for recomputing in the batch.
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setScale(float scaleX, float scaleY) override;
    void setPosition(const Vec2& position) override;
    void setPosition(float x, float y) override;
    void setPositionZ(float z) override;
    void setSkewX(float degrees) override;
    void setSkewY(float degrees) override;
    void setAnchorPoint(const Vec2& anchor) override;
    void setVisible(bool visible) override;
    void setRotation(float degrees) override;
    void setRotationSkewX(float degrees) override;
    void setRotationSkewY(float degrees) override;

    // While batched, children join the batch (and leave it) with the sprite.
    using Node::addChild;
    void addChild(Node* child, int32_t localZOrder, int32_t tag) override;
    void addChild(Node* child, int32_t localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int32_t localZOrder) override;
    void sortAllChildren() override;

    using Node::draw;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // Batched: recomputes a dirty quad in batch space and writes it to the atlas, then the children.
    void updateTransform() override;

    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }
    // An empty white sprite.
    bool init() override;
    // Writes the displayed colour (premultiplied by opacity when opacity modifies colour) to the quad.
    void updateColor() override;

    // ---- Batch ----
    virtual SpriteBatchNode* getBatchNode() const { return _batchNode; }
    // Null makes the sprite draw itself again with a fresh quad in its own space.
    virtual void setBatchNode(SpriteBatchNode* batchNode);

    // ---- Texture and region ----
    // The texture of the file (the white texture when it cannot be loaded) and its whole rectangle.
    virtual void setTexture(const std::string& filename);
    // Null stands for the shared 2x2 white texture. A batched sprite keeps the batch's texture.
    void setTexture(Texture2D* texture) override;
    Texture2D* getTexture() const override { return _texture; }
    // The region in points, not rotated and untrimmed.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    virtual void setVertexRect(const Rect& rect);

    // ---- Sprite frames ----
    // A name the sprite frame cache does not know, or a null frame, leaves the sprite unchanged.
    virtual void setSpriteFrame(const std::string& spriteFrameName);
    virtual void setSpriteFrame(SpriteFrame* spriteFrame);
    virtual void setDisplayFrame(SpriteFrame* spriteFrame);
    virtual bool isFrameDisplayed(SpriteFrame* frame) const;
    // A new autoreleased frame describing what the sprite shows.
    virtual SpriteFrame* getSpriteFrame() const;
    virtual SpriteFrame* getDisplayFrame() const;
    virtual SpriteFrame* displayFrame() const;
    // Shows frame frameIndex of the named animation; an unknown name or index changes nothing.
    virtual void setDisplayFrameWithAnimationName(const std::string& animationName, int64_t frameIndex);

    // ---- Flags and blending ----
    virtual bool isDirty() const { return _vertexDataDirty; }
    virtual void setDirty(bool dirty) { _vertexDataDirty = dirty; }
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    // ---- Initialisers ----
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    // The designated initialiser; rect is in points.
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const std::string& spriteFrameName);
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);

    // Mirroring redoes the region; setting the current value does nothing.
    void setFlippedX(bool flippedX);
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flippedY);
    bool isFlippedY() const { return _flippedY; }

    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    // Bottom left of the quad inside the content box, in points.
    const Vec2& getOffsetPosition() const { return _offsetPosition; }
    const TexturedQuad& getQuad() const { return _quad; }

    // Kept by the batch node.
    int64_t getAtlasIndex() const { return _atlasIndex; }
    void setAtlasIndex(int64_t atlasIndex) { _atlasIndex = atlasIndex; }
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    void setTextureAtlas(TextureAtlas* textureAtlas) { _textureAtlas = textureAtlas; }

protected:
    // The command that draws the quad when the sprite draws itself, made on first use.
    QuadCommand& quadCommand();
    // Texture coordinates of the region (points) in the texture in use.
    virtual void setTextureCoords(const Rect& rect);
    // The blend function and opacity-modifies-colour that suit the texture's alpha.
    virtual void updateBlendFunc();
    // Marks this sprite and its sprite ancestors up to the batch for re-sorting their children.
    virtual void setReorderChildDirtyRecursively();
    virtual void setDirtyRecursively(bool value);

    // Batched: the sprite's transform into the batch node's space.
    const Mat4& transformToBatch() const;
    // After a geometry setter: the quad must be recomputed, with those of the sprite children.
    void markTransformDirty();
    // The quad's corners in the sprite's own space, from the offset position and the rect size.
    void setQuadPositionsInOwnSpace();
    // Takes child into this sprite's batch; false for a node that is not a sprite over the batch's
    // texture, for one that has a parent already, or when the batch has no room.
    bool joinBatch(Node* child);

    // What the draw or the batch reads each frame comes first, in the order they read it: the quad's
    // dirty marks are the node's (_vertexDataDirty, _vertexDataDirtyPassedOn), beside the geometry.
    bool _shouldBeHidden = false;
    bool _insideBounds = true;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    SpriteBatchNode* _batchNode = nullptr;
    TextureAtlas* _textureAtlas = nullptr;
    int64_t _atlasIndex = INDEX_NOT_INITIALIZED;
    Texture2D* _texture = nullptr;
    Vec2 _offsetPosition;
    Rect _rect;
    // Batched, a dirty sprite writes the quad; on its own, it draws the quad through the command.
    TexturedQuad _quad;
    // Made by the sprite's first draw of its own. A batched sprite never draws itself, and in a large
    // scene most sprites are batched; the commands of sprites drawn alone sit together, in the order
    // the renderer reads them.
    std::unique_ptr<QuadCommand> _quadCommand;

    // Read only when the region or the colour changes.
    bool _rectRotated = false;
    bool _opacityModifyRGB = false;
    bool _flippedX = false;
    bool _flippedY = false;
    Vec2 _unflippedOffsetPositionFromCenter;
    // Batched under another sprite: the product of the local transforms up to the batch, made when the
    // sprite is first placed there. A sprite right under its batch is placed by its local transform.
    std::unique_ptr<Mat4> _transformUnderSprite;
};

}  // namespace kite
