#pragma once

#include <cstdint>

// Integers stored in files in a byte order of their own, read whatever this machine's order is.
namespace kite {

inline uint16_t readBigEndian16(const uint8_t* bytes)
{
    return uint16_t(bytes[0] << 8 | bytes[1]);
}

inline uint32_t readBigEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

inline uint16_t readLittleEndian16(const uint8_t* bytes)
{
    return uint16_t(bytes[0] | bytes[1] << 8);
}

inline uint32_t readLittleEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

inline uint64_t readLittleEndian64(const uint8_t* bytes)
{
    return uint64_t(readLittleEndian32(bytes + 4)) << 32 | readLittleEndian32(bytes);
}

}  // namespace kite
