/*
 * Converts raw pixel data between uncompressed texture layouts and describes, for each pixel
 * format, its GL internal format, format, type and bits per pixel. convertDataToFormat chooses a
 * table by source format. Each table row pairs a target format with a loop built from a reader and
 * a writer. The reader widens one source pixel to RGBA, and the writer narrows it to the target
 * layout. runConversion sizes a new buffer from the two formats' bits per pixel and runs the loop.
 * When no conversion applies, the data pointer and length come back unchanged along with the
 * source format, so the returned format tells the caller what the buffer holds.
 */
#include "kite/render/PixelFormats.h"

#include "kite/render/Texture2D.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <cstdlib>
#include <cstring>

namespace kite {

namespace {

using PixelFormat = Texture2D::PixelFormat;

// Compressed formats are handed to GL whole: they have no pixel format or type.
constexpr GLenum kNoGLEnum = 0xFFFFFFFF;

// Readers turn one source pixel into RGBA.
pixel::RGBA readI8(const unsigned char* p)
{
    // Grey has no colour or alpha: the one byte fills r, g and b, and alpha reads as opaque 255.
    return { p[0], p[0], p[0], 255 };
}
pixel::RGBA readAI88(const unsigned char* p)
{
    // The second byte of the pair is the alpha.
    return { p[0], p[0], p[0], p[1] };
}
pixel::RGBA readRGB888(const unsigned char* p)
{
    return { p[0], p[1], p[2], 255 };
}
pixel::RGBA readRGBA8888(const unsigned char* p)
{
    return { p[0], p[1], p[2], p[3] };
}

// Writers store one pixel in the target layout; 16-bit values in native byte order.
void store16(unsigned char* out, uint16_t value)
{
    // memcpy writes the two bytes in host byte order, which is how GL reads its packed 16-bit
    // pixel types.
    std::memcpy(out, &value, sizeof value);
}

void writeRGBA8888(const pixel::RGBA& p, unsigned char* out)
{
    out[0] = p.r;
    out[1] = p.g;
    out[2] = p.b;
    out[3] = p.a;
}

void writeRGB888(const pixel::RGBA& p, unsigned char* out)
{
    out[0] = p.r;
    out[1] = p.g;
    out[2] = p.b;
}

void writeA8(const pixel::RGBA& p, unsigned char* out)
{
    out[0] = p.a;
}
void writeI8(const pixel::RGBA& p, unsigned char* out)
{
    // Colour becomes grey by weighted brightness, and alpha is dropped: pure red (255, 0, 0) gives
    // (299 × 255 + 500) / 1000 = 76.
    out[0] = pixel::intensity(p);
}

void writeAI88(const pixel::RGBA& p, unsigned char* out)
{
    out[0] = pixel::intensity(p);
    out[1] = p.a;
}

void writeRGB565(const pixel::RGBA& p, unsigned char* out)
{
    // Low bits are cut off, not rounded: (255, 128, 0) packs to 31 << 11 | 32 << 5 | 0 = 0xFC00.
    store16(out, pixel::packRGB565(p));
}
void writeRGBA4444(const pixel::RGBA& p, unsigned char* out)
{
    store16(out, pixel::packRGBA4444(p));
}
void writeRGB5A1(const pixel::RGBA& p, unsigned char* out)
{
    // Alpha keeps only its top bit, so any alpha below 128 becomes fully transparent.
    store16(out, pixel::packRGB5A1(p));
}

using Reader = pixel::RGBA (*)(const unsigned char*);
using Writer = void (*)(const pixel::RGBA&, unsigned char*);

// Converts every whole source pixel; a partial pixel at the end is ignored.
template <Reader read, int sourceBytes, Writer write, int targetBytes>
void convertPixels(const unsigned char* data, ssize_t dataLen, unsigned char* outData)
{
    // Integer division drops a trailing partial pixel: 10 bytes of RGB888 are 3 pixels, and the
    // tenth byte is never read.
    const ssize_t pixels = dataLen / sourceBytes;
    for (ssize_t i = 0; i < pixels; ++i)
        write(read(data + i * sourceBytes), outData + i * targetBytes);
}

using PixelLoop = void (*)(const unsigned char*, ssize_t, unsigned char*);

// One source converter's step: the loop for the target, null when it has none.
struct Conversion {
    // The pixel loop for this source and target pair; no row holds a null loop, since a missing
    // target is simply absent from the table.
    PixelLoop loop;
    PixelFormat target;
};

// Runs loop into a new buffer, or hands the data back unchanged when there is no loop for the target,
// nothing to convert, or no memory.
PixelFormat runConversion(PixelLoop loop, PixelFormat source, PixelFormat target, const unsigned char* data,
    ssize_t dataLen, unsigned char** outData, ssize_t* outDataLen)
{
    *outData = const_cast<unsigned char*>(data);
    *outDataLen = dataLen;
    // The out parameters already hold the input, so every early return leaves the caller with its
    // own data, its own length and the source format.
    if (!loop || !data || dataLen <= 0)
        return source;
    // The output length comes from whole pixels: RGB888 (3 bytes) with dataLen 10 gives 3 pixels,
    // and an RGBA8888 target (4 bytes) gives a length of 12, exactly what the loop writes.
    const ssize_t pixels = dataLen / static_cast<ssize_t>(Texture2D::getBitsPerPixelForFormat(source) / 8);
    const ssize_t length = pixels * static_cast<ssize_t>(Texture2D::getBitsPerPixelForFormat(target) / 8);
    if (length <= 0)
        return source;
    // The new buffer comes from std::malloc. The caller can tell it was made because *outData then
    // differs from data and the target format is returned.
    auto* converted = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(length)));
    if (!converted)
        return source;
    // The loop gets the original dataLen and does its own whole-pixel division, which yields the
    // same pixel count as above.
    loop(data, dataLen, converted);
    *outData = converted;
    *outDataLen = length;
    return target;
}

