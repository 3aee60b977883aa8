#pragma once

#include "kite/scene/Node.h"

#include <cstdint>

namespace kite {

class Texture2D;
class TextureAtlas;

// A texture atlas that particle systems attached to it write their quads into, each from its own atlas
// index. It holds only what an attached system uses: the atlas, its texture, and hiding one quad.
class ParticleBatchNode : public Node {
public:
    // An autoreleased batch with room for capacity quads, or null when the atlas cannot be made.
    static ParticleBatchNode* create(Texture2D* texture, int64_t capacity);

    ParticleBatchNode() = default;
    ~ParticleBatchNode() override;

    bool initWithTexture(Texture2D* texture, int64_t capacity);

    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    Texture2D* getTexture() const;

private:
    TextureAtlas* _textureAtlas = nullptr;
};

// Moves the four corners of the batch's quad at quadIndex to (0, 0), so it covers nothing; colours and
// texture coordinates stay. An index outside the atlas changes nothing.
void particleBatchDisableQuad(ParticleBatchNode* batch, int32_t quadIndex);

}  // namespace kite
