#pragma once

#include <cstdint>

namespace kite {

// Conversions between UTF-8, UTF-16 and UTF-32 over pointer ranges. Each routine takes its source
// and target starts by pointer and moves them as far as it got: on any result other than OK they
// rest on the first character that was not converted. Nothing is ever read past the source end
// or written past the target end.

enum class ConversionResult : int32_t {
    OK = 0,
    SOURCE_EXHAUSTED = 1, // the source ends inside a character
    TARGET_EXHAUSTED = 2, // the next character does not fit
    SOURCE_ILLEGAL = 3, // an ill-formed sequence
};

enum class ConversionFlags : int32_t {
    STRICT = 0, // ill-formed input stops the conversion
    LENIENT = 1, // unpaired UTF-16 surrogates are encoded on their own
};

// UTF-8 input is always checked with isLegalUTF8, which already refuses encoded surrogates and
// values above U+10FFFF, so the flags make no difference to the two routines below.
ConversionResult convertUTF8ToUTF16(const uint8_t** sourceStart, const uint8_t* sourceEnd, char16_t** targetStart,
    char16_t* targetEnd, ConversionFlags flags = ConversionFlags::STRICT);
ConversionResult convertUTF8ToUTF32(const uint8_t** sourceStart, const uint8_t* sourceEnd, char32_t** targetStart,
    char32_t* targetEnd, ConversionFlags flags = ConversionFlags::STRICT);

ConversionResult convertUTF16ToUTF8(const char16_t** sourceStart, const char16_t* sourceEnd, uint8_t** targetStart,
    uint8_t* targetEnd, ConversionFlags flags = ConversionFlags::STRICT);

// Whether the `length` bytes form one well-formed UTF-8 sequence (RFC 3629): the lead byte must
// announce exactly `length` bytes, and overlong forms, surrogates and values above U+10FFFF fail.
bool isLegalUTF8(const uint8_t* bytes, int length);

// Whether [*source, sourceEnd) is well-formed UTF-8; on false *source rests on the bad sequence.
bool isLegalUTF8String(const uint8_t** source, const uint8_t* sourceEnd);

// Number of characters of a zero-terminated UTF-8 text; 0 when it is empty, null or ill-formed.
int32_t getUTF8StringLength(const uint8_t* utf8);

}  // namespace kite
