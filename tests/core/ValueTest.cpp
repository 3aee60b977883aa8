/*
 * Checks the kite Value variant: which type each constructor picks, how every type converts to
 * int, float, double, bool and string, and how copies, moves, resets and text descriptions behave.
 * Most tests are tables of cases run in a loop, so a new type or conversion rule is one more row.
 * valueOfType builds values of types that have no constructor of their own by resetting an empty
 * Value. Each test builds its own values, so the tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "kite/core/Value.h"

namespace kite {
namespace {

using Type = Value::Type;

TEST(ValueTest, ConstructorsPickTheType)
{
    // The literal row checks that a const char* reaches a string overload rather than the bool
    // one, which a pointer can also convert to.
    const std::pair<Value, Type> cases[] = {
        {Value(), Type::NONE},
        {Value(5), Type::INTEGER},
        {Value(2.5f), Type::FLOAT},
        {Value(2.5), Type::DOUBLE},
        {Value(true), Type::BOOLEAN},
        {Value("text"), Type::STRING},
        {Value(std::string("text")), Type::STRING},
        {Value(ValueVector{Value(1)}), Type::VECTOR},
        {Value(ValueMap{{"k", Value(1)}}), Type::MAP},
    };
    for (const auto& [value, type] : cases)
        EXPECT_EQ(value.getType(), type);
}

TEST(ValueTest, NullTextPointerIsAnEmptyString)
{
    // A null pointer is accepted and stored as an empty string, which is still true because only
    // the texts "0" and "false" are false, and which holds no digits, so asInt gives 0.
    const char* none = nullptr;
    Value value(none);
    EXPECT_EQ(value.getType(), Type::STRING);
    EXPECT_EQ(value.asString(), "");
    EXPECT_TRUE(value.asBool());
    EXPECT_EQ(value.asInt(), 0);
}

// One row per source value: what every conversion gives.
struct ConversionCase {
    // name feeds SCOPED_TRACE so a failing row is named in the output; each later field is the
    // expected result of the matching as... call on value.
    const char* name;
    Value value;
    int asInt;
    float asFloat;
    double asDouble;
    bool asBool;
    std::string asString;
};

// Reaches types with no constructor, such as BYTE, INT_KEY_MAP or an out-of-range code, through
// reset; a BYTE made this way reads back as a single zero byte.
Value valueOfType(Type type)
{
    Value value;
    value.reset(type);
    return value;
}

TEST(ValueTest, ConversionTable)
{
    // Floats print with seven decimals and doubles with sixteen, so 2.9 shows its nearest double,
    // 2.8999999999999999. Numbers truncate toward zero (-2.7f gives -2), and -2.7f widens exactly,
    // hence static_cast rather than -2.7. Text reads a leading number, so "12abc" gives 12 and
    // "abc" 0. Only seven decimals survive a text-to-double parse: 3.14159265358 gives 3.1415926.
    // Containers and unknown codes give 0, false and "".
    const ConversionCase cases[] = {
        {"none", Value(), 0, 0.0f, 0.0, false, ""},
        {"byte zero", valueOfType(Type::BYTE), 0, 0.0f, 0.0, false, std::string(1, '\0')},
        {"integer", Value(-12), -12, -12.0f, -12.0, true, "-12"},
        {"integer zero", Value(0), 0, 0.0f, 0.0, false, "0"},
        {"float", Value(-2.7f), -2, -2.7f, static_cast<double>(-2.7f), true, "-2.7000000"},
        {"float exact", Value(2.5f), 2, 2.5f, 2.5, true, "2.5000000"},
        {"double", Value(2.9), 2, 2.9f, 2.9, true, "2.8999999999999999"},
        {"double exact", Value(2.5), 2, 2.5f, 2.5, true, "2.5000000000000000"},
        {"double zero", Value(0.0), 0, 0.0f, 0.0, false, "0.0000000000000000"},
        {"true", Value(true), 1, 1.0f, 1.0, true, "true"},
        {"false", Value(false), 0, 0.0f, 0.0, false, "false"},
        {"number text", Value("12abc"), 12, 12.0f, 12.0, true, "12abc"},
        {"word text", Value("abc"), 0, 0.0f, 0.0, true, "abc"},
        {"long fraction", Value("3.14159265358"), 3, static_cast<float>(3.1415926), 3.1415926, true, "3.14159265358"},
        {"vector", Value(ValueVector{Value(1)}), 0, 0.0f, 0.0, false, ""},
        {"map", Value(ValueMap{{"k", Value(1)}}), 0, 0.0f, 0.0, false, ""},
        {"int-keyed map", valueOfType(Type::INT_KEY_MAP), 0, 0.0f, 0.0, false, ""},
        {"unknown code", valueOfType(static_cast<Type>(42)), 0, 0.0f, 0.0, false, ""},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asFloat(), c.asFloat);
        EXPECT_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

// Numbers from files may lie far outside int: the conversion holds them at its limits.
TEST(ValueTest, IntegersSaturateAtTheLimits)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // Out-of-range numbers clamp: 2147483648.0 is one past INT_MAX and gives INT_MAX, 2147483647.9
    // truncates to INT_MAX, infinities clamp and NaN gives 0. Over-long digit strings clamp the
    // same way, "1e99" stops at the e and gives 1, and leading spaces before a sign are skipped.
    const std::pair<Value, int> cases[] = {
        {Value(1e99), kMax},
        {Value(-1e99), kMin},
        {Value(1.11111e+99), kMax},
        {Value(std::nan("")), 0},
        {Value(kInfinity), kMax},
        {Value(-kInfinity), kMin},
        {Value(2147483648.0), kMax},
        {Value(-2147483649.0), kMin},
        {Value(2147483647.9), kMax},
        {Value(-2147483648.9), kMin},
        {Value(3e38f), kMax},
        {Value(-3e38f), kMin},
        {Value(std::numeric_limits<float>::quiet_NaN()), 0},
        {Value("2147483648"), kMax},
        {Value("-2147483649"), kMin},
        {Value("99999999999999999999999999"), kMax},
        {Value("-99999999999999999999999999"), kMin},
        {Value("1e99"), 1},
        {Value("  -17 apples"), -17},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(value.asInt(), expected) << value.asString();
}

TEST(ValueTest, OnlyZeroAndFalseTextsAreFalse)
{
    // The match is exact and case-sensitive: no trimming, no numeric reading of "0.0", and the
    // empty string counts as true.
    for (const char* text : {"0", "false"})
        EXPECT_FALSE(Value(text).asBool()) << text;
    for (const char* text : {"False", "FALSE", "no", "", "0.0", " 0", "false "})
        EXPECT_TRUE(Value(text).asBool()) << '"' << text << '"';
}

TEST(ValueTest, MovingLeavesTheSourceEmpty)
{
    Value source(std::string("moved text"));
    Value constructed(std::move(source));
    // The moved-from Value must become NONE, so code may rely on a source's type after a move.
    EXPECT_EQ(source.getType(), Type::NONE);
    EXPECT_EQ(constructed.asString(), "moved text");

    Value assigned(ValueVector{Value(3)});
    assigned = std::move(constructed);
    EXPECT_EQ(constructed.getType(), Type::NONE);
    EXPECT_EQ(assigned.getType(), Type::STRING);
    EXPECT_EQ(assigned.asString(), "moved text");

    ValueMap map{{"a", Value(1)}, {"b", Value(2)}};
    Value fromMap(std::move(map));
    // Constructing from an rvalue map takes its entries, leaving the caller's map empty.
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(fromMap.asValueMap().size(), 2u);
}

TEST(ValueTest, AssigningToItselfKeepsTheValue)
{
    Value value(ValueMap{{"k", Value("v")}});
    Value& alias = value;
    // Self copy- and self move-assignment through an alias must keep the map, since source and
    // target are the same object.
    value = alias;
    EXPECT_EQ(value.asValueMap().at("k").asString(), "v");
    value = std::move(alias);
    ASSERT_EQ(value.getType(), Type::MAP);
    EXPECT_EQ(value.asValueMap().at("k").asString(), "v");
}

TEST(ValueTest, CopiesAreDeep)
{
    Value source(ValueMap{{"list", Value(ValueVector{Value(1), Value("two")})}, {"n", Value(5)}});

    // Nested containers are duplicated, so the edits below leave source with two entries, n = 5
    // and a two-element list.
    Value constructed(source);
    constructed.asValueMap()["n"] = Value(6);
    constructed.asValueMap()["list"].asValueVector().push_back(Value(3));

    Value assigned(7);
    assigned = source;
    assigned.asValueMap().erase("n");

    EXPECT_EQ(source.asValueMap().size(), 2u);
    EXPECT_EQ(source.asValueMap().at("n").asInt(), 5);
    EXPECT_EQ(source.asValueMap().at("list").asValueVector().size(), 2u);
    EXPECT_EQ(constructed.asValueMap().at("list").asValueVector().size(), 3u);
    EXPECT_EQ(assigned.asValueMap().count("n"), 0u);
}

TEST(ValueTest, CopyAssignmentReplacesTheTypeAndReusesAMatchingHolder)
{
    Value value("text");
    value = Value(4);
    EXPECT_EQ(value.getType(), Type::INTEGER);
    EXPECT_EQ(value.asInt(), 4);

    value = Value(ValueVector{Value(1)});
    // The holder's address is kept to check that copying another VECTOR in writes into the same
    // holder instead of making a new one.
    const ValueVector* holder = &value.asValueVector();
    const Value other(ValueVector{Value(8), Value(9)});
    value = other;
    EXPECT_EQ(&value.asValueVector(), holder);
    ASSERT_EQ(value.asValueVector().size(), 2u);
    EXPECT_EQ(value.asValueVector()[1].asInt(), 9);
}

TEST(ValueTest, MapCopiesTakeTheSourceLoadFactor)
{
    ValueMap map{{"k", Value(1)}};
    // A non-default load factor must survive copy construction and copy assignment, while reset
    // makes a fresh map with the standard 1.0.
    map.max_load_factor(0.5f);
    const Value source(map);
    EXPECT_EQ(source.asValueMap().max_load_factor(), 0.5f);

    Value assigned(ValueMap{});
    assigned = source;
    EXPECT_EQ(assigned.asValueMap().max_load_factor(), 0.5f);

    Value reset;
    reset.reset(Type::MAP);
    EXPECT_EQ(reset.asValueMap().max_load_factor(), 1.0f);
}

TEST(ValueTest, ResetAndClear)
{
    Value value(ValueVector{Value(1)});
    // Resetting to the type already held keeps the contents; resetting to another type gives that
    // type's empty value.
    value.reset(Type::VECTOR);
    EXPECT_EQ(value.asValueVector().size(), 1u) << "resetting to the same type keeps the holder";

    value.reset(Type::STRING);
    EXPECT_EQ(value.getType(), Type::STRING);
    EXPECT_EQ(value.asString(), "");

    value.clear();
    EXPECT_EQ(value.getType(), Type::NONE);
    EXPECT_EQ(value.getDescription(), "\n\n");
}

TEST(ValueTest, DescriptionsOfScalarsAndEmptyContainers)
{
    // Every description starts and ends with a newline, containers put each bracket on its own
    // line, and an unknown code yields only the leading newline.
    const std::pair<Value, std::string> cases[] = {
        {Value(), "\n\n"},
        {Value(7), "\n7\n"},
        {Value(true), "\ntrue\n"},
        {Value("hi"), "\nhi\n"},
        {Value(ValueVector{}), "\n[\n]\n"},
        {Value(ValueMap{}), "\n{\n}\n"},
        {valueOfType(Type::INT_KEY_MAP), "\n{\n}\n"},
        {valueOfType(static_cast<Type>(42)), "\n"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(value.getDescription(), text);
}

TEST(ValueTest, DescriptionOfANestedTree)
{
    const Value tree(ValueMap{{"a", Value(1)}, {"v", Value(ValueVector{Value(0.5f)})}});
    std::string entries;
    // The map is unordered, so the expected text follows iteration order; an entry is a tab, the
    // key, ": ", then a scalar, or for a container a newline and the container one tab deeper.
    for (const auto& entry : tree.asValueMap())
        entries += entry.first == "a" ? "\ta: 1\n" : "\tv: \n\t[\n\t\t0: 0.5000000\n\t]\n";
    EXPECT_EQ(tree.getDescription(), "\n{\n" + entries + "}\n");

    // Vector entries are labelled by index, and each level adds one tab, so the inner map's key k
    // sits three tabs deep.
    const Value list(ValueVector{Value("x"), Value(ValueVector{Value(ValueMap{{"k", Value(false)}})})});
    EXPECT_EQ(list.getDescription(),
        "\n[\n"
        "\t0: x\n"
        "\t1: \n"
        "\t[\n"
        "\t\t0: \n"
        "\t\t{\n"
        "\t\t\tk: false\n"
        "\t\t}\n"
        "\t]\n"
        "]\n");
}

TEST(ValueTest, IndentIsTabs)
{
    // One tab per level; zero and negative levels both give no indent.
    EXPECT_EQ(makeIndent(-1), "");
    EXPECT_EQ(makeIndent(0), "");
    EXPECT_EQ(makeIndent(3), "\t\t\t");
}

}  // namespace
}  // namespace kite
