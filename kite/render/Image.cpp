/*
 * Turns the bytes of an image file into pixels and mip levels for a texture. initFromFile and
 * setFilePathAndLoad read the whole file and pass it to loadFileData, which logs the refusal on
 * failure. initFromMemory resets the image, unwraps a KTZ container or gzip, and hands the plain
 * bytes to decode, which picks a loader from the leading signature. Every failure goes through
 * refuse, which keeps only the first reason, so a loader's precise message is never overwritten by
 * a caller's general one. Pixel memory comes from malloc and is released with free.
 */
#include "kite/render/Image.h"

#include "kite/core/Configuration.h"
#include "kite/core/Data.h"
#include "kite/core/FileUtils.h"
#include "kite/core/Log.h"
#include "kite/core/ZipUtils.h"
#include "kite/render/ImageBytes.h"
#include "kite/render/decoders/ETC1.h"
#include "kite/render/decoders/ImageByteCount.h"
#include "kite/render/decoders/TGA.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kite {

namespace {

using PixelFormat = Texture2D::PixelFormat;

// Where the inflate buffer starts; it doubles as more comes out.
constexpr ssize_t kInflateHint = 256 * 1024;

// Lets a unique_ptr release malloc'd buffers with free on every early return.
struct FreeDeleter {
    void operator()(unsigned char* bytes) const { std::free(bytes); }
};
using MallocBuffer = std::unique_ptr<unsigned char, FreeDeleter>;

// Every caller checks dataLen before this, because memcmp reads all length bytes.
bool startsWith(const unsigned char* data, const char* text, size_t length)
{
    return std::memcmp(data, text, length) == 0;
}

bool isPng(const unsigned char* data, ssize_t dataLen)
{
    static const unsigned char signature[] = { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A };
    return dataLen >= 9 && std::memcmp(data, signature, sizeof(signature)) == 0;
}

bool isJpg(const unsigned char* data, ssize_t dataLen)
{
    return dataLen >= 5 && data[0] == 0xFF && data[1] == 0xD8;
}

bool isTiff(const unsigned char* data, ssize_t dataLen)
{
    // Both byte orders are accepted: the next two bytes are checked in the order the first two
    // letters announce.
    return dataLen >= 5
        && ((startsWith(data, "II", 2) && data[2] == 0x2A && data[3] == 0x00)
            || (startsWith(data, "MM", 2) && data[2] == 0x00 && data[3] == 0x2A));
}

bool isWebp(const unsigned char* data, ssize_t dataLen)
{
    return dataLen >= 13 && startsWith(data, "RIFF", 4) && startsWith(data + 8, "WEBP", 4);
}

bool isPvr(const unsigned char* data, ssize_t dataLen)
{
    // Version 2 files carry their tag at offset 44 and version 3 files carry theirs at offset 0;
    // either one is accepted.
    return dataLen >= 52 && (startsWith(data + 44, "PVR!", 4) || startsWith(data, "PVR\x03", 4));
}

bool isS3tc(const unsigned char* data, ssize_t dataLen)
{
    return dataLen >= 4 && startsWith(data, "DDS", 3);
}

bool isAtitc(const unsigned char* data, ssize_t dataLen)
{
    // The KTX tag is matched from the second byte on; the first byte is not compared.
    return dataLen >= 4 && startsWith(data + 1, "KTX", 3);
}

// The reason as one line a terminal shows as it is, whatever a library put in its message (libtiff
// breaks some of its messages into indented lines): each run of spaces, line breaks, other control
// characters and bytes outside ASCII becomes one space.
std::string oneLine(const char* reason)
{
    std::string line;
    // Trace: "bad\n   header" gives "bad header". Leading blanks are dropped because nothing is
    // added while line is empty; a trailing run still leaves one space at the end. Bytes at 0x80
    // and above fail the test whether char is signed or not.
    for (const char* c = reason; *c; ++c) {
        const bool visible = *c > ' ' && *c < 0x7F;
        if (visible)
            line += *c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    return line;
}

}  // namespace

Image::Image() = default;

Image::~Image()
{
    std::free(_data);
}

void Image::resetPixels()
{
    std::free(_data);
    _data = nullptr;
    _dataLen = 0;
    _width = _height = 0;
    for (MipmapInfo& level : _mipmaps)
        level = MipmapInfo();
    _numberOfMipmaps = 0;
    _renderFormat = PixelFormat::NONE;
    // The premultiplied flag returns to true, the value a new image starts with.
    _hasPremultipliedAlpha = true;
}

bool Image::refuse(const char* format, ...)
{
    // Only the first reason is kept: a loader refuses with the details, and a later generic
    // refusal from a caller returns false without replacing it.
    if (!_refusal.empty())
        return false;
    char why[512];
    va_list args;
    va_start(args, format);
    // vsnprintf truncates to 511 characters plus the terminator, so a long library message cannot
    // overrun why.
    std::vsnprintf(why, sizeof why, format, args);
    va_end(args);
    _refusal = oneLine(why);
    return false;
}

const char* Image::formatName() const
{
    switch (_fileType) {
    case Format::JPG:
        return "JPEG";
    case Format::PNG:
        return "PNG";
    case Format::TIFF:
        return "TIFF";
    case Format::WEBP:
        return "WebP";
    case Format::PVR:
        return "PVR";
    case Format::ETC:
        return "PKM";
    case Format::S3TC:
        return "DDS";
    case Format::ATITC:
        return "KTX";
    case Format::TGA:
        return "TGA";
    default:
        return "image";
    }
}

bool Image::initFromFile(const std::string& path)
{
    FileUtils* fileUtils = FileUtils::getInstance();
    if (!fileUtils)
        return false;
    // The resolved path is stored before reading, so the log line in loadFileData names the file
    // that was actually tried.
    _filePath = fileUtils->fullPathForFilename(path);
    Data data = fileUtils->getDataFromFile(_filePath);
    return loadFileData(data.getBytes(), data.getSize());
}

bool Image::setFilePathAndLoad(const std::string& fullPath)
{
    // A full path is read as it is, without the resolver's state: the texture cache's loading
    // thread calls this.
    _filePath = fullPath;
    Data data = FileUtils::getDataFromFullPath(_filePath);
    return loadFileData(data.getBytes(), data.getSize());
}

bool Image::loadFileData(const unsigned char* data, ssize_t dataLen)
{
    if (initFromMemory(data, dataLen))
        return true;
    // The image is the one floor that knows why; the texture cache and the nodes above it stay quiet.
    log("Image: cannot read \"%s\": %s", _filePath.c_str(), _refusal.c_str());
    return false;
}

bool Image::initFromMemory(const unsigned char* data, ssize_t dataLen)
{
    // Each load starts from an empty image and an empty refusal, so a failure leaves no pixels
    // from an earlier load and refuse is free to record this one.
    resetPixels();
    _fileType = Format::UNKNOWN;
    _refusal.clear();
    if (!data || dataLen < 1)
        return refuse("the file is empty or cannot be read");

    unsigned char* unpacked = nullptr;
    ssize_t unpackedLen = 0;
    const bool inContainer = ZipUtils::isKTZBuffer(data, dataLen);
    if (inContainer) {
        // An enciphered container is deciphered in place: work on a copy, not on the caller's bytes.
        MallocBuffer container(static_cast<unsigned char*>(std::malloc(size_t(dataLen))));
        if (!container)
            return refuse("no memory for a copy of its KTZ container");
        std::memcpy(container.get(), data, size_t(dataLen));
        // The copy is freed when this block ends; the buffer written to unpacked is owned below.
        unpackedLen = ZipUtils::inflateKTZBuffer(container.get(), dataLen, &unpacked);
    } else if (ZipUtils::isGZipBuffer(data, dataLen)) {
        // Output starts at kInflateHint bytes and is capped at kMaxInflatedBytes, so a small file
        // that inflates hugely is refused rather than allowed to exhaust memory.
        if (ZipUtils::inflateMemoryWithHint(
                data, dataLen, &unpacked, &unpackedLen, kInflateHint, imagebytes::kMaxInflatedBytes)
            != 0)
            return refuse("its gzip data does not inflate, or inflates past %zu bytes", imagebytes::kMaxInflatedBytes);
    } else {
        // The data has neither wrapper, so the caller's bytes go straight to decode and are only
        // read.
        return decode(data, dataLen);
    }
    // owner frees the inflated buffer on every path below, including a zero-length result where
    // unpacked is still set.
    MallocBuffer owner(unpacked);
    if (!unpacked || unpackedLen <= 0)
        return refuse(inContainer ? "its KTZ container does not unpack" : "its gzip data inflates to nothing");
    return decode(unpacked, unpackedLen);
}

bool Image::decode(const unsigned char* data, ssize_t dataLen)
{
    // _fileType is set before the loader runs, so formatName in the loader's refusals names the
    // detected format.
    _fileType = detectFormat(data, dataLen);
    switch (_fileType) {
    case Format::PNG:
        return initWithPngData(data, dataLen);
    case Format::JPG:
        return initWithJpgData(data, dataLen);
    case Format::TIFF:
        return initWithTiffData(data, dataLen);
    case Format::WEBP:
        return initWithWebpData(data, dataLen);
    case Format::PVR:
        return initWithPVRData(data, dataLen);
    case Format::ETC:
        return initWithETCData(data, dataLen);
    case Format::S3TC:
        return initWithS3TCData(data, dataLen);
    case Format::ATITC:
        return initWithATITCData(data, dataLen);
    default:
        return initWithUnrecognisedData(data, dataLen);
    }
}

Image::Format Image::detectFormat(const unsigned char* data, ssize_t dataLen)
{
    if (!data)
        return Format::UNKNOWN;
    if (isPng(data, dataLen))
        return Format::PNG;
    if (isJpg(data, dataLen))
        return Format::JPG;
    if (isTiff(data, dataLen))
        return Format::TIFF;
    if (isWebp(data, dataLen))
        return Format::WEBP;
    if (isPvr(data, dataLen))
        return Format::PVR;
    // PKM has no cheap tag test here; etc1PkmIsValid checks the header, and dataLen > 0 keeps the
    // conversion to size_t from wrapping.
    if (dataLen > 0 && etc1PkmIsValid(data, size_t(dataLen)))
        return Format::ETC;
    if (isS3tc(data, dataLen))
        return Format::S3TC;
    if (isAtitc(data, dataLen))
        return Format::ATITC;
    return Format::UNKNOWN;
}

bool Image::initWithRawRGBA(
    const unsigned char* data, ssize_t dataLen, int width, int height, int bitsPerComponent, bool preMulti)
{
    resetPixels();
    _refusal.clear();
    size_t bytes = 0;
    // imageByteCount gives width x height x 4 and returns false when that does not fit; 4096 x
    // 4096 needs 67108864 bytes. A negative dataLen is rejected before it is converted to size_t.
    if (!data || width <= 0 || height <= 0 || !imageByteCount(width, height, 4, bytes) || dataLen < 0
        || size_t(dataLen) < bytes)
        return refuse("%zd bytes are no %d x %d RGBA8888 pixels", dataLen, width, height);
    _data = static_cast<unsigned char*>(std::malloc(bytes));
    if (!_data)
        return refuse("no memory for %zu bytes of pixels", bytes);
    // Only the first width x height x 4 bytes are copied; any bytes past them are ignored.
    std::memcpy(_data, data, bytes);
    _dataLen = ssize_t(bytes);
    _width = width;
    _height = height;
    _renderFormat = PixelFormat::RGBA8888;
    _hasPremultipliedAlpha = preMulti;
    return true;
}

bool Image::isCompressed() const
{
    const Texture2D::PixelFormatInfoMap& table = Texture2D::getPixelFormatInfoMap();
    // A format missing from the table counts as not compressed.
    auto row = table.find(_renderFormat);
    return row != table.end() && row->second.compressed;
}

PixelFormat Image::getDevicePixelFormat(PixelFormat format)
{
    // Without a Configuration instance, compressed formats are treated as unsupported and mapped
    // to their decoded fallback.
    Configuration* configuration = Configuration::getInstance();
    switch (format) {
    case PixelFormat::PVRTC2:
    case PixelFormat::PVRTC2A:
    case PixelFormat::PVRTC4:
    case PixelFormat::PVRTC4A:
        return configuration && configuration->supportsPVRTC() ? format : PixelFormat::RGBA8888;
    case PixelFormat::ETC:
        return configuration && configuration->supportsETC() ? format : PixelFormat::RGB888;
    default:
        return format;
    }
}

void Image::premultipliedAlpha()
{
    // i + 3 < _dataLen stops before a partial trailing pixel: with _dataLen 10, only the pixels at
    // 0 and 4 change.
    for (ssize_t i = 0; i + 3 < _dataLen; i += 4) {
        unsigned char* pixel = _data + i;
        // Weighting by a + 1 and shifting by 8 keeps full alpha exact: c = 200 with a = 255 gives
        // 200 x 256 >> 8 = 200, a = 128 gives 25800 >> 8 = 100, and a = 0 gives 0.
        const unsigned alphaWeight = pixel[3] + 1u;
        pixel[0] = static_cast<unsigned char>((pixel[0] * alphaWeight) >> 8);
        pixel[1] = static_cast<unsigned char>((pixel[1] * alphaWeight) >> 8);
        pixel[2] = static_cast<unsigned char>((pixel[2] * alphaWeight) >> 8);
    }
    _hasPremultipliedAlpha = true;
}

}  // namespace kite
