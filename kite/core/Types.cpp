/*
 * Defines the named colours in byte and float forms, the empty string constant, and three blend
 * presets built from GL factor values declared locally. It also provides the conversions between
 * the colour types. Float-to-byte conversion clamps each component before scaling it. quadColor
 * scales r, g and b by opacity with integer arithmetic when the colour is premultiplied.
 */
#include "kite/core/Types.h"

#include <algorithm>

namespace kite {

// GL's blend factor values; core code does not include the GL headers.
namespace {
constexpr uint32_t GL_ZERO_FACTOR = 0;
constexpr uint32_t GL_ONE_FACTOR = 1;
constexpr uint32_t GL_SRC_ALPHA_FACTOR = 0x0302;
constexpr uint32_t GL_ONE_MINUS_SRC_ALPHA_FACTOR = 0x0303;
}  // namespace

const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::YELLOW(255, 255, 0);
const Color3B Color3B::GREEN(0, 255, 0);
const Color3B Color3B::BLUE(0, 0, 255);
const Color3B Color3B::RED(255, 0, 0);
const Color3B Color3B::MAGENTA(255, 0, 255);
const Color3B Color3B::BLACK(0, 0, 0);
const Color3B Color3B::ORANGE(255, 127, 0);
const Color3B Color3B::GRAY(166, 166, 166);

const Color4B Color4B::WHITE(255, 255, 255, 255);
const Color4B Color4B::YELLOW(255, 255, 0, 255);
const Color4B Color4B::GREEN(0, 255, 0, 255);
const Color4B Color4B::BLUE(0, 0, 255, 255);
const Color4B Color4B::RED(255, 0, 0, 255);
const Color4B Color4B::MAGENTA(255, 0, 255, 255);
const Color4B Color4B::BLACK(0, 0, 0, 255);
const Color4B Color4B::ORANGE(255, 127, 0, 255);
const Color4B Color4B::GRAY(166, 166, 166, 255);

const Color4F Color4F::WHITE(1.0f, 1.0f, 1.0f, 1.0f);
const Color4F Color4F::YELLOW(1.0f, 1.0f, 0.0f, 1.0f);
const Color4F Color4F::GREEN(0.0f, 1.0f, 0.0f, 1.0f);
const Color4F Color4F::BLUE(0.0f, 0.0f, 1.0f, 1.0f);
const Color4F Color4F::RED(1.0f, 0.0f, 0.0f, 1.0f);
const Color4F Color4F::MAGENTA(1.0f, 0.0f, 1.0f, 1.0f);
const Color4F Color4F::BLACK(0.0f, 0.0f, 0.0f, 1.0f);
// The float forms of ORANGE and GRAY are round values, not the byte forms divided by 255.
const Color4F Color4F::ORANGE(1.0f, 0.5f, 0.0f, 1.0f);
const Color4F Color4F::GRAY(0.65f, 0.65f, 0.65f, 1.0f);

const std::string EMPTY_STRING;

const BlendFunc BlendFunc::DISABLE = { GL_ONE_FACTOR, GL_ZERO_FACTOR };
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED = { GL_ONE_FACTOR, GL_ONE_MINUS_SRC_ALPHA_FACTOR };
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED = { GL_SRC_ALPHA_FACTOR, GL_ONE_MINUS_SRC_ALPHA_FACTOR };

// The channels are copied unchanged; no premultiplication is undone.
Color3B::Color3B(const Color4B& color) : r(color.r), g(color.g), b(color.b) { }

namespace {

// Out-of-range floats would overflow the byte (undefined behaviour), and not-a-number reads as 0.
uint8_t toByte(float component)
{
    // NaN fails the >= test and becomes 0; 1.5 clamps to 1 and gives 255; 0.5 gives 127.5, which
    // truncates to 127.
    const float clamped = component >= 0.0f ? std::min(component, 1.0f) : 0.0f;
    return static_cast<uint8_t>(clamped * 255.0f);
}

}  // namespace

Color4B quadColor(const Color3B& color, uint8_t opacity, bool premultiplied)
{
    if (!premultiplied)
        return Color4B(color.r, color.g, color.b, opacity);
    // The products are computed in int, so 255 * 255 cannot overflow a byte. The division
    // truncates: r 200 at opacity 128 gives 25600 / 255 = 100.
    return Color4B(static_cast<uint8_t>(color.r * opacity / 255), static_cast<uint8_t>(color.g * opacity / 255),
        static_cast<uint8_t>(color.b * opacity / 255), opacity);
}

Color4B::Color4B(const Color4F& color) : r(toByte(color.r)), g(toByte(color.g)), b(toByte(color.b)), a(toByte(color.a))
{
}

}  // namespace kite
