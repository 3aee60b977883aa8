/*
 * Keeps a batch node's texture atlas in step with its sprite tree and draws the whole atlas with
 * one batch command. addChild checks a sprite through canTake, then appendOne walks it and its
 * sprite descendants depth first, appending each to _descendants and its quad to the atlas, so
 * index i names both. Removal takes quads out and shifts later indices down. At each visit,
 * sortAllChildren swaps quads into drawing order if an addition or reorder marked the batch. draw
 * then lets each child refresh its quad and hands the atlas to the renderer through
 * AtlasForCommand.
 */
#include "kite/scene/SpriteBatchNode.h"

#include "kite/core/Log.h"
#include "kite/render/GLProgram.h"
#include "kite/render/GLProgramState.h"
#include "kite/render/Renderer.h"
#include "kite/render/Texture2D.h"
#include "kite/render/TextureAtlas.h"
#include "kite/scene/Director.h"
#include "kite/scene/Sprite.h"

#include <algorithm>
#include <new>
#include <utility>

namespace kite {

namespace {

// The sprite and its sprite descendants: the quads it brings into a batch.
int64_t countSprites(Sprite* sprite)
{
    // Counts the sprite plus, recursively, each sprite child; non-sprite children and everything
    // under them add nothing. Example: a sprite with two sprite children, one of which has a
    // sprite child, counts 4.
    int64_t count = 1;
    for (Node* child : sprite->getChildren()) {
        if (auto* childSprite = dynamic_cast<Sprite*>(child))
            count += countSprites(childSprite);
    }
    return count;
}

}  // namespace

// ---- Creation ----

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int64_t capacity)
{
    auto* batch = new (std::nothrow) SpriteBatchNode();
    if (!batch)
        return nullptr;
    // A failed init deletes the batch directly, since it was never handed to the autorelease pool.
    if (!batch->initWithTexture(texture, capacity)) {
        delete batch;
        return nullptr;
    }
    batch->autorelease();
    return batch;
}

SpriteBatchNode::SpriteBatchNode() = default;

SpriteBatchNode::~SpriteBatchNode()
{
    // Sprites held elsewhere outlive the batch: they must not keep pointing at it or at its atlas.
    for (Sprite* sprite : _descendants)
        sprite->setBatchNode(nullptr);
    if (_textureAtlas)
        _textureAtlas->release();
}

bool SpriteBatchNode::init()
{
    // A texture with no image gives the batch something to hold until setTexture replaces it.
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture)
        return false;
    texture->autorelease();
    return initWithTexture(texture, 0);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, int64_t capacity)
{
    _blendFunc = blendingForTexture(texture).blendFunc;
    // Example: createWithTexture(t, 0) starts with an atlas of 29 quads; any other capacity is
    // used as given.
    if (capacity == 0)
        capacity = DEFAULT_CAPACITY;
    if (!TextureAtlas::replaceHeld(_textureAtlas, texture, capacity))
        return false;

    updateBlendFunc();
    _children.reserve(capacity);
    _descendants.reserve(static_cast<size_t>(capacity));
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
    return true;
}

std::string SpriteBatchNode::getDescription() const
{
    return "<SpriteBatchNode | tag = " + std::to_string(_tag) + ">";
}

// ---- Texture and blending ----

Texture2D* SpriteBatchNode::getTexture() const
{
    return _textureAtlas ? _textureAtlas->getTexture() : nullptr;
}

void SpriteBatchNode::setTexture(Texture2D* texture)
{
    if (!_textureAtlas)
        return;
    _textureAtlas->setTexture(texture);
    updateBlendFunc();
}

void SpriteBatchNode::updateBlendFunc()
{
    const TextureBlending blending = blendingForTexture(getTexture());
    _blendFunc = blending.blendFunc;
    setOpacityModifyRGB(blending.opacityModifiesRGB);
}

// ---- Children ----

