/*
 * Decodes base64 with a 256-entry table that maps each alphabet byte to its 6-bit value and every
 * other byte to -1. Characters accumulate six bits at a time, and each full group of four emits
 * three bytes. On "=", 12 or 18 pending bits give one or two bytes, and a lone pending character
 * is an error. base64Decode sizes and allocates the buffer, and frees it on error.
 */
#include "kite/core/Base64.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "kite/core/Log.h"

namespace kite {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kNotInAlphabet = -1;

constexpr std::array<int8_t, 256> makeDecodingTable()
{
    std::array<int8_t, 256> table{};
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = kNotInAlphabet;
    for (int8_t value = 0; value < 64; ++value)
        table[static_cast<unsigned char>(kAlphabet[value])] = value;
    return table;
}

// Built at compile time, so decoding may run on any thread.
constexpr std::array<int8_t, 256> kDecodingTable = makeDecodingTable();

}  // namespace

int base64DecodeInternal(const unsigned char* in, unsigned int inLength, unsigned char* output,
                         unsigned int* outLength)
{
    unsigned int produced = 0;
    uint32_t accumulator = 0;
    int pending = 0;
    bool padded = false;
    for (unsigned int i = 0; in && i < inLength; ++i) {
        if (in[i] == '=') {
            padded = true;
            break;
        }
        // Indexing by the unsigned byte keeps every input within the 256 entries; bytes mapped to
        // -1 are skipped and do not count toward a group.
        int8_t value = kDecodingTable[in[i]];
        if (value == kNotInAlphabet)
            continue;
        accumulator = accumulator << 6 | static_cast<uint32_t>(value);
        if (++pending == 4) {
            output[produced++] = static_cast<unsigned char>(accumulator >> 16);
            output[produced++] = static_cast<unsigned char>(accumulator >> 8);
            output[produced++] = static_cast<unsigned char>(accumulator);
            accumulator = 0;
            pending = 0;
        }
    }

    int errors = 0;
    // Without padding, a trailing partial group is dropped.
    if (padded) {
        if (pending == 3) {
            // Three characters hold 18 bits: shifting by 10 leaves the first 8, shifting by 2
            // leaves the next 8, and the low 2 bits are padding.
            output[produced++] = static_cast<unsigned char>(accumulator >> 10);
            output[produced++] = static_cast<unsigned char>(accumulator >> 2);
        } else if (pending == 2) {
            output[produced++] = static_cast<unsigned char>(accumulator >> 4);
        } else if (pending == 1) {
            std::fprintf(stderr, "base64Decode: encoding incomplete: at least 2 bits missing\n");
            errors = 1;
        }
    }
    *outLength = produced;
    return errors;
}

int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out)
{
    *out = nullptr;
    // Integer arithmetic: a float loses precision on long texts and would size the buffer too small.
    size_t capacity = static_cast<size_t>(inLength) * 3 / 4 + 1;
    // For inLength 8 the capacity is 8 * 3 / 4 + 1 = 7, one more than the six bytes that two full
    // groups produce.
    if (capacity > INT_MAX) {
        log("Base64Utils: error decoding");
        return 0;
    }
    *out = static_cast<unsigned char*>(std::malloc(capacity));
    if (!*out)
        return 0;
    unsigned int outLength = 0;
    if (base64DecodeInternal(in, inLength, *out, &outLength) > 0) {
        log("Base64Utils: error decoding");
        std::free(*out);
        *out = nullptr;
        return 0;
    }
    return static_cast<int>(outLength);
}

}  // namespace kite
