#include "kite/render/decoders/S3TC.h"

#include "kite/core/ByteOrder.h"
#include "kite/render/decoders/ColourBlocks.h"

namespace kite {
namespace {

using colourblocks::AlphaMode;
using colourblocks::Colour;

// Five and six bits widen to eight by repeating their top bits below, so 31 and 63 become 255.
Colour expandRgb565(uint16_t packed, uint8_t alpha)
{
    const uint8_t red = uint8_t(packed >> 11);
    const uint8_t green = uint8_t((packed >> 5) & 63);
    const uint8_t blue = uint8_t(packed & 31);
    return { uint8_t((red << 3) | (red >> 2)), uint8_t((green << 2) | (green >> 4)), uint8_t((blue << 3) | (blue >> 2)),
        alpha };
}

// (2 x near + far) / 3, rounded to the nearest level as the standard decoders do.
uint8_t twoThirdsToward(uint8_t near, uint8_t far)
{
    return uint8_t((2 * near + far + 1) / 3);
}

void s3tcDecodeBlock(const uint8_t* block, AlphaMode mode, Colour pixels[16])
{
    const uint8_t* colourBlock = colourblocks::colourBlockOf(block, mode);
    uint16_t packed0 = readLittleEndian16(colourBlock);
    uint16_t packed1 = readLittleEndian16(colourBlock + 2);
    // DXT1 keeps full alpha unless a pixel picks its transparent entry; DXT3 and DXT5 take alpha from
    // the alpha block.
    uint8_t baseAlpha = mode == AlphaMode::NONE ? 255 : 0;
    Colour c0 = expandRgb565(packed0, baseAlpha);
    Colour c1 = expandRgb565(packed1, baseAlpha);

    Colour palette[4] = {c0, c1};
    if (packed0 > packed1 || mode != AlphaMode::NONE) {
        palette[2]
            = { twoThirdsToward(c0.r, c1.r), twoThirdsToward(c0.g, c1.g), twoThirdsToward(c0.b, c1.b), baseAlpha };
        palette[3]
            = { twoThirdsToward(c1.r, c0.r), twoThirdsToward(c1.g, c0.g), twoThirdsToward(c1.b, c0.b), baseAlpha };
    } else {
        palette[2] = { uint8_t((c0.r + c1.r + 1) >> 1), uint8_t((c0.g + c1.g + 1) >> 1),
            uint8_t((c0.b + c1.b + 1) >> 1), baseAlpha };
        palette[3] = {0, 0, 0, 0};
    }
    colourblocks::resolvePixels(block, mode, palette, pixels);
}

}  // namespace

bool s3tcDecode(const uint8_t* encoded, size_t encodedLength, uint8_t* decoded, size_t decodedLength, int width,
                int height, S3TCDecodeFlag mode)
{
    return colourblocks::decodeBlocks(encoded, encodedLength, decoded, decodedLength, width, height,
                                      static_cast<AlphaMode>(mode), s3tcDecodeBlock);
}

}  // namespace kite
