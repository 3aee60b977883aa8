#pragma once

#include <cstddef>
#include <cstdint>

namespace kite {

// The ATC block formats, by their mode numbers.
enum class ATITCDecodeFlag { ATC_RGB = 1, ATC_EXPLICIT_ALPHA = 3, ATC_INTERPOLATED_ALPHA = 5 };

// Decodes ATC data into RGBA8888 pixels (R, G, B, A bytes), rows of `width` pixels, top row first.
// `encoded` holds ((width + 3) / 4) x ((height + 3) / 4) blocks of 8 bytes (ATC_RGB) or 16 bytes in
// row order; blocks reaching past the right or bottom edge are clipped to the image. `decoded` must
// hold width x height x 4 bytes. Returns false, writing nothing, when a buffer is too short, a side is
// negative or the mode is not one of the three.
bool atitcDecode(const uint8_t* encoded, size_t encodedLength, uint8_t* decoded, size_t decodedLength, int width,
                 int height, ATITCDecodeFlag mode);

}  // namespace kite
