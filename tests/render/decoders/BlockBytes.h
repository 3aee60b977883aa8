#pragma once

#include <cstdint>
#include <vector>

// Builders of hand-made compressed blocks for the decoder tests.
namespace kite::test {

inline void appendLittleEndian(std::vector<uint8_t>& bytes, uint64_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

inline std::vector<uint8_t> concat(std::vector<uint8_t> first, const std::vector<uint8_t>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// An S3TC or ATC colour block: two 16-bit end colours and one 2-bit index per pixel in row order
// (`indices` repeats when shorter than 16).
inline std::vector<uint8_t> colourBlock(uint16_t c0, uint16_t c1, const std::vector<int>& indices)
{
    uint32_t bits = 0;
    for (size_t i = 0; i < 16; ++i)
        bits |= uint32_t(indices[i % indices.size()]) << (2 * i);
    std::vector<uint8_t> block;
    appendLittleEndian(block, c0, 2);
    appendLittleEndian(block, c1, 2);
    appendLittleEndian(block, bits, 4);
    return block;
}

}  // namespace kite::test
