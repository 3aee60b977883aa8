/*
 * Checks the UTF-8 and UTF-16 conversions at two levels. The StringUtils wrappers convert whole
 * strings and report success as a bool. The range converters take source and target pointers by
 * address, advance them as each character completes, and return a ConversionResult saying why they
 * stopped. The tests pin which ill-formed input each side refuses and what the output or cursors
 * hold afterwards. They also cover a round trip of every scalar value, the legality checks,
 * character counting, and the UTF-16 helpers for spaces, CJK ranges and trimming.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kite/scene/UTFConversion.h"
#include "kite/scene/UnicodeUtils.h"

namespace kite {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds the string from an iterator range, so zero bytes stay in it; a C-string constructor would
// stop at the first zero.
std::string text(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

TEST(UnicodeTest, UTF8ToUTF16DecodesEachSequenceLength)
{
    struct Case {
        Bytes utf8;
        std::u16string expected;
    };
    const Case cases[] = {
        { { 0x61, 0xC3, 0xA9 }, { 0x61, 0xE9 } },
        { { 0xE4, 0xB8, 0xAD }, { 0x4E2D } },
        { { 0xF0, 0x9F, 0x98, 0x80 }, { 0xD83D, 0xDE00 } },
        { { 0xF4, 0x8F, 0xBF, 0xBF }, { 0xDBFF, 0xDFFF } },
        { { 0xEF, 0xBF, 0xBF, 0x7F }, { 0xFFFF, 0x7F } },
        // A zero byte ends the result.
        { { 0x61, 0x62, 0x00, 0x63 }, { 0x61, 0x62 } },
    };
    for (const Case& c : cases) {
        // The output starts non-empty, which shows that success replaces the old content rather
        // than appending to it.
        std::u16string out = u"old";
        EXPECT_TRUE(StringUtils::UTF8ToUTF16(text(c.utf8), out));
        EXPECT_EQ(out, c.expected);
    }

    std::u16string out = u"old";
    // Empty input is a success and clears the output.
    EXPECT_TRUE(StringUtils::UTF8ToUTF16("", out));
    EXPECT_TRUE(out.empty());
}

TEST(UnicodeTest, UTF8ToUTF16RefusesIllFormedTextAndKeepsTheOutput)
{
    // Each case is refused as a whole, even when a well-formed prefix comes before the bad byte.
    const Bytes cases[] = {
        { 0xC0, 0x80 }, // overlong NUL
        { 0xC1, 0xBF }, // overlong 2-byte form
        { 0xE0, 0x80, 0x80 }, // overlong 3-byte form
        { 0xF0, 0x80, 0x80, 0x80 }, // overlong 4-byte form
        { 0xED, 0xA0, 0x80 }, // encoded surrogate
        { 0xF4, 0x90, 0x80, 0x80 }, // above U+10FFFF
        { 0xF5, 0x80, 0x80, 0x80 }, // lead past U+10FFFF
        { 0xF8, 0x88, 0x80, 0x80, 0x80 }, // old 5-byte form
        { 0xFF }, // never a UTF-8 byte
        { 0x61, 0x80 }, // continuation byte as lead
        { 0xC3, 0x41 }, // lead without its continuation
        { 0x61, 0xE4, 0xB8 }, // truncated at the end
    };
    for (const Bytes& bytes : cases) {
        // A failed UTF8ToUTF16 leaves the output exactly as it was; UTF16ToUTF8 below empties it
        // instead.
        std::u16string out = u"kept";
        EXPECT_FALSE(StringUtils::UTF8ToUTF16(text(bytes), out)) << "first byte " << int(bytes[0]);
        EXPECT_EQ(out, u"kept");
    }
}

TEST(UnicodeTest, UTF16ToUTF8EncodesAndHandlesByteOrderMarks)
{
    struct Case {
        std::u16string utf16;
        Bytes expected;
    };
    // A leading 0xFEFF is dropped. A leading 0xFFFE means every later unit is byte-swapped, so
    // 0x4100 is read as 0x0041, and 0x3DD8, 0x00DE become the pair 0xD83D, 0xDE00. A lone mark
    // gives empty output.
    const Case cases[] = {
        { { 0x41, 0x7F }, { 0x41, 0x7F } },
        { { 0x80, 0x7FF }, { 0xC2, 0x80, 0xDF, 0xBF } },
        { { 0x800, 0xFFFF }, { 0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF } },
        { { 0xD83D, 0xDE00 }, { 0xF0, 0x9F, 0x98, 0x80 } },
        { { 0xDBFF, 0xDFFF }, { 0xF4, 0x8F, 0xBF, 0xBF } },
        { { 0xFEFF, 0x0041 }, { 0x41 } },
        { { 0xFFFE, 0x4100 }, { 0x41 } },
        { { 0xFFFE, 0x3DD8, 0x00DE }, { 0xF0, 0x9F, 0x98, 0x80 } },
        { { 0xFEFF }, {} },
    };
    for (const Case& c : cases) {
        std::string out = "old";
        EXPECT_TRUE(StringUtils::UTF16ToUTF8(c.utf16, out));
        EXPECT_EQ(out, text(c.expected));
    }

    std::string out = "old";
    EXPECT_TRUE(StringUtils::UTF16ToUTF8(u"", out));
    EXPECT_TRUE(out.empty());
}

TEST(UnicodeTest, UTF16ToUTF8RefusesUnpairedSurrogatesWithAnEmptyOutput)
{
    // A high surrogate must be followed directly by a low one, and a low one must follow a high
    // one. The last case only fails once the swap has been undone.
    const std::u16string cases[] = {
        { 0xD83D }, // high surrogate at the end
        { 0xDE00 }, // lone low surrogate
        { 0x41, 0xD83D, 0x41 }, // high surrogate before a non-surrogate
        { 0xDE00, 0xD83D }, // pair in the wrong order
        { 0xFFFE, 0x3DD8 }, // swapped text ending in a high surrogate
    };
    for (const std::u16string& utf16 : cases) {
        std::string out = "old";
        EXPECT_FALSE(StringUtils::UTF16ToUTF8(utf16, out));
        // On failure the output is emptied, not kept.
        EXPECT_TRUE(out.empty());
    }
}

TEST(UnicodeTest, EveryScalarValueRoundTrips)
{
    std::u16string all;
    // Covers every scalar value from 1 to 0x10FFFF and skips the 0x800 surrogate code points. Zero
    // is left out because a zero ends the converted text.
    for (char32_t value = 1; value <= 0x10FFFF; ++value) {
        if (value >= 0xD800 && value <= 0xDFFF)
            continue;
        if (value < 0x10000) {
            all.push_back(static_cast<char16_t>(value));
        } else {
            // Value 0x10000 gives 0xD800, 0xDC00, and value 0x10FFFF gives 0xDBFF, 0xDFFF, the top
            // pair in the earlier cases.
            all.push_back(static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10)));
            all.push_back(static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF)));
        }
    }
    // A leading U+FEFF would be taken as a byte-order mark, so the text starts with 'a'.
    all.insert(all.begin(), u'a');

    std::string utf8;
    ASSERT_TRUE(StringUtils::UTF16ToUTF8(all, utf8));
    // The count is the 0x10FFFF - 0x800 values built, plus the leading 'a'.
    EXPECT_EQ(StringUtils::getCharacterCountInUTF8String(utf8), 1 + 0x10FFFF - 0x800);
    std::u16string back;
    ASSERT_TRUE(StringUtils::UTF8ToUTF16(utf8, back));
    EXPECT_EQ(back, all);
}

TEST(UnicodeTest, UTF8RangeConversionStopsOnTheFailingCharacter)
{
    // Exact-size heap buffers: a read or write past either end trips the address sanitizer.
    struct Case {
        Bytes utf8;
        size_t targetUnits;
        ConversionResult result;
        size_t sourceConsumed;
        std::u16string written;
    };
    // In every failing case the source stops at the start of the character that failed, never
    // inside it, and the target keeps only the units written before it. A four-byte character
    // needs two UTF-16 units, so a single free unit is not enough.
    const Case cases[] = {
        { { 0x61, 0xE4, 0xB8, 0xAD }, 2, ConversionResult::OK, 4, { 0x61, 0x4E2D } },
        { { 0x61, 0xE4, 0xB8 }, 3, ConversionResult::SOURCE_EXHAUSTED, 1, { 0x61 } },
        { { 0x61, 0xF0 }, 2, ConversionResult::SOURCE_EXHAUSTED, 1, { 0x61 } },
        { { 0x61, 0xC0, 0x80, 0x62 }, 4, ConversionResult::SOURCE_ILLEGAL, 1, { 0x61 } },
        { { 0x61, 0xF0, 0x9F, 0x98, 0x80 }, 2, ConversionResult::TARGET_EXHAUSTED, 1, { 0x61 } },
        { { 0x61, 0x62 }, 1, ConversionResult::TARGET_EXHAUSTED, 1, { 0x61 } },
    };
    for (const Case& c : cases) {
        const uint8_t* source = c.utf8.data();
        std::vector<char16_t> target(c.targetUnits);
        char16_t* cursor = target.data();
        EXPECT_EQ(convertUTF8ToUTF16(&source, source + c.utf8.size(), &cursor, cursor + target.size()), c.result);
        EXPECT_EQ(static_cast<size_t>(source - c.utf8.data()), c.sourceConsumed);
        EXPECT_EQ(std::u16string(target.data(), cursor), c.written);
    }
}

TEST(UnicodeTest, UTF8ToUTF32WritesOneUnitPerCharacter)
{
    // Eight bytes make three characters, so a three-unit target ends exactly full.
    const Bytes utf8 = { 0x61, 0xF0, 0x9F, 0x98, 0x80, 0xE4, 0xB8, 0xAD };
    const uint8_t* source = utf8.data();
    std::vector<char32_t> target(3);
    char32_t* cursor = target.data();
    EXPECT_EQ(convertUTF8ToUTF32(&source, source + utf8.size(), &cursor, cursor + target.size()),
        ConversionResult::OK);
    EXPECT_EQ(std::u32string(target.data(), cursor), (std::u32string { 0x61, 0x1F600, 0x4E2D }));

    const Bytes surrogate = { 0xED, 0xB0, 0x80 };
    source = surrogate.data();
    cursor = target.data();
    EXPECT_EQ(convertUTF8ToUTF32(&source, source + surrogate.size(), &cursor, cursor + target.size()),
        ConversionResult::SOURCE_ILLEGAL);
    // The source pointer has not moved: nothing is consumed when the first character is illegal.
    EXPECT_EQ(source, surrogate.data());
}

TEST(UnicodeTest, UTF16RangeConversionBacksUpAndLenientModeKeepsLoneSurrogates)
{
    struct Case {
        std::u16string utf16;
        ConversionFlags flags;
        size_t targetBytes;
        ConversionResult result;
        size_t sourceConsumed;
        Bytes written;
    };
    // A high surrogate at the very end is SOURCE_EXHAUSTED in either mode, since its low half may
    // still arrive. LENIENT only lets unpaired surrogates through, as three bytes each. When the
    // four bytes of a pair don't fit, the source backs up to the high surrogate, so none of the
    // pair is consumed.
    const Case cases[] = {
        { { 0x41, 0xD83D }, ConversionFlags::STRICT, 8, ConversionResult::SOURCE_EXHAUSTED, 1, { 0x41 } },
        { { 0x41, 0xD83D }, ConversionFlags::LENIENT, 8, ConversionResult::SOURCE_EXHAUSTED, 1, { 0x41 } },
        { { 0x41, 0xDE00 }, ConversionFlags::STRICT, 8, ConversionResult::SOURCE_ILLEGAL, 1, { 0x41 } },
        { { 0x41, 0xD83D, 0x42 }, ConversionFlags::STRICT, 8, ConversionResult::SOURCE_ILLEGAL, 1, { 0x41 } },
        { { 0xDE00 }, ConversionFlags::LENIENT, 3, ConversionResult::OK, 1, { 0xED, 0xB8, 0x80 } },
        { { 0xD83D, 0x42 }, ConversionFlags::LENIENT, 4, ConversionResult::OK, 2, { 0xED, 0xA0, 0xBD, 0x42 } },
        { { 0x41, 0xE9 }, ConversionFlags::STRICT, 2, ConversionResult::TARGET_EXHAUSTED, 1, { 0x41 } },
        { { 0xD83D, 0xDE00 }, ConversionFlags::STRICT, 3, ConversionResult::TARGET_EXHAUSTED, 0, {} },
    };
    for (const Case& c : cases) {
        const char16_t* source = c.utf16.data();
        Bytes target(c.targetBytes);
        uint8_t* cursor = target.data();
        EXPECT_EQ(
            convertUTF16ToUTF8(&source, source + c.utf16.size(), &cursor, cursor + target.size(), c.flags), c.result);
        EXPECT_EQ(static_cast<size_t>(source - c.utf16.data()), c.sourceConsumed);
        EXPECT_EQ(Bytes(target.data(), cursor), c.written);
    }
}

TEST(UnicodeTest, LegalSequencesFollowTheirLeadByte)
{
    struct Case {
        Bytes bytes;
        bool legal;
    };
    // Legal and illegal cases sit on either side of a bound. For example, after 0xE0 the second
    // byte must be at least 0xA0, after 0xED at most 0x9F, after 0xF0 at least 0x90 and after 0xF4
    // at most 0x8F.
    const Case cases[] = {
        { { 0x00 }, true },
        { { 0x7F }, true },
        { { 0xC2, 0x80 }, true },
        { { 0xE0, 0xA0, 0x80 }, true },
        { { 0xED, 0x9F, 0xBF }, true },
        { { 0xEE, 0x80, 0x80 }, true },
        { { 0xF0, 0x90, 0x80, 0x80 }, true },
        { { 0xF4, 0x8F, 0xBF, 0xBF }, true },
        { { 0x80 }, false },
        { { 0xC1, 0xBF }, false },
        { { 0xE0, 0x9F, 0xBF }, false },
        { { 0xED, 0xA0, 0x80 }, false },
        { { 0xF0, 0x8F, 0xBF, 0xBF }, false },
        { { 0xF4, 0x90, 0x80, 0x80 }, false },
        { { 0xC2, 0xC0 }, false },
        // The length must be the one the lead byte announces.
        { { 0xC2 }, false },
        { { 0xE4, 0xB8 }, false },
        { { 0x41, 0x80 }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(isLegalUTF8(c.bytes.data(), static_cast<int>(c.bytes.size())), c.legal) << int(c.bytes[0]);
    // A length of 0 is illegal whatever the bytes hold, and the five-byte form is refused even at
    // its full length.
    const uint8_t fiveBytes[] = { 0xF8, 0x88, 0x80, 0x80, 0x80 };
    EXPECT_FALSE(isLegalUTF8(fiveBytes, 5));
    EXPECT_FALSE(isLegalUTF8(fiveBytes, 0));
}

TEST(UnicodeTest, LegalStringCheckStopsOnTheBadSequence)
{
    const Bytes good = { 0x61, 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80 };
    const uint8_t* cursor = good.data();
    // On success the cursor ends at the end of the range.
    EXPECT_TRUE(isLegalUTF8String(&cursor, good.data() + good.size()));
    EXPECT_EQ(cursor, good.data() + good.size());

    cursor = good.data();
    // An empty range is legal.
    EXPECT_TRUE(isLegalUTF8String(&cursor, good.data()));

    const Bytes truncated = { 0x61, 0xC3, 0xA9, 0xF0, 0x9F };
    cursor = truncated.data();
    EXPECT_FALSE(isLegalUTF8String(&cursor, truncated.data() + truncated.size()));
    // The cursor stops at index 3, the start of the cut four-byte sequence, not at the last byte
    // read.
    EXPECT_EQ(cursor, truncated.data() + 3);
}

TEST(UnicodeTest, CharacterCountIsZeroForIllFormedText)
{
    // Counts characters, not bytes: three bytes make two characters.
    EXPECT_EQ(StringUtils::getCharacterCountInUTF8String(text({ 0x61, 0xC3, 0xA9 })), 2);
    EXPECT_EQ(StringUtils::getCharacterCountInUTF8String(text({ 0x61, 0xFF })), 0);
    EXPECT_EQ(StringUtils::getCharacterCountInUTF8String(""), 0);
    // Counting ends at the zero byte, so the 0xFF after it is never seen and only 'a' counts.
    EXPECT_EQ(StringUtils::getCharacterCountInUTF8String(text({ 0x61, 0x00, 0xFF })), 1);

    // A lead byte right before the terminator must not pull the count past it.
    const Bytes truncated = { 0x61, 0xF0, 0x00 };
    // The count drops to 0 rather than stopping at 1, as it does for other ill-formed text.
    EXPECT_EQ(getUTF8StringLength(truncated.data()), 0);
    // A null pointer counts as 0.
    EXPECT_EQ(getUTF8StringLength(nullptr), 0);
}

TEST(UnicodeTest, ConvertUTF8ToWideByUnitSize)
{
    const std::string good = text({ 0x61, 0xF0, 0x9F, 0x98, 0x80 });
    const std::string bad = text({ 0x61, 0x62, 0xED, 0xA0, 0x80 });

    // With unit size 1 the bytes are copied unchanged, and the target cursor moves past them, one
    // char per byte.
    std::vector<char> bytes(good.size());
    void* target = bytes.data();
    EXPECT_TRUE(StringUtils::convertUTF8ToWide(1, good, &target, nullptr));
    EXPECT_EQ(target, bytes.data() + good.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), good);

    // Size 4 writes UTF-32. The buffer holds one unit per source byte, more than the two
    // characters need.
    std::vector<char32_t> wide(good.size());
    target = wide.data();
    EXPECT_TRUE(StringUtils::convertUTF8ToWide(4, good, &target, nullptr));
    EXPECT_EQ(std::u32string(wide.data(), static_cast<char32_t*>(target)), (std::u32string { 0x61, 0x1F600 }));

    for (int unitSize : { 1, 2, 4 }) {
        // One char32_t per source byte leaves room for any unit size, since no byte produces more
        // than one unit.
        std::vector<char32_t> room(bad.size());
        target = room.data();
        const char* errorPosition = nullptr;
        EXPECT_FALSE(StringUtils::convertUTF8ToWide(unitSize, bad, &target, &errorPosition));
        // The error position points into the source string at the start of the bad sequence, index
        // 2, and the target cursor is left where it began.
        EXPECT_EQ(errorPosition, bad.data() + 2) << unitSize;
        EXPECT_EQ(target, room.data()) << unitSize;
    }

    target = nullptr;
    // With unit size 3 and a null target the call reports success and the target stays null, even
    // for the ill-formed text.
    EXPECT_TRUE(StringUtils::convertUTF8ToWide(3, bad, &target, nullptr));
    EXPECT_EQ(target, nullptr);
}

TEST(UnicodeTest, SpacesAreExactlyTheWhiteSpaceProperty)
{
    int spaces = 0;
    // Scans the whole basic plane. The 25 matches are the White_Space code points, all of which
    // lie below 0x10000.
    for (char32_t code = 0; code <= 0xFFFF; ++code)
        spaces += StringUtils::isUnicodeSpace(static_cast<char16_t>(code)) ? 1 : 0;
    EXPECT_EQ(spaces, 25);
    for (char16_t code : { u'\n', u'\t', u' ', char16_t(0x85), char16_t(0xA0), char16_t(0x200A), char16_t(0x3000) })
        EXPECT_TRUE(StringUtils::isUnicodeSpace(code)) << int(code);
    // 0x200B and 0xFEFF lack the property and are not spaces here.
    for (char16_t code : { char16_t(0x200B), char16_t(0xFEFF), u'a' })
        EXPECT_FALSE(StringUtils::isUnicodeSpace(code)) << int(code);
}

TEST(UnicodeTest, CJKRanges)
{
    struct Case {
        char16_t code;
        bool cjk;
    };
    // The cases pair up across each range edge, such as 0x2E7F false and 0x2E80 true, or 0x2FDF
    // true, 0x2FE0 to 0x2FEF false and 0x2FF0 true again. An off-by-one at any edge therefore
    // fails a case.
    const Case cases[] = {
        { 0x4E2D, true },
        { 0x3042, true },
        { 0xAC00, true },
        { 0x2E80, true },
        { 0x2FDF, true },
        { 0x2FF0, true },
        { 0x9FBF, true },
        { 0xD7AF, true },
        { 0xF900, true },
        { 0xFE4F, true },
        { 0x0041, false },
        { 0x2E7F, false },
        { 0x2FE0, false },
        { 0x2FEF, false },
        { 0x9FC0, false },
        { 0xABFF, false },
        { 0xD7B0, false },
        { 0xFE50, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtils::isCJKUnicode(c.code), c.cjk) << std::hex << int(c.code);
}

TEST(UnicodeTest, TrimmingAndLastNotCharacter)
{
    struct Trim {
        std::vector<char16_t> codes;
        std::vector<char16_t> expected;
    };
    // Only trailing spaces are removed; leading and inner ones stay, and a vector of nothing but
    // spaces becomes empty. 0x3000 and 0xA0 count as spaces, as isUnicodeSpace defines them.
    const Trim trims[] = {
        { { u'a', u' ', 0x3000 }, { u'a' } },
        { { 0xA0 }, {} },
        { { u'a', u' ', u'b' }, { u'a', u' ', u'b' } },
        { { u' ', u'a', u'\n', u'\t' }, { u' ', u'a' } },
        { {}, {} },
    };
    // Taken by value, so each case's vector can be trimmed while the table stays const.
    for (Trim trim : trims) {
        StringUtils::trimUTF16Vector(trim.codes);
        EXPECT_EQ(trim.codes, trim.expected);
    }

    // Returns the index of the last element that differs from the given character, or -1 when
    // every element matches or the vector is empty.
    EXPECT_EQ(StringUtils::getIndexOfLastNotChar16({ u'a', u' ', u' ' }, u' '), 0);
    EXPECT_EQ(StringUtils::getIndexOfLastNotChar16({ u' ', u'a', u' ' }, u' '), 1);
    EXPECT_EQ(StringUtils::getIndexOfLastNotChar16({ u' ', u' ' }, u' '), -1);
    EXPECT_EQ(StringUtils::getIndexOfLastNotChar16({}, u' '), -1);
}

}  // namespace
}  // namespace kite