template <size_t N> PixelLoop findLoop(const Conversion (&conversions)[N], PixelFormat target)
{
    // A linear scan in table order: the first row with the target wins. A target that is not
    // listed gives null, which runConversion treats as nothing to convert.
    for (const Conversion& conversion : conversions) {
        if (conversion.target == target)
            return conversion.loop;
    }
    return nullptr;
}

} // namespace

const Texture2D::PixelFormatInfoMap& Texture2D::getPixelFormatInfoMap()
{
    // Built once, on the first call. The two trailing flags mark compressed formats and formats
    // that count as having alpha.
    static const PixelFormatInfoMap table = {
        { PixelFormat::BGRA8888, { GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 32, false, true } },
        { PixelFormat::RGBA8888, { GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true } },
        { PixelFormat::RGBA4444, { GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true } },
        { PixelFormat::RGB5A1, { GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true } },
        { PixelFormat::RGB565, { GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false } },
        { PixelFormat::RGB888, { GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false } },
        // Alpha is its only channel, yet it does not count as a format with alpha.
        { PixelFormat::A8, { GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, false } },
        { PixelFormat::I8, { GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false } },
        { PixelFormat::AI88, { GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true } },
        { PixelFormat::PVRTC2, { GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, kNoGLEnum, kNoGLEnum, 2, true, false } },
        { PixelFormat::PVRTC2A, { GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, kNoGLEnum, kNoGLEnum, 2, true, true } },
        { PixelFormat::PVRTC4, { GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, kNoGLEnum, kNoGLEnum, 4, true, false } },
        { PixelFormat::PVRTC4A, { GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, kNoGLEnum, kNoGLEnum, 4, true, true } },
        // S3TC goes to the GPU as stored when the GL has the extension (images decode it in software
        // otherwise), so the format the image keeps always has a way up. DXT1 keeps its 1-bit alpha.
        { PixelFormat::S3TC_DXT1, { GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, kNoGLEnum, kNoGLEnum, 4, true, true } },
        { PixelFormat::S3TC_DXT3, { GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, kNoGLEnum, kNoGLEnum, 8, true, true } },
        { PixelFormat::S3TC_DXT5, { GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, kNoGLEnum, kNoGLEnum, 8, true, true } },
    };
    return table;
}

unsigned int Texture2D::getBitsPerPixelForFormat(PixelFormat format)
{
    const PixelFormatInfoMap& table = getPixelFormatInfoMap();
    const auto row = table.find(format);
    // A format with no row, such as AUTO, gives 0 bits.
    return row == table.end() ? 0u : static_cast<unsigned int>(row->second.bpp);
}

