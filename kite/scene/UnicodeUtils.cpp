/*
 * Converts text between UTF-8 and UTF-16 or UTF-32, and answers questions about single UTF-16
 * codes, with no state kept between calls. UTF8ToUTF16 passes through convertUTF8ToWide, which for
 * unit sizes 2 and 4 goes through convertIntoUnits into the UTFConversion routines. UTF16ToUTF8
 * passes through convertUTF16StringToUTF8, which settles the byte order before calling
 * convertUTF16ToUTF8. Every conversion runs with ConversionFlags::STRICT.
 */
#include "kite/scene/UnicodeUtils.h"

#include <cstring>

#include "kite/scene/UTFConversion.h"

namespace kite {
namespace StringUtils {

namespace {

// A first unit equal to the swapped mark means the whole text is in the other byte order.
constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr char16_t kSwappedByteOrderMark = 0xFFFE;

// Every UTF-16 unit becomes at most three UTF-8 bytes, a surrogate pair four; the spare byte
// keeps the buffer non-empty.
constexpr size_t kUTF8BytesPerUnit = 4;

// The shifts work on the unit promoted to int, and the cast keeps the low 16 bits: 0xABCD gives
// 0xABCDAB, which becomes 0xCDAB.
char16_t swapBytes(char16_t unit)
{
    return static_cast<char16_t>((unit << 8) | (unit >> 8));
}

template <typename Unit, typename Convert>
bool convertIntoUnits(const std::string& utf8, void** target, const char** errorPosition, Convert convert)
{
    const uint8_t* source = reinterpret_cast<const uint8_t*>(utf8.data());
    const uint8_t* const sourceEnd = source + utf8.size();
    // Only the local cursor moves during conversion, so on failure the caller's *target stays
    // where it was.
    Unit* cursor = static_cast<Unit*>(*target);
    // One unit per input byte is the most any UTF-8 text needs, in UTF-16 and UTF-32 alike.
    const ConversionResult result = convert(&source, sourceEnd, &cursor, cursor + utf8.size(), ConversionFlags::STRICT);
    if (result != ConversionResult::OK) {
        if (errorPosition)
            *errorPosition = reinterpret_cast<const char*>(source);
        return false;
    }
    *target = cursor;
    return true;
}

}  // namespace

bool convertUTF8ToWide(int unitSize, const std::string& utf8, void** target, const char** errorPosition)
{
    switch (unitSize) {
    case 1: {
        const uint8_t* source = reinterpret_cast<const uint8_t*>(utf8.data());
        if (!isLegalUTF8String(&source, source + utf8.size())) {
            if (errorPosition)
                *errorPosition = reinterpret_cast<const char*>(source);
            return false;
        }
        // Valid UTF-8 is copied byte for byte, and the target then advances by the byte count.
        std::memcpy(*target, utf8.data(), utf8.size());
        *target = static_cast<char*>(*target) + utf8.size();
        return true;
    }
    case 2:
        return convertIntoUnits<char16_t>(utf8, target, errorPosition, convertUTF8ToUTF16);
    case 4:
        return convertIntoUnits<char32_t>(utf8, target, errorPosition, convertUTF8ToUTF32);
    default:
        return true;
    }
}

bool UTF8ToUTF16(const std::string& utf8, std::u16string& outUtf16)
{
    if (utf8.empty()) {
        outUtf16.clear();
        return true;
    }
    // The buffer is zero-filled and one unit longer than the input, which is never too small, so
    // at least one zero always follows the converted units. For "é" (2 bytes) the buffer has 3
    // units, conversion writes 1, and c_str() stops after it.
    std::u16string buffer(utf8.size() + 1, u'\0');
    void* cursor = &buffer[0];
    if (!convertUTF8ToWide(2, utf8, &cursor, nullptr))
        return false;
    outUtf16 = buffer.c_str();
    return true;
}

bool UTF16ToUTF8(const std::u16string& utf16, std::string& outUtf8)
{
    if (utf16.empty()) {
        outUtf8.clear();
        return true;
    }
    // Empty input is answered above without running a conversion.
    return convertUTF16StringToUTF8(utf16, outUtf8);
}

bool convertUTF16StringToUTF8(const std::u16string& utf16, std::string& outUtf8)
{
    std::u16string units = utf16;
    if (!units.empty() && units[0] == kSwappedByteOrderMark) {
        // Swapping turns the leading 0xFFFE into 0xFEFF, which the next step then skips.
        for (char16_t& unit : units)
            unit = swapBytes(unit);
    }
    const char16_t* source = units.data();
    const char16_t* const sourceEnd = source + units.size();
    if (source != sourceEnd && *source == kByteOrderMark)
        ++source;

    // The extra byte keeps the buffer non-empty and writable even when the only unit is the
    // skipped mark.
    outUtf8.assign(units.size() * kUTF8BytesPerUnit + 1, '\0');
    uint8_t* const targetBegin = reinterpret_cast<uint8_t*>(&outUtf8[0]);
    uint8_t* target = targetBegin;
    const ConversionResult result
        = convertUTF16ToUTF8(&source, sourceEnd, &target, targetBegin + outUtf8.size(), ConversionFlags::STRICT);
    if (result != ConversionResult::OK) {
        outUtf8.clear();
        return false;
    }
    // Cuts the string to the bytes actually written. A text of 3 units can reserve 13 bytes and
    // keep only 3.
    outUtf8.resize(static_cast<size_t>(target - targetBegin));
    return true;
}

int32_t getCharacterCountInUTF8String(const std::string& utf8)
{
    return getUTF8StringLength(reinterpret_cast<const uint8_t*>(utf8.c_str()));
}

bool isUnicodeSpace(char16_t code)
{
    return (code >= 0x0009 && code <= 0x000D) || code == 0x0020 || code == 0x0085 || code == 0x00A0
        || code == 0x1680 || (code >= 0x2000 && code <= 0x200A) || code == 0x2028 || code == 0x2029
        || code == 0x202F || code == 0x205F || code == 0x3000;
}

bool isCJKUnicode(char16_t code)
{
    return (code >= 0x2E80 && code <= 0x2FDF) // radicals and Kangxi radicals
        || (code >= 0x2FF0 && code <= 0x9FBF) // ideographic description, punctuation, kana, ideographs
        || (code >= 0xAC00 && code <= 0xD7AF) // Hangul syllables
        || (code >= 0xF900 && code <= 0xFAFF) // compatibility ideographs
        || (code >= 0xFE30 && code <= 0xFE4F); // compatibility forms
}

void trimUTF16Vector(std::vector<char16_t>& codes)
{
    size_t keep = codes.size();
    // Counts down past the trailing spaces, so [a, space, newline] leaves keep at 1 and erases the
    // last two.
    while (keep > 0 && isUnicodeSpace(codes[keep - 1]))
        --keep;
    codes.erase(codes.begin() + static_cast<std::ptrdiff_t>(keep), codes.end());
}

int32_t getIndexOfLastNotChar16(const std::vector<char16_t>& codes, char16_t code)
{
    // Scans from the end: for [x, y, y] and y it answers 0, and for [y, y] it answers -1.
    for (size_t i = codes.size(); i > 0; --i) {
        if (codes[i - 1] != code)
            return static_cast<int32_t>(i - 1);
    }
    return -1;
}

}  // namespace StringUtils
}  // namespace kite
