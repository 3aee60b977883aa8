#pragma once

#include "kite/core/Types.h"

namespace kite {

class Texture2D;

// Nodes whose drawing blends with what is below: sprites, batch and atlas nodes, particle systems,
// colour layers.
class BlendProtocol {
public:
    virtual ~BlendProtocol() = default;
    virtual void setBlendFunc(const BlendFunc& blendFunc) = 0;
    virtual const BlendFunc& getBlendFunc() const = 0;
};

// Blending nodes that draw one texture.
class TextureProtocol : public BlendProtocol {
public:
    virtual Texture2D* getTexture() const = 0;
    virtual void setTexture(Texture2D* texture) = 0;
};

// How a node blends the texture it draws: premultiplied alpha blends with ONE and lets opacity scale
// the colour; straight alpha (or no texture) blends with SRC_ALPHA.
struct TextureBlending {
    BlendFunc blendFunc;
    bool opacityModifiesRGB;
};
TextureBlending blendingForTexture(const Texture2D* texture);

} // namespace kite