PixelFormat Texture2D::convertDataToFormat(const unsigned char* data, ssize_t dataLen, PixelFormat originFormat,
    PixelFormat format, unsigned char** outData, ssize_t* outDataLen)
{
    *outData = const_cast<unsigned char*>(data);
    *outDataLen = dataLen;
    // The same format, or AUTO, asks for nothing, so the data goes back unchanged as originFormat.
    if (format == originFormat || format == PixelFormat::AUTO)
        return originFormat;
    switch (originFormat) {
    case PixelFormat::I8:
        return convertI8ToFormat(data, dataLen, format, outData, outDataLen);
    case PixelFormat::AI88:
        return convertAI88ToFormat(data, dataLen, format, outData, outDataLen);
    case PixelFormat::RGB888:
        return convertRGB888ToFormat(data, dataLen, format, outData, outDataLen);
    case PixelFormat::RGBA8888:
        return convertRGBA8888ToFormat(data, dataLen, format, outData, outDataLen);
    // Sources without a table, such as BGRA8888, RGB565 or any compressed format, are never
    // converted, and the caller gets originFormat back.
    default:
        return originFormat;
    }
}

PixelFormat Texture2D::convertI8ToFormat(
    const unsigned char* data, ssize_t dataLen, PixelFormat format, unsigned char** outData, ssize_t* outDataLen)
{
    // Targets with no row here, such as A8, leave I8 data unchanged. Alpha-bearing targets get
    // opaque alpha from readI8.
    static constexpr Conversion conversions[] = {
        { convertPixels<readI8, 1, writeRGBA8888, 4>, PixelFormat::RGBA8888 },
        { convertPixels<readI8, 1, writeRGB888, 3>, PixelFormat::RGB888 },
        { convertPixels<readI8, 1, writeRGB565, 2>, PixelFormat::RGB565 },
        { convertPixels<readI8, 1, writeAI88, 2>, PixelFormat::AI88 },
        { convertPixels<readI8, 1, writeRGBA4444, 2>, PixelFormat::RGBA4444 },
        { convertPixels<readI8, 1, writeRGB5A1, 2>, PixelFormat::RGB5A1 },
    };
    return runConversion(findLoop(conversions, format), PixelFormat::I8, format, data, dataLen, outData, outDataLen);
}

PixelFormat Texture2D::convertAI88ToFormat(
    const unsigned char* data, ssize_t dataLen, PixelFormat format, unsigned char** outData, ssize_t* outDataLen)
{
    // A8 keeps only the alpha byte. I8 keeps the grey byte, because the intensity of a grey colour
    // is its own value. The named member converters run the same convertPixels loop as the inline
    // rows.
    static constexpr Conversion conversions[] = {
        { convertPixels<readAI88, 2, writeRGBA8888, 4>, PixelFormat::RGBA8888 },
        { convertPixels<readAI88, 2, writeRGB888, 3>, PixelFormat::RGB888 },
        { convertAI88ToRGB565, PixelFormat::RGB565 },
        { convertPixels<readAI88, 2, writeA8, 1>, PixelFormat::A8 },
        { convertPixels<readAI88, 2, writeI8, 1>, PixelFormat::I8 },
        { convertAI88ToRGBA4444, PixelFormat::RGBA4444 },
        { convertAI88ToRGB5A1, PixelFormat::RGB5A1 },
    };
    return runConversion(findLoop(conversions, format), PixelFormat::AI88, format, data, dataLen, outData, outDataLen);
}

PixelFormat Texture2D::convertRGB888ToFormat(
    const unsigned char* data, ssize_t dataLen, PixelFormat format, unsigned char** outData, ssize_t* outDataLen)
{
    // RGB888 reads as opaque, so the AI88, RGBA4444 and RGB5A1 targets get full alpha. There is no
    // A8 row, so an A8 request returns the data unchanged as RGB888.
    static constexpr Conversion conversions[] = {
        { convertRGB888ToRGBA8888, PixelFormat::RGBA8888 },
        { convertRGB888ToRGB565, PixelFormat::RGB565 },
        { convertRGB888ToI8, PixelFormat::I8 },
        { convertRGB888ToAI88, PixelFormat::AI88 },
        { convertRGB888ToRGBA4444, PixelFormat::RGBA4444 },
        { convertRGB888ToRGB5A1, PixelFormat::RGB5A1 },
    };
    return runConversion(
        findLoop(conversions, format), PixelFormat::RGB888, format, data, dataLen, outData, outDataLen);
}