bool SpriteBatchNode::canTake(Node* child)
{
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite || sprite->getParent()) {
        log("SpriteBatchNode: takes only sprites without a parent");
        return false;
    }
    if (sprite->getTexture() != getTexture()) {
        log("SpriteBatchNode: a sprite must use the batch's texture");
        return false;
    }
    // Room is made for the whole subtree before the tree changes, so a refusal leaves the scene
    // graph as it was (any atlas growth already done stays).
    if (!ensureRoomFor(countSprites(sprite))) {
        log("SpriteBatchNode: the atlas cannot grow to take the sprite");
        return false;
    }
    return true;
}

void SpriteBatchNode::addChild(Node* child, int32_t localZOrder, int32_t tag)
{
    if (!canTake(child))
        return;
    Node::addChild(child, localZOrder, tag);
    // appendChild runs only if Node::addChild actually attached the child to this batch.
    if (child->getParent() == this)
        appendChild(static_cast<Sprite*>(child));
}

void SpriteBatchNode::addChild(Node* child, int32_t localZOrder, const std::string& name)
{
    if (!canTake(child))
        return;
    Node::addChild(child, localZOrder, name);
    if (child->getParent() == this)
        appendChild(static_cast<Sprite*>(child));
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup)
{
    if (!child || child->getParent() != this)
        return;
    // The quads leave the atlas while the child is still attached, so its subtree is walked before
    // Node::removeChild detaches it.
    if (auto* sprite = dynamic_cast<Sprite*>(child))
        removeSpriteFromAtlas(sprite);
    Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup)
{
    // Every descendant is unlinked first, so sprites kept elsewhere stop pointing at this batch.
    // The list and the atlas are then emptied together, so the index invariant still holds with
    // zero quads.
    for (Sprite* sprite : _descendants)
        sprite->setBatchNode(nullptr);
    Node::removeAllChildrenWithCleanup(cleanup);
    _descendants.clear();
    if (_textureAtlas)
        _textureAtlas->removeAllQuads();
}

void SpriteBatchNode::reorderChild(Node* child, int32_t localZOrder)
{
    if (!child || localZOrder == child->getLocalZOrder())
        return;
    Node::reorderChild(child, localZOrder);
}

// ---- Atlas bookkeeping ----

bool SpriteBatchNode::increaseAtlasCapacity()
{
    if (!_textureAtlas)
        return false;
    const int64_t capacity = _textureAtlas->getCapacity();
    if (capacity >= TextureAtlas::MAX_QUADS)
        return false;
    // Adds one, then grows by a third with integer division, so the capacity always rises: 29
    // becomes 30*4/3 = 40, and 0 becomes 1. The result is capped at MAX_QUADS, and the check above
    // fails once that is reached.
    const int64_t grown = std::min((capacity + 1) * 4 / 3, TextureAtlas::MAX_QUADS);
    if (!_textureAtlas->resizeCapacity(grown)) {
        log("SpriteBatchNode: out of memory growing the atlas to %lld quads", static_cast<long long>(grown));
        return false;
    }
    return true;
}

bool SpriteBatchNode::ensureRoomFor(int64_t quadCount)
{
    if (!_textureAtlas)
        return false;
    // Each pass either grows the atlas or returns false, so the loop ends. Example: capacity 40
    // holding 38 quads, asked for 5, grows once to 41*4/3 = 54.
    while (_textureAtlas->getCapacity() - _textureAtlas->getTotalQuads() < quadCount) {
        if (!increaseAtlasCapacity())
            return false;
    }
    return true;
}

bool SpriteBatchNode::appendChild(Sprite* sprite)
{
    if (!sprite || !ensureRoomFor(countSprites(sprite)))
        return false;
    appendOne(sprite);
    return true;
}

