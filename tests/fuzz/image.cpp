// Feeds arbitrary bytes to Image::initFromMemory: every format, the gzip and "KTZ!" wrappers and the
// TGA fallback. No GPU is asked, so compressed textures take the software decoders. When an image
// loads, every byte it claims (the data and each mip level) is read, so a length larger than its
// buffer is caught by AddressSanitizer; and each level must hold the pixels a texture upload reads.
// When it does not load, its refusal must say why in text a terminal shows as it is.
#include "kite/render/Image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

unsigned sumBytes(const unsigned char* bytes, ssize_t length)
{
    unsigned sum = 0;
    for (ssize_t i = 0; i < length; ++i)
        sum += bytes[i];
    return sum;
}

// Bytes GL reads for a level of an uncompressed format; 0 when the format has no table row.
uint64_t uploadBytes(const kite::Image& image, int width, int height)
{
    return uint64_t(width) * uint64_t(height) * kite::Texture2D::getBitsPerPixelForFormat(image.getRenderFormat()) / 8;
}

void checkLoaded(const kite::Image& image)
{
    require(image.getData() != nullptr && image.getDataLen() > 0);
    require(image.getWidth() > 0 && image.getHeight() > 0);
    require(image.getRenderFormat() != kite::Texture2D::PixelFormat::NONE);
    require(image.getNumberOfMipmaps() >= 0 && image.getNumberOfMipmaps() <= kite::Image::MIPMAP_MAX);
    unsigned sum = sumBytes(image.getData(), image.getDataLen());
    require(uint64_t(image.getDataLen()) >= uploadBytes(image, image.getWidth(), image.getHeight()));
    const unsigned char* end = image.getData() + image.getDataLen();
    int width = image.getWidth();
    int height = image.getHeight();
    for (int level = 0; level < image.getNumberOfMipmaps(); ++level) {
        const kite::MipmapInfo& info = image.getMipmaps()[level];
        require(info.address >= image.getData() && info.len >= 0 && info.address + info.len <= end);
        require(uint64_t(info.len) >= uploadBytes(image, width, height));
        sum += sumBytes(info.address, info.len);
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
    }
    volatile unsigned sink = sum;
    (void)sink;
}

// Printable ASCII only, and no parenthesis left empty where a library's reason was to stand.
void checkRefusal(const std::string& refusal)
{
    require(!refusal.empty());
    require(refusal.find("()") == std::string::npos && refusal.find(": )") == std::string::npos);
    for (char c : refusal)
        require(c >= 0x20 && c < 0x7F);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto* image = new kite::Image();
    if (image->initFromMemory(data, static_cast<ssize_t>(size)))
        checkLoaded(*image);
    else
        checkRefusal(image->getRefusal());
    image->release();
    return 0;
}
