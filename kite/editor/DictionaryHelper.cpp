/*
 * Implements the JSON accessors on four local helpers. member and element turn a failed lookup
 * into one shared null value, and floatOf and stringOf turn a value of the wrong kind into the
 * caller's default. Every public getter is built from these, so a missing key, a root that is not
 * an object, an index out of range and a wrong type all end the same way. A returned reference
 * points either into the caller's document or to a static null that outlives it.
 */
#include "kite/editor/DictionaryHelper.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

namespace kite::editor {

namespace {

// What a lookup answers when there is nothing to find.
const rapidjson::Value& sharedNull()
{
    // It is default-constructed, which rapidjson makes null, and const, so no caller can change
    // the value every failed lookup shares.
    static const rapidjson::Value null;
    return null;
}

// Keys are matched in full and case-sensitively; the first member of that name wins. Looking up a
// key on anything but an object finds nothing (rapidjson would assert).
const rapidjson::Value& member(const rapidjson::Value& root, const char* key)
{
    if (!root.IsObject() || !key)
        return sharedNull();
    auto found = root.FindMember(key);
    return found == root.MemberEnd() ? sharedNull() : found->value;
}

const rapidjson::Value& element(const rapidjson::Value& array, int index)
{
    // The index is checked as signed before the cast, so -1 cannot wrap to a huge unsigned index.
    if (!array.IsArray() || index < 0 || static_cast<rapidjson::SizeType>(index) >= array.Size())
        return sharedNull();
    return array[static_cast<rapidjson::SizeType>(index)];
}

float floatOf(const rapidjson::Value& value, float defaultValue)
{
    // GetDouble answers for integer kinds as well, so 3 and 3.5 are both read.
    return value.IsNumber() ? static_cast<float>(value.GetDouble()) : defaultValue;
}

const char* stringOf(const rapidjson::Value& value, const char* defaultValue)
{
    return value.IsString() ? value.GetString() : defaultValue;
}

}  // namespace

DictionaryHelper* DictionaryHelper::getInstance()
{
    // Holds no state: made once and kept for the life of the process.
    static DictionaryHelper* shared = new (std::nothrow) DictionaryHelper();
    // If the single allocation failed, every call answers null, since the static is set only once.
    return shared;
}

int DictionaryHelper::getIntValue(const rapidjson::Value& root, const char* key, int defaultValue) const
{
    const rapidjson::Value& value = member(root, key);
    if (value.IsInt())
        return value.GetInt();
    if (!value.IsNumber())
        return defaultValue;
    // A wider integer or a fraction: only what fits a 32-bit integer is taken.
    const double number = value.GetDouble();
    // Only values strictly between -2147483649 and 2147483648 are kept, cut toward zero. So
    // 2147483647.9 gives 2147483647, while 3e9, NaN and infinities give the default.
    if (!std::isfinite(number) || number <= std::numeric_limits<int32_t>::min() - 1.0
        || number >= std::numeric_limits<int32_t>::max() + 1.0)
        return defaultValue;
    return static_cast<int>(number);
}

float DictionaryHelper::getFloatValue(const rapidjson::Value& root, const char* key, float defaultValue) const
{
    return floatOf(member(root, key), defaultValue);
}

bool DictionaryHelper::getBooleanValue(const rapidjson::Value& root, const char* key, bool defaultValue) const
{
    const rapidjson::Value& value = member(root, key);
    // A missing key also comes back as the shared null and so gives the default.
    return value.IsNull() ? defaultValue : value.IsTrue();
}

const char* DictionaryHelper::getStringValue(
    const rapidjson::Value& root, const char* key, const char* defaultValue) const
{
    return stringOf(member(root, key), defaultValue);
}

int DictionaryHelper::getArrayCount(const rapidjson::Value& root, const char* key, int defaultValue) const
{
    const rapidjson::Value& value = member(root, key);
    // Size is unsigned, so a count above the int range gives the default rather than a negative
    // number.
    if (!value.IsArray() || value.Size() > static_cast<rapidjson::SizeType>(std::numeric_limits<int>::max()))
        return defaultValue;
    return static_cast<int>(value.Size());
}

float DictionaryHelper::getFloatValueFromArray(
    const rapidjson::Value& root, const char* key, int index, float defaultValue) const
{
    return floatOf(element(member(root, key), index), defaultValue);
}

const char* DictionaryHelper::getStringValueFromArray(
    const rapidjson::Value& root, const char* key, int index, const char* defaultValue) const
{
    return stringOf(element(member(root, key), index), defaultValue);
}

const rapidjson::Value& DictionaryHelper::getSubDictionary(const rapidjson::Value& root, const char* key) const
{
    return member(root, key);
}

const rapidjson::Value& DictionaryHelper::getSubDictionaryAtIndex(
    const rapidjson::Value& root, const char* key, int index) const
{
    return element(member(root, key), index);
}

const rapidjson::Value& DictionaryHelper::getDictionaryFromArray(
    const rapidjson::Value& root, const char* key, int index) const
{
    // Same lookup as getSubDictionaryAtIndex.
    return getSubDictionaryAtIndex(root, key, index);
}

const rapidjson::Value& DictionaryHelper::getArrayElement(const rapidjson::Value& array, int index) const
{
    return element(array, index);
}

bool DictionaryHelper::hasMember(const rapidjson::Value& root, const char* key) const
{
    return root.IsObject() && key && root.FindMember(key) != root.MemberEnd();
}

bool DictionaryHelper::hasArrayIndex(const rapidjson::Value& value, int index) const
{
    return value.IsArray() && index >= 0 && static_cast<rapidjson::SizeType>(index) < value.Size();
}

}  // namespace kite::editor