PixelFormat Texture2D::convertRGBA8888ToFormat(
    const unsigned char* data, ssize_t dataLen, PixelFormat format, unsigned char** outData, ssize_t* outDataLen)
{
    // The RGB888 target drops alpha outright, with no blending against a background.
    static constexpr Conversion conversions[] = {
        { convertPixels<readRGBA8888, 4, writeRGB888, 3>, PixelFormat::RGB888 },
        { convertRGBA8888ToRGB565, PixelFormat::RGB565 },
        { convertPixels<readRGBA8888, 4, writeA8, 1>, PixelFormat::A8 },
        { convertRGBA8888ToI8, PixelFormat::I8 },
        { convertRGBA8888ToAI88, PixelFormat::AI88 },
        { convertRGBA8888ToRGBA4444, PixelFormat::RGBA4444 },
        { convertRGBA8888ToRGB5A1, PixelFormat::RGB5A1 },
    };
    return runConversion(
        findLoop(conversions, format), PixelFormat::RGBA8888, format, data, dataLen, outData, outDataLen);
}

// Each named converter from here on is one instantiation of convertPixels; its name only fixes
// which reader and writer pair runs.
void Texture2D::convertAI88ToRGB565(const unsigned char* data, ssize_t dataLen, unsigned char* outData)
{
    convertPixels<readAI88, 2, writeRGB565, 2>(data, dataLen, outData);
}

void Texture2D::convertAI88ToRGBA4444(const unsigned char* data, ssize_t dataLen, unsigned char* outData)
{
    convertPixels<readAI88, 2, writeRGBA4444, 2>(data, dataLen, outData);
}

void Texture2D::convertAI88ToRGB5A1(const unsigned char* data, ssize_t dataLen, unsigned char* outData)
{
    convertPixels<readAI88, 2, writeRGB5A1, 2>(data, dataLen, outData);
}

void Texture2D::convertRGB888ToRGBA8888(const unsigned char* data, ssize_t dataLen, unsigned char* outData)
{
    convertPixels<readRGB888, 3, writeRGBA8888, 4>(data, dataLen, outData);
}

void Texture2D::convertRGB888ToRGB565(const unsigned char* data, ssize_t dataLen, unsigned char* outData)
{
    convertPixels<readRGB888, 3, writeRGB565, 2>(data, dataLen, outData);
}

void Texture2D::convertRGBA8888ToRGB565(const unsigned char* data, ssize_t dataLen, unsigned char* outData)
{
    convertPixels<readRGBA8888, 4, writeRGB565, 2>(data, dataLen, outData);
}

void Texture2D::convertRGB888ToI8(const unsigned char* data, ssize_t dataLen, unsigned char* outData)
{
    convertPixels<readRGB888, 3, writeI8, 1>(data, dataLen, outData);
}

void Texture2D::convertRGBA8888ToI8(const unsigned char* data, ssize_t dataLen, unsigned char* outData)
{
    convertPixels<readRGBA8888, 4, writeI8, 1>(data, dataLen, outData);
}

void Texture2D::convertRGB888ToAI88(const unsigned char* data, ssize_t dataLen, unsigned char* outData)
{
    convertPixels<readRGB888, 3, writeAI88, 2>(data, dataLen, outData);
}

void Texture2D::convertRGBA8888ToAI88(const unsigned char* data, ssize_t dataLen, unsigned char* outData)
{
    convertPixels<readRGBA8888, 4, writeAI88, 2>(data, dataLen, outData);
}

void Texture2D::convertRGB888ToRGBA4444(const unsigned char* data, ssize_t dataLen, unsigned char* outData)
{
    convertPixels<readRGB888, 3, writeRGBA4444, 2>(data, dataLen, outData);
}

void Texture2D::convertRGBA8888ToRGBA4444(const unsigned char* data, ssize_t dataLen, unsigned char* outData)
{
    convertPixels<readRGBA8888, 4, writeRGBA4444, 2>(data, dataLen, outData);
}

void Texture2D::convertRGB888ToRGB5A1(const unsigned char* data, ssize_t dataLen, unsigned char* outData)
{
    convertPixels<readRGB888, 3, writeRGB5A1, 2>(data, dataLen, outData);
}

void Texture2D::convertRGBA8888ToRGB5A1(const unsigned char* data, ssize_t dataLen, unsigned char* outData)
{
    convertPixels<readRGBA8888, 4, writeRGB5A1, 2>(data, dataLen, outData);
}

} // namespace kite
