/*
 * Turns a document's bytes into UTF-8 text for the XML reader, and gives the UTF-8 and XML
 * character checks used with that text. Utf8Document takes the encoding from a byte-order mark or
 * from how the first '<' is laid out in bytes; failing both, it takes the one the XML declaration
 * names, and otherwise UTF-8. UTF-8 input is only checked, with validUtf8Prefix, while UTF-16 and
 * ISO-8859-1 input is converted into _utf8 by convert. The first problem found is kept as a
 * refusal. sourceOffset maps an offset in the converted text back to a byte offset in the source.
 */
#include "host/XmlEncoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "host/PrintableText.h"

namespace host {

namespace {

constexpr size_t npos = std::string_view::npos;

// Byte-order marks, and the first character "<" as each wider encoding writes it when there is no mark.
const struct {
    // The first match wins, so each four-byte UTF-32 pattern comes before the two-byte UTF-16 one
    // it begins with. UTF-32 names none of kEncodings, so those documents end up refused with the
    // unknown-encoding message.
    std::string_view bytes;
    const char* encoding;
    // Bytes skipped before the text: 0 where the pattern is the '<' itself.
    size_t markSize;
} kMarks[] = {
    { "\xEF\xBB\xBF", "UTF-8", 3 },
    { std::string_view("\x00\x00\xFE\xFF", 4), "UTF-32BE", 4 },
    { std::string_view("\xFF\xFE\x00\x00", 4), "UTF-32LE", 4 },
    { "\xFE\xFF", "UTF-16BE", 2 },
    { "\xFF\xFE", "UTF-16LE", 2 },
    { std::string_view("\x00\x00\x00<", 4), "UTF-32BE", 0 },
    { std::string_view("<\x00\x00\x00", 4), "UTF-32LE", 0 },
    { std::string_view("\x00<", 2), "UTF-16BE", 0 },
    { std::string_view("<\x00", 2), "UTF-16LE", 0 },
};

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    // Compares ASCII without case and without locale, so "utf-8" matches "UTF-8".
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i]))
            return false;
    return true;
}

// The encoding the XML declaration at the start names; empty when it names none.
std::string_view declaredEncoding(std::string_view text)
{
    // XML whitespace may come before "<?xml".
    size_t at = 0;
    while (at < text.size() && isXmlSpace(text[at]))
        ++at;
    if (text.compare(at, 5, "<?xml") != 0)
        return {};
    // Without "?>", find gives npos, and the declaration runs to the end of the text.
    const std::string_view declaration = text.substr(at, text.find("?>", at) - at);
    const size_t name = declaration.find("encoding");
    if (name == npos)
        return {};
    at = name + 8;
    while (at < declaration.size() && (isXmlSpace(declaration[at]) || declaration[at] == '='))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    // The value runs to the next quote of the same kind. An unclosed quote gives an empty name,
    // which counts as no declaration.
    const size_t close = declaration.find(declaration[at], at + 1);
    return close == npos ? std::string_view() : declaration.substr(at + 1, close - at - 1);
}

// Lines count from 1: one plus the line feeds before offset, with offset held to the text's size.
size_t lineAt(std::string_view text, size_t offset)
{
    size_t line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
        line += text[i] == '\n' ? 1 : 0;
    return line;
}

}  // namespace

// Writes one to four bytes; a code past U+10FFFF writes nothing. U+00E9 becomes 0xC3 0xA9.
void appendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The length of the longest valid UTF-8 prefix; it equals the size when the whole text is valid.
size_t validUtf8Prefix(std::string_view text)
{
    size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // The second byte's range also shuts out overlong forms, surrogates and values past U+10FFFF.
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        // 0xC0 and 0xC1 could only start overlong two-byte forms, so they fall to the last branch.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : low;
            high = lead == 0xED ? 0x9F : high;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : low;
            high = lead == 0xF4 ? 0x8F : high;
        } else {
            return at;
        }
        // A sequence cut short by the end of the text is invalid from its lead byte.
        if (text.size() - at < length)
            return at;
        const auto second = static_cast<unsigned char>(text[at + 1]);
        // "\xED\xA0\x80" would be U+D800 and stops here, because 0xA0 is above 0x9F.
        if (second < low || second > high)
            return at;
        for (size_t i = 2; i < length; ++i)
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
                return at;
        at += length;
    }
    return at;
}

