#pragma once

#include "kite/core/Types.h"
#include "kite/core/math/Mat4.h"
#include "kite/render/QuadCommand.h"
#include "kite/scene/Node.h"
#include "kite/scene/TextureProtocol.h"

#include <cstdint>

namespace kite {

class Renderer;
class Texture2D;
class TextureAtlas;

// The base of nodes that show a grid of equal items cut from one texture (the label atlas, the
// director's statistics). It owns a texture atlas whose quads a subclass fills in updateAtlasValues,
// and draws the first quads-to-draw of them with one quad command.
//
// With opacity modifying colour (premultiplied textures), the node colour is stored premultiplied by
// the displayed opacity while getColor answers the colour as set.
class AtlasNode : public Node, public TextureProtocol {
public:
    AtlasNode() = default;
    ~AtlasNode() override;

    using Node::draw;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    void setOpacity(uint8_t opacity) override;
    const Color3B& getColor() const override;
    void setColor(const Color3B& color) override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return _isOpacityModifyRGB; }

    // Rebuilds the quads; nothing here.
    virtual void updateAtlasValues() { }

    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    // Items of tileWidth x tileHeight points, with room for itemsToRender quads. False when the atlas
    // cannot be made.
    bool initWithTexture(Texture2D* texture, int32_t tileWidth, int32_t tileHeight, int32_t itemsToRender);

    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    int64_t getQuadsToDraw() const { return _quadsToDraw; }
    void setQuadsToDraw(int64_t quadsToDraw) { _quadsToDraw = quadsToDraw; }
    // Item counts then use the texture's size in pixels (for nodes scaled by 1 / content scale).
    void setIgnoreContentScaleFactor(bool ignore) { _ignoreContentScaleFactor = ignore; }

protected:
    // Premultiplied textures blend with {ONE, ONE_MINUS_SRC_ALPHA}, others with straight alpha.
    void updateBlendFunc();
    // How many whole items fit across and down the texture.
    void calculateMaxItems();

    int32_t _itemsPerRow = 0;
    int32_t _itemsPerColumn = 0;
    int32_t _itemWidth = 0;
    int32_t _itemHeight = 0;
    Color3B _colorUnmodified;
    TextureAtlas* _textureAtlas = nullptr;
    bool _isOpacityModifyRGB = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    int64_t _quadsToDraw = 0;
    bool _ignoreContentScaleFactor = false;
    QuadCommand _quadCommand;
};

}  // namespace kite
