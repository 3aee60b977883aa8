/*
 * Tests base64Decode and its core, base64DecodeInternal. A local decode helper copies the
 * allocated output into a vector and frees it, and a local encoder makes padded, line-broken text
 * for round trips. The cases cover padding, skipped whitespace, the end marked by the first '=',
 * and the refusal of a group cut after one character, with its messages on standard error and
 * standard output.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kite/core/Base64.h"

namespace kite {
namespace {

using Bytes = std::vector<unsigned char>;

// Decodes text; a refused text gives nothing and a null buffer.
Bytes decode(const std::string& text, int* length = nullptr)
{
    // base64Decode allocates the output, which is released with std::free; a null out means the
    // text was refused.
    unsigned char* out = nullptr;
    int decoded = base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                               static_cast<unsigned int>(text.size()), &out);
    if (length)
        *length = decoded;
    Bytes bytes = out ? Bytes(out, out + decoded) : Bytes{};
    std::free(out);
    return bytes;
}

// Padded encoding with a line break every 76 characters, as mail and property lists write it.
std::string encode(const Bytes& bytes)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes make a 24-bit group, read as four 6-bit indexes. Missing bytes count as 0,
        // and their places become '='.
        uint32_t group = static_cast<uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            group |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            group |= bytes[i + 2];
        text += alphabet[group >> 18 & 63];
        text += alphabet[group >> 12 & 63];
        text += i + 1 < bytes.size() ? alphabet[group >> 6 & 63] : '=';
        text += i + 2 < bytes.size() ? alphabet[group & 63] : '=';
        // After each group, a newline is added when the length is 76 past a multiple of 77, so
        // each line holds 76 characters. For example, 19 groups (57 bytes) end the first line at
        // length 76.
        if (text.size() % 77 == 76)
            text += '\n';
    }
    return text;
}

TEST(Base64Test, DecodesGroupsPaddingAndSkipsForeignCharacters)
{
    struct Case {
        std::string text;
        Bytes bytes;
    };
    // '/' is 63 and '+' is 62, so "/+//" gives the bits 111111 111110 111111 111111, which are the
    // bytes 0xFF 0xEF 0xFF.
    const Case cases[] = {
        {"TWFu", {77, 97, 110}},
        {"TWE=", {77, 97}},
        {"TQ==", {77}},
        {"TW Fu", {77, 97, 110}},
        {"T\r\nW\tF u\n", {77, 97, 110}},
        {"TWFuTW", {77, 97, 110}},           // an unpadded tail is dropped
        {"TWFu=TWFu", {77, 97, 110}},        // the first "=" ends the text
        {"TWE=garbage!", {77, 97}},
        {"", {}},
        {"====", {}},
        {"/+//", {0xFF, 0xEF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        int length = -1;
        EXPECT_EQ(decode(c.text, &length), c.bytes);
        EXPECT_EQ(length, static_cast<int>(c.bytes.size()));
    }
}

TEST(Base64Test, RoundTripsEveryByteValueAtEveryPaddingLength)
{
    Bytes all(256);
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<unsigned char>(i);
    // Lengths 0 to 5 cover every padding length, and 57, 58 and 59 bytes end exactly at the first
    // line break or just past it.
    for (size_t length : {0, 1, 2, 3, 4, 5, 57, 58, 59, 256}) {
        Bytes bytes(all.begin(), all.begin() + length);
        EXPECT_EQ(decode(encode(bytes)), bytes) << length << " bytes";
    }
}

TEST(Base64Test, GroupCutAfterOneCharacterIsRefusedWithBothMessages)
{
    // Each text leaves a single character, only 6 bits, before its end, and less than a byte is
    // refused. Spaces are skipped, so "TWFu T ==" ends in a lone T.
    for (const std::string text : {"T=", "TWFuT=", "TWFu T =="}) {
        SCOPED_TRACE(text);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // out starts at a sentinel, so the test can see it reset to null.
        unsigned char sentinel = 0;
        unsigned char* out = &sentinel;
        int length = base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<unsigned int>(text.size()), &out);
        std::string standardError = testing::internal::GetCapturedStderr();
        std::string standardOutput = testing::internal::GetCapturedStdout();
        EXPECT_EQ(length, 0);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(standardError, "base64Decode: encoding incomplete: at least 2 bits missing\n");
        EXPECT_EQ(standardOutput, "Base64Utils: error decoding\n");
    }
}

TEST(Base64Test, CoreCountsOneErrorAndKeepsWhatItDecodedBefore)
{
    const std::string text = "TWFuT=";
    // Six characters make room for 5 bytes, and outLength starts at 99 to show that it gets
    // written.
    Bytes output(text.size() * 3 / 4 + 1);
    unsigned int outLength = 99;
    testing::internal::CaptureStderr();
    // The core returns its error count, 1, and keeps the first group's 3 bytes, decoded before the
    // cut.
    EXPECT_EQ(base64DecodeInternal(reinterpret_cast<const unsigned char*>(text.data()),
                                   static_cast<unsigned int>(text.size()), output.data(), &outLength), 1);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(outLength, 3u);
    EXPECT_EQ(Bytes(output.begin(), output.begin() + 3), (Bytes{77, 97, 110}));
}

}  // namespace
}  // namespace kite
