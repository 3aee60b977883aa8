#pragma once

#include "kite/core/math/Vec3.h"

#include <cstdint>
#include <string>

namespace kite {

struct Color4B;
struct Color4F;

// An opaque colour of three bytes.
struct Color3B {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r, uint8_t g, uint8_t b) : r(r), g(g), b(b) { }
    // Drops the alpha.
    explicit Color3B(const Color4B& color);

    bool operator==(const Color3B& other) const { return r == other.r && g == other.g && b == other.b; }
    bool operator!=(const Color3B& other) const { return !(*this == other); }

    static const Color3B WHITE;
    static const Color3B YELLOW;
    static const Color3B GREEN;
    static const Color3B BLUE;
    static const Color3B RED;
    static const Color3B MAGENTA;
    static const Color3B BLACK;
    static const Color3B ORANGE;
    static const Color3B GRAY;
};

// A colour with alpha, four bytes.
struct Color4B {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) { }
    // Each component times 255, truncated (0.999 gives 254); components are clamped to 0..1 first.
    explicit Color4B(const Color4F& color);

    bool operator==(const Color4B& other) const { return r == other.r && g == other.g && b == other.b && a == other.a; }
    bool operator!=(const Color4B& other) const { return !(*this == other); }

    static const Color4B WHITE;
    static const Color4B YELLOW;
    static const Color4B GREEN;
    static const Color4B BLUE;
    static const Color4B RED;
    static const Color4B MAGENTA;
    static const Color4B BLACK;
    static const Color4B ORANGE;
    static const Color4B GRAY;
};

// A colour with alpha, four floats from 0 to 1.
struct Color4F {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) { }

    bool operator==(const Color4F& other) const { return r == other.r && g == other.g && b == other.b && a == other.a; }
    bool operator!=(const Color4F& other) const { return !(*this == other); }

    static const Color4F WHITE;
    static const Color4F YELLOW;
    static const Color4F GREEN;
    static const Color4F BLUE;
    static const Color4F RED;
    static const Color4F MAGENTA;
    static const Color4F BLACK;
    static const Color4F ORANGE;
    static const Color4F GRAY;
};

// The colour of a quad's vertices for a node's displayed colour and opacity: with premultiplied alpha
// each of r, g and b is scaled by the opacity.
Color4B quadColor(const Color3B& color, uint8_t opacity, bool premultiplied);

// The text callers return by reference when they have none.
extern const std::string EMPTY_STRING;

// A pair of GL blend factors {source, destination}.
struct BlendFunc {
    uint32_t src = 0;
    uint32_t dst = 0;

    bool operator==(const BlendFunc& other) const { return src == other.src && dst == other.dst; }
    bool operator!=(const BlendFunc& other) const { return !(*this == other); }

    // {GL_ONE, GL_ZERO}: the source replaces the destination.
    static const BlendFunc DISABLE;
    // {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}: textures whose colours are premultiplied by alpha.
    static const BlendFunc ALPHA_PREMULTIPLIED;
    // {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}: textures with straight alpha.
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
};

// Texture coordinates.
struct TexCoord2F {
    float u = 0.0f;
    float v = 0.0f;
};

// One vertex as the GL attribute pointers read it: position at byte 0, colour at 12, texture
// coordinates at 16, 24 bytes in all.
struct QuadVertex {
    Vec3 position;
    Color4B color;
    TexCoord2F texCoords;
};

// A textured rectangle as two triangles: (tl, bl, tr) and (br, tr, bl).
struct TexturedQuad {
    QuadVertex tl;
    QuadVertex bl;
    QuadVertex tr;
    QuadVertex br;
};

static_assert(sizeof(QuadVertex) == 24, "the GL vertex layout needs 24-byte vertices");
static_assert(sizeof(TexturedQuad) == 96, "quads are copied into GL buffers as four packed vertices");

}  // namespace kite
