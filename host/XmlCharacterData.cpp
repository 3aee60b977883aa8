/*
 * Decodes XML character data into the text it stands for. The raw text is copied in runs between
 * '&'s; the five predefined entities and well-formed character references are replaced by their
 * characters, and any other '&' is kept as written. referenceAt reads a reference's number,
 * capping it so that no count of digits can overflow. appendCharacterData joins a reference to a
 * first surrogate half with one to a second half that follows at once, checks the result with
 * isXmlCharacter and writes it with appendUtf8. The first fault stops the pass; out then holds
 * only what was copied before it.
 */
#include "host/XmlCharacterData.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "host/XmlEncoding.h"

namespace host {

namespace {

constexpr size_t npos = std::string_view::npos;

constexpr struct {
    std::string_view name;
    char character;
} kPredefinedEntities[] = {
    { "&lt;", '<' }, { "&gt;", '>' }, { "&amp;", '&' }, { "&quot;", '"' }, { "&apos;", '\'' },
};

// One past U+10FFFF. referenceAt caps its running number here, so any value past the last
// character reads as exactly this one: "&#x110001;" gives 0x110000.
constexpr uint32_t kPastLastCharacter = 0x110000;

// A character reference: "&#" decimal digits ";" or "&#x" hexadecimal digits ";".
struct Reference {
    size_t length = 0;  // 0 when what starts at the '&' is no reference
    uint32_t code = 0;  // kPastLastCharacter for any number past U+10FFFF
};

int digitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

Reference referenceAt(std::string_view raw, size_t at)
{
    Reference reference;
    // compare reads fewer than two bytes near the end, so a '&' in the last byte is simply no
    // reference.
    if (raw.compare(at, 2, "&#") != 0)
        return reference;
    size_t end = at + 2;
    // Only a lower-case 'x' marks hexadecimal. In "&#X41;" no digit follows "&#", so it is no
    // reference and becomes a fault.
    const bool hex = end < raw.size() && raw[end] == 'x';
    end += hex ? 1 : 0;
    const size_t digits = end;
    uint32_t code = 0;
    for (int digit; end < raw.size() && (digit = digitValue(raw[end], hex)) >= 0; ++end)
        code = std::min<uint64_t>(uint64_t { code } * (hex ? 16 : 10) + static_cast<unsigned>(digit), kPastLastCharacter);
    // At least one digit is needed, and a ';' right after the digits: "&#65" at the end of the
    // text, or "&#6 5;", is no reference.
    if (end == digits || end == raw.size() || raw[end] != ';')
        return reference;
    reference.length = end + 1 - at;
    reference.code = code;
    return reference;
}

bool isFirstHalf(uint32_t code)
{
    return code >= 0xD800 && code <= 0xDBFF;
}

bool isSecondHalf(uint32_t code)
{
    return code >= 0xDC00 && code <= 0xDFFF;
}

// The written reference, shortened when long (a number can have any count of leading zeros).
std::string shown(std::string_view written)
{
    constexpr size_t kLongest = 24;
    if (written.size() <= kLongest)
        return std::string(written);
    // Keeps 20 characters and adds "...;", so the shown text is 24 characters at most.
    return std::string(written.substr(0, kLongest - 4)) + "...;";
}

// What "&#" starts when it is no reference, for a message: the letters and digits after it and the
// ';' that ends them, so that nothing a terminal would act on is quoted.
std::string_view notAReference(std::string_view raw, size_t at)
{
    size_t end = at + 2;
    // Quotes at most 32 bytes, "&#" included.
    while (end < raw.size() && end - at < 32 && std::isalnum(static_cast<unsigned char>(raw[end])))
        ++end;
    if (end < raw.size() && raw[end] == ';')
        ++end;
    return raw.substr(at, end - at);
}

bool fail(CharacterDataFault& fault, size_t offset, std::string why)
{
    fault.offset = offset;
    fault.why = std::move(why);
    return false;
}

}  // namespace

bool appendCharacterData(std::string_view raw, std::string& out, CharacterDataFault& fault)
{
    size_t copied = 0;
    // copied is the first raw byte not yet appended. Each pass appends the run up to the '&' and
    // searches on from what the '&' consumed.
    for (size_t at = raw.find('&'); at != npos; at = raw.find('&', copied)) {
        out.append(raw.substr(copied, at - copied));
        // At first only the '&' itself counts as consumed. A lone '&' is then written, and the
        // search goes on from the next byte.
        copied = at + 1;
        bool predefined = false;
        for (const auto& entity : kPredefinedEntities) {
            if (raw.compare(at, entity.name.size(), entity.name) == 0) {
                out += entity.character;
                copied = at + entity.name.size();
                predefined = true;
                break;
            }
        }
        if (predefined)
            continue;
        // Other entities, such as "&nbsp;", stay as written. Only the '&' is output here, and the
        // rest of the name is copied with the next run.
        if (raw.compare(at, 2, "&#") != 0) {
            out += '&';
            continue;
        }
        const Reference reference = referenceAt(raw, at);
        if (reference.length == 0)
            return fail(fault, at, "holds \"" + std::string(notAReference(raw, at)) + "\", which is no character reference");
        uint32_t code = reference.code;
        size_t length = reference.length;
        // "&#xD83D;&#xDE00;" joins as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and length then
        // covers both references.
        if (isFirstHalf(code)) {
            const Reference second = referenceAt(raw, at + length);
            if (second.length && isSecondHalf(second.code)) {
                code = 0x10000 + ((code - 0xD800) << 10) + (second.code - 0xDC00);
                length += second.length;
            }
        }
        // Quotes the first reference only.
        const std::string written = "the reference \"" + shown(raw.substr(at, reference.length)) + "\"";
        if (code == kPastLastCharacter)
            return fail(fault, at, "holds " + written + ", past U+10FFFF, the last character");
        // A half left here had no second half right after it, or is a second half standing alone.
        if (isFirstHalf(code) || isSecondHalf(code))
            return fail(fault, at, "holds " + written + " to half of a UTF-16 surrogate pair, without its other half");
        if (!isXmlCharacter(code))
            return fail(fault, at, "holds " + written + " to " + characterName(code) + ", a character XML cannot carry");
        appendUtf8(out, code);
        copied = at + length;
    }
    out.append(raw.substr(copied));
    return true;
}

}  // namespace host
