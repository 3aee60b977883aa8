#include "kite/render/decoders/ATITC.h"

#include "kite/core/ByteOrder.h"
#include "kite/render/decoders/ColourBlocks.h"

namespace kite {
namespace {

using colourblocks::AlphaMode;
using colourblocks::Colour;

// The first end colour is RGB555 below its mode bit (bit 15).
Colour expandFirstColour(uint16_t packed, uint8_t alpha)
{
    return {uint8_t(((packed >> 10) & 31) << 3), uint8_t((((packed >> 4) & 63) << 2) | ((packed >> 8) & 3)),
            uint8_t((packed & 31) << 3), alpha};
}

Colour expandSecondColour(uint16_t packed, uint8_t alpha)
{
    return {uint8_t((packed >> 11) << 3), uint8_t((((packed >> 5) & 63) << 2) | ((packed >> 9) & 3)),
            uint8_t((packed & 31) << 3), alpha};
}

// c0 - c1 / 4, on red and blue packed in one word and green in another: a channel that goes below
// zero borrows from its neighbour, and that borrow is part of the exact result.
Colour subtractQuarter(const Colour& c0, const Colour& c1, uint8_t alpha)
{
    uint32_t redBlue0 = uint32_t(c0.r) << 16 | c0.b;
    uint32_t redBlue1 = uint32_t(c1.r) << 16 | c1.b;
    uint32_t redBlue = (redBlue0 - (redBlue1 >> 2)) & 0xFF00FF;
    uint32_t green = ((uint32_t(c0.g) << 8) - ((uint32_t(c1.g) << 8) >> 2)) & 0xFF00;
    return {uint8_t(redBlue >> 16), uint8_t(green >> 8), uint8_t(redBlue & 0xFF), alpha};
}

void atitcDecodeBlock(const uint8_t* block, AlphaMode mode, Colour pixels[16])
{
    const uint8_t* colourBlock = colourblocks::colourBlockOf(block, mode);
    uint16_t packed0 = readLittleEndian16(colourBlock);
    uint16_t packed1 = readLittleEndian16(colourBlock + 2);
    uint8_t baseAlpha = mode == AlphaMode::NONE ? 255 : 0;
    Colour c0 = expandFirstColour(packed0, baseAlpha);
    Colour c1 = expandSecondColour(packed1, baseAlpha);

    Colour palette[4];
    if (packed0 & 0x8000) {
        // The first entry is black; ATC has no transparent entry, so it keeps the base alpha (an
        // ATC_RGB texture stays opaque).
        palette[0] = {0, 0, 0, baseAlpha};
        palette[1] = subtractQuarter(c0, c1, baseAlpha);
        palette[2] = c0;
        palette[3] = c1;
    } else {
        palette[0] = c0;
        palette[1] = {colourblocks::mixTwoToOne(c0.r, c1.r), colourblocks::mixTwoToOne(c0.g, c1.g),
                      colourblocks::mixTwoToOne(c0.b, c1.b), baseAlpha};
        palette[2] = {colourblocks::mixTwoToOne(c1.r, c0.r), colourblocks::mixTwoToOne(c1.g, c0.g),
                      colourblocks::mixTwoToOne(c1.b, c0.b), baseAlpha};
        palette[3] = c1;
    }
    colourblocks::resolvePixels(block, mode, palette, pixels);
}

}  // namespace

bool atitcDecode(const uint8_t* encoded, size_t encodedLength, uint8_t* decoded, size_t decodedLength, int width,
                 int height, ATITCDecodeFlag mode)
{
    return colourblocks::decodeBlocks(encoded, encodedLength, decoded, decodedLength, width, height,
                                      static_cast<AlphaMode>(mode), atitcDecodeBlock);
}

}  // namespace kite
