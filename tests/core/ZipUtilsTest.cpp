/*
 * Exercises ZipUtils: inflating zlib and gzip data from memory into buffers that grow from a hint
 * and may be limited or capped, and opening KTZ containers, a 16-byte header followed by a zlib
 * stream, either plain (signature KTZ!) or enciphered (KTZp) under a key that can be set at run
 * time or read from KITE_KTZ_KEY. Inputs are made on the fly with zlib's own deflate, and
 * container() writes the header fields big-endian, so each test builds exactly the bytes it needs.
 * openContainer copies its input because inflateKTZBuffer deciphers in place, and frees what it
 * returns.
 */
#include <gtest/gtest.h>
#include <malloc.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kite/core/ZipUtils.h"

namespace kite {
namespace {

using Bytes = std::vector<unsigned char>;

// Compressible bytes with some variety.
Bytes patternBytes(size_t size)
{
    // Byte i is (7i + i/1000) mod 251, a short cycle whose offset shifts every thousand bytes; for
    // example i = 1000 gives 7001 mod 251 = 224.
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>((i * 7 + i / 1000) % 251);
    return bytes;
}

// Bytes that deflate barely shrinks, so the packed stream is long.
Bytes noiseBytes(size_t size)
{
    Bytes bytes(size);
    // A linear congruential generator with a fixed seed, keeping the top byte of each 32-bit
    // state, gives the same noise on every run; uint32_t arithmetic wraps modulo 2^32.
    uint32_t state = 12345;
    for (auto& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<unsigned char>(state >> 24);
    }
    return bytes;
}

// windowBits 15 writes a zlib header, 15 + 16 a gzip one.
Bytes deflateBytes(const Bytes& plain, int windowBits)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // A single deflate call with Z_FINISH must finish, so the buffer is sized from deflateBound
    // plus a margin and then cut to total_out.
    Bytes packed(deflateBound(&stream, plain.size()) + 32);
    stream.next_in = const_cast<Bytef*>(plain.data());
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

Bytes zlibBytes(const Bytes& plain) { return deflateBytes(plain, 15); }
Bytes gzipBytes(const Bytes& plain) { return deflateBytes(plain, 15 + 16); }

Bytes concatBytes(Bytes head, const Bytes& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

struct Header {
    const char* signature;
    uint16_t compression;
    uint16_t version;
    uint32_t unpackedLength;
};

Bytes container(const Header& header, const Bytes& stream)
{
    // Signature (4 bytes), compression and version (big-endian 16-bit each), 4 reserved bytes,
    // then the unpacked length as a big-endian 32-bit word: 16 bytes before the stream.
    Bytes bytes(header.signature, header.signature + 4);
    auto put16 = [&](uint16_t value) {
        bytes.push_back(static_cast<unsigned char>(value >> 8));
        bytes.push_back(static_cast<unsigned char>(value));
    };
    put16(header.compression);
    put16(header.version);
    bytes.insert(bytes.end(), {0xAB, 0xCD, 0xEF, 0x01});  // reserved, never read
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned char>(header.unpackedLength >> shift));
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    return bytes;
}

Bytes plainContainer(const Bytes& plain, uint16_t version = 0)
{
    // Compression 0, the given version and the true unpacked length.
    return container({"KTZ!", 0, version, static_cast<uint32_t>(plain.size())}, zlibBytes(plain));
}

// Deciphering XORs with a mask that depends only on the length and the key, so it enciphers too.
Bytes encipheredContainer(const Bytes& plain)
{
    Bytes bytes = container({"KTZp", 0, 0, static_cast<uint32_t>(plain.size())}, zlibBytes(plain));
    // The mask is as long as the container and holds only the signature, so deciphering it XORs
    // the key stream onto zeros and leaves the bare key stream behind.
    Bytes mask(bytes.size(), 0);
    std::memcpy(mask.data(), "KTZp", 4);
    unsigned char* out = nullptr;
    // The deciphered zeros cannot inflate, so the call fails; only its side effect on mask is
    // used.
    EXPECT_EQ(ZipUtils::inflateKTZBuffer(mask.data(), static_cast<ssize_t>(mask.size()), &out), -1);
    // Deciphering starts at offset 12, so signature, compression, version and reserved bytes stay
    // as written while the length field and stream are enciphered.
    for (size_t i = 12; i < bytes.size(); ++i)
        bytes[i] ^= mask[i];
    return bytes;
}

// Opens a copy (containers are deciphered in place) and returns the unpacked bytes, or nothing.
bool openContainer(Bytes bytes, Bytes* unpacked = nullptr)
{
    unsigned char* out = nullptr;
    int length = ZipUtils::inflateKTZBuffer(bytes.data(), static_cast<ssize_t>(bytes.size()), &out);
    // Failure is a negative length and must leave the output null; on success the malloc'd buffer
    // is freed here with std::free.
    if (length < 0) {
        EXPECT_EQ(out, nullptr);
        return false;
    }
    EXPECT_NE(out, nullptr);
    if (unpacked)
        unpacked->assign(out, out + length);
    std::free(out);
    return true;
}

uint32_t nativeWordAt(const Bytes& bytes, size_t offset)
{
    // Reads four bytes in the machine's own byte order, matching how the key-stream words are
    // compared below.
    uint32_t word;
    std::memcpy(&word, bytes.data() + offset, 4);
    return word;
}

TEST(ZipUtilsTest, ZlibAndGzipInflateThroughTheSameCall)
{
    const Bytes plain = patternBytes(5000);
    // One call reads both wrappers, so the zlib and gzip encodings of the same input must give the
    // same bytes.
    for (const Bytes& packed : {zlibBytes(plain), gzipBytes(plain)}) {
        unsigned char* out = nullptr;
        ssize_t length = ZipUtils::inflateMemory(packed.data(), static_cast<ssize_t>(packed.size()), &out);
        ASSERT_EQ(length, static_cast<ssize_t>(plain.size()));
        EXPECT_EQ(Bytes(out, out + length), plain);
        std::free(out);
    }
}

TEST(ZipUtilsTest, BufferDoublesFromTheHintUntilTheDataFits)
{
    // 300 KB is more than the starting buffer but at most twice it, so exactly one doubling is
    // needed; malloc_usable_size may report a little more than was asked, hence the range.
    const Bytes plain = patternBytes(300 * 1024);
    const Bytes packed = zlibBytes(plain);
    unsigned char* out = nullptr;
    ssize_t length = ZipUtils::inflateMemory(packed.data(), static_cast<ssize_t>(packed.size()), &out);
    ASSERT_EQ(length, 300 * 1024);
    EXPECT_EQ(Bytes(out, out + length), plain);
    // Grown once: 256 KB to 512 KB.
    EXPECT_GE(malloc_usable_size(out), 512u * 1024);
    EXPECT_LT(malloc_usable_size(out), 1024u * 1024);
    std::free(out);

    // A tiny (even zero) hint only costs reallocations.
    for (ssize_t hint : {0, 1, 3}) {
        ssize_t outLength = -1;
        // Status comes back as a zlib code and the length through outLength; starting from 1,
        // doubling takes 19 steps to reach 524288, the first power of two above 307200.
        ASSERT_EQ(ZipUtils::inflateMemoryWithHint(packed.data(), static_cast<ssize_t>(packed.size()), &out,
                                                  &outLength, hint), Z_OK);
        EXPECT_EQ(outLength, 300 * 1024);
        std::free(out);
    }
}

TEST(ZipUtilsTest, LimitedInflateTakesUpToTheLimitAndRefusesMore)
{
    const Bytes plain = patternBytes(4096);
    for (const Bytes& packed : {zlibBytes(plain), gzipBytes(plain)}) {
        struct Case {
            ssize_t hint;
            ssize_t limit;
            ssize_t expected;  // 0: refused
        };
        // Exactly 4096 fits under a 4096 limit whatever the hint; limits of 4095 or 100 refuse
        // with length 0, and a limit of 0 means no limit.
        for (const Case& c : {Case{4096, 4096, 4096}, Case{1, 4096, 4096}, Case{8192, 4096, 4096},
                              Case{4095, 4095, 0}, Case{16, 100, 0}, Case{16, 0, 4096}}) {
            unsigned char* out = nullptr;
            const ssize_t length = ZipUtils::inflateMemoryWithLimit(packed.data(), static_cast<ssize_t>(packed.size()),
                                                                   &out, c.hint, c.limit);
            EXPECT_EQ(length, c.expected) << "hint " << c.hint << ", limit " << c.limit;
            if (c.expected) {
                ASSERT_NE(out, nullptr);
                EXPECT_EQ(Bytes(out, out + length), plain);
                // A hint of 8192 under a 4096 limit must start at the limit; the 64 bytes cover
                // allocator rounding, and with no limit a hint of 16 doubled must stay within
                // 8192.
                EXPECT_LE(malloc_usable_size(out), static_cast<size_t>((c.limit ? c.limit : 8192) + 64));
            } else {
                EXPECT_EQ(out, nullptr);
            }
            std::free(out);
        }
    }
}

TEST(ZipUtilsTest, TruncatedOrCorruptStreamsFailWithoutGrowingForever)
{
    // Noise barely shrinks, so cutting its stream in half or before its trailer leaves a long
    // stream that stops partway.
    const Bytes packed = gzipBytes(noiseBytes(64 * 1024));
    Bytes corrupt = zlibBytes(patternBytes(1000));
    corrupt[0] = 0x79;  // no valid zlib or gzip header
    Bytes badBlock = zlibBytes(patternBytes(1000));
    badBlock[2] = 0xFF;  // reserved block type
    Bytes needsDictionary;
    {
        // Deflating after deflateSetDictionary sets the stream's dictionary flag; inflating it
        // without one must be reported as Z_DATA_ERROR rather than zlib's Z_NEED_DICT.
        z_stream stream{};
        deflateInit(&stream, Z_DEFAULT_COMPRESSION);
        const char dictionary[] = "kite";
        deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(dictionary), 4);
        needsDictionary.resize(64);
        Bytes plain = patternBytes(10);
        stream.next_in = plain.data();
        stream.avail_in = static_cast<uInt>(plain.size());
        stream.next_out = needsDictionary.data();
        stream.avail_out = static_cast<uInt>(needsDictionary.size());
        deflate(&stream, Z_FINISH);
        needsDictionary.resize(stream.total_out);
        deflateEnd(&stream);
    }
    struct Case {
        const char* what;
        Bytes input;
        int status;
    };
    // Input that ends early gives Z_BUF_ERROR, inflate's no-progress status, while a bad header,
    // block or dictionary stream gives Z_DATA_ERROR.
    const Case cases[] = {
        {"empty", {}, Z_BUF_ERROR},
        {"header only", Bytes(packed.begin(), packed.begin() + 10), Z_BUF_ERROR},
        {"cut in the middle", Bytes(packed.begin(), packed.begin() + packed.size() / 2), Z_BUF_ERROR},
        {"missing its trailer", Bytes(packed.begin(), packed.end() - 4), Z_BUF_ERROR},
        {"bad header", corrupt, Z_DATA_ERROR},
        {"bad block", badBlock, Z_DATA_ERROR},
        {"preset dictionary", needsDictionary, Z_DATA_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unsigned char sentinel = 0;
        // out starts at a local so the test sees the call overwrite it with null on failure
        // instead of leaving it untouched.
        unsigned char* out = &sentinel;
        ssize_t outLength = -1;
        // A small hint makes the truncated cases reach the doubling first.
        EXPECT_EQ(ZipUtils::inflateMemoryWithHint(c.input.data(), static_cast<ssize_t>(c.input.size()), &out,
                                                  &outLength, 16), c.status);
        EXPECT_EQ(out, nullptr);
        out = &sentinel;
        // inflateMemory folds every failure into a length of 0 and a null buffer.
        EXPECT_EQ(ZipUtils::inflateMemory(c.input.data(), static_cast<ssize_t>(c.input.size()), &out), 0);
        EXPECT_EQ(out, nullptr);
    }
}

TEST(ZipUtilsTest, ACapRefusesDataThatInflatesBeyondIt)
{
    // 1000 identical bytes inflate to exactly 1000: a cap of 1000 succeeds, 999 fails with
    // Z_MEM_ERROR and a null buffer, whether the hint starts below or above the cap.
    const Bytes plain(1000, 'k');
    for (const Bytes& packed : { zlibBytes(plain), gzipBytes(plain) }) {
        unsigned char* out = nullptr;
        ssize_t length = 0;
        EXPECT_EQ(
            ZipUtils::inflateMemoryWithHint(packed.data(), ssize_t(packed.size()), &out, &length, 16, 1000), Z_OK);
        EXPECT_EQ(length, 1000);
        std::free(out);
        EXPECT_EQ(ZipUtils::inflateMemoryWithHint(packed.data(), ssize_t(packed.size()), &out, &length, 16, 999),
            Z_MEM_ERROR);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(ZipUtils::inflateMemoryWithHint(packed.data(), ssize_t(packed.size()), &out, &length, 4096, 999),
            Z_MEM_ERROR)
            << "a hint above the cap starts at the cap";
    }
}

TEST(ZipUtilsTest, EveryGzipMemberIsReadAndOtherTrailingBytesAreRefused)
{
    const Bytes first(300, 'a');
    const Bytes second(200, 'b');
    // Two gzip members back to back decode as one 500-byte output, 300 a's then 200 b's.
    const Bytes twoMembers = concatBytes(gzipBytes(first), gzipBytes(second));
    unsigned char* out = nullptr;
    const ssize_t length = ZipUtils::inflateMemory(twoMembers.data(), ssize_t(twoMembers.size()), &out);
    ASSERT_EQ(length, 500);
    EXPECT_EQ(Bytes(out, out + length), concatBytes(first, second));
    std::free(out);

    // Trailing bytes that are not a complete gzip member fail the whole call: a stray byte, four
    // zeros, or a lone first magic byte.
    for (const Bytes& tail : { Bytes { 'x' }, Bytes(4, 0), Bytes { 0x1F } }) {
        const Bytes trailing = concatBytes(gzipBytes(first), tail);
        EXPECT_EQ(ZipUtils::inflateMemory(trailing.data(), ssize_t(trailing.size()), &out), 0);
        EXPECT_EQ(out, nullptr);
    }
}

TEST(ZipUtilsTest, RecognisesGzipAndContainerSignatures)
{
    const unsigned char gzip[] = {0x1F, 0x8B};
    const unsigned char notGzip[] = {0x1F, 0x8C};
    // Needs at least two bytes, 0x1F then 0x8B, and returns false for a null pointer.
    EXPECT_TRUE(ZipUtils::isGZipBuffer(gzip, 2));
    EXPECT_FALSE(ZipUtils::isGZipBuffer(gzip, 1));
    EXPECT_FALSE(ZipUtils::isGZipBuffer(notGzip, 2));
    EXPECT_FALSE(ZipUtils::isGZipBuffer(nullptr, 2));

    struct Case {
        std::string bytes;
        bool isContainer;
    };
    // A container needs the full 16-byte header and one of the two signatures; with the rest
    // zeroed, only signature and size decide here.
    const Case cases[] = {
        {"KTZ!" + std::string(12, '\0'), true},
        {"KTZp" + std::string(12, '\0'), true},
        {"KTZ!" + std::string(11, '\0'), false},
        {"KTZx" + std::string(12, '\0'), false},
        {"ZZZ!" + std::string(12, '\0'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 4) + " of " + std::to_string(c.bytes.size()) + " bytes");
        EXPECT_EQ(ZipUtils::isKTZBuffer(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                        static_cast<ssize_t>(c.bytes.size())),
                  c.isContainer);
    }
}

TEST(ZipUtilsTest, PlainContainerRoundTripsForEveryKnownVersion)
{
    const Bytes plain = patternBytes(70000);
    // Plain containers of versions 0 to 2 all open the same stream.
    for (uint16_t version : {0, 1, 2}) {
        Bytes unpacked;
        ASSERT_TRUE(openContainer(plainContainer(plain, version), &unpacked)) << "version " << version;
        EXPECT_EQ(unpacked, plain);
    }
    // unpacked starts non-empty so its emptiness afterwards shows that the empty payload was
    // really assigned.
    Bytes unpacked{1};
    EXPECT_TRUE(openContainer(plainContainer({}), &unpacked));
    EXPECT_TRUE(unpacked.empty());
}

TEST(ZipUtilsTest, ContainerWithAnUnsupportedHeaderIsRefused)
{
    const Bytes stream = zlibBytes(patternBytes(100));
    const Bytes valid = container({"KTZ!", 0, 0, 100}, stream);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Refused: a version above 2, any compression but 0, an enciphered container of any version
    // but 0, a fourth signature byte other than ! or p, a foreign signature, and fewer than 16
    // bytes.
    const Case cases[] = {
        {"version 3", container({"KTZ!", 0, 3, 100}, stream)},
        {"compression type 1", container({"KTZ!", 1, 0, 100}, stream)},
        {"enciphered version 1", container({"KTZp", 0, 1, 100}, stream)},
        {"enciphered compression type 1", container({"KTZp", 1, 0, 100}, stream)},
        {"unknown fourth byte", container({"KTZ?", 0, 0, 100}, stream)},
        {"a foreign signature", container({"ZZZ!", 0, 0, 100}, stream)},
        {"15 bytes", Bytes(valid.begin(), valid.begin() + 15)},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(openContainer(c.bytes));
    }
}

TEST(ZipUtilsTest, ContainerWhoseStreamDisagreesWithItsHeaderIsRefused)
{
    const Bytes plain = patternBytes(4000);
    const Bytes stream = zlibBytes(plain);
    const auto size = static_cast<uint32_t>(plain.size());
    Bytes flipped = stream;
    flipped[flipped.size() / 2] ^= 0x55;
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The header length must equal the inflated size exactly; one more or one less is refused.
    const Case cases[] = {
        {"stream shorter than the header says", container({"KTZ!", 0, 0, size + 1}, stream)},
        {"stream longer than the header says", container({"KTZ!", 0, 0, size - 1}, stream)},
        {"truncated stream", container({"KTZ!", 0, 0, size}, Bytes(stream.begin(), stream.end() - 10))},
        {"corrupt stream", container({"KTZ!", 0, 0, size}, flipped)},
        {"no stream", container({"KTZ!", 0, 0, size}, {})},
        // Both lengths are beyond what the packed bytes could ever inflate to: refused before allocating.
        {"absurd length", container({"KTZ!", 0, 0, 0xFFFFFFFFu}, stream)},
        {"length past the deflate limit",
         container({"KTZ!", 0, 0, static_cast<uint32_t>(stream.size() * 1032 + 1)}, stream)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(openContainer(c.bytes));
    }
}

TEST(ZipUtilsTest, EncipheredContainerKeyStreamCoversTheHeadThenEvery64thWord)
{
    // Deciphering zeros leaves the key-stream words where they were applied.
    const size_t words = 1100;
    // 1100 words past offset 12 cover the head up to word 511 and the ten sparse words 512, 576,
    // ..., 1088 after it.
    Bytes zeros(12 + words * 4, 0);
    std::memcpy(zeros.data(), "KTZp", 4);
    unsigned char* out = nullptr;
    // Deciphered zeros are no valid stream, so the call fails with -1 and a null output.
    EXPECT_EQ(ZipUtils::inflateKTZBuffer(zeros.data(), static_cast<ssize_t>(zeros.size()), &out), -1);
    EXPECT_EQ(out, nullptr);

    // The default key's stream: files made with it must keep opening.
    EXPECT_EQ(nativeWordAt(zeros, 12 + 0 * 4), 0x9371bd68u);
    EXPECT_EQ(nativeWordAt(zeros, 12 + 1 * 4), 0x647817c5u);
    EXPECT_EQ(nativeWordAt(zeros, 12 + 511 * 4), 0x1e44d4d0u);
    EXPECT_EQ(nativeWordAt(zeros, 12 + 512 * 4), 0x1f6fb878u);
    EXPECT_EQ(nativeWordAt(zeros, 12 + 576 * 4), 0x3847efa5u);
    // From word 512 on, only every 64th word is enciphered; the others must stay zero.
    for (size_t word = 512; word < words; ++word) {
        bool applied = (word - 512) % 64 == 0;
        EXPECT_EQ(nativeWordAt(zeros, 12 + word * 4) != 0, applied) << "word " << word;
    }
}

TEST(ZipUtilsTest, EncipheredContainerRoundTripsAndIsDecipheredInPlace)
{
    // Long enough that its stream runs well past the fully enciphered head.
    const Bytes plain = noiseBytes(20000);
    // Noise keeps the packed stream long, and the enciphered bytes must differ from the plain
    // container or the round trip would prove nothing.
    Bytes bytes = encipheredContainer(plain);
    const Bytes plainStream = plainContainer(plain);
    ASSERT_NE(bytes, Bytes(plainStream.begin(), plainStream.end()));

    unsigned char* out = nullptr;
    // The same buffer is passed in, so it is deciphered in place and compared afterwards.
    int length = ZipUtils::inflateKTZBuffer(bytes.data(), static_cast<ssize_t>(bytes.size()), &out);
    ASSERT_EQ(length, static_cast<int>(plain.size()));
    EXPECT_EQ(Bytes(out, out + length), plain);
    std::free(out);
    // The caller's buffer now holds the deciphered container.
    EXPECT_EQ(Bytes(bytes.begin() + 12, bytes.end()), Bytes(plainStream.begin() + 12, plainStream.end()));
}

TEST(ZipUtilsTest, ContainerKeyIsASettingTheWholeRunReadsWith)
{
    const Bytes plain = patternBytes(3000);
    const Bytes underDefaultKey = encipheredContainer(plain);
    // The current key is saved so it can be restored before the test ends.
    const ZipUtils::KTZKey defaultKey = ZipUtils::getKTZKey();

    ZipUtils::setKTZKey({1, 2, 3, 4});
    EXPECT_EQ(ZipUtils::getKTZKey(), (ZipUtils::KTZKey{1, 2, 3, 4}));
    // Under another key the default-key container no longer opens, while one enciphered under the
    // new key does.
    EXPECT_FALSE(openContainer(underDefaultKey));
    const Bytes underOtherKey = encipheredContainer(plain);
    Bytes unpacked;
    EXPECT_TRUE(openContainer(underOtherKey, &unpacked));
    EXPECT_EQ(unpacked, plain);

    ZipUtils::setKTZKey(defaultKey);
    EXPECT_TRUE(openContainer(underDefaultKey));
    EXPECT_FALSE(openContainer(underOtherKey));
}

TEST(ZipUtilsTest, ContainerKeyComesFromTheEnvironment)
{
    // Each test runs in its own process, so the key has not been chosen yet.
    setenv("KITE_KTZ_KEY", "0123456789abcdefFEDCBA9876543210", 1);
    // The value is 32 hex digits read as four 32-bit words, eight digits each in order, regardless
    // of letter case.
    EXPECT_EQ(ZipUtils::getKTZKey(), (ZipUtils::KTZKey{0x01234567u, 0x89abcdefu, 0xfedcba98u, 0x76543210u}));
    unsetenv("KITE_KTZ_KEY");
}

TEST(ZipUtilsTest, MalformedKeyInTheEnvironmentFallsBackToTheDefault)
{
    setenv("KITE_KTZ_KEY", "0123456789abcdefFEDCBA987654321g", 1);
    // The last character is no hex digit, so the whole value is rejected; a fixed fallback key is
    // returned and a message naming the variable goes to standard output, captured here.
    testing::internal::CaptureStdout();
    ZipUtils::KTZKey key = ZipUtils::getKTZKey();
    std::string output = testing::internal::GetCapturedStdout();
    unsetenv("KITE_KTZ_KEY");
    EXPECT_EQ(key, (ZipUtils::KTZKey{0x2f1e6a43u, 0x8d54c7b1u, 0x53a9e08fu, 0xc61b3d72u}));
    EXPECT_NE(output.find("KITE_KTZ_KEY"), std::string::npos);
}

}  // namespace
}  // namespace kite
