// TGA images, the fallback for data that announces no other format.
#include "kite/render/Image.h"
#include "kite/render/ImageBytes.h"
#include "kite/render/decoders/TGA.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace kite {

namespace {

using PixelFormat = Texture2D::PixelFormat;

// Only these three types become images: type 10 is given the same formats as type 2, and
// unreadKind names the other types for the refusal.
constexpr uint8_t kTypeTrueColour = 2;
constexpr uint8_t kTypeGrey = 3;
constexpr uint8_t kTypeRunLengthTrueColour = 10;
// Used only when the reader reports no memory, to tell data too short to be any image from a real
// allocation failure.
constexpr size_t kHeaderSize = 18;

// The TGA types the reader leaves out, as a refusal names them.
const char* unreadKind(uint8_t type)
{
    // A type not listed gives nullptr, which initWithUnrecognisedData takes to mean the data is
    // not a TGA at all.
    switch (type) {
    case 0:
        return "without an image";
    case 1:
        return "colour-mapped";
    case 9:
        return "run-length colour-mapped";
    case 11:
        return "run-length grey";
    case 32:
    case 33:
        return "Huffman-compressed";
    default:
        return nullptr;
    }
}

PixelFormat renderFormatFor(const tImageTGA& tga)
{
    if (tga.type == kTypeTrueColour || tga.type == kTypeRunLengthTrueColour) {
        switch (tga.pixelDepth) {
        case 32:
            return PixelFormat::RGBA8888;
        case 24:
            return PixelFormat::RGB888;
        case 16:
            // 16-bit pixels become RGB5A1 only after moveAlphaBitLow has rotated each of them.
            return PixelFormat::RGB5A1;
        default:
            return PixelFormat::NONE;
        }
    }
    if (tga.type == kTypeGrey && tga.pixelDepth == 8)
        return PixelFormat::I8;
    return PixelFormat::NONE;
}

// TGA's 16-bit pixels are A1 R5 G5 B5 from the top bit down; GL's 5_5_5_1 type wants R5 G5 B5 A1.
void moveAlphaBitLow(unsigned char* pixels, size_t count)
{
    // Each pixel is rotated left by one bit, for example 0x8001 (alpha set, lowest blue bit set)
    // becomes 0x0002 | 0x0001 = 0x0003; memcpy reads the two bytes without needing them aligned.
    for (size_t i = 0; i < count; ++i, pixels += 2) {
        uint16_t value;
        std::memcpy(&value, pixels, 2);
        value = uint16_t(value << 1 | value >> 15);
        std::memcpy(pixels, &value, 2);
    }
}

} // namespace

bool Image::initWithUnrecognisedData(const unsigned char* data, ssize_t dataLen)
{
    std::unique_ptr<tImageTGA> tga = tgaLoadBuffer(data, size_t(dataLen));
    if (!tga)
        return refuse("no memory for the TGA reader");
    // OK hands the pixels on; an unread type is named; a memory failure is split into too short,
    // too large and truly out of memory; a reading failure falls through to the checks below.
    switch (tga->status) {
    case TGAStatus::OK:
        return initWithTGAData(tga.get());
    case TGAStatus::INDEXED_COLOR:
    case TGAStatus::COMPRESSED_FILE:
        // Anything else has no type a TGA can have: most likely it is no TGA at all.
        if (const char* kind = unreadKind(tga->type))
            return refuse("the TGA is %s (type %u), which is not read", kind, unsigned(tga->type));
        return refuse("it matches no image format that is read");
    case TGAStatus::MEMORY:
        if (size_t(dataLen) < kHeaderSize)
            return refuse("its %zd bytes are too few for any image format that is read", dataLen);
        if (imagebytes::tooLargeToDecode(tga->width, tga->height))
            return refuse("%s", imagebytes::oversizeRefusal("TGA", tga->width, tga->height).c_str());
        return refuse("no memory for the TGA's pixels");
    case TGAStatus::READING_FILE:
        break;
    }
    // The checks run in order, so a file with a size and a readable depth is taken to be cut
    // short.
    if (tga->width == 0 || tga->height == 0)
        return refuse("the TGA declares an empty size");
    if (tga->pixelDepth % 8 != 0 || tga->pixelDepth == 0 || tga->pixelDepth > 32)
        return refuse("the TGA has %u bits per pixel, which is not read", unsigned(tga->pixelDepth));
    return refuse("the TGA ends before its pixels do");
}

bool Image::initWithTGAData(tImageTGA* tgaData)
{
    if (!tgaData || tgaData->status != TGAStatus::OK || !tgaData->imageData)
        return refuse("the TGA was not read");
    const PixelFormat format = renderFormatFor(*tgaData);
    if (format == PixelFormat::NONE) {
        return refuse("the TGA of type %u has %u bits per pixel, which is not read", unsigned(tgaData->type),
            unsigned(tgaData->pixelDepth));
    }
    if (tgaData->width == 0 || tgaData->height == 0)
        return refuse("the TGA declares an empty size");

    // Counted in size_t, and the same count is used both for the alpha rotation and for _dataLen.
    const size_t pixels = size_t(tgaData->width) * tgaData->height;
    if (tgaData->pixelDepth == 16)
        moveAlphaBitLow(tgaData->imageData, pixels);
    _renderFormat = format;
    _width = tgaData->width;
    _height = tgaData->height;
    // The image takes the buffer and the pointer in tgaData is cleared, so the buffer has one
    // owner.
    _data = tgaData->imageData;
    tgaData->imageData = nullptr;
    // For example, 4 x 2 pixels at 24 bits gives 8 * 3 = 24 bytes.
    _dataLen = ssize_t(pixels * (tgaData->pixelDepth / 8));
    _fileType = Format::TGA;
    _hasPremultipliedAlpha = false;
    return true;
}

} // namespace kite
