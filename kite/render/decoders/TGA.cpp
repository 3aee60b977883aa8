#include "kite/render/decoders/TGA.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "kite/core/ByteOrder.h"
#include "kite/render/ImageBytes.h"
#include "kite/render/decoders/ImageByteCount.h"

namespace kite {
namespace {

constexpr size_t kHeaderSize = 18;
constexpr uint8_t kTypeIndexed = 1;
constexpr uint8_t kTypeTrueColour = 2;
constexpr uint8_t kTypeGrey = 3;
constexpr uint8_t kTypeRunLengthTrueColour = 10;
constexpr uint8_t kTopOriginBit = 0x20;
constexpr uint8_t kRightOriginBit = 0x10;
constexpr uint8_t kAttributeBitsMask = 0x0F;
constexpr uint16_t kSixteenBitAlpha = 0x8000;
constexpr uint8_t kRunPacketBit = 0x80;
constexpr size_t kMaxPacketPixels = 128;

// The pixels follow the header, the image ID and the colour map if there is one (a true-colour file
// may carry one; it is not used).
size_t pixelDataOffset(const uint8_t* header)
{
    size_t offset = kHeaderSize + header[0];
    if (header[1] == 1) {
        size_t entryBytes = (size_t(header[7]) + 7) / 8;
        offset += readLittleEndian16(header + 5) * entryBytes;
    }
    return offset;
}

size_t bytesPerPixel(const tImageTGA& info)
{
    return info.pixelDepth / 8;
}

// TGA stores colour pixels as B, G, R(, A).
void swapRedAndBlue(uint8_t* pixels, size_t count, size_t pixelBytes)
{
    if (pixelBytes < 3)
        return;
    for (size_t i = 0; i < count; ++i, pixels += pixelBytes)
        std::swap(pixels[0], pixels[2]);
}

bool tgaLoadHeader(const uint8_t* bytes, size_t length, tImageTGA* info)
{
    if (length < kHeaderSize) {
        info->status = TGAStatus::MEMORY;
        return false;
    }
    info->type = bytes[2];
    info->width = readLittleEndian16(bytes + 12);
    info->height = readLittleEndian16(bytes + 14);
    info->pixelDepth = bytes[16];
    info->flipped = (bytes[17] & kTopOriginBit) ? 0 : 1;
    info->mirrored = (bytes[17] & kRightOriginBit) != 0;
    info->attributeBits = bytes[17] & kAttributeBitsMask;
    return true;
}

// Whether `available` bytes can hold the pixels at all; checked before allocating so that a short
// file cannot ask for a huge buffer.
bool mayHoldPixels(const tImageTGA& info, size_t available, size_t imageBytes)
{
    if (info.type != kTypeRunLengthTrueColour)
        return available >= imageBytes;
    // The densest run-length data spends a header byte and one pixel on each run of 128 pixels.
    size_t pixels = size_t(info.width) * info.height;
    size_t packets = (pixels + kMaxPacketPixels - 1) / kMaxPacketPixels;
    return available / (1 + bytesPerPixel(info)) >= packets;
}

bool loadRunLengthPixels(const uint8_t* data, size_t available, tImageTGA* info)
{
    size_t pixelBytes = bytesPerPixel(*info);
    size_t pixels = size_t(info->width) * info->height;
    size_t read = 0;
    uint8_t* out = info->imageData;
    for (size_t written = 0; written < pixels;) {
        if (read == available)
            return false;
        uint8_t packet = data[read++];
        // A packet running past the last pixel is cut there.
        size_t count = std::min(size_t(packet & 0x7F) + 1, pixels - written);
        if (packet & kRunPacketBit) {
            if (available - read < pixelBytes)
                return false;
            for (size_t i = 0; i < count; ++i)
                std::memcpy(out + (written + i) * pixelBytes, data + read, pixelBytes);
            read += pixelBytes;
        } else {
            if ((available - read) / pixelBytes < count)
                return false;
            std::memcpy(out + written * pixelBytes, data + read, count * pixelBytes);
            read += count * pixelBytes;
        }
        swapRedAndBlue(out + written * pixelBytes, count, pixelBytes);
        written += count;
    }
    return true;
}

bool tgaLoadImageData(const uint8_t* data, size_t available, size_t imageBytes, tImageTGA* info)
{
    if (info->type == kTypeRunLengthTrueColour)
        return loadRunLengthPixels(data, available, info);
    if (available < imageBytes)
        return false;
    std::memcpy(info->imageData, data, imageBytes);
    swapRedAndBlue(info->imageData, size_t(info->width) * info->height, bytesPerPixel(*info));
    return true;
}

// Reverses the rows in place, so that the top row comes first.
void tgaFlipImage(tImageTGA* info)
{
    size_t rowBytes = info->width * bytesPerPixel(*info);
    for (size_t top = 0, bottom = info->height - 1; top < bottom; ++top, --bottom) {
        uint8_t* topRow = info->imageData + top * rowBytes;
        std::swap_ranges(topRow, topRow + rowBytes, info->imageData + bottom * rowBytes);
    }
    info->flipped = 0;
}

// Reverses each row in place, for files stored right to left.
void tgaMirrorImage(tImageTGA* info)
{
    const size_t pixelBytes = bytesPerPixel(*info);
    uint8_t* row = info->imageData;
    for (size_t y = 0; y < info->height; ++y, row += info->width * pixelBytes) {
        for (size_t left = 0, right = info->width - 1; left < right; ++left, --right)
            std::swap_ranges(row + left * pixelBytes, row + (left + 1) * pixelBytes, row + right * pixelBytes);
    }
    info->mirrored = false;
}

// A 16-bit file without attribute bits keeps no alpha in its top bit: every pixel is opaque.
void makeSixteenBitsOpaque(tImageTGA* info)
{
    uint8_t* pixel = info->imageData;
    for (size_t i = 0; i < size_t(info->width) * info->height; ++i, pixel += 2)
        pixel[1] |= uint8_t(kSixteenBitAlpha >> 8);
}

}  // namespace

tImageTGA::~tImageTGA()
{
    std::free(imageData);
}

std::unique_ptr<tImageTGA> tgaLoadBuffer(const uint8_t* bytes, size_t length)
{
    if (!bytes)
        return nullptr;
    std::unique_ptr<tImageTGA> info(new (std::nothrow) tImageTGA());
    if (!info || !tgaLoadHeader(bytes, length, info.get()))
        return info;

    if (info->type == kTypeIndexed) {
        info->status = TGAStatus::INDEXED_COLOR;
        return info;
    }
    if (info->type != kTypeTrueColour && info->type != kTypeGrey && info->type != kTypeRunLengthTrueColour) {
        info->status = TGAStatus::COMPRESSED_FILE;
        return info;
    }
    // Refused from the header, as the other formats are: 42 MB of the longest runs would otherwise
    // fill 32,768 x 32,768 pixels, 4 GiB.
    if (imagebytes::tooLargeToDecode(info->width, info->height)) {
        info->status = TGAStatus::MEMORY;
        return info;
    }
    size_t pixelBytes = bytesPerPixel(*info);
    size_t imageBytes = 0;
    size_t offset = pixelDataOffset(bytes);
    size_t available = offset < length ? length - offset : 0;
    if (info->pixelDepth % 8 != 0 || pixelBytes < 1 || pixelBytes > 4 || info->width == 0 || info->height == 0 ||
        !imageByteCount(info->width, info->height, pixelBytes, imageBytes) ||
        !mayHoldPixels(*info, available, imageBytes)) {
        info->status = TGAStatus::READING_FILE;
        return info;
    }

    info->imageData = static_cast<unsigned char*>(std::malloc(imageBytes));
    if (!info->imageData) {
        info->status = TGAStatus::MEMORY;
        return info;
    }
    if (!tgaLoadImageData(bytes + std::min(offset, length), available, imageBytes, info.get())) {
        info->status = TGAStatus::READING_FILE;
        return info;
    }
    if (info->flipped)
        tgaFlipImage(info.get());
    if (info->mirrored)
        tgaMirrorImage(info.get());
    if (info->pixelDepth == 16 && info->attributeBits == 0)
        makeSixteenBitsOpaque(info.get());
    info->status = TGAStatus::OK;
    return info;
}

}  // namespace kite
