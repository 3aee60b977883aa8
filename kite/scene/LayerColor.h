#pragma once

#include "kite/render/CustomCommand.h"
#include "kite/scene/Layer.h"
#include "kite/scene/TextureProtocol.h"

namespace kite {

// A layer filled with one colour and opacity, drawn as a single quad whose vertices are transformed on
// the CPU so the matrix-free colour program can draw them.
class LayerColor : public Layer, public BlendProtocol {
public:
    // Transparent black over the window; null when allocation or init fails.
    static LayerColor* create();
    // The colour over the window.
    static LayerColor* createWithColor(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    LayerColor();
    ~LayerColor() override;

    std::string getDescription() const override;
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    // Also resizes the quad.
    void setContentSize(const Size& size) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // Vertex colours from the displayed colour and opacity.
    void updateColor() override;

    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }

    // Bottom-left, bottom-right, top-left, top-right.
    const Vec2* getSquareVertices() const { return _squareVertices; }
    const Color4F* getSquareColors() const { return _squareColors; }

protected:
    // Run by the renderer in the layer's turn.
    void onDraw(const Mat4& transform, uint32_t flags);

    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    Vec2 _squareVertices[4];
    Color4F _squareColors[4];
    CustomCommand _customCommand;
    Vec3 _noMVPVertices[4];
};

}  // namespace kite
