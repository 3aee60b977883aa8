// The sprite's side of batching: keeping its quad in batch-node space, marking it for recomputing
// when its geometry changes, and taking its children into and out of the batch.
#include "kite/core/Log.h"
#include "kite/render/TextureAtlas.h"
#include "kite/scene/Sprite.h"
#include "kite/scene/SpriteBatchNode.h"

#include <algorithm>

namespace kite {

// Every change of batch drops the transform kept for a sprite parent, so it is rebuilt against the
// new parent on the next update.
void Sprite::setBatchNode(SpriteBatchNode* batchNode)
{
    _batchNode = batchNode;
    _transformUnderSprite.reset();
    if (batchNode) {
        _textureAtlas = batchNode->getTextureAtlas();
        return;
    }
    // Leaving the batch forgets the atlas slot and the pending dirty state, and puts the quad back
    // into the sprite's own space for unbatched drawing.
    _atlasIndex = INDEX_NOT_INITIALIZED;
    _textureAtlas = nullptr;
    _vertexDataDirtyPassedOn = false;
    setDirty(false);
    setQuadPositionsInOwnSpace();
}

void Sprite::updateTransform()
{
    // Only a dirty sprite rewrites its quad; Node::updateTransform still runs for the children
    // either way.
    if (isDirty()) {
        // Most batched sprites are the batch's own children: no cast for them.
        Sprite* spriteParent = _parent && _parent != _batchNode ? dynamic_cast<Sprite*>(_parent) : nullptr;
        // A hidden sprite, or one under a hidden sprite parent, keeps its atlas slot but collapses
        // all four corners to one point so nothing is drawn there.
        if (!_visible || (spriteParent && spriteParent->_shouldBeHidden)) {
            _quad.bl.position = Vec3();
            _quad.br.position = Vec3();
            _quad.tl.position = Vec3();
            _quad.tr.position = Vec3();
            _shouldBeHidden = true;
        } else {
            // Children update after this sprite, so they read the _shouldBeHidden just set here.
            _shouldBeHidden = false;
            // A sprite changes parent only through leaving and joining a batch, which drops this block.
            if (spriteParent) {
                if (!_transformUnderSprite)
                    _transformUnderSprite = std::make_unique<Mat4>();
                // The parent's transform to the batch is combined with this sprite's own, giving
                // this sprite's transform to the batch.
                multiplyByLocalTransform(spriteParent->transformToBatch(), _transformUnderSprite.get());
            }

            const float x1 = _offsetPosition.x;
            const float y1 = _offsetPosition.y;
            const float x2 = x1 + _rect.size.width;
            const float y2 = y1 + _rect.size.height;
            // Only the x and y columns and the translation are used; depth comes from _positionZ.
            // Example: offset (2,3), rect 10 by 20, translation (100,50) and no rotation or scale
            // give bl (102,53) and tr (112,73).
            const float* m = transformToBatch().m;
            const auto corner = [&](float x, float y) {
                return Vec3(m[12] + x * m[0] + y * m[4], m[13] + x * m[1] + y * m[5], _positionZ);
            };
            _quad.bl.position = corner(x1, y1);
            _quad.br.position = corner(x2, y1);
            _quad.tl.position = corner(x1, y2);
            _quad.tr.position = corner(x2, y2);
        }
        // The quad is written into the batch's atlas at this sprite's slot.
        if (_textureAtlas)
            _textureAtlas->updateQuad(_quad, _atlasIndex);
        _vertexDataDirtyPassedOn = false;
        setDirty(false);
    }
    Node::updateTransform();
}

const Mat4& Sprite::transformToBatch() const
{
    // Sprites right under the batch, nearly all of them, keep no second copy of their local transform.
    return _transformUnderSprite ? *_transformUnderSprite : getNodeToParentTransform();
}

// ---- Dirty marking ----

void Sprite::markTransformDirty()
{
    // Once marked, further setters in the same frame need not walk the children again.
    if (_vertexDataDirtyPassedOn)
        return;
    // The flag stays set until updateTransform or leaving the batch clears it.
    _vertexDataDirtyPassedOn = true;
    setDirty(true);
    if (!_children.empty())
        setDirtyRecursively(true);
}

void Sprite::setDirtyRecursively(bool value)
{
    _vertexDataDirtyPassedOn = value;
    setDirty(value);
    // Only Sprite children are walked, so sprites below a non-sprite child are not reached.
    for (Node* child : _children) {
        if (auto* sprite = dynamic_cast<Sprite*>(child))
            sprite->setDirtyRecursively(true);
    }
}

void Sprite::setScaleX(float scaleX)
{
    // Each setter lets Node store the value first, then marks the quad for recomputing on the next
    // updateTransform.
    Node::setScaleX(scaleX);
    markTransformDirty();
}

void Sprite::setScaleY(float scaleY)
{
    Node::setScaleY(scaleY);
    markTransformDirty();
}

void Sprite::setScale(float scale)
{
    Node::setScale(scale);
    markTransformDirty();
}

void Sprite::setScale(float scaleX, float scaleY)
{
    Node::setScale(scaleX, scaleY);
    markTransformDirty();
}

void Sprite::setPosition(const Vec2& position)
{
    Node::setPosition(position);
    markTransformDirty();
}

void Sprite::setPosition(float x, float y)
{
    Node::setPosition(x, y);
    markTransformDirty();
}

void Sprite::setPositionZ(float z)
{
    Node::setPositionZ(z);
    markTransformDirty();
}

void Sprite::setSkewX(float degrees)
{
    Node::setSkewX(degrees);
    markTransformDirty();
}

void Sprite::setSkewY(float degrees)
{
    Node::setSkewY(degrees);
    markTransformDirty();
}

void Sprite::setAnchorPoint(const Vec2& anchor)
{
    Node::setAnchorPoint(anchor);
    markTransformDirty();
}

void Sprite::setVisible(bool visible)
{
    Node::setVisible(visible);
    markTransformDirty();
}

void Sprite::setRotation(float degrees)
{
    Node::setRotation(degrees);
    markTransformDirty();
}

void Sprite::setRotationSkewX(float degrees)
{
    Node::setRotationSkewX(degrees);
    markTransformDirty();
}

void Sprite::setRotationSkewY(float degrees)
{
    Node::setRotationSkewY(degrees);
    markTransformDirty();
}

// ---- Children while batched ----

bool Sprite::joinBatch(Node* child)
{
    // The texture test compares objects, not file names.
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite || sprite->getParent() || sprite->getTexture() != _batchNode->getTexture()) {
        log("Sprite: a batched sprite takes only sprites without a parent over its batch's texture");
        return false;
    }
    if (!_batchNode->appendChild(sprite))
        return false;
    // Ancestors are marked only on the first join in a frame.
    if (!_reorderChildDirty)
        setReorderChildDirtyRecursively();
    return true;
}

