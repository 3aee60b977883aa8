/*
 * Checks the lookup rules of DictionaryHelper on rapidjson values. Each getter takes a value, a
 * key or index and a default. It returns the default when the member is absent, null, of the wrong
 * kind or out of range, apart from the cases these tests pin down. Each test parses a fresh copy
 * of kSample, which holds a member of each kind plus near-miss keys. The last test repeats the
 * getters over roots that are not objects or failed to parse.
 */
#include "kite/editor/DictionaryHelper.h"

#include <gtest/gtest.h>
#include <string>

using kite::editor::DictionaryHelper;

namespace {

// Parse errors are not checked here; the last test feeds such documents on purpose.
rapidjson::Document parse(const char* text)
{
    rapidjson::Document document;
    document.Parse(text);
    return document;
}

DictionaryHelper& helper()
{
    return *DictionaryHelper::getInstance();
}

// Keys x and x1 test exact matching, big exceeds 32 bits and fraction is non-integral. The arrays
// mix numbers, strings and null, so typed array reads can be checked element by element.
const char* const kSample = R"({
    "width": 480, "ratio": 0.75, "big": 5000000000, "negative": -3, "fraction": 2.9,
    "visible": true, "hidden": false, "flag": 1, "nothing": null,
    "name": "panel", "x": 1, "x1": 2,
    "points": [1, 2.5, "three", null],
    "names": ["a", "b", 7],
    "children": [{"name": "first"}, {"name": "second"}],
    "child": {"name": "inner"}
})";

TEST(DictionaryHelperTest, ValuesOfTheRightKindAreRead)
{
    rapidjson::Document document = parse(kSample);
    EXPECT_EQ(helper().getIntValue(document, "width", 0), 480);
    EXPECT_EQ(helper().getIntValue(document, "negative", 0), -3);
    EXPECT_FLOAT_EQ(helper().getFloatValue(document, "width", 0.0f), 480.0f);
    EXPECT_FLOAT_EQ(helper().getFloatValue(document, "ratio", 0.0f), 0.75f);
    EXPECT_FLOAT_EQ(helper().getFloatValue(document, "big", 0.0f), 5e9f) << "integers of any width";
    EXPECT_STREQ(helper().getStringValue(document, "name", nullptr), "panel");
    EXPECT_EQ(helper().getArrayCount(document, "points", -1), 4);
    EXPECT_FLOAT_EQ(helper().getFloatValueFromArray(document, "points", 1, 0.0f), 2.5f);
    EXPECT_STREQ(helper().getStringValueFromArray(document, "names", 1, nullptr), "b");
    EXPECT_STREQ(helper().getStringValue(helper().getSubDictionary(document, "child"), "name"), "inner");
    EXPECT_STREQ(helper().getStringValue(helper().getSubDictionaryAtIndex(document, "children", 1), "name"), "second");
    EXPECT_STREQ(helper().getStringValue(helper().getDictionaryFromArray(document, "children", 0), "name"), "first");
    EXPECT_STREQ(
        helper().getStringValue(helper().getArrayElement(helper().getSubDictionary(document, "children"), 0), "name"),
        "first");
}

TEST(DictionaryHelperTest, KeysMatchInFull)
{
    rapidjson::Document document = parse(kSample);
    EXPECT_EQ(helper().getIntValue(document, "x", 0), 1);
    EXPECT_EQ(helper().getIntValue(document, "x1", 0), 2);
    EXPECT_EQ(helper().getIntValue(document, "X", 9), 9) << "case matters";
}

