// DDS files of S3TC (DXT1, DXT3, DXT5) blocks.
#include "kite/core/Configuration.h"
#include "kite/render/Image.h"
#include "kite/render/ImageBytes.h"
#include "kite/render/decoders/S3TC.h"

#include <cstring>

namespace kite {

namespace {

using namespace imagebytes;
using PixelFormat = Texture2D::PixelFormat;

// Offsets are counted from the file's first byte, so the block data of the first level starts
// right at kHeaderSize.
constexpr size_t kHeaderSize = 128;
constexpr size_t kHeightOffset = 12;
constexpr size_t kWidthOffset = 16;
constexpr size_t kMipmapCountOffset = 28;
constexpr size_t kFourCCOffset = 84;

// One accepted block format: the four characters expected at kFourCCOffset, the decoder mode, the
// bytes per 4 x 4 block, and the format kept when the GPU takes the blocks as stored.
struct S3TCKind {
    const char* fourCC;
    S3TCDecodeFlag mode;
    size_t blockBytes;
    PixelFormat format;
};

const S3TCKind kKinds[] = {
    { "DXT1", S3TCDecodeFlag::DXT1, 8, PixelFormat::S3TC_DXT1 },
    { "DXT3", S3TCDecodeFlag::DXT3, 16, PixelFormat::S3TC_DXT3 },
    { "DXT5", S3TCDecodeFlag::DXT5, 16, PixelFormat::S3TC_DXT5 },
};

// Exactly four bytes are compared, so the file's code needs no terminator; any other code gives
// null, which the caller refuses.
const S3TCKind* findKind(const unsigned char* fourCC)
{
    for (const S3TCKind& kind : kKinds) {
        if (std::memcmp(fourCC, kind.fourCC, 4) == 0)
            return &kind;
    }
    return nullptr;
}

// Fits s3tcDecode to the shape loadBlockLevels calls, which carries the mode as an int; it is cast
// back to S3TCDecodeFlag here.
bool decodeS3TCLevel(const uint8_t* encoded, size_t encodedLength, uint8_t* decoded, size_t decodedLength, int width,
    int height, int mode)
{
    return s3tcDecode(encoded, encodedLength, decoded, decodedLength, width, height, S3TCDecodeFlag(mode));
}

} // namespace

bool Image::initWithS3TCData(const unsigned char* data, ssize_t dataLen)
{
    // This size check comes first because the fourCC, width, height and level count are all read
    // from inside the header.
    if (!data || dataLen < ssize_t(kHeaderSize))
        return refuse("the DDS ends inside its %zu-byte header", kHeaderSize);
    // Other block formats would decode to nothing: they are refused rather than shown blank.
    const S3TCKind* kind = findKind(data + kFourCCOffset);
    if (!kind)
        return refuse("the DDS's block format is none of DXT1, DXT3 and DXT5");
    Configuration* configuration = Configuration::getInstance();
    // The gap is 0 because DDS levels follow one another directly. Without a Configuration the GPU
    // is taken not to read S3TC, so the blocks are decoded.
    return loadBlockLevels({ readLittleEndian32(data + kWidthOffset), readLittleEndian32(data + kHeightOffset),
        readLittleEndian32(data + kMipmapCountOffset), kind->blockBytes, 0, data + kHeaderSize,
        size_t(dataLen) - kHeaderSize, configuration && configuration->supportsS3TC(), kind->format, decodeS3TCLevel,
        int(kind->mode) });
}

} // namespace kite
