// Picture headers come from servers: reading one must stay within the bytes, and a header it gives
// must declare a picture that has pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "kite/render/ImageHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto header = kite::ImageHeader::read(data, size);
    if (header && (header->width == 0 || header->height == 0 || header->scans < 1))
        std::abort();
    return 0;
}
