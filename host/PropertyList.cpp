#include "host/PropertyList.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "host/AtomicFile.h"
#include "host/MarkupScanner.h"
#include "host/PrintableText.h"
#include "host/XmlCharacterData.h"
#include "host/XmlEncoding.h"

namespace host {

PlistObject PlistObject::makeString(std::string value)
{
    PlistObject object;
    object.kind = Kind::String;
    object.text = std::move(value);
    return object;
}

PlistObject PlistObject::makeBoolean(bool value)
{
    PlistObject object;
    object.kind = Kind::Boolean;
    object.boolean = value;
    return object;
}

PlistObject PlistObject::makeInteger(int64_t value)
{
    PlistObject object;
    object.kind = Kind::Integer;
    object.integer = value;
    return object;
}

PlistObject PlistObject::makeReal(double value)
{
    PlistObject object;
    object.kind = Kind::Real;
    object.real = value;
    return object;
}

PlistObject PlistObject::makeArray()
{
    PlistObject object;
    object.kind = Kind::Array;
    return object;
}

PlistObject PlistObject::makeDictionary()
{
    PlistObject object;
    object.kind = Kind::Dictionary;
    return object;
}

namespace {

using tinyxml2::XMLElement;

constexpr size_t npos = std::string_view::npos;

// The element's text as written, references and all: for a message about a text that is not read.
std::string writtenTextOf(const XMLElement* element)
{
    std::string text;
    for (const tinyxml2::XMLNode* node = element->FirstChild(); node; node = node->NextSibling())
        if (const tinyxml2::XMLText* piece = node->ToText())
            text += piece->Value();
    return text;
}

// Text from the file as a message shows it: quoted, control characters escaped, and cut when long.
std::string quoted(std::string_view text)
{
    constexpr size_t kLongest = 64;
    const std::string shown = printable(text.substr(0, kLongest));
    return "\"" + shown + (text.size() > kLongest ? "...\"" : "\"");
}

bool onlySpaceFrom(const char* text)
{
    while (isXmlSpace(*text))
        ++text;
    return *text == '\0';
}

// Decimal, or hexadecimal with "0x", with optional sign and surrounding white space, from -2^63 up to
// 2^64 - 1: writers emit unsigned 64-bit numbers too. Those from 2^63 up are kept as their 64 bits.
bool parseInteger(const std::string& text, PlistObject& integer)
{
    const char* start = text.c_str();
    while (isXmlSpace(*start))
        ++start;
    const bool negative = *start == '-';
    const char* digits = start + (negative || *start == '+' ? 1 : 0);
    const bool hex = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(digits[2]))
              : std::isdigit(static_cast<unsigned char>(digits[0]))))
        return false;
    char* end = nullptr;
    errno = 0;
    if (negative) {
        integer = PlistObject::makeInteger(std::strtoll(start, &end, hex ? 16 : 10));
    } else {
        const unsigned long long value = std::strtoull(start, &end, hex ? 16 : 10);
        integer = PlistObject::makeInteger(static_cast<int64_t>(value));
        integer.isUnsigned = value > static_cast<unsigned long long>(INT64_MAX);
    }
    return errno == 0 && onlySpaceFrom(end);
}

// strtod also reads the "nan", "+infinity" and "-infinity" that writers emit.
bool parseReal(const char* text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && onlySpaceFrom(end);
}

std::string lineOf(const XMLElement* element)
{
    return " at line " + std::to_string(element->GetLineNum());
}

// Turns elements into objects; on failure why says what could not be read and where.
class Reader {
public:
    // With dropped given, a dictionary entry that cannot be read (its key or value does not parse, or
    // its value is missing) is left out and noted there with why, and a stray element where a key
    // belongs is passed over.
    explicit Reader(std::vector<DroppedEntry>* dropped = nullptr) : _dropped(dropped) { }

