#pragma once

#include <cstddef>
#include <cstdint>

namespace kite {

// The S3TC block formats, by their mode numbers.
enum class S3TCDecodeFlag { DXT1 = 1, DXT3 = 3, DXT5 = 5 };

// Decodes S3TC data into RGBA8888 pixels (R, G, B, A bytes), rows of `width` pixels, top row first.
// `encoded` holds ((width + 3) / 4) x ((height + 3) / 4) blocks of 8 bytes (DXT1) or 16 bytes (DXT3,
// DXT5) in row order; blocks reaching past the right or bottom edge are clipped to the image.
// `decoded` must hold width x height x 4 bytes. Returns false, writing nothing, when a buffer is too
// short, a side is negative or the mode is not one of the three.
bool s3tcDecode(const uint8_t* encoded, size_t encodedLength, uint8_t* decoded, size_t decodedLength, int width,
                int height, S3TCDecodeFlag mode);

}  // namespace kite
