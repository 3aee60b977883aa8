/*
 * Extends the colour layer with a second colour and separate start and end opacities, spread along
 * a direction vector. Each setter stores its value and calls updateColor. updateColor first takes
 * the flat colour from LayerColor, then overwrites each corner with a mix of start and end set by
 * where the corner lies along the vector.
 */
#include "kite/scene/LayerGradient.h"

#include "kite/core/String.h"

#include <cmath>
#include <new>

namespace kite {

namespace {

// Shared factory: failure to allocate or init deletes the object and returns null, and success is
// autoreleased.
template <class Init> LayerGradient* createInitialised(Init init)
{
    auto* layer = new (std::nothrow) LayerGradient();
    if (layer && init(layer)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

}  // namespace

LayerGradient* LayerGradient::create()
{
    return createInitialised([](LayerGradient* layer) { return layer->init(); });
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end)
{
    return createInitialised([&](LayerGradient* layer) { return layer->initWithColor(start, end); });
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& vector)
{
    return createInitialised([&](LayerGradient* layer) { return layer->initWithColor(start, end, vector); });
}

LayerGradient::LayerGradient() = default;

LayerGradient::~LayerGradient() = default;

std::string LayerGradient::getDescription() const
{
    return formatToString("<LayerGradient | Tag = %d>", _tag);
}

bool LayerGradient::init()
{
    return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end)
{
    // The default vector (0,-1) puts the start colour at the top and the end at the bottom: traced
    // through updateColor, the top corners get share 1 and the bottom ones 0.
    return initWithColor(start, end, Vec2(0.0f, -1.0f));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector)
{
    // The end values and vector are stored before LayerColor::initWithColor, because it calls
    // updateColor, which reads them. The start alpha becomes _startOpacity, while the layer's own
    // opacity is 255.
    _endColor = Color3B(end.r, end.g, end.b);
    _endOpacity = end.a;
    _startOpacity = start.a;
    _alongVector = vector;
    _compressedInterpolation = true;
    return LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255));
}

void LayerGradient::setEndColor(const Color3B& color)
{
    _endColor = color;
    updateColor();
}

void LayerGradient::setStartOpacity(uint8_t opacity)
{
    _startOpacity = opacity;
    updateColor();
}

void LayerGradient::setEndOpacity(uint8_t opacity)
{
    _endOpacity = opacity;
    updateColor();
}

void LayerGradient::setVector(const Vec2& vector)
{
    _alongVector = vector;
    updateColor();
}

void LayerGradient::setCompressedInterpolation(bool compressed)
{
    _compressedInterpolation = compressed;
    updateColor();
}

void LayerGradient::updateColor()
{
    LayerColor::updateColor();

    const float length = std::sqrt(_alongVector.x * _alongVector.x + _alongVector.y * _alongVector.y);
    // A zero vector leaves the flat start colour set by LayerColor::updateColor.
    if (length == 0.0f)
        return;

    const float c = std::sqrt(2.0f);
    Vec2 u(_alongVector.x / length, _alongVector.y / length);
    // Compression scales u so that |x|+|y| is √2, which makes the corner shares reach exactly 0
    // and 1. With vector (1,0), u becomes (√2,0): the left corners get 1 and the right ones 0,
    // where uncompressed they would get about 0.854 and 0.146.
    if (_compressedInterpolation) {
        const float stretch = c / (std::fabs(u.x) + std::fabs(u.y));
        u = u * stretch;
    }

    // The layer opacity multiplies both end alphas: opacity 255 with a start opacity of 128 gives
    // about 0.502.
    const float opacity = _displayedOpacity / 255.0f;
    const Color4F start(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
        opacity * _startOpacity / 255.0f);
    const Color4F end(_endColor.r / 255.0f, _endColor.g / 255.0f, _endColor.b / 255.0f, opacity * _endOpacity / 255.0f);

    // Share of the start colour at bottom-left, bottom-right, top-left, top-right.
    const float shares[4] = {
        (c + u.x + u.y) / (2.0f * c),
        (c - u.x + u.y) / (2.0f * c),
        (c + u.x - u.y) / (2.0f * c),
        (c - u.x - u.y) / (2.0f * c),
    };
    for (int i = 0; i < 4; ++i) {
        // t is the share of the start colour, so 1 gives the start colour and 0 the end colour.
        const float t = shares[i];
        _squareColors[i] = Color4F(end.r + (start.r - end.r) * t, end.g + (start.g - end.g) * t,
            end.b + (start.b - end.b) * t, end.a + (start.a - end.a) * t);
    }
}

}  // namespace kite
