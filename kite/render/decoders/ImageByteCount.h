#pragma once

#include <cstddef>

namespace kite {

// Bytes of `count` items of `size` bytes each; false when the product does not fit in size_t.
inline bool multiplyBytes(size_t count, size_t size, size_t& bytes)
{
    return !__builtin_mul_overflow(count, size, &bytes);
}

// Bytes of a width x height image of `bytesPerPixel`; false for a negative side or a count that does
// not fit in size_t (the decoders then refuse the image instead of writing past a short buffer).
inline bool imageByteCount(int width, int height, size_t bytesPerPixel, size_t& bytes)
{
    if (width < 0 || height < 0)
        return false;
    size_t pixels = 0;
    return multiplyBytes(size_t(width), size_t(height), pixels) && multiplyBytes(pixels, bytesPerPixel, bytes);
}

}  // namespace kite
