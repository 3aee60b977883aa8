// PNG through libpng, read from memory.
#include "kite/render/Image.h"
#include "kite/render/ImageBytes.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <png.h>
#include <string>

namespace kite {

namespace {

using PixelFormat = Texture2D::PixelFormat;

constexpr size_t kSignatureSize = 8;

// The most libpng may allocate for one chunk it keeps. The engine keeps none beyond the pixels, so this
// only backs up the skipping of ancillary chunks below: a length a file declares is never allocated
// before its bytes are there.
constexpr png_alloc_size_t kMaxChunkBytes = 1024 * 1024;

// What one decode holds; it lives outside the function that sets the jump point, so nothing it holds
// is lost when libpng jumps back.
struct PngDecode {
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t offset = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::unique_ptr<png_bytep[]> rows;
    unsigned char* pixels = nullptr;
    size_t pixelBytes = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    int colourType = 0;
    // Why the decode failed; the first reason found stays.
    std::string refusal;

    ~PngDecode()
    {
        std::free(pixels);
        png_destroy_read_struct(&png, &info, nullptr);
    }

    bool fail(const std::string& why)
    {
        if (refusal.empty())
            refusal = why;
        return false;
    }
};

// The four letters of the chunk libpng is reading.
std::string currentChunk(png_structp png)
{
    const png_uint_32 type = png_get_io_chunk_type(png);
    std::string name;
    for (int shift = 24; shift >= 0; shift -= 8)
        name += char(type >> shift & 0xFF);
    return name;
}

// libpng's error jumps past this frame: nothing here may need destroying when png_error is called.
void pngReaderCallback(png_structp png, png_bytep out, png_size_t length)
{
    auto* decode = static_cast<PngDecode*>(png_get_io_ptr(png));
    if (length > decode->size - decode->offset) {
        decode->fail("the PNG ends early, inside its " + currentChunk(png) + " chunk");
        png_error(png, "pngReaderCallback failed");
    }
    std::memcpy(out, decode->data + decode->offset, length);
    decode->offset += length;
}

// Errors are kept for the refusal and jump back into the decoder; warnings are not printed.
void pngError(png_structp png, png_const_charp message)
{
    static_cast<PngDecode*>(png_get_error_ptr(png))
        ->fail(std::string("the PNG does not decode (libpng: ") + message + ")");
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) { }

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

// Only the pixels are used: text, colour profiles, camera data and every other ancillary chunk but
// tRNS are passed over as they stream by, without being held, however long they say they are.
void skipAncillaryChunks(png_structp png)
{
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    // 1 keeps no chunk in the cache of text, palette suggestions and unknown chunks (0 would mean no limit).
    png_set_chunk_cache_max(png, 1);
}

// Reads the whole image as 8-bit grey, grey-alpha, RGB or RGBA rows.
bool readPng(PngDecode& decode)
{
    png_structp png = decode.png;
    png_infop info = decode.info;
    if (setjmp(png_jmpbuf(png)))
        return false;

    png_set_read_fn(png, &decode, pngReaderCallback);
    skipAncillaryChunks(png);
    png_read_info(png, info);
    decode.width = png_get_image_width(png, info);
    decode.height = png_get_image_height(png, info);
    if (imagebytes::tooLargeToDecode(decode.width, decode.height))
        return decode.fail(imagebytes::oversizeRefusal("PNG", decode.width, decode.height));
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
        return decode.fail("no memory for the PNG's " + std::to_string(decode.pixelBytes) + " bytes of pixels");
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
        return refuse("the PNG signature is missing");
    PngDecode decode;
    decode.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &decode, pngError, pngWarning);
    if (!decode.png)
        return refuse("no memory for the PNG decoder");
    decode.info = png_create_info_struct(decode.png);
    if (!decode.info)
        return refuse("no memory for the PNG decoder");
    decode.data = data;
    decode.size = size_t(dataLen);
    if (!readPng(decode))
        return refuse("%s", decode.refusal.c_str());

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
