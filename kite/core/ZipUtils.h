#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>

namespace kite {

// Inflates zlib and gzip data of unknown unpacked size, and unpacks the engine's "KTZ!" container and
// its enciphered form "KTZp". Every buffer handed out is malloc'ed; the caller frees it.
// Safe to call from any thread.
class ZipUtils {
public:
    // The 128-bit key of "KTZp" containers, four 32-bit words.
    using KTZKey = std::array<uint32_t, 4>;

    // Inflates a zlib or gzip stream (the header tells which) into a buffer that starts at the hint's
    // size and doubles while more output comes. Returns a zlib status: Z_OK with the buffer in *out and
    // its used length in *outLength, or an error with *out null. A stream that ends before its end
    // marker gives Z_BUF_ERROR. A gzip stream is read member after member to its end; other bytes after
    // a gzip member give Z_DATA_ERROR. With maxOutLength above 0, data that would inflate to
    // more bytes gives Z_MEM_ERROR once that many are out.
    static int inflateMemoryWithHint(const unsigned char* in, ssize_t inLength, unsigned char** out, ssize_t* outLength,
        ssize_t outLengthHint, size_t maxOutLength = 0);
    // The same, returning the unpacked length, or 0 with *out null on any error.
    static ssize_t inflateMemoryWithHint(const unsigned char* in, ssize_t inLength, unsigned char** out,
                                         ssize_t outLengthHint);
    // The same, refusing (0, *out null) a stream that unpacks to more than maxLength bytes, so outside
    // data cannot make it allocate much more than that; a maxLength of 0 sets no limit.
    static ssize_t inflateMemoryWithLimit(const unsigned char* in, ssize_t inLength, unsigned char** out,
                                          ssize_t outLengthHint, ssize_t maxLength);
    // The same with a 256 KB hint.
    static ssize_t inflateMemory(const unsigned char* in, ssize_t inLength, unsigned char** out);

    static bool isGZipBuffer(const unsigned char* buffer, ssize_t length);
    // At least a full container header beginning with "KTZ!" or "KTZp".
    static bool isKTZBuffer(const unsigned char* buffer, ssize_t length);

    // Unpacks a container; returns the unpacked length, or -1 with *out null. A "KTZp" container is
    // deciphered in place, in the caller's buffer.
    static int inflateKTZBuffer(unsigned char* buffer, ssize_t length, unsigned char** out);

    // The key every "KTZp" container is read with. Until it is set, it comes from the environment
    // variable "KITE_KTZ_KEY" (32 hex digits, the four words in order) or else the built-in default.
    static void setKTZKey(const KTZKey& key);
    static KTZKey getKTZKey();
};

}  // namespace kite
