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
    // Integer: the number. One from 2^63 up to 2^64 - 1 is held as its 64 bits, with isUnsigned set.
    int64_t integer = 0;
    bool isUnsigned = false;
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

// Parses an XML property list (with or without the <plist> wrapper). The text is UTF-8 unless a
// byte-order mark or the XML declaration says UTF-16 or ISO-8859-1; texts of strings and keys are
// kept exactly, white space included, and are all their text and CDATA pieces, comments left out.
// It reads exactly the texts writePropertyList writes. Nothing when the bytes are a binary list, not
// valid text in an encoding that is read, not well-formed XML, nest past the XML reader's depth limit,
// or hold a character or a character reference XML cannot carry, an unknown element, a dictionary key
// without a value, or a number that does not parse; why (when given) then says which, for a message,
// with the text it quotes made safe for a terminal.
std::optional<PlistObject> parsePropertyList(const char* text, size_t size, std::string* why = nullptr);

// A dictionary entry left out of what was read.
struct DroppedEntry {
    // The key; as written in the file when the key itself is what could not be read.
    std::string key;
    std::string why;
};

// Parses a stored dictionary, keeping what can be read: an entry whose key or value does not parse is
// left out and added to dropped. Nothing, with why, when the whole text cannot be read as
// parsePropertyList reads it or holds no dictionary.
std::optional<PlistObject> parseStoreDictionary(
    const char* text, size_t size, std::vector<DroppedEntry>& dropped, std::string* why = nullptr);
// The file read and parsed; nothing when it cannot be read or does not parse.
std::optional<PlistObject> readPropertyList(const std::string& path);

// Why a written property list cannot carry the text, for a message; null when it can. It cannot
// carry a control character other than tab, line feed and carriage return (a NUL among them),
// U+FFFE, U+FFFF or bytes that are not UTF-8.
const char* whyTextCannotBeCarried(const std::string& text);
// The first key or string of the tree that cannot be carried; null when there is none.
const std::string* findUncarriableText(const PlistObject& root);

// XML text of the object, with the XML header, the doctype and the <plist> wrapper. Keys and strings
// read back unchanged.
std::string serializePropertyList(const PlistObject& root);
// Writes the serialized object to the path through an atomic replace; false, with why (for a message),
// when a key or string cannot be carried or the write fails. The file is always UTF-8.
bool writePropertyList(const std::string& path, const PlistObject& root, std::string* why = nullptr);

}  // namespace host
