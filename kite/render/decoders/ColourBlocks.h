#pragma once

#include <cstddef>
#include <cstdint>

// What the S3TC and ATC decoders share: both store 4x4 blocks made of an optional 8-byte alpha block
// followed by an 8-byte colour block (two 16-bit end colours, then a 2-bit palette index per pixel).
// Only the way the four palette colours are built from the end colours differs.
namespace kite::colourblocks {

// How the blocks store alpha; the values are the mode numbers of s3tcDecode and atitcDecode.
enum class AlphaMode { NONE = 1, EXPLICIT = 3, INTERPOLATED = 5 };

struct Colour {
    uint8_t r, g, b, a;
};

// Decodes one block (16 bytes, or 8 for NONE) into its 16 pixels in row order.
using BlockDecoder = void (*)(const uint8_t* block, AlphaMode mode, Colour pixels[16]);

// The colour block of a block: after the alpha block, if there is one.
const uint8_t* colourBlockOf(const uint8_t* block, AlphaMode mode);

// (2 x near + far) / 3 as the ATC decoder computes it: a multiply by 21 and a shift by 6.
uint8_t mixTwoToOne(uint8_t near, uint8_t far);

// Looks up each pixel's palette entry and gives it its alpha from the alpha block (NONE keeps the
// palette's alpha).
void resolvePixels(const uint8_t* block, AlphaMode mode, const Colour palette[4], Colour pixels[16]);

// Walks ((width + 3) / 4) x ((height + 3) / 4) blocks in file order into RGBA8888 rows of `width`
// pixels, top row first; blocks reaching past the right or bottom edge are clipped to the image.
// Returns false, writing nothing, for a mode outside AlphaMode, a negative side, or a buffer shorter
// than the dimensions need.
bool decodeBlocks(const uint8_t* encoded, size_t encodedLength, uint8_t* decoded, size_t decodedLength,
                  int width, int height, AlphaMode mode, BlockDecoder decodeBlock);

}  // namespace kite::colourblocks
