#pragma once

#include "kite/render/Image.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kite {

// What a PNG or JPEG file declares about itself, read without decoding anything: enough to refuse a
// file whose pixels would cost too much before a decoder allocates them.
struct ImageHeader {
    Image::Format format = Image::Format::UNKNOWN;
    uint32_t width = 0;
    uint32_t height = 0;
    // A progressive JPEG is decoded in scans, each a pass over the whole picture; 1 for a PNG.
    uint32_t scans = 0;

    // The header of a PNG (its IHDR chunk) or a JPEG (its frame header; the scans are counted to the
    // end of the bytes). Nothing for other formats, for an empty size, for a JPEG without a scan, and
    // for a layout the decoder could read otherwise than this (bytes between JPEG segments, a second
    // frame header, a scan before the frame header).
    static std::optional<ImageHeader> read(const unsigned char* data, size_t size);
};

}  // namespace kite
