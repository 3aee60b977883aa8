// WebP through libwebp, decoded straight into the image's buffer.
#include "kite/render/Image.h"

#include <cstdlib>
#include <webp/decode.h>

namespace kite {

bool Image::initWithWebpData(const unsigned char* data, ssize_t dataLen)
{
    if (!data || dataLen <= 0)
        return false;
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config) || WebPGetFeatures(data, size_t(dataLen), &config.input) != VP8_STATUS_OK)
        return false;
    // WebP sides are at most 16383, so the buffer size cannot overflow.
    const int width = config.input.width;
    const int height = config.input.height;
    if (width <= 0 || height <= 0)
        return false;

    const size_t bytes = size_t(width) * size_t(height) * 4;
    _data = static_cast<unsigned char*>(std::malloc(bytes));
    if (!_data)
        return false;
    // Premultiplied output, like the other decoders' RGBA: the image keeps its premultiplied flag.
    config.output.colorspace = MODE_rgbA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = _data;
    config.output.u.RGBA.stride = width * 4;
    config.output.u.RGBA.size = bytes;
    if (WebPDecode(data, size_t(dataLen), &config) != VP8_STATUS_OK) {
        std::free(_data);
        _data = nullptr;
        return false;
    }
    _renderFormat = Texture2D::PixelFormat::RGBA8888;
    _width = width;
    _height = height;
    _dataLen = ssize_t(bytes);
    return true;
}

} // namespace kite
