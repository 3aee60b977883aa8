// TIFF through libtiff's RGBA reader, over client I/O on a memory buffer.
#include "kite/render/Image.h"
#include "kite/render/ImageBytes.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tiffio.h>

namespace kite {

namespace {

// A single allocation libtiff may make for its own buffers (strips, tiles, directories).
constexpr tmsize_t kMaxLibraryAllocation = 256 * 1024 * 1024;

struct TiffSource {
    const unsigned char* data;
    toff_t size;
    toff_t offset;
};

// A read that would pass the end reads nothing.
tmsize_t tiffReadProc(thandle_t handle, void* buffer, tmsize_t size)
{
    auto* source = static_cast<TiffSource*>(handle);
    if (size <= 0 || toff_t(size) > source->size - source->offset)
        return 0;
    std::memcpy(buffer, source->data + source->offset, size_t(size));
    source->offset += toff_t(size);
    return size;
}

tmsize_t tiffWriteProc(thandle_t, void*, tmsize_t)
{
    return 0;
}

// Offsets from the current position or the end come as two's-complement values, so unsigned
// wrap-around gives the target. A target outside the data is refused and the position kept.
toff_t tiffSeekProc(thandle_t handle, toff_t offset, int whence)
{
    auto* source = static_cast<TiffSource*>(handle);
    toff_t base = whence == SEEK_CUR ? source->offset : whence == SEEK_END ? source->size : 0;
    toff_t target = base + offset;
    if (target >= source->size)
        return toff_t(-1);
    source->offset = target;
    return target;
}

int tiffCloseProc(thandle_t)
{
    return 0;
}

toff_t tiffSizeProc(thandle_t handle)
{
    return static_cast<TiffSource*>(handle)->size;
}

// The data is already in memory: libtiff may read it in place, as it does with a mapped file. Some
// tiled files only decode this way.
int tiffMapProc(thandle_t handle, void** base, toff_t* size)
{
    auto* source = static_cast<TiffSource*>(handle);
    *base = const_cast<unsigned char*>(source->data);
    *size = source->size;
    return 1;
}

// Nothing was mapped, so nothing is released.
void tiffUnmapProc(thandle_t, void*, toff_t) { }

// Failures are reported by the result alone: libtiff's messages are swallowed.
int tiffSilence(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct TiffHandles {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFF* tiff = nullptr;

    ~TiffHandles()
    {
        if (tiff)
            TIFFClose(tiff);
        if (options)
            TIFFOpenOptionsFree(options);
    }
};

} // namespace

bool Image::initWithTiffData(const unsigned char* data, ssize_t dataLen)
{
    if (!data || dataLen <= 0)
        return false;
    TiffHandles handles;
    if (!handles.options)
        return false;
    TIFFOpenOptionsSetErrorHandlerExtR(handles.options, tiffSilence, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(handles.options, tiffSilence, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(handles.options, kMaxLibraryAllocation);
    TiffSource source { data, toff_t(dataLen), 0 };
    handles.tiff = TIFFClientOpenExt("file.tif", "r", &source, tiffReadProc, tiffWriteProc, tiffSeekProc, tiffCloseProc,
        tiffSizeProc, tiffMapProc, tiffUnmapProc, handles.options);
    if (!handles.tiff)
        return false;

    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(handles.tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(handles.tiff, TIFFTAG_IMAGELENGTH, &height);
    if (width == 0 || height == 0 || width > imagebytes::kMaxDecodedSide || height > imagebytes::kMaxDecodedSide)
        return false;

    const size_t bytes = size_t(width) * height * 4;
    _renderFormat = Texture2D::PixelFormat::RGBA8888;
    _width = int(width);
    _height = int(height);
    _data = static_cast<unsigned char*>(std::malloc(bytes));
    if (!_data)
        return false;
    _dataLen = ssize_t(bytes);
    // The reader writes each pixel as one 32-bit word R | G << 8 | B << 16 | A << 24, which on this
    // little-endian machine is the bytes R, G, B, A, with colours premultiplied. Stopping on the first
    // error keeps a damaged file from passing as an image.
    if (!TIFFReadRGBAImageOriented(
            handles.tiff, width, height, reinterpret_cast<uint32_t*>(_data), ORIENTATION_TOPLEFT, 1))
        return false;
    _hasPremultipliedAlpha = true;
    return true;
}

} // namespace kite
