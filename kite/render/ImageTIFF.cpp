// TIFF through libtiff's RGBA reader, over client I/O on a memory buffer.
#include "kite/render/Image.h"
#include "kite/render/ImageBytes.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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

// libtiff's first error is kept for the refusal; nothing is printed.
int tiffKeepError(TIFF*, void* firstError, const char*, const char* format, va_list args)
{
    auto* kept = static_cast<std::string*>(firstError);
    if (kept->empty()) {
        char message[256];
        std::vsnprintf(message, sizeof message, format, args);
        *kept = message;
    }
    return 1;
}

int tiffIgnoreWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// Why a libtiff step failed: libtiff's reason, or the step when libtiff gave none (some of its decoders
// fail without a word), so that a refusal always says why.
std::string libtiffReason(const std::string& libraryError, const char* step)
{
    if (!libraryError.empty())
        return "libtiff: " + libraryError;
    return std::string("libtiff gave no reason while ") + step;
}

struct TiffHandles {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFF* tiff = nullptr;
    // libtiff's RGBA reader over the file, once begun.
    TIFFRGBAImage rgba {};
    bool rgbaBegun = false;

    ~TiffHandles()
    {
        if (rgbaBegun)
            TIFFRGBAImageEnd(&rgba);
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
        return refuse("the TIFF is empty");
    TiffHandles handles;
    if (!handles.options)
        return refuse("no memory for the TIFF decoder");
    std::string libraryError;
    TIFFOpenOptionsSetErrorHandlerExtR(handles.options, tiffKeepError, &libraryError);
    TIFFOpenOptionsSetWarningHandlerExtR(handles.options, tiffIgnoreWarning, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(handles.options, kMaxLibraryAllocation);
    TiffSource source { data, toff_t(dataLen), 0 };
    handles.tiff = TIFFClientOpenExt("file.tif", "r", &source, tiffReadProc, tiffWriteProc, tiffSeekProc, tiffCloseProc,
        tiffSizeProc, tiffMapProc, tiffUnmapProc, handles.options);
    if (!handles.tiff)
        return refuse(
            "the TIFF does not open (%s)", libtiffReason(libraryError, "reading its first directory").c_str());

    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(handles.tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(handles.tiff, TIFFTAG_IMAGELENGTH, &height);
    if (width == 0 || height == 0)
        return refuse("the TIFF declares an empty size");
    if (imagebytes::tooLargeToDecode(width, height))
        return refuse("%s", imagebytes::oversizeRefusal("TIFF", width, height).c_str());

    // libtiff's RGBA reader, in the steps of TIFFReadRGBAImageOriented so that a refusal can name the one
    // that failed: whether it takes the file, then the strips or tiles read into the pixels. Stopping on
    // the first error keeps a damaged file from passing as an image.
    char unreadable[1024] = "";
    if (!TIFFRGBAImageOK(handles.tiff, unreadable) || !TIFFRGBAImageBegin(&handles.rgba, handles.tiff, 1, unreadable))
        return refuse("the TIFF does not decode (%s)", libtiffReason(unreadable, "setting up its RGBA decode").c_str());
    handles.rgbaBegun = true;
    handles.rgba.req_orientation = ORIENTATION_TOPLEFT;

    const size_t bytes = size_t(width) * height * 4;
    _renderFormat = Texture2D::PixelFormat::RGBA8888;
    _width = int(width);
    _height = int(height);
    _data = static_cast<unsigned char*>(std::malloc(bytes));
    if (!_data)
        return refuse("no memory for the TIFF's %zu bytes of pixels", bytes);
    _dataLen = ssize_t(bytes);
    // The reader writes each pixel as one 32-bit word R | G << 8 | B << 16 | A << 24, which on this
    // little-endian machine is the bytes R, G, B, A, with colours premultiplied.
    const char* reading = TIFFIsTiled(handles.tiff) ? "reading its tiles" : "reading its strips";
    if (!TIFFRGBAImageGet(&handles.rgba, reinterpret_cast<uint32_t*>(_data), width, height))
        return refuse("the TIFF does not decode (%s)", libtiffReason(libraryError, reading).c_str());
    _hasPremultipliedAlpha = true;
    return true;
}

} // namespace kite
