// The "KTZ!" container and its enciphered form "KTZp".
//
// Header (16 bytes, big-endian): signature (4), compression type (2, 0 = zlib), version (2),
// reserved (4), unpacked length (4); then one zlib stream. In "KTZp" everything from offset 12 on is
// XORed with a key stream: the first 512 words in full, then every 64th word, so a large container
// costs little more than inflating it.
#include "kite/core/ZipUtils.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "kite/core/ByteOrder.h"
#include "kite/core/Log.h"

namespace kite {

namespace {

constexpr size_t kHeaderSize = 16;
constexpr size_t kCipheredFrom = 12;
constexpr size_t kFullyCipheredWords = 512;
constexpr size_t kSparseCipherStride = 64;
constexpr uint16_t kNewestPlainVersion = 2;
// Deflate cannot expand one byte into more than 1032 (two 1-bit codes per 258-byte match), so a
// header claiming more than that is corrupt and must not size an allocation.
constexpr uint64_t kMaxDeflateRatio = 1032;

constexpr const char* kKeyVariable = "KITE_KTZ_KEY";
// Containers already made were enciphered with this key: changing it makes them unreadable.
constexpr ZipUtils::KTZKey kDefaultKey = {0x2f1e6a43u, 0x8d54c7b1u, 0x53a9e08fu, 0xc61b3d72u};

// The key stream is this many words of zeros enciphered with XXTEA under the key.
constexpr size_t kKeyStreamWords = 1024;
using KeyStream = std::array<uint32_t, kKeyStreamWords>;

struct KeySetting {
    std::mutex mutex;
    bool keyChosen = false;
    ZipUtils::KTZKey key{};
    // Made on the first "KTZp" container after the key is chosen; replaced when the key changes.
    std::shared_ptr<const KeyStream> stream;
};

KeySetting& keySetting()
{
    static KeySetting setting;
    return setting;
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool parseKey(const char* text, ZipUtils::KTZKey& key)
{
    if (std::strlen(text) != 32)
        return false;
    for (size_t word = 0; word < 4; ++word) {
        uint32_t value = 0;
        for (size_t digit = 0; digit < 8; ++digit) {
            int digitValue = hexDigitValue(text[word * 8 + digit]);
            if (digitValue < 0)
                return false;
            value = value << 4 | static_cast<uint32_t>(digitValue);
        }
        key[word] = value;
    }
    return true;
}

ZipUtils::KTZKey keyFromEnvironment()
{
    const char* text = std::getenv(kKeyVariable);
    ZipUtils::KTZKey key = kDefaultKey;
    if (text && !parseKey(text, key)) {
        log("ZipUtils: %s must be 32 hex digits; using the default container key", kKeyVariable);
        key = kDefaultKey;
    }
    return key;
}

// The setting's mutex must be held.
const ZipUtils::KTZKey& chosenKey(KeySetting& setting)
{
    if (!setting.keyChosen) {
        setting.key = keyFromEnvironment();
        setting.keyChosen = true;
    }
    return setting.key;
}

// XXTEA (corrected Block TEA) enciphering of n >= 2 words in place.
void xxteaEncipher(uint32_t* v, size_t n, const ZipUtils::KTZKey& key)
{
    constexpr uint32_t delta = 0x9E3779B9u;
    uint32_t rounds = static_cast<uint32_t>(6 + 52 / n);
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    uint32_t y;
    auto mix = [&](size_t p, uint32_t e) {
        return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
    };
    while (rounds-- > 0) {
        sum += delta;
        uint32_t e = (sum >> 2) & 3;
        size_t p = 0;
        for (; p < n - 1; ++p) {
            y = v[p + 1];
            z = v[p] += mix(p, e);
        }
        y = v[0];
        z = v[n - 1] += mix(p, e);
    }
}

std::shared_ptr<const KeyStream> currentKeyStream()
{
    KeySetting& setting = keySetting();
    std::lock_guard<std::mutex> lock(setting.mutex);
    if (!setting.stream) {
        auto stream = std::make_shared<KeyStream>();
        stream->fill(0);
        xxteaEncipher(stream->data(), stream->size(), chosenKey(setting));
        setting.stream = std::move(stream);
    }
    return setting.stream;
}

void decipher(unsigned char* buffer, size_t length)
{
    std::shared_ptr<const KeyStream> stream = currentKeyStream();
    unsigned char* data = buffer + kCipheredFrom;
    size_t wordCount = (length - kCipheredFrom) / 4;
    size_t streamPosition = 0;
    auto xorWord = [&](size_t index) {
        uint32_t word;
        std::memcpy(&word, data + index * 4, 4);
        word ^= (*stream)[streamPosition];
        std::memcpy(data + index * 4, &word, 4);
        streamPosition = (streamPosition + 1) % kKeyStreamWords;
    };
    size_t fullyCiphered = std::min(wordCount, kFullyCipheredWords);
    for (size_t index = 0; index < fullyCiphered; ++index)
        xorWord(index);
    for (size_t index = kFullyCipheredWords; index < wordCount; index += kSparseCipherStride)
        xorWord(index);
}

}  // namespace

bool ZipUtils::isKTZBuffer(const unsigned char* buffer, ssize_t length)
{
    return buffer && length >= static_cast<ssize_t>(kHeaderSize) &&
           (std::memcmp(buffer, "KTZ!", 4) == 0 || std::memcmp(buffer, "KTZp", 4) == 0);
}

int ZipUtils::inflateKTZBuffer(unsigned char* buffer, ssize_t length, unsigned char** out)
{
    *out = nullptr;
    if (!isKTZBuffer(buffer, length))
        return -1;
    uint16_t compression = readBigEndian16(buffer + 4);
    uint16_t version = readBigEndian16(buffer + 6);
    if (buffer[3] == '!') {
        if (compression != 0 || version > kNewestPlainVersion)
            return -1;
    } else {
        if (compression != 0 || version != 0)
            return -1;
        decipher(buffer, static_cast<size_t>(length));
    }

    uint32_t unpackedLength = readBigEndian32(buffer + 12);
    uint64_t packedLength = static_cast<uint64_t>(length) - kHeaderSize;
    if (unpackedLength > INT32_MAX || unpackedLength > packedLength * kMaxDeflateRatio)
        return -1;
    // One byte at least, so that an empty payload still gets a buffer of its own.
    auto* unpacked = static_cast<unsigned char*>(std::malloc(std::max<uint32_t>(unpackedLength, 1)));
    if (!unpacked)
        return -1;
    uLongf produced = unpackedLength;
    int status = uncompress(unpacked, &produced, buffer + kHeaderSize, static_cast<uLong>(packedLength));
    // A stream that ends early or runs past the header's length is corrupt.
    if (status != Z_OK || produced != unpackedLength) {
        std::free(unpacked);
        return -1;
    }
    *out = unpacked;
    return static_cast<int>(unpackedLength);
}

void ZipUtils::setKTZKey(const KTZKey& key)
{
    KeySetting& setting = keySetting();
    std::lock_guard<std::mutex> lock(setting.mutex);
    setting.key = key;
    setting.keyChosen = true;
    setting.stream.reset();
}

ZipUtils::KTZKey ZipUtils::getKTZKey()
{
    KeySetting& setting = keySetting();
    std::lock_guard<std::mutex> lock(setting.mutex);
    return chosenKey(setting);
}

}  // namespace kite
