// TGA images, the fallback for data that announces no other format.
#include "kite/render/Image.h"
#include "kite/render/decoders/TGA.h"

#include <cstdint>
#include <cstring>

namespace kite {

namespace {

using PixelFormat = Texture2D::PixelFormat;

constexpr uint8_t kTypeTrueColour = 2;
constexpr uint8_t kTypeGrey = 3;
constexpr uint8_t kTypeRunLengthTrueColour = 10;

PixelFormat renderFormatFor(const tImageTGA& tga)
{
    if (tga.type == kTypeTrueColour || tga.type == kTypeRunLengthTrueColour) {
        switch (tga.pixelDepth) {
        case 32:
            return PixelFormat::RGBA8888;
        case 24:
            return PixelFormat::RGB888;
        case 16:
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
    for (size_t i = 0; i < count; ++i, pixels += 2) {
        uint16_t value;
        std::memcpy(&value, pixels, 2);
        value = uint16_t(value << 1 | value >> 15);
        std::memcpy(pixels, &value, 2);
    }
}

} // namespace

bool Image::initWithTGAData(tImageTGA* tgaData)
{
    if (!tgaData || tgaData->status != TGAStatus::OK || !tgaData->imageData)
        return false;
    const PixelFormat format = renderFormatFor(*tgaData);
    if (format == PixelFormat::NONE || tgaData->width == 0 || tgaData->height == 0)
        return false;

    const size_t pixels = size_t(tgaData->width) * tgaData->height;
    if (tgaData->pixelDepth == 16)
        moveAlphaBitLow(tgaData->imageData, pixels);
    _renderFormat = format;
    _width = tgaData->width;
    _height = tgaData->height;
    _data = tgaData->imageData;
    tgaData->imageData = nullptr;
    _dataLen = ssize_t(pixels * (tgaData->pixelDepth / 8));
    _fileType = Format::TGA;
    _hasPremultipliedAlpha = false;
    return true;
}

} // namespace kite
