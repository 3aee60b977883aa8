// PNG through libpng, read from memory.
#include "kite/render/Image.h"
#include "kite/render/ImageBytes.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <png.h>

namespace kite {

namespace {

using PixelFormat = Texture2D::PixelFormat;

constexpr size_t kSignatureSize = 8;

struct PngSource {
    const unsigned char* data;
    size_t size;
    size_t offset;
};

void pngReaderCallback(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->offset)
        png_error(png, "pngReaderCallback failed");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

// Errors jump back into the decoder; neither they nor warnings are printed.
void pngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) { }

// What one decode holds; it lives outside the function that sets the jump point, so nothing it holds
// is lost when libpng jumps back.
struct PngDecode {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngSource source {};
    std::unique_ptr<png_bytep[]> rows;
    unsigned char* pixels = nullptr;
    size_t pixelBytes = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    int colourType = 0;

    ~PngDecode()
    {
        std::free(pixels);
        png_destroy_read_struct(&png, &info, nullptr);
    }
};

PixelFormat renderFormatFor(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
        return PixelFormat::I8;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return PixelFormat::AI88;
    case PNG_COLOR_TYPE_RGB:
        return PixelFormat::RGB888;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return PixelFormat::RGBA8888;
    default:
        return PixelFormat::NONE;
    }
}

// Reads the whole image as 8-bit grey, grey-alpha, RGB or RGBA rows.
bool readPng(PngDecode& decode)
{
    png_structp png = decode.png;
    png_infop info = decode.info;
    if (setjmp(png_jmpbuf(png)))
        return false;

    png_set_read_fn(png, &decode.source, pngReaderCallback);
    png_read_info(png, info);
    decode.width = png_get_image_width(png, info);
    decode.height = png_get_image_height(png, info);
    if (decode.width > imagebytes::kMaxDecodedSide || decode.height > imagebytes::kMaxDecodedSide)
        return false;
    const int bitDepth = png_get_bit_depth(png, info);
    const int colourType = png_get_color_type(png, info);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (bitDepth < 8)
        png_set_packing(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    decode.colourType = png_get_color_type(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    decode.pixelBytes = rowBytes * decode.height;
    decode.pixels = static_cast<unsigned char*>(std::malloc(decode.pixelBytes > 0 ? decode.pixelBytes : 1));
    decode.rows.reset(new (std::nothrow) png_bytep[decode.height]);
    if (!decode.pixels || !decode.rows)
        return false;
    for (uint32_t row = 0; row < decode.height; ++row)
        decode.rows[row] = decode.pixels + row * rowBytes;
    png_read_image(png, decode.rows.get());
    png_read_end(png, nullptr);
    return true;
}

} // namespace

bool Image::initWithPngData(const unsigned char* data, ssize_t dataLen)
{
    if (!data || dataLen < ssize_t(kSignatureSize) || png_sig_cmp(data, 0, kSignatureSize) != 0)
        return false;
    PngDecode decode;
    decode.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!decode.png)
        return false;
    decode.info = png_create_info_struct(decode.png);
    if (!decode.info)
        return false;
    decode.source = { data, size_t(dataLen), 0 };
    if (!readPng(decode))
        return false;

    _renderFormat = renderFormatFor(decode.colourType);
    _width = int(decode.width);
    _height = int(decode.height);
    _data = decode.pixels;
    decode.pixels = nullptr;
    _dataLen = ssize_t(decode.pixelBytes);
    if (decode.colourType == PNG_COLOR_TYPE_RGB_ALPHA)
        premultipliedAlpha();
    else
        _hasPremultipliedAlpha = false;
    return true;
}

} // namespace kite