void SpriteBatchNode::appendOne(Sprite* sprite)
{
    // Each append leaves the children unsorted, so the next visit renumbers the atlas by Z.
    _reorderChildDirty = true;
    sprite->setBatchNode(this);
    sprite->setDirty(true);

    _descendants.push_back(sprite);
    // The quad goes in the last slot, matching the sprite's place in _descendants. The recursion
    // then puts its sprite children right after it.
    const auto index = static_cast<int64_t>(_descendants.size()) - 1;
    sprite->setAtlasIndex(index);
    _textureAtlas->insertQuad(sprite->getQuad(), index);

    for (Node* child : sprite->getChildren()) {
        if (auto* childSprite = dynamic_cast<Sprite*>(child))
            appendOne(childSprite);
    }
}

void SpriteBatchNode::removeSpriteFromAtlas(Sprite* sprite)
{
    if (!sprite)
        return;
    // The quad is removed at the sprite's own index, and each later descendant's index drops by
    // one to match the shifted atlas. Its sprite children, handled afterwards, are therefore found
    // at their new slots.
    if (_textureAtlas)
        _textureAtlas->removeQuadAtIndex(sprite->getAtlasIndex());
    sprite->setBatchNode(nullptr);

    const auto found = std::find(_descendants.begin(), _descendants.end(), sprite);
    if (found != _descendants.end()) {
        for (auto later = found + 1; later != _descendants.end(); ++later)
            (*later)->setAtlasIndex((*later)->getAtlasIndex() - 1);
        _descendants.erase(found);
    }

    for (Node* child : sprite->getChildren()) {
        if (auto* childSprite = dynamic_cast<Sprite*>(child))
            removeSpriteFromAtlas(childSprite);
    }
}

// ---- Sorting ----

void SpriteBatchNode::sortAllChildren()
{
    if (!_reorderChildDirty)
        return;
    // Stable: placed sprites have order of arrival 0, so equals keep their drawing order.
    std::stable_sort(_children.begin(), _children.end(), nodeComparisonLess);
    if (!_children.empty()) {
        for (Node* child : _children)
            child->sortAllChildren();
        // Renumbering starts again at slot 0. Each sorted child takes a run of consecutive slots
        // for its subtree.
        int64_t index = 0;
        for (Node* child : _children) {
            if (auto* sprite = dynamic_cast<Sprite*>(child))
                updateAtlasIndex(sprite, &index);
        }
    }
    _reorderChildDirty = false;
}

void SpriteBatchNode::placeInAtlas(Sprite* sprite, int64_t* curIndex)
{
    // Slots below *curIndex are already final. The sprite's quad moves from its old slot into
    // *curIndex, and the sprite that sat there takes the old slot until its own turn comes.
    const int64_t oldIndex = sprite->getAtlasIndex();
    sprite->setAtlasIndex(*curIndex);
    sprite->setOrderOfArrival(0);
    if (oldIndex != *curIndex)
        swap(oldIndex, *curIndex);
    ++*curIndex;
}

void SpriteBatchNode::updateAtlasIndex(Sprite* sprite, int64_t* curIndex)
{
    const Vector<Node*>& children = sprite->getChildren();
    if (children.empty()) {
        placeInAtlas(sprite, curIndex);
        return;
    }
    // The sprite goes between its children of negative Z and the rest.
    bool placed = false;
    // Each child has sorted its children by Z at this point. Example: children at Z -1 and 2 give
    // the -1 subtree, then the sprite, then the 2 subtree. With only negative children the sprite
    // comes last; with none, it comes first.
    if (children.at(0)->getLocalZOrder() >= 0) {
        placeInAtlas(sprite, curIndex);
        placed = true;
    }
    for (Node* child : children) {
        if (!placed && child->getLocalZOrder() >= 0) {
            placeInAtlas(sprite, curIndex);
            placed = true;
        }
        if (auto* childSprite = dynamic_cast<Sprite*>(child))
            updateAtlasIndex(childSprite, curIndex);
    }
    if (!placed)
        placeInAtlas(sprite, curIndex);
}

