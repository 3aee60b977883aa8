#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kite {

// Text crosses the engine's interfaces as UTF-8 and is laid out as UTF-16. These helpers convert
// between the two and answer the questions the line wrapper asks about single UTF-16 codes.
// They are pure and never write past their outputs; ill-formed input fails.
namespace StringUtils {

// False, with `outUtf16` unchanged, when the text is not well-formed UTF-8. A U+0000 inside the
// text ends the result there.
bool UTF8ToUTF16(const std::string& utf8, std::u16string& outUtf16);

// False, with `outUtf8` empty, on an unpaired surrogate. A leading byte-order mark is dropped and a
// byte-swapped one (0xFFFE) makes every unit be read with its bytes swapped.
bool UTF16ToUTF8(const std::u16string& utf16, std::string& outUtf8);
bool convertUTF16StringToUTF8(const std::u16string& utf16, std::string& outUtf8);

// Characters of a UTF-8 text up to its first zero byte; 0 for an empty or ill-formed text.
int32_t getCharacterCountInUTF8String(const std::string& utf8);

// The 25 code points of the Unicode White_Space property; the newline counts.
bool isUnicodeSpace(char16_t code);
// CJK ideographs, kana, Hangul syllables and their compatibility and punctuation blocks.
bool isCJKUnicode(char16_t code);

// Erases the trailing Unicode spaces; a vector of spaces becomes empty.
void trimUTF16Vector(std::vector<char16_t>& codes);
// Largest index whose code differs from `code`, or -1 when there is none.
int32_t getIndexOfLastNotChar16(const std::vector<char16_t>& codes, char16_t code);

// Converts `utf8` into units of `unitSize` bytes (1: checked copy, 2: UTF-16, 4: UTF-32) at
// *target, which must have room for one unit per input byte (the most any text can need). On
// success *target moves past the written units; on failure *errorPosition (when not null) points
// at the byte of `utf8` where the conversion stopped. Other unit sizes do nothing and succeed.
bool convertUTF8ToWide(int unitSize, const std::string& utf8, void** target, const char** errorPosition);

}  // namespace StringUtils
}  // namespace kite
