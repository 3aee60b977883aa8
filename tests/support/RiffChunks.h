#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

// The bytes of little-endian RIFF files, written in place by tests and benchmarks.
namespace kite::test {

inline void append32(std::vector<uint8_t>& bytes, uint64_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A chunk: name, size (the body's unless given), body, a pad byte after an odd body.
inline std::vector<uint8_t> chunk(const char* name, const std::vector<uint8_t>& body, int64_t size = -1)
{
    std::vector<uint8_t> bytes(name, name + 4);
    append32(bytes, size < 0 ? body.size() : uint64_t(size));
    bytes.insert(bytes.end(), body.begin(), body.end());
    if (body.size() & 1)
        bytes.push_back(0);
    return bytes;
}

// A WAVE file of form ("RIFF", "RF64") holding chunks; its size is the true one unless given.
inline std::vector<uint8_t> wave(
    const char* form, std::initializer_list<std::vector<uint8_t>> chunks, int64_t size = -1)
{
    std::vector<uint8_t> body = { 'W', 'A', 'V', 'E' };
    for (const std::vector<uint8_t>& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    return chunk(form, body, size);
}

// The format chunk of 16-bit mono samples at 8000 Hz.
inline std::vector<uint8_t> monoFormatChunk()
{
    return chunk("fmt ", { 1, 0, 1, 0, 0x40, 0x1f, 0, 0, 0x80, 0x3e, 0, 0, 2, 0, 16, 0 });
}

// A LIST chunk of INFO holding the title "tone".
inline std::vector<uint8_t> titleList()
{
    return chunk("LIST", { 'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 5, 0, 0, 0, 't', 'o', 'n', 'e', 0, 0 });
}

}  // namespace kite::test
