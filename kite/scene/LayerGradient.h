#pragma once

#include "kite/scene/LayerColor.h"

namespace kite {

// A colour layer shaded from a start colour (the layer's own colour) at the tail of a vector to an end
// colour at its head, each with its own opacity.
class LayerGradient : public LayerColor {
public:
    // Opaque black to opaque black; null when allocation or init fails.
    static LayerGradient* create();
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& vector);

    LayerGradient();
    ~LayerGradient() override;

    std::string getDescription() const override;
    bool init() override;
    // Top to bottom.
    virtual bool initWithColor(const Color4B& start, const Color4B& end);
    virtual bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector);
    using LayerColor::initWithColor;

    void setStartColor(const Color3B& color) { setColor(color); }
    const Color3B& getStartColor() const { return _realColor; }
    void setEndColor(const Color3B& color);
    const Color3B& getEndColor() const { return _endColor; }
    void setStartOpacity(uint8_t opacity);
    uint8_t getStartOpacity() const { return _startOpacity; }
    void setEndOpacity(uint8_t opacity);
    uint8_t getEndOpacity() const { return _endOpacity; }
    void setVector(const Vec2& vector);
    const Vec2& getVector() const { return _alongVector; }
    // When on, the start and end colours are reached exactly at the corners.
    void setCompressedInterpolation(bool compressed);
    bool isCompressedInterpolation() const { return _compressedInterpolation; }

    void updateColor() override;

protected:
    Color3B _endColor = Color3B::BLACK;
    uint8_t _startOpacity = 255;
    uint8_t _endOpacity = 255;
    Vec2 _alongVector { 0.0f, -1.0f };
    bool _compressedInterpolation = true;
};

}  // namespace kite
