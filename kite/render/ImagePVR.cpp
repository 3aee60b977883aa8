// PVR files, versions 2 and 3: uncompressed pixels, PVRTC (decoded in software when the GPU lacks it)
// and, in version 3, ETC1 (always decoded).
#include "kite/core/Configuration.h"
#include "kite/render/Image.h"
#include "kite/render/ImageBytes.h"
#include "kite/render/decoders/ETC1.h"
#include "kite/render/decoders/PVRTC.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <map>
#include <string>

namespace kite {

namespace {

using namespace imagebytes;
using PixelFormat = Texture2D::PixelFormat;

constexpr size_t kHeaderSize = 52;
constexpr uint32_t kVersion3 = 0x03525650;

// Read by loading threads; set once at start-up.
std::atomic<bool> pvrHavePremultipliedAlpha { false };

// How a format's levels are laid out in the file.
enum class Layout { PIXELS, PVRTC_4BPP, PVRTC_2BPP, ETC1 };

struct StoredFormat {
    PixelFormat format;
    Layout layout;
};

const std::map<uint32_t, StoredFormat>& version2Formats()
{
    static const std::map<uint32_t, StoredFormat> formats = {
        { 0x10, { PixelFormat::RGBA4444, Layout::PIXELS } },
        { 0x11, { PixelFormat::RGB5A1, Layout::PIXELS } },
        { 0x12, { PixelFormat::RGBA8888, Layout::PIXELS } },
        { 0x13, { PixelFormat::RGB565, Layout::PIXELS } },
        { 0x15, { PixelFormat::RGB888, Layout::PIXELS } },
        { 0x16, { PixelFormat::I8, Layout::PIXELS } },
        { 0x17, { PixelFormat::AI88, Layout::PIXELS } },
        { 0x18, { PixelFormat::PVRTC2A, Layout::PVRTC_2BPP } },
        { 0x19, { PixelFormat::PVRTC4A, Layout::PVRTC_4BPP } },
        { 0x1A, { PixelFormat::BGRA8888, Layout::PIXELS } },
        { 0x1B, { PixelFormat::A8, Layout::PIXELS } },
    };
    return formats;
}

// Uncompressed version-3 formats name their channels in the low four bytes and give the channels'
// bit counts in the high four.
const std::map<uint64_t, StoredFormat>& version3Formats()
{
    static const std::map<uint64_t, StoredFormat> formats = {
        { 0, { PixelFormat::PVRTC2, Layout::PVRTC_2BPP } },
        { 1, { PixelFormat::PVRTC2A, Layout::PVRTC_2BPP } },
        { 2, { PixelFormat::PVRTC4, Layout::PVRTC_4BPP } },
        { 3, { PixelFormat::PVRTC4A, Layout::PVRTC_4BPP } },
        { 6, { PixelFormat::ETC, Layout::ETC1 } },
        { 0x0808080861726762ull, { PixelFormat::BGRA8888, Layout::PIXELS } },
        { 0x0808080861626772ull, { PixelFormat::RGBA8888, Layout::PIXELS } },
        { 0x0404040461626772ull, { PixelFormat::RGBA4444, Layout::PIXELS } },
        { 0x0105050561626772ull, { PixelFormat::RGB5A1, Layout::PIXELS } },
        { 0x0005060500626772ull, { PixelFormat::RGB565, Layout::PIXELS } },
        { 0x0008080800626772ull, { PixelFormat::RGB888, Layout::PIXELS } },
        { 0x0000000800000061ull, { PixelFormat::A8, Layout::PIXELS } },
        { 0x000000080000006cull, { PixelFormat::I8, Layout::PIXELS } },
        { 0x000008080000616cull, { PixelFormat::AI88, Layout::PIXELS } },
    };
    return formats;
}

// PVRTC needs at least 2 x 2 blocks of 8 bytes; ETC1 blocks are 4 x 4 pixels in 8 bytes; other
// formats store their pixels tightly.
bool levelBytes(const StoredFormat& stored, uint32_t width, uint32_t height, size_t& bytes)
{
    switch (stored.layout) {
    case Layout::PVRTC_4BPP:
        return blockLevelBytes(width, height, 4, 4, 2, 8, bytes);
    case Layout::PVRTC_2BPP:
        return blockLevelBytes(width, height, 8, 4, 2, 8, bytes);
    case Layout::ETC1:
        return blockLevelBytes(width, height, 4, 4, 0, 8, bytes);
    case Layout::PIXELS:
        return pixelLevelBytes(width, height, Texture2D::getBitsPerPixelForFormat(stored.format), bytes);
    }
    return false;
}

bool decodePVRTCLevel(const uint8_t* encoded, size_t encodedLength, uint8_t* decoded, size_t decodedLength, int width,
    int height, int mode)
{
    return pvrtcDecompress(encoded, encodedLength, width, height, decoded, decodedLength, PVRTCMode(mode));
}

bool decodeETC1Level(
    const uint8_t* encoded, size_t encodedLength, uint8_t* decoded, size_t decodedLength, int width, int height, int)
{
    return etc1DecodeImage(encoded, encodedLength, decoded, decodedLength, width, height, 3, size_t(width) * 3) == 0;
}

bool hasFormatRow(PixelFormat format)
{
    return Texture2D::getPixelFormatInfoMap().count(format) > 0;
}

bool supportsBGRA8888()
{
    Configuration* configuration = Configuration::getInstance();
    return configuration && configuration->supportsBGRA8888();
}

// The format a stored one is shown in on this device, or NONE when it cannot be shown here.
PixelFormat renderFormatFor(const StoredFormat& stored)
{
    if (stored.format == PixelFormat::BGRA8888 && !supportsBGRA8888())
        return PixelFormat::NONE;
    const PixelFormat renderFormat = Image::getDevicePixelFormat(stored.format);
    return hasFormatRow(renderFormat) ? renderFormat : PixelFormat::NONE;
}

bool validSides(uint32_t width, uint32_t height)
{
    return width > 0 && height > 0 && width <= INT_MAX && height <= INT_MAX;
}

} // namespace

void Image::setPvrPremultipliedAlpha(bool haveAlphaPremultiplied)
{
    pvrHavePremultipliedAlpha = haveAlphaPremultiplied;
}

bool Image::initWithPVRData(const unsigned char* data, ssize_t dataLen)
{
    if (initWithPVRv2Data(data, dataLen))
        return true;
    // Whatever the failed attempt set must not leak into (or leak from) the second one.
    resetPixels();
    std::string version2Refusal;
    version2Refusal.swap(_refusal);
    if (initWithPVRv3Data(data, dataLen))
        return true;
    // Why a file fails is told in the terms of the version it announces.
    if (dataLen >= ssize_t(kHeaderSize) && readLittleEndian32(data) != kVersion3)
        _refusal = version2Refusal;
    return false;
}

bool Image::initWithPVRv2Data(const unsigned char* data, ssize_t dataLen)
{
    if (!data || dataLen < ssize_t(kHeaderSize) || std::memcmp(data + 44, "PVR!", 4) != 0)
        return refuse("the PVR has no version 2 header");
    _hasPremultipliedAlpha = pvrHavePremultipliedAlpha;

    uint32_t height = readLittleEndian32(data + 4);
    uint32_t width = readLittleEndian32(data + 8);
    Configuration* configuration = Configuration::getInstance();
    const bool supportsNPOT = configuration && configuration->supportsNPOT();
    if (!validSides(width, height))
        return refuse("the PVR declares a size of %u x %u pixels", width, height);
    if (!supportsNPOT && (!isPowerOfTwo(width) || !isPowerOfTwo(height)))
        return refuse("the PVR is %u x %u pixels, and this GPU takes only powers of two", width, height);

    const uint32_t type = readLittleEndian32(data + 16) & 0xFF;
    auto found = version2Formats().find(type);
    if (found == version2Formats().end())
        return refuse("the PVR's pixel type 0x%02x is not read", type);
    const StoredFormat& stored = found->second;
    const PixelFormat renderFormat = renderFormatFor(stored);
    if (renderFormat == PixelFormat::NONE)
        return refuse("the PVR's pixel type 0x%02x cannot be shown on this GPU", type);

    // The header's data length must be there: a file cut short is refused, not read past its end.
    const size_t available = size_t(dataLen) - kHeaderSize;
    const uint32_t declaredLength = readLittleEndian32(data + 20);
    if (declaredLength > available)
        return refuse("the PVR declares %u bytes of pixels and holds %zu", declaredLength, available);
    const uint8_t* payload = data + kHeaderSize;
    std::vector<CompressedLevel> levels;
    for (size_t offset = 0; offset < declaredLength && levels.size() < size_t(MIPMAP_MAX);) {
        size_t length = 0;
        if (!levelBytes(stored, width, height, length) || length > declaredLength - offset) {
            return refuse(
                "the PVR's pixels end before its level %zu (%u x %u pixels) does", levels.size(), width, height);
        }
        levels.push_back({ int(width), int(height), offset, length });
        offset += length;
        width = halveSide(width);
        height = halveSide(height);
    }

    _renderFormat = renderFormat;
    if (renderFormat == stored.format)
        return keepLevelsAsStored(payload, levels);
    const PVRTCMode mode = stored.layout == Layout::PVRTC_2BPP ? PVRTCMode::TWO_BPP : PVRTCMode::FOUR_BPP;
    return decodeLevels(payload, levels, 4, decodePVRTCLevel, int(mode));
}

bool Image::initWithPVRv3Data(const unsigned char* data, ssize_t dataLen)
{
    if (!data || dataLen < ssize_t(kHeaderSize) || readLittleEndian32(data) != kVersion3)
        return refuse("the PVR has no version 3 header");

    const uint64_t pixelFormat = readLittleEndian64(data + 8);
    auto found = version3Formats().find(pixelFormat);
    if (found == version3Formats().end())
        return refuse("the PVR's pixel format 0x%llx is not read", static_cast<unsigned long long>(pixelFormat));
    const StoredFormat& stored = found->second;
    const PixelFormat renderFormat = renderFormatFor(stored);
    if (renderFormat == PixelFormat::NONE) {
        return refuse(
            "the PVR's pixel format 0x%llx cannot be shown on this GPU", static_cast<unsigned long long>(pixelFormat));
    }

    _hasPremultipliedAlpha = (readLittleEndian32(data + 4) & 0x02) != 0;
    uint32_t height = readLittleEndian32(data + 24);
    uint32_t width = readLittleEndian32(data + 28);
    if (!validSides(width, height))
        return refuse("the PVR declares a size of %u x %u pixels", width, height);
    const uint32_t metadataLength = readLittleEndian32(data + 48);
    const uint64_t payloadOffset = uint64_t(kHeaderSize) + metadataLength;
    if (payloadOffset > uint64_t(dataLen))
        return refuse("the PVR declares %u bytes of metadata, past the end of the file", metadataLength);
    const uint8_t* payload = data + payloadOffset;
    const size_t available = size_t(dataLen) - size_t(payloadOffset);
    // A count of 0 still has the full-size level, which must be there like any other.
    const uint32_t levelCount = storedLevelCount(readLittleEndian32(data + 44), MIPMAP_MAX);
    // Each level holds every surface of a texture array and every face of a cube map in turn; the
    // image is the first face of the first surface, so a level spans all of them but keeps one.
    const uint64_t copies
        = uint64_t(std::max(readLittleEndian32(data + 36), 1u)) * std::max(readLittleEndian32(data + 40), 1u);
    const auto sizeLevel = [&stored, copies](uint32_t levelWidth, uint32_t levelHeight, size_t& bytes) {
        size_t one = 0;
        return levelBytes(stored, levelWidth, levelHeight, one) && !__builtin_mul_overflow(one, copies, &bytes);
    };
    std::vector<CompressedLevel> levels;
    if (!layOutLevels(width, height, levelCount, sizeLevel, 0, available, levels))
        return false;
    for (CompressedLevel& level : levels)
        level.length /= copies;

    _renderFormat = renderFormat;
    if (renderFormat == stored.format)
        return keepLevelsAsStored(payload, levels);
    if (stored.layout == Layout::ETC1)
        return decodeLevels(payload, levels, 3, decodeETC1Level, 0);
    const PVRTCMode mode = stored.layout == Layout::PVRTC_2BPP ? PVRTCMode::TWO_BPP : PVRTCMode::FOUR_BPP;
    return decodeLevels(payload, levels, 4, decodePVRTCLevel, int(mode));
}

} // namespace kite