    // Nesting is bounded by the XML parser's own depth limit, so the recursion is too.
    std::optional<PlistObject> object(const XMLElement* element)
    {
        const char* name = element->Name();
        if (std::strcmp(name, "string") == 0) {
            std::optional<std::string> string = text(element);
            return string ? std::optional(PlistObject::makeString(std::move(*string))) : std::nullopt;
        }
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0)
            return PlistObject::makeBoolean(name[0] == 't');
        if (std::strcmp(name, "integer") == 0) {
            PlistObject integer;
            const std::optional<std::string> digits = text(element);
            if (!digits)
                return std::nullopt;
            if (!parseInteger(*digits, integer))
                return fail("the integer " + quoted(*digits) + lineOf(element)
                    + " is not a whole number from -2^63 to 2^64 - 1");
            return integer;
        }
        if (std::strcmp(name, "real") == 0) {
            double value = 0.0;
            const std::optional<std::string> number = text(element);
            if (!number)
                return std::nullopt;
            if (!parseReal(number->c_str(), value))
                return fail("the real " + quoted(*number) + lineOf(element) + " is not a number");
            return PlistObject::makeReal(value);
        }
        if (std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
            std::optional<std::string> written = text(element);
            if (!written)
                return std::nullopt;
            PlistObject object = PlistObject::makeString(std::move(*written));
            object.kind = std::strcmp(name, "date") == 0 ? PlistObject::Kind::Date : PlistObject::Kind::Data;
            return object;
        }
        if (std::strcmp(name, "array") == 0)
            return array(element);
        if (std::strcmp(name, "dict") == 0)
            return dictionary(element);
        return fail("the element <" + printable(name) + ">" + lineOf(element) + " is not a property-list object");
    }

    std::optional<PlistObject> dictionary(const XMLElement* element)
    {
        PlistObject dictionary = PlistObject::makeDictionary();
        const XMLElement* key = element->FirstChildElement();
        while (key) {
            if (std::strcmp(key->Name(), "key") != 0) {
                if (!_dropped)
                    return fail("the dictionary" + lineOf(element) + " holds <" + printable(key->Name()) + ">"
                        + lineOf(key) + " where a key belongs");
                key = key->NextSiblingElement();
                continue;
            }
            const XMLElement* valueElement = key->NextSiblingElement();
            const bool valueMissing = !valueElement || std::strcmp(valueElement->Name(), "key") == 0;
            std::optional<std::string> name = text(key);
            if (name && valueMissing)
                fail("the key " + quoted(*name) + lineOf(key) + " has no value");
            std::optional<PlistObject> value = name && !valueMissing ? object(valueElement) : std::nullopt;
            if (value)
                dictionary.entries.emplace_back(std::move(*name), std::move(*value));
            else if (_dropped)
                _dropped->push_back({ name ? std::move(*name) : writtenTextOf(key), _why });
            else
                return std::nullopt;
            key = valueMissing ? valueElement : valueElement->NextSiblingElement();
        }
        return dictionary;
    }

    const std::string& why() const { return _why; }

private:
    // The text of a string, key, number, date or data element: all its text and CDATA pieces, comments
    // left out, with its references turned into the characters they stand for.
    std::optional<std::string> text(const XMLElement* element)
    {
        std::string text;
        for (const tinyxml2::XMLNode* node = element->FirstChild(); node; node = node->NextSibling()) {
            const tinyxml2::XMLText* piece = node->ToText();
            if (!piece)
                continue;
            const std::string_view raw = piece->Value();
            if (piece->CData()) {
                text += raw;
                continue;
            }
            CharacterDataFault fault;
            if (!appendCharacterData(raw, text, fault)) {
                // The reader numbers a text by the line of its first character that is not white space.
                const size_t first = std::min(raw.find_first_not_of(" \t\r\n"), fault.offset);
                const auto line
                    = piece->GetLineNum() + std::count(raw.begin() + first, raw.begin() + fault.offset, '\n');
                fail("the <" + std::string(element->Name()) + "> at line " + std::to_string(line) + " " + fault.why);
                return std::nullopt;
            }
        }
        return text;
    }

    std::optional<PlistObject> array(const XMLElement* element)
    {
        PlistObject array = PlistObject::makeArray();
        for (const XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
            std::optional<PlistObject> item = object(child);
            if (!item)
                return std::nullopt;
            array.elements.push_back(std::move(*item));
        }
        return array;
    }

    std::optional<PlistObject> fail(std::string why)
    {
        _why = std::move(why);
        return std::nullopt;
    }

    std::vector<DroppedEntry>* _dropped;
    std::string _why;
};

void printReal(tinyxml2::XMLPrinter& printer, double value)
{
    char text[32];
    if (std::isnan(value))
        std::snprintf(text, sizeof text, "nan");
    else if (std::isinf(value))
        std::snprintf(text, sizeof text, value > 0 ? "+infinity" : "-infinity");
    else
        std::snprintf(text, sizeof text, "%.17g", value);
    printer.PushText(text);
}

