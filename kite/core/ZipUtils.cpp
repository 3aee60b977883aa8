#include "kite/core/ZipUtils.h"

#include <zlib.h>

#include <climits>
#include <cstdlib>

namespace kite {

namespace {

constexpr ssize_t kDefaultInflateHint = 256 * 1024;
// 15 window bits, plus 32: detect a zlib or a gzip header.
constexpr int kZlibOrGzipWindowBits = 15 + 32;

int fail(z_stream& stream, int status, unsigned char** out)
{
    inflateEnd(&stream);
    std::free(*out);
    *out = nullptr;
    return status;
}

}  // namespace

int ZipUtils::inflateMemoryWithHint(const unsigned char* in, ssize_t inLength, unsigned char** out, ssize_t* outLength,
    ssize_t outLengthHint, size_t maxOutLength)
{
    *out = nullptr;
    *outLength = 0;
    if (inLength < 0 || static_cast<size_t>(inLength) > UINT_MAX || (!in && inLength > 0))
        return Z_STREAM_ERROR;
    // A hint of 0 would never grow by doubling.
    size_t bufferSize = outLengthHint > 0 ? static_cast<size_t>(outLengthHint) : 1;
    if (maxOutLength > 0 && bufferSize > maxOutLength)
        bufferSize = maxOutLength;
    if (bufferSize > UINT_MAX)
        return Z_MEM_ERROR;
    *out = static_cast<unsigned char*>(std::malloc(bufferSize));
    if (!*out)
        return Z_MEM_ERROR;

    z_stream stream{};
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = static_cast<uInt>(inLength);
    stream.next_out = *out;
    stream.avail_out = static_cast<uInt>(bufferSize);
    int status = inflateInit2(&stream, kZlibOrGzipWindowBits);
    if (status != Z_OK) {
        std::free(*out);
        *out = nullptr;
        return status;
    }

    const bool gzip = isGZipBuffer(in, inLength);
    for (;;) {
        status = inflate(&stream, Z_NO_FLUSH);
        // gzip files may hold several members one after the other: the data is all of them. Any
        // other bytes after a member would be silently dropped, so they make the data unreadable.
        if (status == Z_STREAM_END && gzip && stream.avail_in > 0) {
            if (!isGZipBuffer(stream.next_in, ssize_t(stream.avail_in)))
                return fail(stream, Z_DATA_ERROR, out);
            inflateReset(&stream);
            continue;
        }
        if (status == Z_STREAM_END)
            break;
        if (status == Z_NEED_DICT)
            return fail(stream, Z_DATA_ERROR, out);
        if (status != Z_OK && status != Z_BUF_ERROR)
            return fail(stream, status, out);
        // Room left means the input ran out before the end of the stream: more space would not help.
        if (stream.avail_out != 0)
            return fail(stream, Z_BUF_ERROR, out);
        // Full at the cap, with more to come: the data is larger than the caller accepts.
        if (maxOutLength > 0 && bufferSize >= maxOutLength)
            return fail(stream, Z_MEM_ERROR, out);
        size_t grownSize = bufferSize * 2;
        if (maxOutLength > 0 && grownSize > maxOutLength)
            grownSize = maxOutLength;
        if (grownSize - bufferSize > UINT_MAX)
            return fail(stream, Z_MEM_ERROR, out);
        auto* grown = static_cast<unsigned char*>(std::realloc(*out, grownSize));
        if (!grown)
            return fail(stream, Z_MEM_ERROR, out);
        *out = grown;
        stream.next_out = grown + bufferSize;
        stream.avail_out = static_cast<uInt>(grownSize - bufferSize);
        bufferSize = grownSize;
    }

    *outLength = static_cast<ssize_t>(stream.next_out - *out);
    return inflateEnd(&stream);
}

ssize_t ZipUtils::inflateMemoryWithHint(const unsigned char* in, ssize_t inLength, unsigned char** out,
                                        ssize_t outLengthHint)
{
    ssize_t outLength = 0;
    int status = inflateMemoryWithHint(in, inLength, out, &outLength, outLengthHint);
    if (status != Z_OK || !*out) {
        std::free(*out);
        *out = nullptr;
        return 0;
    }
    return outLength;
}

ssize_t ZipUtils::inflateMemoryWithLimit(const unsigned char* in, ssize_t inLength, unsigned char** out,
                                         ssize_t outLengthHint, ssize_t maxLength)
{
    // One byte of room beyond the limit tells a stream of exactly the limit from a longer one.
    const size_t cap = maxLength > 0 ? static_cast<size_t>(maxLength) + 1 : 0;
    ssize_t outLength = 0;
    const int status = inflateMemoryWithHint(in, inLength, out, &outLength, outLengthHint, cap);
    if (status != Z_OK || !*out || (maxLength > 0 && outLength > maxLength)) {
        std::free(*out);
        *out = nullptr;
        return 0;
    }
    return outLength;
}

ssize_t ZipUtils::inflateMemory(const unsigned char* in, ssize_t inLength, unsigned char** out)
{
    return inflateMemoryWithHint(in, inLength, out, kDefaultInflateHint);
}

bool ZipUtils::isGZipBuffer(const unsigned char* buffer, ssize_t length)
{
    return buffer && length >= 2 && buffer[0] == 0x1F && buffer[1] == 0x8B;
}

}  // namespace kite
