// Feeds arbitrary bytes to the inflate, container and base64 helpers: raw, and wrapped in a
// well-formed container header so the fuzzer reaches the container's inflating and deciphering.
// A plain container that opens must hold what inflating its stream directly gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kite/core/Base64.h"
#include "kite/core/ZipUtils.h"

namespace {

void inflateRaw(const uint8_t* data, size_t size)
{
    unsigned char* out = nullptr;
    ssize_t outLength = 0;
    kite::ZipUtils::inflateMemoryWithHint(data, static_cast<ssize_t>(size), &out, &outLength, 64);
    std::free(out);
    kite::ZipUtils::isGZipBuffer(data, static_cast<ssize_t>(size));
}

std::vector<unsigned char> openContainer(std::vector<unsigned char> bytes, bool* opened)
{
    unsigned char* out = nullptr;
    int length = kite::ZipUtils::inflateKTZBuffer(bytes.data(), static_cast<ssize_t>(bytes.size()), &out);
    *opened = length >= 0;
    if (*opened != (out != nullptr))
        abort();
    std::vector<unsigned char> unpacked;
    if (*opened)
        unpacked.assign(out, out + length);
    std::free(out);
    return unpacked;
}

void checkPlainContainer(const std::vector<unsigned char>& bytes)
{
    bool opened = false;
    std::vector<unsigned char> unpacked = openContainer(bytes, &opened);
    if (!opened)
        return;
    unsigned char* out = nullptr;
    ssize_t length = kite::ZipUtils::inflateMemory(bytes.data() + 16, static_cast<ssize_t>(bytes.size() - 16), &out);
    bool same = out && std::vector<unsigned char>(out, out + length) == unpacked;
    std::free(out);
    if (!same)
        abort();
}

// The first four input bytes become the header's unpacked length, the rest its zlib stream.
std::vector<unsigned char> wrapped(const char* signature, const uint8_t* data, size_t size)
{
    std::vector<unsigned char> bytes(signature, signature + 4);
    bytes.resize(12, 0);
    for (size_t i = 0; i < 4; ++i)
        bytes.push_back(i < size ? data[i] : 0);
    if (size > 4)
        bytes.insert(bytes.end(), data + 4, data + size);
    return bytes;
}

void decodeBase64(const uint8_t* data, size_t size)
{
    unsigned char* out = nullptr;
    int length = kite::base64Decode(data, static_cast<unsigned int>(size), &out);
    std::free(out);
    if (length < 0 || static_cast<size_t>(length) > size * 3 / 4)
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    inflateRaw(data, size);
    bool opened = false;
    openContainer(std::vector<unsigned char>(data, data + size), &opened);
    checkPlainContainer(wrapped("KTZ!", data, size));
    openContainer(wrapped("KTZp", data, size), &opened);
    decodeBase64(data, size);
    return 0;
}