// Below 0x20 only tab, line feed and carriage return pass. Surrogates, U+FFFE, U+FFFF and anything
// past U+10FFFF fail.
bool isXmlCharacter(uint32_t code)
{
    if (code < 0x20)
        return code == '\t' || code == '\n' || code == '\r';
    return (code < 0xD800 || (code > 0xDFFF && code < 0xFFFE)) || (code >= 0x10000 && code <= 0x10FFFF);
}

size_t firstNonXmlCharacter(std::string_view utf8)
{
    // Expects valid UTF-8, so a lead 0xEF has its third byte. The third-byte mask matches 0xBE and
    // 0xBF, which gives U+FFFE and U+FFFF.
    for (size_t at = 0; at < utf8.size(); ++at) {
        const auto byte = static_cast<unsigned char>(utf8[at]);
        // In valid UTF-8 the only characters XML refuses are the controls and U+FFFE and U+FFFF.
        if ((byte < 0x20 && !isXmlSpace(utf8[at])) || (byte == 0xEF && utf8.compare(at, 2, "\xEF\xBF") == 0
                && (static_cast<unsigned char>(utf8[at + 2]) & 0xFE) == 0xBE))
            return at;
    }
    return npos;
}

// Decodes the character whose lead byte is at offset, with no checks; the text must be valid UTF-8
// there. "\xC3\xA9" gives 0xE9.
uint32_t codePointAt(std::string_view utf8, size_t offset)
{
    const auto byteAt = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(utf8[offset + i])); };
    const uint32_t lead = byteAt(0);
    if (lead < 0x80)
        return lead;
    if (lead < 0xE0)
        return (lead & 0x1F) << 6 | (byteAt(1) & 0x3F);
    if (lead < 0xF0)
        return (lead & 0x0F) << 12 | (byteAt(1) & 0x3F) << 6 | (byteAt(2) & 0x3F);
    return (lead & 0x07) << 18 | (byteAt(1) & 0x3F) << 12 | (byteAt(2) & 0x3F) << 6 | (byteAt(3) & 0x3F);
}

// At least four upper-case hex digits: 1 gives "U+0001", 0x1F600 gives "U+1F600".
std::string characterName(uint32_t code)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    return name;
}

Utf8Document::Utf8Document(const char* bytes, size_t size)
    : _source(bytes ? std::string_view(bytes, size) : std::string_view())
{
    static const struct {
        const char* name;
        Form form;
    } kEncodings[] = {
        { "UTF-8", Form::Utf8 },
        { "UTF8", Form::Utf8 },
        { "US-ASCII", Form::Utf8 },
        { "ASCII", Form::Utf8 },
        { "UTF-16", Form::Utf16LE },
        { "UTF-16LE", Form::Utf16LE },
        { "UTF-16BE", Form::Utf16BE },
        { "ISO-8859-1", Form::Latin1 },
        { "ISO_8859-1", Form::Latin1 },
        { "ISO8859-1", Form::Latin1 },
        { "LATIN1", Form::Latin1 },
        { "LATIN-1", Form::Latin1 },
        { "L1", Form::Latin1 },
        { "CP819", Form::Latin1 },
        { "IBM819", Form::Latin1 },
    };

    // Stays UTF-8 when no mark matches and nothing is declared.
    std::string_view encoding = "UTF-8";
    bool marked = false;
    for (const auto& mark : kMarks) {
        if (_source.substr(0, mark.bytes.size()) == mark.bytes) {
            encoding = mark.encoding;
            _markSize = mark.markSize;
            marked = true;
            break;
        }
    }
    // A mark or first-character pattern outranks the declaration, which is read only when neither
    // matched.
    const std::string_view declared = marked ? std::string_view() : declaredEncoding(_source);
    if (!declared.empty())
        encoding = declared;

    const auto known = std::find_if(std::begin(kEncodings), std::end(kEncodings),
        [&](const auto& entry) { return sameName(entry.name, encoding); });
    if (known == std::end(kEncodings)) {
        _refusal = "its encoding \"" + printable(encoding) + "\" is not read (UTF-8, UTF-16 and ISO-8859-1 are)";
        return;
    }
    _form = known->form;
    // Text whose first character is one byte wide is not UTF-16, whatever its declaration says.
    if (!marked && (_form == Form::Utf16LE || _form == Form::Utf16BE))
        _form = Form::Utf8;
    // UTF-8 text is not copied. _validSize records how much of it is valid, and the refusal names
    // the first bad byte and its line.
    if (_form == Form::Utf8) {
        _validSize = validUtf8Prefix(_source);
        if (_validSize < _source.size())
            _refusal = "it is not valid UTF-8 at byte " + std::to_string(_validSize) + " (line "
                + std::to_string(lineAt(_source, _validSize)) + ")";
        return;
    }
    convert(_form, _markSize);
}

