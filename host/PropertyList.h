#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {

// One object of an XML property list (the published plist 1.0 format).
struct PlistObject {
    enum class Kind { String, Boolean, Integer, Real, Date, Data, Array, Dictionary };

    Kind kind = Kind::String;
    // String: the text. Date and Data: the element's text as written (nothing reads them further).
    std::string text;
    bool boolean = false;
    int64_t integer = 0;
    double real = 0.0;
    // Array: the elements in order.
    std::vector<PlistObject> elements;
    // Dictionary: the entries in document order; a repeated key appears twice.
    std::vector<std::pair<std::string, PlistObject>> entries;

    static PlistObject makeString(std::string value);
    static PlistObject makeBoolean(bool value);
    static PlistObject makeInteger(int64_t value);
    static PlistObject makeReal(double value);
    static PlistObject makeArray();
    static PlistObject makeDictionary();
};

// Parses XML property-list text (with or without the <plist> wrapper); nothing when the text is not
// well-formed XML, holds an unknown element, a dictionary key without a value, or a number that
// does not parse.
std::optional<PlistObject> parsePropertyList(const char* text, size_t size);
// Parses a stored dictionary, keeping what can be read: an entry whose value does not parse is left out
// and its key added to dropped. Nothing when the text is not well-formed XML or holds no dictionary.
std::optional<PlistObject> parseStoreDictionary(const char* text, size_t size, std::vector<std::string>& dropped);
// The file read and parsed; nothing when it cannot be read or does not parse.
std::optional<PlistObject> readPropertyList(const std::string& path);

// True when XML can carry the text: it holds no control character other than tab, line feed and
// carriage return (a NUL among them).
bool canCarryText(const std::string& text);

// XML text of the object, with the XML header, the doctype and the <plist> wrapper. Keys and strings
// read back unchanged.
std::string serializePropertyList(const PlistObject& root);
// Writes the serialized object to the path through an atomic replace; false, with a message, when a key
// or string cannot be carried, and false when the write fails.
bool writePropertyList(const std::string& path, const PlistObject& root);

}  // namespace host
