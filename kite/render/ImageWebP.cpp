// WebP through libwebp, decoded straight into the image's buffer.
#include "kite/render/Image.h"
#include "kite/render/ImageBytes.h"

#include <cstdlib>
#include <webp/decode.h>

namespace kite {

namespace {

// What a failed libwebp status says about the file.
const char* statusRefusal(VP8StatusCode status)
{
    switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
        return "no memory to decode the WebP";
    case VP8_STATUS_UNSUPPORTED_FEATURE:
        return "the WebP uses a feature that is not read";
    case VP8_STATUS_NOT_ENOUGH_DATA:
        return "the WebP ends early";
    default:
        return "the WebP's data is damaged";
    }
}

}  // namespace

bool Image::initWithWebpData(const unsigned char* data, ssize_t dataLen)
{
    if (!data || dataLen <= 0)
        return refuse("the WebP is empty");
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return refuse("the WebP decoder does not start");
    const VP8StatusCode headerStatus = WebPGetFeatures(data, size_t(dataLen), &config.input);
    if (headerStatus != VP8_STATUS_OK)
        return refuse("%s", statusRefusal(headerStatus));
    if (config.input.has_animation)
        return refuse("the WebP is animated, which is not read");
    // An extended file declares a canvas of up to 2^24 pixels a side before any picture data: the
    // sides are checked before its pixels are allocated.
    const int width = config.input.width;
    const int height = config.input.height;
    if (width <= 0 || height <= 0)
        return refuse("the WebP declares an empty size");
    if (imagebytes::tooLargeToDecode(uint32_t(width), uint32_t(height)))
        return refuse("%s", imagebytes::oversizeRefusal("WebP", uint32_t(width), uint32_t(height)).c_str());

    const size_t bytes = size_t(width) * size_t(height) * 4;
    _data = static_cast<unsigned char*>(std::malloc(bytes));
    if (!_data)
        return refuse("no memory for the WebP's %zu bytes of pixels", bytes);
    // Premultiplied output, like the other decoders' RGBA: the image keeps its premultiplied flag.
    config.output.colorspace = MODE_rgbA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = _data;
    config.output.u.RGBA.stride = width * 4;
    config.output.u.RGBA.size = bytes;
    const VP8StatusCode status = WebPDecode(data, size_t(dataLen), &config);
    if (status != VP8_STATUS_OK) {
        std::free(_data);
        _data = nullptr;
        return refuse("%s", statusRefusal(status));
    }
    _renderFormat = Texture2D::PixelFormat::RGBA8888;
    _width = width;
    _height = height;
    _dataLen = ssize_t(bytes);
    return true;
}

} // namespace kite
