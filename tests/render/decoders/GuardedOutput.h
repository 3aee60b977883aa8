#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kite::test {

// A decoder's output buffer with guard bytes on both sides, to catch writes outside what the decoder
// was given. The bytes inside start at `fill`, so untouched pixels can be told apart.
class GuardedOutput {
public:
    static constexpr size_t kGuardBytes = 64;
    static constexpr uint8_t kGuardValue = 0xA5;

    explicit GuardedOutput(size_t size, uint8_t fill = 0xCD)
        : _bytes(size + 2 * kGuardBytes, kGuardValue), _size(size)
    {
        std::fill(data(), data() + size, fill);
    }

    uint8_t* data() { return _bytes.data() + kGuardBytes; }
    const uint8_t* data() const { return _bytes.data() + kGuardBytes; }
    size_t size() const { return _size; }

    bool guardsIntact() const
    {
        for (size_t i = 0; i < kGuardBytes; ++i)
            if (_bytes[i] != kGuardValue || _bytes[kGuardBytes + _size + i] != kGuardValue)
                return false;
        return true;
    }

    bool allEqual(uint8_t value) const
    {
        for (size_t i = 0; i < _size; ++i)
            if (data()[i] != value)
                return false;
        return true;
    }

    // The RGBA pixel (x, y) of an image `width` pixels wide, four bytes per pixel.
    std::array<int, 4> rgba(int x, int y, int width) const
    {
        const uint8_t* p = data() + (size_t(y) * width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

private:
    std::vector<uint8_t> _bytes;
    size_t _size;
};

using Rgba = std::array<int, 4>;

// Runs a block decoder with RGBA output (S3TC, ATC) into a guarded buffer of width x height pixels,
// expecting it to succeed without writing outside the buffer.
template <typename Decoder, typename Mode>
GuardedOutput decodeRgba(Decoder decoder, const std::vector<uint8_t>& encoded, int width, int height, Mode mode)
{
    GuardedOutput out(size_t(width) * height * 4);
    EXPECT_TRUE(decoder(encoded.data(), encoded.size(), out.data(), out.size(), width, height, mode));
    EXPECT_TRUE(out.guardsIntact());
    return out;
}

}  // namespace kite::test