void Sprite::addChild(Node* child, int32_t localZOrder, int32_t tag)
{
    // A child the batch refuses is not added to this sprite at all.
    if (_batchNode && !joinBatch(child))
        return;
    Node::addChild(child, localZOrder, tag);
}

void Sprite::addChild(Node* child, int32_t localZOrder, const std::string& name)
{
    if (_batchNode && !joinBatch(child))
        return;
    Node::addChild(child, localZOrder, name);
}

void Sprite::setReorderChildDirtyRecursively()
{
    if (_reorderChildDirty)
        return;
    _reorderChildDirty = true;
    // The walk stops at the batch node; an ancestor already marked returns at once, so a chain is
    // walked only once.
    for (Node* node = _parent; node && node != _batchNode; node = node->getParent()) {
        if (auto* sprite = dynamic_cast<Sprite*>(node))
            sprite->setReorderChildDirtyRecursively();
    }
}

void Sprite::reorderChild(Node* child, int32_t localZOrder)
{
    // The batch is asked to reorder only when this sprite was not yet marked.
    if (_batchNode && !_reorderChildDirty) {
        setReorderChildDirtyRecursively();
        _batchNode->reorderBatch(true);
    }
    Node::reorderChild(child, localZOrder);
}

void Sprite::removeChild(Node* child, bool cleanup)
{
    // Only this sprite's own children leave the atlas; any other node goes straight to Node.
    if (_batchNode && child && child->getParent() == this) {
        if (auto* sprite = dynamic_cast<Sprite*>(child))
            _batchNode->removeSpriteFromAtlas(sprite);
    }
    Node::removeChild(child, cleanup);
}

void Sprite::removeAllChildrenWithCleanup(bool cleanup)
{
    if (_batchNode) {
        for (Node* child : _children) {
            if (auto* sprite = dynamic_cast<Sprite*>(child))
                _batchNode->removeSpriteFromAtlas(sprite);
        }
    }
    Node::removeAllChildrenWithCleanup(cleanup);
}

void Sprite::sortAllChildren()
{
    if (!_reorderChildDirty)
        return;
    // A stable sort keeps children of equal z in the order they were added.
    std::stable_sort(_children.begin(), _children.end(), nodeComparisonLess);
    // In a batch the whole subtree is sorted now, because each child's sortAllChildren returns at
    // once unless it was marked.
    if (_batchNode) {
        for (Node* child : _children)
            child->sortAllChildren();
    }
    _reorderChildDirty = false;
}

}  // namespace kite
