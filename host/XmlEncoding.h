#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// An XML document's bytes as UTF-8 text. A byte-order mark, or else the encoding the XML declaration
// names, says what the bytes are: UTF-8 (and its subset US-ASCII) is taken as it is, UTF-16 in either
// byte order and ISO-8859-1 are converted, and any other encoding is not read.
class Utf8Document {
public:
    // The bytes must outlive the object: UTF-8 text is not copied.
    Utf8Document(const char* bytes, size_t size);

    // The document as UTF-8. Bytes that are not valid in their encoding end it before the first
    // fault; an encoding that is not read leaves it empty.
    std::string_view text() const { return _converted ? std::string_view(_utf8) : _source.substr(0, _validSize); }
    // Why the bytes are not read whole as text, for a message; empty when they are.
    const std::string& refusal() const { return _refusal; }
    // The offset in the bytes given of an offset in text().
    size_t sourceOffset(size_t textOffset) const;

private:
    enum class Form { Utf8, Utf16LE, Utf16BE, Latin1 };
    void convert(Form form, size_t start);

    std::string_view _source;
    std::string _utf8;
    bool _converted = false;
    Form _form = Form::Utf8;
    size_t _markSize = 0;  // a byte-order mark before converted text
    size_t _validSize = 0;  // of UTF-8 bytes taken as they are
    std::string _refusal;
};

// XML's white space: space, tab, line feed and carriage return.
inline bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// How many leading bytes of the text are valid UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF); the whole size when it all is.
size_t validUtf8Prefix(std::string_view text);

// Whether XML can carry the character, written or as a reference: not NUL nor any other control
// character but tab, line feed and carriage return, no UTF-16 surrogate, not U+FFFE or U+FFFF, and
// nothing past U+10FFFF.
bool isXmlCharacter(uint32_t code);
// The offset of the first character of valid UTF-8 text that XML cannot carry; npos when there is none.
size_t firstNonXmlCharacter(std::string_view utf8);
// The character that starts at the offset of valid UTF-8 text.
uint32_t codePointAt(std::string_view utf8, size_t offset);
// "U+000B": how a message names a character.
std::string characterName(uint32_t code);
// The character as UTF-8; nothing is appended for a code past U+10FFFF.
void appendUtf8(std::string& out, uint32_t code);

}  // namespace host
