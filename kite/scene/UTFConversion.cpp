/*
 * Converts between UTF-8 and UTF-16 or UTF-32, and checks UTF-8 well-formedness. Every UTF-8 walk
 * takes the length from the lead byte and refuses the sequence if the source is too short or
 * isLegalUTF8 rejects it; only then does it decode. One template serves both UTF-8 readers, with a
 * writeScalar overload per target width. The converters advance the caller's source and target
 * pointers in place and stop at the first problem. They leave the source at the start of the
 * character they could not finish.
 */
#include "kite/scene/UTFConversion.h"

#include <cstring>

namespace kite {

namespace {

constexpr char32_t kHighSurrogateFirst = 0xD800;
constexpr char32_t kHighSurrogateLast = 0xDBFF;
constexpr char32_t kLowSurrogateFirst = 0xDC00;
constexpr char32_t kLowSurrogateLast = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;

// Sequence length announced by a lead byte. A continuation byte read as a lead counts as one
// byte; 0xF8 and above announce the old 5- and 6-byte forms. Both are then refused as ill-formed.
int sequenceLength(uint8_t lead)
{
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF8)
        return 4;
    if (lead < 0xFC)
        return 5;
    return 6;
}

// Decodes a sequence already known to be well-formed.
char32_t decodeSequence(const uint8_t* bytes, int length)
{
    static const uint8_t leadMask[] = { 0, 0x7F, 0x1F, 0x0F, 0x07 };
    // leadMask is indexed by length, which is only 1 to 4 here. For C3 A9: 0xC3 & 0x1F = 3, then
    // (3 << 6) | 0x29 = 0xE9.
    char32_t value = bytes[0] & leadMask[length];
    for (int i = 1; i < length; ++i)
        value = (value << 6) | (bytes[i] & 0x3F);
    return value;
}

bool writeScalar(char32_t value, char16_t*& target, char16_t* targetEnd)
{
    // Below U+10000 one unit is written; surrogate values never arrive, because isLegalUTF8
    // refuses their encodings.
    if (value < kFirstSupplementary) {
        if (target >= targetEnd)
            return false;
        *target++ = static_cast<char16_t>(value);
        return true;
    }
    // Both units of a pair must fit, so a pair is never half written.
    if (targetEnd - target < 2)
        return false;
    // For U+1F600: offset 0xF600, high unit 0xD800 + 0x3D = 0xD83D, low unit 0xDC00 + 0x200 =
    // 0xDE00.
    const char32_t offset = value - kFirstSupplementary;
    *target++ = static_cast<char16_t>(kHighSurrogateFirst + (offset >> 10));
    *target++ = static_cast<char16_t>(kLowSurrogateFirst + (offset & 0x3FF));
    return true;
}

bool writeScalar(char32_t value, char32_t*& target, char32_t* targetEnd)
{
    if (target >= targetEnd)
        return false;
    *target++ = value;
    return true;
}

template <typename Unit>
ConversionResult convertFromUTF8(const uint8_t** sourceStart, const uint8_t* sourceEnd, Unit** targetStart,
    Unit* targetEnd)
{
    ConversionResult result = ConversionResult::OK;
    const uint8_t* source = *sourceStart;
    Unit* target = *targetStart;
    while (source < sourceEnd) {
        const int length = sequenceLength(*source);
        // A sequence cut off by the end of the source is reported as exhausted before its bytes
        // are checked.
        if (length > sourceEnd - source) {
            result = ConversionResult::SOURCE_EXHAUSTED;
            break;
        }
        if (!isLegalUTF8(source, length)) {
            result = ConversionResult::SOURCE_ILLEGAL;
            break;
        }
        if (!writeScalar(decodeSequence(source, length), target, targetEnd)) {
            result = ConversionResult::TARGET_EXHAUSTED;
            break;
        }
        // The source moves only after a full character is written, so on any error it points at
        // the sequence that failed.
        source += length;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

int encodedLength(char32_t value)
{
    if (value < 0x80)
        return 1;
    if (value < 0x800)
        return 2;
    if (value < kFirstSupplementary)
        return 3;
    return 4;
}

void encodeSequence(char32_t value, int length, uint8_t* bytes)
{
    // Continuation bytes are filled from the last one backwards, six bits each, and the remaining
    // high bits go into the lead. U+00E9 gives 0xA9, then value 3 and lead 0xC3.
    static const uint8_t leadMark[] = { 0, 0x00, 0xC0, 0xE0, 0xF0 };
    for (int i = length - 1; i > 0; --i) {
        bytes[i] = static_cast<uint8_t>(0x80 | (value & 0x3F));
        value >>= 6;
    }
    bytes[0] = static_cast<uint8_t>(leadMark[length] | value);
}

}  // namespace

bool isLegalUTF8(const uint8_t* bytes, int length)
{
    // Leads from 0xF8 announce 5 or 6 bytes and fail the range check. A lead whose announced
    // length differs from length fails too.
    if (length < 1 || length > 4 || sequenceLength(bytes[0]) != length)
        return false;
    for (int i = 1; i < length; ++i) {
        if (bytes[i] < 0x80 || bytes[i] > 0xBF)
            return false;
    }
    // Each listed lead narrows the allowed range of its second byte; other leads accept 0x80 to
    // 0xBF.
    if (length > 1) {
        const uint8_t second = bytes[1];
        switch (bytes[0]) {
        case 0xE0: // overlong 3-byte form
            if (second < 0xA0)
                return false;
            break;
        case 0xED: // UTF-16 surrogates
            if (second > 0x9F)
                return false;
            break;
        case 0xF0: // overlong 4-byte form
            if (second < 0x90)
                return false;
            break;
        case 0xF4: // above U+10FFFF
            if (second > 0x8F)
                return false;
            break;
        default:
            break;
        }
    }
    // Continuation bytes as leads, overlong 2-byte forms (0xC0, 0xC1) and leads past U+10FFFF.
    return !(bytes[0] >= 0x80 && bytes[0] < 0xC2) && bytes[0] <= 0xF4;
}

bool isLegalUTF8String(const uint8_t** source, const uint8_t* sourceEnd)
{
    // An empty range is legal. On failure, *source is left at the start of the bad sequence.
    while (*source != sourceEnd) {
        const int length = sequenceLength(**source);
        if (length > sourceEnd - *source || !isLegalUTF8(*source, length))
            return false;
        *source += length;
    }
    return true;
}

int32_t getUTF8StringLength(const uint8_t* utf8)
{
    if (!utf8)
        return 0;
    // Bounding the walk by the terminator keeps a truncated last sequence from reading past it.
    const uint8_t* const end = utf8 + std::strlen(reinterpret_cast<const char*>(utf8));
    int32_t count = 0;
    const uint8_t* cursor = utf8;
    while (cursor != end) {
        const int length = sequenceLength(*cursor);
        // Any ill-formed or truncated sequence makes the whole count 0, the same as for an empty
        // string or null.
        if (length > end - cursor || !isLegalUTF8(cursor, length))
            return 0;
        cursor += length;
        // Counts characters, not bytes: C3 A9 counts as 1.
        ++count;
    }
    return count;
}

ConversionResult convertUTF8ToUTF16(const uint8_t** sourceStart, const uint8_t* sourceEnd, char16_t** targetStart,
    char16_t* targetEnd, ConversionFlags)
{
    // Whatever the flags, every ill-formed sequence stops the conversion with SOURCE_ILLEGAL.
    return convertFromUTF8(sourceStart, sourceEnd, targetStart, targetEnd);
}

ConversionResult convertUTF8ToUTF32(const uint8_t** sourceStart, const uint8_t* sourceEnd, char32_t** targetStart,
    char32_t* targetEnd, ConversionFlags)
{
    return convertFromUTF8(sourceStart, sourceEnd, targetStart, targetEnd);
}

ConversionResult convertUTF16ToUTF8(const char16_t** sourceStart, const char16_t* sourceEnd, uint8_t** targetStart,
    uint8_t* targetEnd, ConversionFlags flags)
{
    const bool strict = flags == ConversionFlags::STRICT;
    ConversionResult result = ConversionResult::OK;
    const char16_t* source = *sourceStart;
    uint8_t* target = *targetStart;
    while (source < sourceEnd) {
        const char16_t* const characterStart = source;
        char32_t value = *source++;
        if (value >= kHighSurrogateFirst && value <= kHighSurrogateLast) {
            // A high surrogate as the last unit is reported as exhausted in both modes and is not
            // consumed.
            if (source == sourceEnd) {
                source = characterStart;
                result = ConversionResult::SOURCE_EXHAUSTED;
                break;
            }
            const char32_t next = *source;
            if (next >= kLowSurrogateFirst && next <= kLowSurrogateLast) {
                value = ((value - kHighSurrogateFirst) << 10) + (next - kLowSurrogateFirst) + kFirstSupplementary;
                ++source;
            } else if (strict) {
                source = characterStart;
                result = ConversionResult::SOURCE_ILLEGAL;
                break;
            }
        } else if (strict && value >= kLowSurrogateFirst && value <= kLowSurrogateLast) {
            source = characterStart;
            result = ConversionResult::SOURCE_ILLEGAL;
            break;
        }
        const int length = encodedLength(value);
        if (targetEnd - target < length) {
            // The source is rewound to the character start, so a surrogate pair is never consumed
            // without being written.
            source = characterStart;
            result = ConversionResult::TARGET_EXHAUSTED;
            break;
        }
        encodeSequence(value, length, target);
        target += length;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

}  // namespace kite
