// KTX files of ATC blocks.
#include "kite/core/Configuration.h"
#include "kite/render/Image.h"
#include "kite/render/ImageBytes.h"
#include "kite/render/decoders/ATITC.h"

namespace kite {

namespace {

using namespace imagebytes;
using PixelFormat = Texture2D::PixelFormat;

// Offsets are counted from the file's first byte. The header ends at kHeaderSize and is followed
// by key-value data of the length stored at kKeyValueLengthOffset.
constexpr size_t kInternalFormatOffset = 28;
constexpr size_t kWidthOffset = 36;
constexpr size_t kHeightOffset = 40;
constexpr size_t kMipmapCountOffset = 56;
constexpr size_t kKeyValueLengthOffset = 60;
constexpr size_t kHeaderSize = 64;
// Each level is preceded by its 4-byte size.
constexpr size_t kLevelSizeField = 4;

// One accepted ATC format, matched on the glInternalFormat field, with its decoder mode, bytes per
// 4 x 4 block and the format kept when the GPU takes the blocks.
struct ATCKind {
    uint32_t glInternalFormat;
    ATITCDecodeFlag mode;
    size_t blockBytes;
    PixelFormat format;
};

// ATC RGB takes 8 bytes a block, and the two alpha kinds take 16, so a 16 x 16 level is 128 or 256
// bytes.
const ATCKind kKinds[] = {
    { 0x87EE, ATITCDecodeFlag::ATC_INTERPOLATED_ALPHA, 16, PixelFormat::ATC_INTERPOLATED_ALPHA },
    { 0x8C93, ATITCDecodeFlag::ATC_EXPLICIT_ALPHA, 16, PixelFormat::ATC_EXPLICIT_ALPHA },
    { 0x8C92, ATITCDecodeFlag::ATC_RGB, 8, PixelFormat::ATC_RGB },
};

// Any other internal format gives null, which the caller refuses.
const ATCKind* findKind(uint32_t glInternalFormat)
{
    for (const ATCKind& kind : kKinds) {
        if (kind.glInternalFormat == glInternalFormat)
            return &kind;
    }
    return nullptr;
}

// Fits atitcDecode to the shape loadBlockLevels calls, casting the int mode back to
// ATITCDecodeFlag.
bool decodeATCLevel(const uint8_t* encoded, size_t encodedLength, uint8_t* decoded, size_t decodedLength, int width,
    int height, int mode)
{
    return atitcDecode(encoded, encodedLength, decoded, decodedLength, width, height, ATITCDecodeFlag(mode));
}

} // namespace

bool Image::initWithATITCData(const unsigned char* data, ssize_t dataLen)
{
    if (!data || dataLen < ssize_t(kHeaderSize))
        return refuse("the KTX ends inside its %zu-byte header", kHeaderSize);
    // A KTX of another internal format would decode to nothing: it is refused.
    const uint32_t internalFormat = readLittleEndian32(data + kInternalFormatOffset);
    const ATCKind* kind = findKind(internalFormat);
    if (!kind)
        return refuse("the KTX's internal format 0x%x is not one of ATC", internalFormat);
    // The first level's size field is skipped with the header; the payload starts at its pixels.
    const uint32_t keyValueLength = readLittleEndian32(data + kKeyValueLengthOffset);
    // The sum is taken in 64 bits so a forged length cannot wrap. For example, 0xFFFFFFF0 plus 68
    // would pass a 32-bit check, but here it gives 4294967364, which exceeds dataLen and is
    // refused.
    const uint64_t payloadOffset = uint64_t(kHeaderSize) + keyValueLength + kLevelSizeField;
    // Once this check passes, dataLen minus payloadOffset below cannot wrap.
    if (payloadOffset > uint64_t(dataLen))
        return refuse("the KTX declares %u bytes of key-value data, past the end of the file", keyValueLength);
    Configuration* configuration = Configuration::getInstance();
    // The gap of kLevelSizeField steps over the size field before each later level. Those fields
    // are never read: level sizes come from block arithmetic alone.
    return loadBlockLevels({ readLittleEndian32(data + kWidthOffset), readLittleEndian32(data + kHeightOffset),
        readLittleEndian32(data + kMipmapCountOffset), kind->blockBytes, kLevelSizeField, data + payloadOffset,
        size_t(dataLen) - size_t(payloadOffset), configuration && configuration->supportsATITC(), kind->format,
        decodeATCLevel, int(kind->mode) });
}

} // namespace kite