// Writes text so that an XML reader gives it back unchanged: readers turn a carriage return into a
// line feed and drop text made only of white space, so those characters and the white space at
// either end go out as character references.
class PlistPrinter : public tinyxml2::XMLPrinter {
public:
    void pushExactText(const std::string& text)
    {
        PushText("");  // closes the start tag and keeps the end tag on the same line
        size_t first = 0;
        while (first < text.size() && isXmlSpace(text[first]))
            ++first;
        size_t last = text.size();
        while (last > first && isXmlSpace(text[last - 1]))
            --last;
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\r' || (isXmlSpace(c) && (i < first || i >= last)))
                out += "&#" + std::to_string(static_cast<int>(c)) + ";";
            else if (c == '&')
                out += "&amp;";
            else if (c == '<')
                out += "&lt;";
            else if (c == '>')
                out += "&gt;";
            else
                out += c;
        }
        Write(out.c_str(), out.size());
    }
};

void printObject(PlistPrinter& printer, const PlistObject& object)
{
    switch (object.kind) {
    case PlistObject::Kind::String:
        printer.OpenElement("string");
        printer.pushExactText(object.text);
        break;
    case PlistObject::Kind::Boolean:
        printer.OpenElement(object.boolean ? "true" : "false");
        break;
    case PlistObject::Kind::Integer:
        printer.OpenElement("integer");
        if (object.isUnsigned)
            printer.PushText(static_cast<uint64_t>(object.integer));
        else
            printer.PushText(object.integer);
        break;
    case PlistObject::Kind::Real:
        printer.OpenElement("real");
        printReal(printer, object.real);
        break;
    case PlistObject::Kind::Date:
        printer.OpenElement("date");
        printer.PushText(object.text.c_str());
        break;
    case PlistObject::Kind::Data:
        printer.OpenElement("data");
        printer.PushText(object.text.c_str());
        break;
    case PlistObject::Kind::Array:
        printer.OpenElement("array");
        for (const PlistObject& element : object.elements)
            printObject(printer, element);
        break;
    case PlistObject::Kind::Dictionary:
        printer.OpenElement("dict");
        for (const auto& [key, value] : object.entries) {
            printer.OpenElement("key");
            printer.pushExactText(key);
            printer.CloseElement();
            printObject(printer, value);
        }
        break;
    }
    printer.CloseElement();
}

// tinyxml2 drops text made only of white space that runs from markup to markup, which would empty
// such strings and keys or cut them at a comment or CDATA section. Each such run inside a <string> or
// <key> goes to the reader as a CDATA section, which it keeps whole; its line breaks stay where they
// are, so line numbers stay true.
std::optional<std::string> withTextSpaceKept(std::string_view text)
{
    const MarkupScanner scanner(text);
    std::string kept;
    size_t copied = 0;  // text before this is in kept
    bool inText = false;
    for (size_t at = 0, markup; (markup = text.find('<', at)) != npos;) {
        if (inText && markup > at && scanner.firstNonSpace(at) >= markup) {
            kept.append(text.substr(copied, at - copied));
            kept += "<![CDATA[";
            kept.append(text.substr(at, markup - at));
            kept += "]]>";
            copied = markup;
        }
        size_t end = scanner.nonTagEnd(markup);
        if (end == markup) {
            const Tag tag = scanner.tagAt(markup);
            inText = tag.kind == Tag::Kind::Start && (tag.name == "string" || tag.name == "key");
            end = tag.end;
        }
        if (end == npos)
            break;
        at = end;
    }
    if (copied == 0)
        return std::nullopt;
    kept.append(text.substr(copied));
    return kept;
}

// The XML reader counts the document and each element that holds something against its depth limit,
// so elements nest this deep at most (an empty one may go one further).
constexpr int kDeepestNesting = TINYXML2_MAX_ELEMENT_DEPTH - 2;

constexpr std::string_view kBinaryMagic = "bplist";

// The reader's own entity processing would cut, drop or garble what some references stand for; the
// texts' references are turned into characters here instead (appendCharacterData).
constexpr bool kProcessEntities = false;

