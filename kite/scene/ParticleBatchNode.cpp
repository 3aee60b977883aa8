/*
 * Builds a particle batch node around a texture atlas and can hide one quad of that atlas. create
 * allocates without throwing, fills the atlas through TextureAtlas::replaceHeld and autoreleases
 * the node only when that succeeds. The destructor releases the atlas if one was set.
 * particleBatchDisableQuad works on the atlas quads in place and leaves everything but the corner
 * positions alone.
 */
#include "kite/scene/ParticleBatchNode.h"

#include "kite/render/TextureAtlas.h"

#include <new>

namespace kite {

ParticleBatchNode* ParticleBatchNode::create(Texture2D* texture, int64_t capacity)
{
    auto* batch = new (std::nothrow) ParticleBatchNode();
    if (!batch)
        return nullptr;
    // A failed init is deleted directly, since it was never autoreleased.
    if (!batch->initWithTexture(texture, capacity)) {
        delete batch;
        return nullptr;
    }
    batch->autorelease();
    return batch;
}

ParticleBatchNode::~ParticleBatchNode()
{
    if (_textureAtlas)
        _textureAtlas->release();
}

bool ParticleBatchNode::initWithTexture(Texture2D* texture, int64_t capacity)
{
    return TextureAtlas::replaceHeld(_textureAtlas, texture, capacity);
}

Texture2D* ParticleBatchNode::getTexture() const
{
    return _textureAtlas ? _textureAtlas->getTexture() : nullptr;
}

void particleBatchDisableQuad(ParticleBatchNode* batch, int32_t quadIndex)
{
    TextureAtlas* atlas = batch ? batch->getTextureAtlas() : nullptr;
    // A null batch, a missing atlas, a negative index or one at or past the capacity changes
    // nothing.
    if (!atlas || quadIndex < 0 || quadIndex >= atlas->getCapacity())
        return;
    TexturedQuad& quad = atlas->getQuads()[quadIndex];
    for (QuadVertex* corner : { &quad.bl, &quad.br, &quad.tl, &quad.tr }) {
        corner->position.x = 0;
        corner->position.y = 0;
    }
}

}  // namespace kite
