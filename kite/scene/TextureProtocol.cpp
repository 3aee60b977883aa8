/*
 * Chooses blending from the texture: premultiplied alpha gets ALPHA_PREMULTIPLIED and
 * opacity-scaled RGB; a null or straight-alpha texture does not.
 */
#include "kite/scene/TextureProtocol.h"

#include "kite/render/Texture2D.h"

namespace kite {

TextureBlending blendingForTexture(const Texture2D* texture)
{
    if (texture && texture->hasPremultipliedAlpha())
        return { BlendFunc::ALPHA_PREMULTIPLIED, true };
    return { BlendFunc::ALPHA_NON_PREMULTIPLIED, false };
}

}  // namespace kite
