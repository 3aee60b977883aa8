#pragma once

#include "kite/core/Types.h"
#include "kite/core/math/Geometry.h"
#include "kite/editor/DictionaryHelper.h"

#include <cmath>
#include <cstdint>

namespace kite::editor {

// Small conversions the layout readers share.

inline DictionaryHelper& json()
{
    return *DictionaryHelper::getInstance();
}

// The files store colour components and opacities as integers; only their low 8 bits count (300 is 44).
inline uint8_t lowByte(int value)
{
    return static_cast<uint8_t>(value);
}

// Three integer members as a colour, each taking its default when missing.
inline Color3B colorOf(
    const rapidjson::Value& options, const char* red, const char* green, const char* blue, const Color3B& defaults)
{
    return Color3B(lowByte(json().getIntValue(options, red, defaults.r)),
        lowByte(json().getIntValue(options, green, defaults.g)),
        lowByte(json().getIntValue(options, blue, defaults.b)));
}

// "capInsetsX", "capInsetsY", "capInsetsWidth" and "capInsetsHeight", each taking its default.
inline Rect capInsetsOf(const rapidjson::Value& options, const Rect& defaults)
{
    return Rect(json().getFloatValue(options, "capInsetsX", defaults.origin.x),
        json().getFloatValue(options, "capInsetsY", defaults.origin.y),
        json().getFloatValue(options, "capInsetsWidth", defaults.size.width),
        json().getFloatValue(options, "capInsetsHeight", defaults.size.height));
}

// A number read as a float and used as an integer; a value no integer can hold gives the fallback.
inline int integerOf(float value, int fallback)
{
    if (!std::isfinite(value) || value <= -2147483648.0f || value >= 2147483648.0f)
        return fallback;
    return static_cast<int>(value);
}

}  // namespace kite::editor