TEST(DictionaryHelperTest, MissingNullAndWronglyTypedMembersGiveTheDefault)
{
    rapidjson::Document document = parse(kSample);
    for (const char* key : { "absent", "nothing" }) {
        SCOPED_TRACE(key);
        EXPECT_EQ(helper().getIntValue(document, key, 7), 7);
        EXPECT_FLOAT_EQ(helper().getFloatValue(document, key, 1.5f), 1.5f);
        EXPECT_TRUE(helper().getBooleanValue(document, key, true));
        EXPECT_STREQ(helper().getStringValue(document, key, "default"), "default");
        EXPECT_EQ(helper().getArrayCount(document, key, 3), 3);
        EXPECT_FLOAT_EQ(helper().getFloatValueFromArray(document, key, 0, 2.0f), 2.0f);
        EXPECT_TRUE(helper().getSubDictionary(document, key).IsNull());
    }
    // Wrong kinds.
    EXPECT_EQ(helper().getIntValue(document, "name", 7), 7);
    EXPECT_EQ(helper().getIntValue(document, "big", 7), 7) << "beyond 32 bits";
    EXPECT_EQ(helper().getIntValue(document, "fraction", 7), 2) << "a fraction is cut toward zero";
    EXPECT_FLOAT_EQ(helper().getFloatValue(document, "name", 1.5f), 1.5f);
    EXPECT_STREQ(helper().getStringValue(document, "width", "default"), "default");
    EXPECT_EQ(helper().getArrayCount(document, "child", 3), 3) << "an object is not an array";
    // Index 2 holds a string and index 3 holds null, so neither is read as a number.
    EXPECT_FLOAT_EQ(helper().getFloatValueFromArray(document, "points", 2, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(helper().getFloatValueFromArray(document, "points", 3, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(helper().getFloatValueFromArray(document, "points", 4, 2.0f), 2.0f) << "past the end";
    EXPECT_FLOAT_EQ(helper().getFloatValueFromArray(document, "points", -1, 2.0f), 2.0f);
    EXPECT_STREQ(helper().getStringValueFromArray(document, "names", 2, "default"), "default");
    EXPECT_TRUE(helper().getSubDictionaryAtIndex(document, "children", 2).IsNull());
    EXPECT_TRUE(helper().getSubDictionaryAtIndex(document, "child", 0).IsNull());
    EXPECT_TRUE(helper().getArrayElement(document, 0).IsNull()) << "an object has no elements";
}

TEST(DictionaryHelperTest, BooleansMustBeLiteral)
{
    rapidjson::Document document = parse(kSample);
    EXPECT_TRUE(helper().getBooleanValue(document, "visible", false));
    EXPECT_FALSE(helper().getBooleanValue(document, "hidden", true));
    // A present member of another kind yields false rather than the default true, whereas an
    // absent or null member gives the default, as the previous test shows.
    EXPECT_FALSE(helper().getBooleanValue(document, "flag", true)) << "1 is not true";
    EXPECT_FALSE(helper().getBooleanValue(document, "name", true)) << "text is not true";
}

TEST(DictionaryHelperTest, MembersAndIndicesAreTested)
{
    rapidjson::Document document = parse(kSample);
    EXPECT_TRUE(helper().hasMember(document, "nothing")) << "a null member is present";
    EXPECT_FALSE(helper().hasMember(document, "absent"));
    EXPECT_FALSE(helper().hasMember(helper().getSubDictionary(document, "absent"), "name"));
    // getSubDictionary returns the array member itself, so it serves to fetch points for the index
    // checks. Valid indices run from 0 to size − 1.
    const rapidjson::Value& points = helper().getSubDictionary(document, "points");
    EXPECT_TRUE(helper().hasArrayIndex(points, 0));
    EXPECT_TRUE(helper().hasArrayIndex(points, 3));
    EXPECT_FALSE(helper().hasArrayIndex(points, 4)) << "the length itself";
    EXPECT_FALSE(helper().hasArrayIndex(points, -1));
    EXPECT_FALSE(helper().hasArrayIndex(helper().getSubDictionary(document, "child"), 0));
    EXPECT_TRUE(helper().isNotNull(points));
    EXPECT_FALSE(helper().isNotNull(helper().getSubDictionary(document, "nothing")));
}

TEST(DictionaryHelperTest, RootsThatAreNoObjectsGiveDefaults)
{
    // Covers array, number, string and null roots, a truncated object and empty text. With no
    // object to search, each getter gives its default and the sub-dictionary lookups give a null
    // value.
    for (const char* text : { "[1, 2, 3]", "42", "\"text\"", "null", "{\"broken\": ", "" }) {
        SCOPED_TRACE(text);
        rapidjson::Document document = parse(text);
        EXPECT_EQ(helper().getIntValue(document, "broken", 5), 5);
        EXPECT_FLOAT_EQ(helper().getFloatValue(document, "broken", 5.0f), 5.0f);
        EXPECT_FALSE(helper().getBooleanValue(document, "broken", false));
        EXPECT_EQ(helper().getStringValue(document, "broken", nullptr), nullptr);
        EXPECT_EQ(helper().getArrayCount(document, "broken", 0), 0);
        EXPECT_FALSE(helper().hasMember(document, "broken"));
        EXPECT_TRUE(helper().getSubDictionary(document, "broken").IsNull());
        EXPECT_TRUE(helper().getSubDictionaryAtIndex(document, "broken", 0).IsNull());
    }
}

}  // namespace
