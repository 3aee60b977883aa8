#pragma once

#include <cstddef>
#include <cstdint>

namespace kite {

// PVRTC version 1 bit rates, by their mode numbers.
enum class PVRTCMode { FOUR_BPP = 0, TWO_BPP = 1 };

// Decodes PVRTC version 1 data into RGBA8888 pixels (R, G, B, A bytes), rows of `width` pixels, top
// row first. Blocks are 4 x 4 pixels (FOUR_BPP) or 8 x 4 (TWO_BPP), 8 bytes each, in twiddled order;
// there are at least 2 blocks across and down, so `encoded` holds max(width / block width, 2) x
// max(height / 4, 2) blocks. `decoded` must hold width x height x 4 bytes. The format is defined for
// power-of-two sides only. Returns false, writing nothing, for a side that is not a power of two, a
// buffer too short or an unknown mode; an empty image decodes to nothing and succeeds.
bool pvrtcDecompress(const uint8_t* encoded, size_t encodedLength, int width, int height, uint8_t* decoded,
                     size_t decodedLength, PVRTCMode mode);

}  // namespace kite
