#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace kite {

enum class TGAStatus : int32_t { OK = 0, READING_FILE = 2, INDEXED_COLOR = 3, MEMORY = 4, COMPRESSED_FILE = 5 };

// What the TGA reader makes of a file. With status OK the pixels are width x height x pixelDepth / 8
// bytes, top row first, as R, G, B(, A) bytes for 24 and 32 bits, native 16-bit values for 16 bits and
// grey bytes for 8 bits. The pixel buffer comes from malloc: whoever takes it over sets imageData to
// null and frees it with free(); otherwise the record frees it.
struct tImageTGA {
    TGAStatus status = TGAStatus::OK;
    uint8_t type = 0;
    uint8_t pixelDepth = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    unsigned char* imageData = nullptr;
    // 1 while the rows are bottom row first, as TGA stores them unless its top-origin bit is set; the
    // reader turns such images and clears it.
    int32_t flipped = 0;
    // Set while the pixels of each row run right to left; the reader turns such rows and clears it.
    bool mirrored = false;
    // Alpha bits per pixel the file declares (the low four bits of its descriptor).
    uint8_t attributeBits = 0;

    tImageTGA() = default;
    tImageTGA(const tImageTGA&) = delete;
    tImageTGA& operator=(const tImageTGA&) = delete;
    ~tImageTGA();
};

// Reads a TGA of type 2 (true colour), 3 (grey) or 10 (run-length true colour) at 8, 16, 24 or 32 bits
// per pixel. Null bytes give null; anything else gives a record whose status tells what went wrong:
// MEMORY for a header shorter than 18 bytes, a side longer than imagebytes::kMaxDecodedSide (refused
// before anything is allocated) or a failed allocation, INDEXED_COLOR for type 1, COMPRESSED_FILE for
// other types, READING_FILE for an empty image, another depth or pixel data that ends early.
std::unique_ptr<tImageTGA> tgaLoadBuffer(const uint8_t* bytes, size_t length);

}  // namespace kite
