// Feeds arbitrary bytes to the compressed-texture decoders and the TGA reader. The first four bytes
// choose the decoder, the image size and how the output is sized; the rest is the encoded data. Output
// buffers are exactly as long as the decoder is told, so a write past them is caught by
// AddressSanitizer, and a decoder that accepts a buffer shorter than its image stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "kite/render/decoders/ATITC.h"
#include "kite/render/decoders/ETC1.h"
#include "kite/render/decoders/PVRTC.h"
#include "kite/render/decoders/S3TC.h"
#include "kite/render/decoders/TGA.h"

namespace {

constexpr int kMaxSide = 70;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// The full output size, less 0 to 3 bytes: a short buffer must be refused.
std::vector<uint8_t> outputFor(size_t needed, uint8_t control)
{
    size_t shortBy = control & 3;
    return std::vector<uint8_t>(needed > shortBy ? needed - shortBy : 0);
}

void fuzzColourBlocks(int decoder, const uint8_t* encoded, size_t length, int width, int height, uint8_t control)
{
    size_t needed = size_t(width) * height * 4;
    std::vector<uint8_t> out = outputFor(needed, control);
    bool decoded = decoder < 3 ? kite::s3tcDecode(encoded, length, out.data(), out.size(), width, height,
                                                  kite::S3TCDecodeFlag(1 + 2 * decoder))
                               : kite::atitcDecode(encoded, length, out.data(), out.size(), width, height,
                                                   kite::ATITCDecodeFlag(1 + 2 * (decoder - 3)));
    require(!decoded || out.size() >= needed);
}

void fuzzEtc1(const uint8_t* encoded, size_t length, int width, int height, uint8_t control)
{
    int pixelSize = control & 4 ? 2 : 3;
    size_t stride = size_t(width) * pixelSize + (control >> 4);
    // An empty image writes nothing, whatever its stride.
    size_t needed = width == 0 || height == 0 ? 0 : (height - 1) * stride + size_t(width) * pixelSize;
    std::vector<uint8_t> out = outputFor(needed, control);
    int result = kite::etc1DecodeImage(encoded, length, out.data(), out.size(), width, height, pixelSize, stride);
    require(result == -1 || out.size() >= needed);

    // The PKM header readers on the same bytes, whatever their length.
    volatile bool valid = kite::etc1PkmIsValid(encoded, length);
    volatile unsigned sides = kite::etc1PkmGetWidth(encoded, length) + kite::etc1PkmGetHeight(encoded, length);
    (void)valid;
    (void)sides;
}

void fuzzPvrtc(const uint8_t* encoded, size_t length, uint8_t sides, uint8_t control)
{
    int width = 1 << (sides & 7), height = 1 << ((sides >> 3) & 7);
    size_t needed = size_t(width) * height * 4;
    std::vector<uint8_t> out = outputFor(needed, control);
    kite::PVRTCMode mode = control & 4 ? kite::PVRTCMode::TWO_BPP : kite::PVRTCMode::FOUR_BPP;
    bool decoded = kite::pvrtcDecompress(encoded, length, width, height, out.data(), out.size(), mode);
    require(!decoded || out.size() >= needed);
}

void fuzzTga(const uint8_t* bytes, size_t length)
{
    std::unique_ptr<kite::tImageTGA> image = kite::tgaLoadBuffer(bytes, length);
    require(image != nullptr);
    if (image->status != kite::TGAStatus::OK)
        return;
    require(image->imageData != nullptr && image->flipped == 0);
    // Touch every pixel byte, so a buffer shorter than the record says is caught.
    size_t bytesCount = size_t(image->width) * image->height * (image->pixelDepth / 8);
    unsigned sum = 0;
    for (size_t i = 0; i < bytesCount; ++i)
        sum += image->imageData[i];
    volatile unsigned sink = sum;
    (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    int decoder = data[0] % 9;
    int width = data[1] % kMaxSide, height = data[2] % kMaxSide;
    uint8_t control = data[3];
    const uint8_t* encoded = data + 4;
    size_t length = size - 4;
    if (decoder < 6)
        fuzzColourBlocks(decoder, encoded, length, width, height, control);
    else if (decoder == 6)
        fuzzEtc1(encoded, length, width, height, control);
    else if (decoder == 7)
        fuzzPvrtc(encoded, length, data[1], control);
    else
        fuzzTga(encoded, length);
    return 0;
}
