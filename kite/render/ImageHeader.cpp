#include "kite/render/ImageHeader.h"

#include <cstring>

#include "kite/core/ByteOrder.h"

namespace kite {
namespace {

constexpr unsigned char kPngSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
// Signature, then the first chunk: length, type, 13 bytes of data.
constexpr size_t kPngHeaderBytes = 8 + 4 + 4 + 13;
constexpr uint32_t kIhdrLength = 13;

constexpr unsigned char kJpegMarker = 0xff;
constexpr unsigned char kStartOfImage = 0xd8;
constexpr unsigned char kEndOfImage = 0xd9;
constexpr unsigned char kStartOfScan = 0xda;

std::optional<ImageHeader> readPngHeader(const unsigned char* data, size_t size)
{
    // libpng takes IHDR only as the first chunk.
    if (size < kPngHeaderBytes || readBigEndian32(data + 8) != kIhdrLength || std::memcmp(data + 12, "IHDR", 4) != 0)
        return std::nullopt;
    return ImageHeader { Image::Format::PNG, readBigEndian32(data + 16), readBigEndian32(data + 20), 1 };
}

// Markers without a length: restarts (0xd0 to 0xd7) and TEM.
bool isStandaloneMarker(unsigned char marker)
{
    return (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01;
}

// SOF0 to SOF15 but DHT (0xc4), JPG (0xc8) and DAC (0xcc).
bool isFrameMarker(unsigned char marker)
{
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// The offset of the marker that ends the entropy-coded data from offset on: a 0xff followed by
// neither a stuffed zero, a restart nor another 0xff. size when none comes.
size_t endOfScanData(const unsigned char* data, size_t size, size_t offset)
{
    for (; offset + 1 < size; ++offset) {
        if (data[offset] != kJpegMarker)
            continue;
        const unsigned char next = data[offset + 1];
        if (next != 0x00 && next != kJpegMarker && !(next >= 0xd0 && next <= 0xd7))
            return offset;
    }
    return size;
}

std::optional<ImageHeader> readJpegHeader(const unsigned char* data, size_t size)
{
    ImageHeader header;
    header.format = Image::Format::JPG;
    bool haveFrame = false;
    size_t offset = 2;
    while (offset < size) {
        if (data[offset] != kJpegMarker)
            return std::nullopt;
        while (offset < size && data[offset] == kJpegMarker)
            ++offset;
        if (offset == size)
            break;
        const unsigned char marker = data[offset++];
        if (marker == kEndOfImage)
            break;
        if (isStandaloneMarker(marker))
            continue;
        // A stuffed zero belongs inside scan data only.
        if (marker == 0x00)
            return std::nullopt;
        if (size - offset < 2)
            break;
        const size_t length = readBigEndian16(data + offset);
        if (length < 2)
            return std::nullopt;
        if (size - offset < length)
            break;
        if (isFrameMarker(marker)) {
            // Precision, height, width.
            if (haveFrame || length < 7)
                return std::nullopt;
            header.height = readBigEndian16(data + offset + 3);
            header.width = readBigEndian16(data + offset + 5);
            haveFrame = true;
        }
        offset += length;
        if (marker == kStartOfScan) {
            if (!haveFrame)
                return std::nullopt;
            ++header.scans;
            offset = endOfScanData(data, size, offset);
        }
    }
    // A frame header alone (tables, then the end) has no pixels to decode.
    if (!haveFrame || header.scans == 0)
        return std::nullopt;
    return header;
}

}  // namespace

std::optional<ImageHeader> ImageHeader::read(const unsigned char* data, size_t size)
{
    std::optional<ImageHeader> header;
    if (data && size >= sizeof(kPngSignature) && std::memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0)
        header = readPngHeader(data, size);
    else if (data && size >= 2 && data[0] == kJpegMarker && data[1] == kStartOfImage)
        header = readJpegHeader(data, size);
    if (header && (header->width == 0 || header->height == 0))
        return std::nullopt;
    return header;
}

}  // namespace kite
