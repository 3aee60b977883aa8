#pragma once

#include <cstdint>

namespace kite::pixel {

// One pixel with 8-bit channels; sources without alpha read as opaque, grey sources as r = g = b.
struct RGBA {
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;
};

// Perceived brightness of a colour, rounded: (299 r + 587 g + 114 b + 500) / 1000. A grey colour
// keeps its value.
constexpr uint8_t intensity(const RGBA& p)
{
    return static_cast<uint8_t>((299u * p.r + 587u * p.g + 114u * p.b + 500u) / 1000u);
}

// The packed 16-bit layouts of the GL packed pixel types.
constexpr uint16_t packRGB565(const RGBA& p)
{
    return static_cast<uint16_t>(((p.r >> 3) << 11) | ((p.g >> 2) << 5) | (p.b >> 3));
}

constexpr uint16_t packRGBA4444(const RGBA& p)
{
    return static_cast<uint16_t>(((p.r >> 4) << 12) | ((p.g >> 4) << 8) | ((p.b >> 4) << 4) | (p.a >> 4));
}

constexpr uint16_t packRGB5A1(const RGBA& p)
{
    return static_cast<uint16_t>(((p.r >> 3) << 11) | ((p.g >> 3) << 6) | ((p.b >> 3) << 1) | (p.a >> 7));
}

} // namespace kite::pixel