void SpriteBatchNode::swap(int64_t oldIndex, int64_t newIndex)
{
    const auto count = static_cast<int64_t>(_descendants.size());
    // Out-of-range indices return silently, leaving the atlas and the list untouched.
    if (oldIndex < 0 || newIndex < 0 || oldIndex >= count || newIndex >= count
        || std::max(oldIndex, newIndex) >= _textureAtlas->getTotalQuads())
        return;
    TexturedQuad* quads = _textureAtlas->getQuads();
    std::swap(quads[oldIndex], quads[newIndex]);
    // Only the sprite at newIndex gets its index set here; placeInAtlas has already set the other
    // one.
    _descendants[static_cast<size_t>(newIndex)]->setAtlasIndex(oldIndex);
    std::swap(_descendants[static_cast<size_t>(oldIndex)], _descendants[static_cast<size_t>(newIndex)]);
}

// ---- Quad-level operations ----

void SpriteBatchNode::insertQuadFromSprite(Sprite* sprite, int64_t index)
{
    if (!sprite || !_textureAtlas || index < 0)
        return;
    // Grows until the slot exists and at least one free slot remains for the inserted quad.
    while (index >= _textureAtlas->getCapacity() || _textureAtlas->getCapacity() == _textureAtlas->getTotalQuads()) {
        if (!increaseAtlasCapacity()) {
            log("SpriteBatchNode: the atlas cannot grow to quad %lld", static_cast<long long>(index));
            return;
        }
    }
    sprite->setBatchNode(this);
    sprite->setAtlasIndex(index);
    _textureAtlas->insertQuad(sprite->getQuad(), index);
    sprite->setDirty(true);
    // The sprite is marked dirty and updated at once, so its quad is recomputed in batch space and
    // written into the slot.
    sprite->updateTransform();
}

SpriteBatchNode* SpriteBatchNode::addSpriteWithoutQuad(Sprite* sprite, int32_t z, int32_t tag)
{
    if (!sprite)
        return this;
    // The sprite is inserted before the first descendant whose index is z or more, which keeps
    // _descendants in atlas order.
    sprite->setAtlasIndex(z);
    const auto before = std::find_if(
        _descendants.begin(), _descendants.end(), [z](const Sprite* entry) { return entry->getAtlasIndex() >= z; });
    _descendants.insert(before, sprite);
    Node::addChild(sprite, z, tag);
    // The caller adds tiles in atlas order already.
    reorderBatch(false);
    return this;
}

// ---- Drawing ----

void SpriteBatchNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible || !isVisitableByVisitingCamera())
        return;
    sortAllChildren();
    // The children are never visited: draw refreshes their quads in batch space, under this node's
    // model-view matrix.
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);

    Director* director = Director::getInstance();
    director->pushModelView(_modelViewTransform);
    draw(renderer, _modelViewTransform, flags);
    director->popMatrix(Director::MatrixStackType::MODELVIEW);
}

void SpriteBatchNode::draw(Renderer* renderer, const Mat4& transform, uint32_t)
{
    if (!_textureAtlas || _textureAtlas->getTotalQuads() == 0)
        return;
    // Each child refreshes its own quad and its sprite children's before the command is queued, so
    // the atlas holds current quads.
    for (Node* child : _children)
        child->updateTransform();
    // The command draws through _atlasForCommand, which reads the texture and the quads from this
    // batch when the renderer runs it.
    _batchCommand.init(_globalZOrder, getGLProgram(), _blendFunc, &_atlasForCommand, transform);
    renderer->addCommand(&_batchCommand);
}

GLuint SpriteBatchNode::AtlasForCommand::getTextureName() const
{
    Texture2D* texture = _owner.getTexture();
    return texture ? texture->getName() : 0;
}

void SpriteBatchNode::AtlasForCommand::drawQuads()
{
    _owner._textureAtlas->drawQuads();
}

}  // namespace kite
