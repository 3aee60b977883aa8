/*
 * Pins down the colour, blend and vertex types. It covers the named colours in their three-byte,
 * four-byte and float forms, the zero defaults, and the truncating, clamping float-to-byte
 * conversion. It also checks the byte offsets that the vertex layout depends on.
 */
#include "kite/core/Types.h"

#include <cmath>
#include <cstddef>
#include <gtest/gtest.h>

namespace kite {
namespace {

TEST(ColorTypesTest, NamedColoursCarryTheirValuesInEveryForm)
{
    struct Case {
        const char* name;
        Color3B bytes3;
        Color4B bytes4;
        Color4F floats;
        Color3B expected;
        Color4F expectedFloats;
    };
    // Byte and float forms need not agree after conversion. ORANGE's float 0.5 gives 127.5,
    // matching the byte 127. GRAY's float 0.65 converts to 165, but the named byte GRAY is 166.
    const Case cases[] = {
        { "WHITE", Color3B::WHITE, Color4B::WHITE, Color4F::WHITE, { 255, 255, 255 }, { 1, 1, 1, 1 } },
        { "YELLOW", Color3B::YELLOW, Color4B::YELLOW, Color4F::YELLOW, { 255, 255, 0 }, { 1, 1, 0, 1 } },
        { "GREEN", Color3B::GREEN, Color4B::GREEN, Color4F::GREEN, { 0, 255, 0 }, { 0, 1, 0, 1 } },
        { "BLUE", Color3B::BLUE, Color4B::BLUE, Color4F::BLUE, { 0, 0, 255 }, { 0, 0, 1, 1 } },
        { "RED", Color3B::RED, Color4B::RED, Color4F::RED, { 255, 0, 0 }, { 1, 0, 0, 1 } },
        { "MAGENTA", Color3B::MAGENTA, Color4B::MAGENTA, Color4F::MAGENTA, { 255, 0, 255 }, { 1, 0, 1, 1 } },
        { "BLACK", Color3B::BLACK, Color4B::BLACK, Color4F::BLACK, { 0, 0, 0 }, { 0, 0, 0, 1 } },
        { "ORANGE", Color3B::ORANGE, Color4B::ORANGE, Color4F::ORANGE, { 255, 127, 0 }, { 1, 0.5f, 0, 1 } },
        { "GRAY", Color3B::GRAY, Color4B::GRAY, Color4F::GRAY, { 166, 166, 166 }, { 0.65f, 0.65f, 0.65f, 1 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bytes3, c.expected) << c.name;
        // Every named four-byte colour is opaque, with alpha 255.
        EXPECT_EQ(c.bytes4, Color4B(c.expected.r, c.expected.g, c.expected.b, 255)) << c.name;
        EXPECT_EQ(c.floats, c.expectedFloats) << c.name;
    }
}

TEST(ColorTypesTest, DefaultsAreAllZero)
{
    EXPECT_EQ(Color3B(), Color3B(0, 0, 0));
    EXPECT_EQ(Color4B(), Color4B(0, 0, 0, 0));
    EXPECT_EQ(Color4F(), Color4F(0, 0, 0, 0));
    EXPECT_TRUE(EMPTY_STRING.empty());
}

TEST(ColorTypesTest, FloatToByteTruncatesAndClamps)
{
    EXPECT_EQ(Color4B(Color4F::ORANGE), Color4B(255, 127, 0, 255));
    EXPECT_EQ(Color4B(Color4F::GRAY), Color4B(165, 165, 165, 255)); // 0.65 * 255 = 165.75, truncated
    // 0.999 * 255 = 254.7 becomes 254, and 0.5 * 255 = 127.5 becomes 127, so nothing is rounded to
    // nearest.
    EXPECT_EQ(Color4B(Color4F(0.999f, 1.0f, 0.0f, 0.5f)), Color4B(254, 255, 0, 127));
    // Outside 0..1 (and not-a-number) the components are clamped instead of overflowing the byte.
    EXPECT_EQ(Color4B(Color4F(2.0f, -1.0f, NAN, 1e30f)), Color4B(255, 0, 0, 255));
}

TEST(ColorTypesTest, ThreeByteColourDropsAlpha)
{
    // Converting to three bytes keeps 1, 2, 3 and drops the alpha 4.
    EXPECT_EQ(Color3B(Color4B(1, 2, 3, 4)), Color3B(1, 2, 3));
}

TEST(ColorTypesTest, BlendFunctionsUseTheGlFactorValues)
{
    // The two alpha presets share the second factor and differ only in the first.
    EXPECT_EQ(BlendFunc::DISABLE, (BlendFunc { 1, 0 }));
    EXPECT_EQ(BlendFunc::ALPHA_PREMULTIPLIED, (BlendFunc { 1, 0x0303 }));
    EXPECT_EQ(BlendFunc::ALPHA_NON_PREMULTIPLIED, (BlendFunc { 0x0302, 0x0303 }));
}

TEST(ColorTypesTest, QuadVertexMatchesTheGlAttributeLayout)
{
    // Position fills bytes 0 to 11, colour 12 to 15, and the two texture floats start at 16, so a
    // vertex spans 24 bytes. In TexturedQuad, bl starts at 24 and br at 72, 48 bytes later.
    EXPECT_EQ(offsetof(QuadVertex, position), 0u);
    EXPECT_EQ(offsetof(QuadVertex, color), 12u);
    EXPECT_EQ(offsetof(QuadVertex, texCoords), 16u);
    EXPECT_EQ(offsetof(TexturedQuad, bl), 24u);
    EXPECT_EQ(offsetof(TexturedQuad, br), 72u);
}

} // namespace
} // namespace kite
