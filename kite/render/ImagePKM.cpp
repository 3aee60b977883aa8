// PKM files of ETC1 blocks, always decoded in software.
#include "kite/core/Configuration.h"
#include "kite/render/Image.h"
#include "kite/render/ImageBytes.h"
#include "kite/render/decoders/ETC1.h"
#include "kite/render/decoders/ImageByteCount.h"

#include <cstdlib>

namespace kite {

bool Image::initWithETCData(const unsigned char* data, ssize_t dataLen)
{
    if (!data || dataLen <= 0 || !etc1PkmIsValid(data, size_t(dataLen)))
        return refuse("the PKM header is not valid");
    const int width = etc1PkmGetWidth(data, size_t(dataLen));
    const int height = etc1PkmGetHeight(data, size_t(dataLen));
    if (width == 0 || height == 0)
        return refuse("the PKM declares an empty size");

    // The GPU path would hand the blocks over as they are; this engine never takes it.
    Configuration* configuration = Configuration::getInstance();
    if (configuration && configuration->supportsETC())
        return refuse("the PKM is not read on a GPU that takes ETC1");

    // The blocks must all be there before pixels are allocated for them: a header alone could
    // otherwise ask for gigabytes.
    size_t blockBytes = 0;
    size_t bytes = 0;
    if (!imagebytes::blockLevelBytes(width, height, 4, 4, 0, 8, blockBytes)
        || blockBytes > size_t(dataLen) - ETC_PKM_HEADER_SIZE || !imageByteCount(width, height, 3, bytes)) {
        return refuse("the PKM holds %zu bytes of blocks where %d x %d pixels need %zu",
            size_t(dataLen) - ETC_PKM_HEADER_SIZE, width, height, blockBytes);
    }
    _renderFormat = Texture2D::PixelFormat::RGB888;
    _hasPremultipliedAlpha = false;  // no alpha at all
    _width = width;
    _height = height;
    _data = static_cast<unsigned char*>(std::malloc(bytes));
    if (!_data)
        return refuse("no memory for the PKM's %zu bytes of pixels", bytes);
    _dataLen = ssize_t(bytes);
    if (etc1DecodeImage(data + ETC_PKM_HEADER_SIZE, size_t(dataLen) - ETC_PKM_HEADER_SIZE, _data, bytes, width, height,
            3, size_t(width) * 3)
        != 0) {
        std::free(_data);
        _data = nullptr;
        _dataLen = 0;
        return refuse("the PKM's blocks do not decode");
    }
    return true;
}

}  // namespace kite