// The document's top object: the element inside <plist>, or the root itself when there is no
// <plist> wrapper. Null, with why, when the bytes are not text in an encoding that is read, not XML,
// or hold no element.
const XMLElement* topObject(tinyxml2::XMLDocument& document, const char* bytes, size_t size, std::string& why)
{
    if (size >= kBinaryMagic.size() && std::string_view(bytes, kBinaryMagic.size()) == kBinaryMagic) {
        why = "it is a binary property list, which is not read (XML ones are)";
        return nullptr;
    }
    const Utf8Document utf8(bytes, size);
    if (!utf8.refusal().empty()) {
        why = utf8.refusal();
        return nullptr;
    }
    // A reader that met such a character would cut the text there (a NUL) or keep what no writer can
    // write again.
    if (const size_t bad = firstNonXmlCharacter(utf8.text()); bad != npos) {
        const std::string_view before = utf8.text().substr(0, bad);
        why = "it holds the character " + characterName(codePointAt(utf8.text(), bad)) + " at line "
            + std::to_string(1 + std::count(before.begin(), before.end(), '\n')) + ", which XML cannot carry";
        return nullptr;
    }
    const std::optional<std::string> kept = withTextSpaceKept(utf8.text());
    const std::string_view text = kept ? std::string_view(*kept) : utf8.text();
    if (text.empty()) {
        why = "it is empty";
        return nullptr;
    }
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        if (document.ErrorID() == tinyxml2::XML_ELEMENT_DEPTH_EXCEEDED)
            why = "its elements nest more than " + std::to_string(kDeepestNesting)
                + " levels deep (<plist> counted), past what the XML reader takes";
        else
            why = "it is not well-formed XML (" + std::string(document.ErrorName()) + " at line "
                + std::to_string(document.ErrorLineNum()) + ")";
        return nullptr;
    }
    const XMLElement* root = document.RootElement();
    if (root && std::strcmp(root->Name(), "plist") == 0)
        root = root->FirstChildElement();
    if (!root)
        why = "it holds no property list";
    return root;
}

}  // namespace

std::optional<PlistObject> parsePropertyList(const char* text, size_t size, std::string* why)
{
    tinyxml2::XMLDocument document(kProcessEntities, tinyxml2::PRESERVE_WHITESPACE);
    std::string refusal;
    const XMLElement* root = topObject(document, text, size, refusal);
    Reader reader;
    std::optional<PlistObject> object = root ? reader.object(root) : std::nullopt;
    if (!object && why)
        *why = root ? reader.why() : refusal;
    return object;
}

std::optional<PlistObject> readPropertyList(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    std::string text;
    char buffer[16384];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;
    return parsePropertyList(text.data(), text.size());
}

std::optional<PlistObject> parseStoreDictionary(
    const char* text, size_t size, std::vector<DroppedEntry>& dropped, std::string* why)
{
    tinyxml2::XMLDocument document(kProcessEntities, tinyxml2::PRESERVE_WHITESPACE);
    std::string refusal;
    const XMLElement* root = topObject(document, text, size, refusal);
    if (root && std::strcmp(root->Name(), "dict") == 0)
        return Reader(&dropped).dictionary(root);
    if (why)
        *why = root ? "it holds <" + std::string(root->Name()) + ">, not a dictionary" : refusal;
    return std::nullopt;
}

const char* whyTextCannotBeCarried(const std::string& text)
{
    if (validUtf8Prefix(text) < text.size())
        return "is not valid UTF-8";
    if (firstNonXmlCharacter(text) != npos)
        return "holds a character XML cannot carry";
    return nullptr;
}

const std::string* findUncarriableText(const PlistObject& object)
{
    if (object.kind == PlistObject::Kind::String && whyTextCannotBeCarried(object.text))
        return &object.text;
    for (const PlistObject& element : object.elements)
        if (const std::string* found = findUncarriableText(element))
            return found;
    for (const auto& [key, value] : object.entries) {
        if (whyTextCannotBeCarried(key))
            return &key;
        if (const std::string* found = findUncarriableText(value))
            return found;
    }
    return nullptr;
}

std::string serializePropertyList(const PlistObject& root)
{
    PlistPrinter printer;
    printer.PushDeclaration("xml version=\"1.0\" encoding=\"UTF-8\"");
    printer.PushUnknown(
        "DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    printer.OpenElement("plist");
    printer.PushAttribute("version", "1.0");
    printObject(printer, root);
    printer.CloseElement();
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

bool writePropertyList(const std::string& path, const PlistObject& root, std::string* why)
{
    if (const std::string* text = findUncarriableText(root)) {
        if (why)
            *why = "the text " + quoted(*text) + " " + whyTextCannotBeCarried(*text);
        return false;
    }
    const std::string text = serializePropertyList(root);
    if (replaceFileAtomically(path, text.data(), text.size()))
        return true;
    if (why)
        *why = std::strerror(errno);
    return false;
}

}  // namespace host
