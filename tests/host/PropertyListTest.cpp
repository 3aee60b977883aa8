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

std::optional<PlistObject> parse(const std::string& text)
{
    return parsePropertyList(text.data(), text.size());
}

std::optional<PlistObject> parseValue(const std::string& element)
{
    return parse("<plist version=\"1.0\">" + element + "</plist>");
}

TEST(PropertyListTest, ReadsNumbersAsWritersEmitThem)
{
    const struct {
        const char* element;
        int64_t integer;
    } integers[] = {
        {"<integer>42</integer>", 42},
        {"<integer> -7\n</integer>", -7},
        {"<integer>0x1F</integer>", 31},
        {"<integer>9223372036854775807</integer>", INT64_MAX},
    };
    for (const auto& item : integers) {
        SCOPED_TRACE(item.element);
        auto object = parseValue(item.element);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->kind, PlistObject::Kind::Integer);
        EXPECT_EQ(object->integer, item.integer);
    }

    EXPECT_EQ(parseValue("<real>-2.5e3</real>")->real, -2500.0);
    EXPECT_TRUE(std::isnan(parseValue("<real>nan</real>")->real));
    EXPECT_EQ(parseValue("<real>+infinity</real>")->real, INFINITY);
    EXPECT_EQ(parseValue("<real>-infinity</real>")->real, -INFINITY);

    for (const char* bad : {"<integer></integer>", "<integer>1.5</integer>", "<integer>0x</integer>",
                            "<integer>99999999999999999999</integer>", "<real>fast</real>", "<real></real>"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseValue(bad));
    }
}

TEST(PropertyListTest, KeepsDictionaryEntriesInDocumentOrderAndTheWrapperIsOptional)
{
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
    for (int i = 0; i < 5000; ++i)
        deep += "<array>";
    for (const std::string& bad : {std::string(), std::string("<plist version=\"1.0\"/>"), std::string("<plist"),
                                   std::string("<dict><string>no key</string></dict>"),
                                   std::string("<dict><key>a</key></dict>"), std::string("<set/>"), deep}) {
        SCOPED_TRACE(bad.substr(0, 60));
        EXPECT_FALSE(parse(bad));
    }
    EXPECT_FALSE(parsePropertyList(nullptr, 4));
}

TEST(PropertyListTest, SerializedTextParsesBackToTheSameTree)
{
    PlistObject root = PlistObject::makeDictionary();
    root.entries.emplace_back("text", PlistObject::makeString("<&>\"' \xC3\xA9"));
    root.entries.emplace_back("yes", PlistObject::makeBoolean(true));
    root.entries.emplace_back("big", PlistObject::makeInteger(INT64_MIN));
    root.entries.emplace_back("third", PlistObject::makeReal(1.0 / 3.0));
    root.entries.emplace_back("inf", PlistObject::makeReal(-INFINITY));
    PlistObject date = PlistObject::makeString("2014-05-01T10:00:00Z");
    date.kind = PlistObject::Kind::Date;
    PlistObject array = PlistObject::makeArray();
    array.elements.push_back(date);
    array.elements.push_back(PlistObject::makeArray());
    root.entries.emplace_back("list", array);

    const std::string text = serializePropertyList(root);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    auto back = parse(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->entries.size(), root.entries.size());
    EXPECT_EQ(back->entries[0].second.text, "<&>\"' \xC3\xA9");
    EXPECT_EQ(back->entries[1].second.kind, PlistObject::Kind::Boolean);
    EXPECT_EQ(back->entries[2].second.integer, INT64_MIN);
    EXPECT_EQ(back->entries[3].second.real, 1.0 / 3.0);
    EXPECT_EQ(back->entries[4].second.real, -INFINITY);
    const PlistObject& list = back->entries[5].second;
    ASSERT_EQ(list.elements.size(), 2u);
    EXPECT_EQ(list.elements[0].kind, PlistObject::Kind::Date);
    EXPECT_EQ(list.elements[0].text, "2014-05-01T10:00:00Z");
    EXPECT_EQ(list.elements[1].kind, PlistObject::Kind::Array);
}

TEST(PropertyListTest, StringsWithLineBreaksAndSurroundingSpaceReadBackUnchanged)
{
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

TEST(PropertyListTest, TextWithANulOrAnotherControlCharacterIsNotWritten)
{
    const kite::test::ScratchFolder folder("plist");
    const std::string path = (folder.path() / "out.plist").string();
    for (const std::string& bad : { std::string("a\0b", 3), std::string("bell\a") }) {
        PlistObject asString = PlistObject::makeDictionary();
        asString.entries.emplace_back("key", PlistObject::makeString(bad));
        PlistObject asKey = PlistObject::makeDictionary();
        asKey.entries.emplace_back(bad, PlistObject::makeBoolean(true));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(writePropertyList(path, asString));
        EXPECT_FALSE(writePropertyList(path, asKey));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot carry"), std::string::npos);
    }
    EXPECT_FALSE(std::ifstream(path).good()) << "nothing was written";
}

}  // namespace
}  // namespace host