void Utf8Document::convert(Form form, size_t start)
{
    // Tells sourceOffset that text offsets no longer match source offsets.
    _converted = true;
    const auto* bytes = reinterpret_cast<const unsigned char*>(_source.data());
    const size_t size = _source.size();
    if (form == Form::Latin1) {
        // Each byte is its own code point, and bytes from 0x80 up take two UTF-8 bytes, hence the
        // extra room.
        _utf8.reserve(size + size / 8);
        for (size_t at = start; at < size; ++at)
            appendUtf8(_utf8, bytes[at]);
        return;
    }
    const bool little = form == Form::Utf16LE;
    const auto unitAt = [&](size_t at) {
        return little ? static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8)
                      : static_cast<uint32_t>(bytes[at] << 8 | bytes[at + 1]);
    };
    _utf8.reserve(size / 2);
    size_t at = start;
    // Runs while a whole unit remains, so an odd last byte leaves at below size and gets a
    // refusal.
    while (size - at >= 2) {
        uint32_t code = unitAt(at);
        size_t length = 2;
        if (code >= 0xD800 && code <= 0xDFFF) {
            // next is 0 when fewer than four bytes remain, which fails the second-half test. A
            // lone half then stops the conversion at its byte.
            const uint32_t next = size - at >= 4 ? unitAt(at + 2) : 0;
            if (code > 0xDBFF || next < 0xDC00 || next > 0xDFFF)
                break;
            code = 0x10000 + ((code - 0xD800) << 10) + (next - 0xDC00);
            length = 4;
        }
        appendUtf8(_utf8, code);
        at += length;
    }
    // The line is counted in the converted text up to the stop, which holds the same line feeds as
    // the source before it.
    if (at < size)
        _refusal = "it is not valid UTF-16 at byte " + std::to_string(at) + " (line "
            + std::to_string(lineAt(_utf8, _utf8.size())) + ")";
}

size_t Utf8Document::sourceOffset(size_t textOffset) const
{
    if (!_converted)
        return textOffset;
    // A character takes one byte in ISO-8859-1; in UTF-16 two, or four when UTF-8 needs four.
    size_t offset = _markSize;
    // Counts the lead bytes in the first textOffset bytes of _utf8. For UTF-16LE with a mark, the
    // text "a\xC3\xA9b" at offset 3 gives 2 + 2 + 2 = 6, the byte where 'b' starts.
    for (size_t i = 0; i < textOffset && i < _utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(_utf8[i]);
        if ((byte & 0xC0) != 0x80)
            offset += _form == Form::Latin1 ? 1 : byte >= 0xF0 ? 4 : 2;
    }
    return offset;
}

}  // namespace host
