#pragma once

#include <cstddef>
#include <cstdint>

namespace kite {

// Size of a PKM file header; the ETC1 blocks follow it.
constexpr size_t ETC_PKM_HEADER_SIZE = 16;

// Decodes ETC1 data into RGB888 (pixelSize 3) or RGB565 (pixelSize 2, low byte first) pixels, rows
// `stride` bytes apart, top row first. `encoded` holds ((width + 3) / 4) x ((height + 3) / 4) blocks
// of 8 bytes in row order; only pixels inside the image are written. `decoded` must hold
// (height - 1) x stride + width x pixelSize bytes. Returns 0, or -1 (writing nothing) for another
// pixel size, a negative side, a stride shorter than a row, or a buffer too short.
int etc1DecodeImage(const uint8_t* encoded, size_t encodedLength, uint8_t* decoded, size_t decodedLength,
                    int width, int height, int pixelSize, size_t stride);

// Whether `header` (of `length` bytes) starts with a PKM header for ETC1 without mipmaps whose padded
// size covers its size by less than one block.
bool etc1PkmIsValid(const uint8_t* header, size_t length);

// Image width and height from a PKM header; 0 when `length` is shorter than the header.
uint16_t etc1PkmGetWidth(const uint8_t* header, size_t length);
uint16_t etc1PkmGetHeight(const uint8_t* header, size_t length);

}  // namespace kite
