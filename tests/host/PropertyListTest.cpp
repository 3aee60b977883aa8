/*
 * Tests the XML property-list reader and writer. parsePropertyList turns a byte buffer into a
 * PlistObject tree, or into nothing, and can also fill in a reason. serializePropertyList and
 * writePropertyList go the other way. The reader finds the encoding from a byte-order mark or the
 * XML declaration and turns everything into UTF-8. It keeps text with its white space, resolves
 * character references, and refuses what XML cannot carry with a message that names the element
 * and line. Integers of 2^63 and up are kept as their 64-bit pattern with isUnsigned set, and
 * trees are sent through the writer to check that the reader takes back what it writes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "host/PropertyList.h"
#include "tests/support/ScratchFolder.h"

namespace host {
namespace {

// Adapts parsePropertyList to std::string and passes no reason pointer, so the caller learns only
// whether parsing succeeded.
std::optional<PlistObject> parse(const std::string& text)
{
    return parsePropertyList(text.data(), text.size());
}

std::optional<PlistObject> parseValue(const std::string& element)
{
    // Wraps one element in a versioned <plist> root; a later test shows the wrapper itself is
    // optional.
    return parse("<plist version=\"1.0\">" + element + "</plist>");
}

TEST(PropertyListTest, ReadsNumbersAsWritersEmitThem)
{
    const struct {
        const char* element;
        int64_t integer;
        bool isUnsigned;
    } integers[] = {
        { "<integer>42</integer>", 42, false },
        { "<integer> -7\n</integer>", -7, false },
        { "<integer>0x1F</integer>", 31, false },
        { "<integer>9223372036854775807</integer>", INT64_MAX, false },
        { "<integer>-9223372036854775808</integer>", INT64_MIN, false },
        // From 2^63 up, as plistlib and plistutil write them: held as their 64 bits.
        { "<integer>9223372036854775808</integer>", INT64_MIN, true },
        { "<integer>18446744073709551615</integer>", -1, true },
        { "<integer>0xFFFFFFFFFFFFFFFF</integer>", -1, true },
    };
    for (const auto& item : integers) {
        // Tags any failure with the element text, so the failing row can be seen. For example,
        // 9223372036854775808 is 2^63, whose 64-bit pattern read as int64_t is INT64_MIN, and
        // 18446744073709551615 is 2^64-1, which reads as -1.
        SCOPED_TRACE(item.element);
        auto object = parseValue(item.element);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->kind, PlistObject::Kind::Integer);
        EXPECT_EQ(object->integer, item.integer);
        EXPECT_EQ(object->isUnsigned, item.isUnsigned);
    }

    // Reals take exponent notation and the words nan, +infinity and -infinity.
    EXPECT_EQ(parseValue("<real>-2.5e3</real>")->real, -2500.0);
    EXPECT_TRUE(std::isnan(parseValue("<real>nan</real>")->real));
    EXPECT_EQ(parseValue("<real>+infinity</real>")->real, INFINITY);
    EXPECT_EQ(parseValue("<real>-infinity</real>")->real, -INFINITY);

    // These are refused rather than clamped: empty, fractional, "0x" with no digits, and values
    // beyond both 64-bit ranges. 18446744073709551616 is 2^64, and -9223372036854775809 is one
    // below INT64_MIN.
    for (const char* bad : { "<integer></integer>", "<integer>1.5</integer>", "<integer>0x</integer>",
             "<integer>99999999999999999999</integer>", "<integer>18446744073709551616</integer>",
             "<integer>-9223372036854775809</integer>", "<real>fast</real>", "<real></real>" }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseValue(bad));
    }
}

TEST(PropertyListTest, TextsAreAllTheirPiecesWithTheirWhiteSpace)
{
    // White space is kept exactly, except that XML turns a CR LF pair into one LF. Comments drop
    // out and join the text on either side, CDATA content is taken as written, and &#32; gives a
    // space.
    const struct {
        const char* element;
        const char* text;
    } cases[] = {
        { "<string>  \n</string>", "  \n" },
        { "<string>\n</string>", "\n" },
        { "<string>\t</string>", "\t" },
        { "<string>\r\n</string>", "\n" },
        { "<string> \r\n\t</string>", " \n\t" },
        { "<string>\n  \n</string>", "\n  \n" },
        { "<string>ab<!--c-->cd</string>", "abcd" },
        { "<string>ab<!--c-->  <!--d-->cd</string>", "ab  cd" },
        { "<string>pre<![CDATA[<mid>]]>post</string>", "pre<mid>post" },
        { "<string> <![CDATA[x]]>\n</string>", " x\n" },
        { "<string><!--only a comment--></string>", "" },
        { "<string>&#32;</string>", " " },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.element);
        auto object = parseValue(item.element);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->text, item.text);
        // A key is read as a string is.
        std::string key = item.element;
        // Turns the string element into a one-entry dictionary whose key holds the same content; 8
        // and 9 are the lengths of "<string>" and "</string>".
        key.replace(key.find("<string>"), 8, "<dict><key>");
        key.replace(key.rfind("</string>"), 9, "</key><true/></dict>");
        auto dictionary = parseValue(key);
        ASSERT_TRUE(dictionary);
        ASSERT_EQ(dictionary->entries.size(), 1u);
        EXPECT_EQ(dictionary->entries[0].first, item.text);
    }

    // White space between elements stays out of containers.
    auto dictionary = parse("<dict>\n\t<key>a</key>\n\t<array>\n\t</array> <!-- x --> \n</dict>");
    ASSERT_TRUE(dictionary);
    ASSERT_EQ(dictionary->entries.size(), 1u);
    // The array stays empty: the newline and tab runs inside it do not become string elements.
    EXPECT_TRUE(dictionary->entries[0].second.elements.empty());
}

// The same list in each encoding it may come in: a key and a string beyond ASCII, one beyond 16 bits.
TEST(PropertyListTest, ReadsTheEncodingsListsComeInAsUTF8)
{
    // Written as UTF-16, so \U0001F600 becomes a surrogate pair; this checks that the reader joins
    // pairs into one UTF-8 character.
    const std::u16string list
        = u"<plist><dict><key>caf\u00E9</key><string>\u00E9t\u00E9 \U0001F600</string></dict></plist>";
    // Builds UTF-16 bytes by hand. Each code unit is split into its low and high bytes, written in
    // the chosen order, with U+FEFF in front as the byte-order mark when marked is set.
    const auto utf16 = [&](bool little, bool marked, const std::u16string& declaration) {
        std::string bytes;
        for (const char16_t unit : (marked ? u"\uFEFF" : u"") + declaration + list) {
            const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
            bytes += little ? std::string { low, high } : std::string { high, low };
        }
        return bytes;
    };
    // The Latin-1 rows turn each single byte into its two-byte UTF-8 form, and "latin1" in single
    // quotes is taken as a name for that encoding. The big-endian row has only the mark to go on.
    // The last row has no mark, so the byte order must be found from the declaration's own bytes.
    const struct {
        const char* what;
        std::string bytes;
        const char* string;
    } cases[] = {
        { "UTF-8",
            "<plist><dict><key>caf\xC3\xA9</key><string>\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80</string></dict></plist>",
            "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80" },
        { "UTF-8 with a mark", "\xEF\xBB\xBF<plist><dict><key>caf\xC3\xA9</key><string>x</string></dict></plist>",
            "x" },
        { "ISO-8859-1",
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><dict><key>caf\xE9</key><string>\xE9t\xE9 "
            "\xFF</string></dict></plist>",
            "\xC3\xA9t\xC3\xA9 \xC3\xBF" },
        { "latin1 in single quotes",
            "<?xml version='1.0' "
            "encoding='latin1'?><plist><dict><key>caf\xE9</key><string>\xE9</string></dict></plist>",
            "\xC3\xA9" },
        { "UTF-16LE with a mark", utf16(true, true, u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"),
            "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80" },
        { "UTF-16BE with a mark", utf16(false, true, u""), "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80" },
        { "UTF-16LE without a mark", utf16(true, false, u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"),
            "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80" },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        auto object = parse(item.bytes);
        ASSERT_TRUE(object);
        ASSERT_EQ(object->entries.size(), 1u);
        // Whatever the encoding, the key must come out as the same UTF-8 bytes.
        EXPECT_EQ(object->entries[0].first, "caf\xC3\xA9");
        EXPECT_EQ(object->entries[0].second.text, item.string);
    }
}

// What is refused says why, naming the encoding, the byte or the element and its line.
TEST(PropertyListTest, ARefusalSaysWhy)
{
    std::string deep;
    // 120 nested arrays, far past the depth limit tested further down.
    for (int i = 0; i < 120; ++i)
        deep = "<array>" + deep + "</array>";
    // Byte offsets count from zero: "<plist>", the newline, "<string>" and "caf" take 19 bytes, so
    // the bad byte is at 19. In the UTF-16 rows, the mark and '<' fill bytes 0 to 3, so a lone low
    // surrogate or a single leftover byte sits at byte 4. A four-byte mark is read as UTF-32LE and
    // refused, not taken for UTF-16LE.
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        { "", "it is empty" },
        { deep, "its elements nest more than 98 levels deep (<plist> counted)" },
        { "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><plist/>", "its encoding \"Shift_JIS\" is not read" },
        { std::string("\xFF\xFE\0\0<\0\0\0", 8), "its encoding \"UTF-32LE\" is not read" },
        { "<plist>\n<string>caf\xE9</string></plist>", "it is not valid UTF-8 at byte 19 (line 2)" },
        { std::string("\xFE\xFF\0<\xDC\x00", 6), "it is not valid UTF-16 at byte 4" },
        { std::string("\xFE\xFF\0<\0", 5), "it is not valid UTF-16 at byte 4" },
        { "<plist><dict>\n<key>a</key>\n</array></plist>",
            "it is not well-formed XML (XML_ERROR_MISMATCHED_ELEMENT at line 1)" },
        { "<plist version=\"1.0\"/>", "it holds no property list" },
        { "<dict>\n<key>n</key><integer>12abc</integer></dict>",
            "the integer \"12abc\" at line 2 is not a whole number" },
        { "<array><real>fast</real></array>", "the real \"fast\" at line 1 is not a number" },
        { "<plist><set/></plist>", "the element <set> at line 1 is not a property-list object" },
        { "<dict><key>a</key></dict>", "the key \"a\" at line 1 has no value" },
        { "<dict><string/></dict>", "holds <string> at line 1 where a key belongs" },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.text.substr(0, 60));
        std::string why;
        // Passing &why asks for the reason, and each row checks only that its phrase appears in
        // it.
        EXPECT_FALSE(parsePropertyList(item.text.data(), item.text.size(), &why));
        EXPECT_NE(why.find(item.why), std::string::npos) << why;
    }
}

// References read as the characters they stand for, in strings and keys alike; a character past
// U+FFFF may come as the two halves of its UTF-16 pair.
TEST(PropertyListTest, CharacterReferencesReadAsTheirCharacters)
{
    const std::string smile = "\xF0\x9F\x98\x80";  // U+1F600
    // Leading zeros do not matter, so the long decimal reads as 68. 55357 and 56832 are 0xD83D and
    // 0xDE00, the two halves of U+1F600's pair, and are joined. Unknown entities and a bare & stay
    // as written, and CDATA is not searched for references.
    const struct {
        const char* written;
        std::string text;
    } cases[] = {
        { "a&#65;&#x42;&#x0043;&#0000000000000000000000000000068;", "aABCD" },
        { "&#x1F600;", smile },
        { "&#55357;&#56832;", smile },
        { "&#xD83D;&#xDE00;x", smile + "x" },
        { "&lt;&gt;&amp;&quot;&apos;", "<>&\"'" },
        { "&#9;&#10;&#13;", "\t\n\r" },
        { "&#x10FFFF;&#xFFFD;&#x85;", "\xF4\x8F\xBF\xBF\xEF\xBF\xBD\xC2\x85" },
        { "a &foo; & b", "a &foo; & b" },
        { "<![CDATA[&#0;]]>", "&#0;" },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.written);
        const std::string element = std::string("<dict><key>") + item.written + "</key><string>" + item.written
            + "</string></dict>";
        const auto object = parseValue(element);
        ASSERT_TRUE(object);
        ASSERT_EQ(object->entries.size(), 1u);
        EXPECT_EQ(object->entries[0].first, item.text);
        EXPECT_EQ(object->entries[0].second.text, item.text);
        EXPECT_FALSE(findUncarriableText(*object)) << "what is read can be written";
    }
}

// What XML cannot carry is refused, never cut, merged, dropped or kept as bytes no writer takes.
TEST(PropertyListTest, TextXMLCannotCarryIsRefusedWithItsLineAndReference)
{
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        { "<string>a&#0;b</string>", "the <string> at line 2 holds the reference \"&#0;\" to U+0000, a character XML cannot carry" },
        { "<string>\n&#1;</string>", "the <string> at line 3 holds the reference \"&#1;\" to U+0001" },
        { "<string>&#xFFFE;</string>", "holds the reference \"&#xFFFE;\" to U+FFFE, a character XML cannot carry" },
        { "<string>&#xD800;</string>", "holds the reference \"&#xD800;\" to half of a UTF-16 surrogate pair" },
        { "<string>&#56832;&#55357;</string>", "holds the reference \"&#56832;\" to half of a UTF-16 surrogate pair" },
        { "<string>&#55357;<!-- -->&#56832;</string>", "holds the reference \"&#55357;\" to half" },
        { "<string>&#x110000;</string>", "holds the reference \"&#x110000;\", past U+10FFFF" },
        { "<string>ab&#99999999999;</string>", "holds the reference \"&#99999999999;\", past U+10FFFF" },
        { "<string>&#" + std::string(40, '9') + ";</string>", "\"&#999999999999999999...;\", past U+10FFFF" },
        { "<string>R&#D</string>", "holds \"&#D\", which is no character reference" },
        { "<string>&#x;</string>", "holds \"&#x;\", which is no character reference" },
        { "<true/><key>a&#0;b</key><true/>", "the <key> at line 2 holds the reference \"&#0;\"" },
        { "<integer>1&#1;</integer>", "the <integer> at line 2 holds the reference \"&#1;\"" },
        { "<date>&#xFFFF;</date>", "the <date> at line 2 holds the reference \"&#xFFFF;\"" },
        { "<string>a\vb</string>", "it holds the character U+000B at line 2, which XML cannot carry" },
        { std::string("<string>a\0b</string>", 16), "it holds the character U+0000 at line 2" },
        { "<string>\xEF\xBF\xBF</string>", "it holds the character U+FFFF at line 2" },
        { "<string><![CDATA[\x1B]]></string>", "it holds the character U+001B at line 2" },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.text);
        const std::string text = "<plist><dict>\n<key>k</key>" + item.text + "</dict></plist>";
        std::string why;
        EXPECT_FALSE(parsePropertyList(text.data(), text.size(), &why));
        EXPECT_NE(why.find(item.why), std::string::npos) << why;
    }
}

// Messages quote texts from the file with their control characters escaped, and cut long ones.
TEST(PropertyListTest, RefusalsShowTheTextTheyQuoteSafely)
{
    const struct {
        std::string text;
        std::string why;
    } cases[] = {
        { "<integer>\xC2\x9B" "2J</integer>", "the integer \"\\u009B2J\" at line 1" },
        { "<dict><key>\xC2\x9B]0;x</key></dict>", "the key \"\\u009B]0;x\" at line 1 has no value" },
        { "<real>" + std::string(100, '7') + "x</real>", "the real \"" + std::string(64, '7') + "...\"" },
        { "<?xml version=\"1.0\" encoding=\"\x1B[2J\"?><plist/>", "its encoding \"\\x1B[2J\" is not read" },
        { "<string>&#\xC2\x9B" "2J;</string>", "the <string> at line 1 holds \"&#\", which is no character reference" },
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.text);
        std::string why;
        EXPECT_FALSE(parsePropertyList(item.text.data(), item.text.size(), &why));
        EXPECT_NE(why.find(item.why), std::string::npos) << why;
        // Checks that the raw two UTF-8 bytes of U+009B never reach the message.
        EXPECT_EQ(why.find("\xC2\x9B"), std::string::npos) << "a terminal takes U+009B as a control sequence";
    }
}

// The XML reader's depth limit, as the refusal states it: <plist> and 97 arrays are read, one more is not.
TEST(PropertyListTest, TheNestingRefusalStatesTheLimitThatHolds)
{
    // nested(n) puts n arrays inside <plist>. nested(97) is 98 levels, the most accepted, and
    // nested(98) is 99.
    const auto nested = [](int arrays) {
        std::string open, close;
        for (int i = 0; i < arrays; ++i) {
            open += "<array>";
            close += "</array>";
        }
        return "<plist>" + open + close + "</plist>";
    };
    EXPECT_TRUE(parse(nested(97)));
    std::string why;
    const std::string deeper = nested(98);
    EXPECT_FALSE(parsePropertyList(deeper.data(), deeper.size(), &why));
    EXPECT_NE(why.find("its elements nest more than 98 levels deep (<plist> counted)"), std::string::npos) << why;

    // The innermost <key> and <true/> are one level. With <plist> and 96 dictionaries that makes
    // 98 levels, and one more dictionary makes 99, which is refused.
    std::string dictionaries = "<true/>";
    for (int i = 0; i < 96; ++i)
        dictionaries = "<dict><key>k</key>" + dictionaries + "</dict>";
    EXPECT_TRUE(parseValue(dictionaries)) << "96 dictionaries and their keys make 98 levels";
    EXPECT_FALSE(parseValue("<dict><key>k</key>" + dictionaries + "</dict>"));
}

TEST(PropertyListTest, ABinaryListIsSaidToBeOne)
{
    // Recognised from its "bplist00" header, so the reason names the format instead of reporting
    // bad text or XML.
    const std::string binary = std::string("bplist00\xD1\x01\x02Q", 12) + std::string(30, '\0');
    std::string why;
    EXPECT_FALSE(parsePropertyList(binary.data(), binary.size(), &why));
    EXPECT_EQ(why, "it is a binary property list, which is not read (XML ones are)");
}

TEST(PropertyListTest, KeepsDictionaryEntriesInDocumentOrderAndTheWrapperIsOptional)
{
    // Without a <plist> wrapper, the duplicate key b appears twice and the empty key is allowed.
    // Entries stay in document order, neither merged nor sorted.
    auto object = parse("<dict><key>b</key><true/><key></key><string/><key>b</key><false/></dict>");
    ASSERT_TRUE(object);
    ASSERT_EQ(object->entries.size(), 3u);
    EXPECT_EQ(object->entries[0].first, "b");
    EXPECT_TRUE(object->entries[0].second.boolean);
    EXPECT_EQ(object->entries[1].first, "");
    EXPECT_EQ(object->entries[1].second.text, "");
    EXPECT_FALSE(object->entries[2].second.boolean);
}

TEST(PropertyListTest, RejectsWhatIsNotAPropertyList)
{
    std::string deep;
    // 5000 opening tags with no closing ones.
    for (int i = 0; i < 5000; ++i)
        deep += "<array>";
    for (const std::string& bad : {std::string(), std::string("<plist version=\"1.0\"/>"), std::string("<plist"),
                                   std::string("<dict><string>no key</string></dict>"),
                                   std::string("<dict><key>a</key></dict>"), std::string("<set/>"), deep}) {
        SCOPED_TRACE(bad.substr(0, 60));
        EXPECT_FALSE(parse(bad));
    }
    // A null buffer with a nonzero size is refused without being read.
    EXPECT_FALSE(parsePropertyList(nullptr, 4));
}

TEST(PropertyListTest, SerializedTextParsesBackToTheSameTree)
{
    // Builds a tree covering each scalar kind, XML special characters, INT64_MIN, the largest
    // unsigned value, a date and an empty nested array.
    PlistObject root = PlistObject::makeDictionary();
    root.entries.emplace_back("text", PlistObject::makeString("<&>\"' \xC3\xA9"));
    root.entries.emplace_back("yes", PlistObject::makeBoolean(true));
    root.entries.emplace_back("big", PlistObject::makeInteger(INT64_MIN));
    PlistObject unsignedMax = PlistObject::makeInteger(-1);
    unsignedMax.isUnsigned = true;
    root.entries.emplace_back("max", unsignedMax);
    root.entries.emplace_back("third", PlistObject::makeReal(1.0 / 3.0));
    root.entries.emplace_back("inf", PlistObject::makeReal(-INFINITY));
    // A date is made by changing a string's kind, so its text is carried in the text field, as the
    // check after parsing confirms.
    PlistObject date = PlistObject::makeString("2014-05-01T10:00:00Z");
    date.kind = PlistObject::Kind::Date;
    PlistObject array = PlistObject::makeArray();
    array.elements.push_back(date);
    array.elements.push_back(PlistObject::makeArray());
    root.entries.emplace_back("list", array);

    const std::string text = serializePropertyList(root);
    // rfind with position 0 checks that the output starts with the UTF-8 XML declaration.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    auto back = parse(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->entries.size(), root.entries.size());
    EXPECT_EQ(back->entries[0].second.text, "<&>\"' \xC3\xA9");
    EXPECT_EQ(back->entries[1].second.kind, PlistObject::Kind::Boolean);
    EXPECT_EQ(back->entries[2].second.integer, INT64_MIN);
    // The value -1 with isUnsigned is written as 2^64-1 in decimal and reads back as -1 with the
    // flag set.
    EXPECT_NE(text.find("<integer>18446744073709551615</integer>"), std::string::npos);
    EXPECT_EQ(back->entries[3].second.integer, -1);
    EXPECT_TRUE(back->entries[3].second.isUnsigned);
    // 1.0/3.0 comes back exactly equal, so the writer prints reals with enough digits to
    // round-trip.
    EXPECT_EQ(back->entries[4].second.real, 1.0 / 3.0);
    EXPECT_EQ(back->entries[5].second.real, -INFINITY);
    const PlistObject& list = back->entries[6].second;
    ASSERT_EQ(list.elements.size(), 2u);
    EXPECT_EQ(list.elements[0].kind, PlistObject::Kind::Date);
    EXPECT_EQ(list.elements[0].text, "2014-05-01T10:00:00Z");
    EXPECT_EQ(list.elements[1].kind, PlistObject::Kind::Array);
}

TEST(PropertyListTest, StringsWithLineBreaksAndSurroundingSpaceReadBackUnchanged)
{
    // Bare CR, CR LF, and leading or trailing spaces would be changed by XML's line-end handling
    // or by trimming. Getting them back unchanged shows the writer writes them in a form the
    // reader restores.
    const std::vector<std::string> texts { "\r", " ", "\t\t", "\r\n", " a b ", "x\ry", "\n" };
    PlistObject root = PlistObject::makeDictionary();
    for (const std::string& text : texts)
        root.entries.emplace_back(text, PlistObject::makeString(text));
    auto back = parse(serializePropertyList(root));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->entries.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(back->entries[i].first, texts[i]) << "key #" << i;
        EXPECT_EQ(back->entries[i].second.text, texts[i]) << "string #" << i;
    }
}

TEST(PropertyListTest, TextXMLCannotCarryOrThatIsNotUTF8IsNotWritten)
{
    const kite::test::ScratchFolder folder("plist");
    const std::string path = (folder.path() / "out.plist").string();
    for (const std::string& bad : { std::string("a\0b", 3), std::string("bell\a"), std::string("caf\xE9"),
             std::string("\xEF\xBF\xBE"), std::string("\xED\xA0\x80") }) {
        PlistObject asString = PlistObject::makeDictionary();
        asString.entries.emplace_back("key", PlistObject::makeString(bad));
        PlistObject asKey = PlistObject::makeDictionary();
        asKey.entries.emplace_back(bad, PlistObject::makeBoolean(true));
        // Each bad text is tried both as a string value and as a dictionary key.
        for (const PlistObject& root : { asString, asKey }) {
            std::string why;
            EXPECT_FALSE(writePropertyList(path, root, &why));
            EXPECT_TRUE(why.find("cannot carry") != std::string::npos || why.find("not valid UTF-8") != std::string::npos)
                << why;
            EXPECT_EQ(why.find_first_of(std::string("\0\a", 2)), std::string::npos) << "shown escaped: " << why;
        }
    }
    // No refused tree in the loop left a file at path, so the check comes before the file is
    // opened.
    EXPECT_FALSE(std::ifstream(path).good()) << "nothing was written";
}

}  // namespace
}  // namespace host
