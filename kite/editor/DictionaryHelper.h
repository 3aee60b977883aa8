#pragma once

#include <rapidjson/document.h>

namespace kite::editor {

// Reads values out of parsed JSON documents for the editor's file readers. Every accessor takes the
// value to read from, a member key and a default, and answers the default whenever the member is
// missing, null or not of the kind asked for, or the value is not an object. Nothing here asserts or
// throws on what a file holds, so readers never test types themselves.
//
// Text is answered as a pointer into the document and lives as long as the document.
class DictionaryHelper {
public:
    static DictionaryHelper* getInstance();

    // A number in the 32-bit range (fractions cut toward zero).
    int getIntValue(const rapidjson::Value& root, const char* key, int defaultValue = 0) const;
    // Any number, integers of every width included.
    float getFloatValue(const rapidjson::Value& root, const char* key, float defaultValue = 0.0f) const;
    // True only for a JSON true; false, numbers and text all give false. Missing or null: the default.
    bool getBooleanValue(const rapidjson::Value& root, const char* key, bool defaultValue = false) const;
    const char* getStringValue(const rapidjson::Value& root, const char* key, const char* defaultValue = nullptr) const;
    // The number of elements of the array member.
    int getArrayCount(const rapidjson::Value& root, const char* key, int defaultValue = 0) const;
    float getFloatValueFromArray(
        const rapidjson::Value& root, const char* key, int index, float defaultValue = 0.0f) const;
    const char* getStringValueFromArray(
        const rapidjson::Value& root, const char* key, int index, const char* defaultValue = nullptr) const;

    // The member (the shared null value when absent or when root is not an object).
    const rapidjson::Value& getSubDictionary(const rapidjson::Value& root, const char* key) const;
    // Element index of the array member (the shared null value outside the array).
    const rapidjson::Value& getSubDictionaryAtIndex(const rapidjson::Value& root, const char* key, int index) const;
    const rapidjson::Value& getDictionaryFromArray(const rapidjson::Value& root, const char* key, int index) const;
    const rapidjson::Value& getArrayElement(const rapidjson::Value& array, int index) const;

    bool isNotNull(const rapidjson::Value& value) const { return !value.IsNull(); }
    // Whether root is an object with that member; a member holding null counts.
    bool hasMember(const rapidjson::Value& root, const char* key) const;
    bool hasArrayIndex(const rapidjson::Value& value, int index) const;

private:
    DictionaryHelper() = default;
};

}  // namespace kite::editor
