#include "host/PropertyList.h"

#include <tinyxml2.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/AtomicFile.h"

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

const char* textOf(const XMLElement* element)
{
    const char* text = element->GetText();
    return text ? text : "";
}

bool onlySpaceFrom(const char* text)
{
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    return *text == '\0';
}

// Decimal, or hexadecimal with "0x", with optional sign and surrounding white space.
bool parseInteger(const char* text, int64_t& value)
{
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    const char* digits = text + (*text == '-' || *text == '+' ? 1 : 0);
    const bool hex = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(digits[2]))
              : std::isdigit(static_cast<unsigned char>(digits[0]))))
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, hex ? 16 : 10);
    return errno == 0 && onlySpaceFrom(end);
}

// strtod also reads the "nan", "+infinity" and "-infinity" that writers emit.
bool parseReal(const char* text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && onlySpaceFrom(end);
}

std::optional<PlistObject> parseObject(const XMLElement* element);

std::optional<PlistObject> parseArray(const XMLElement* element)
{
    PlistObject array = PlistObject::makeArray();
    for (const XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        std::optional<PlistObject> item = parseObject(child);
        if (!item)
            return std::nullopt;
        array.elements.push_back(std::move(*item));
    }
    return array;
}

// With dropped given, an entry that cannot be read (its value does not parse or is missing) is left
// out and its key noted there, and a stray element where a key belongs is passed over.
std::optional<PlistObject> parseDictionary(const XMLElement* element, std::vector<std::string>* dropped = nullptr)
{
    PlistObject dictionary = PlistObject::makeDictionary();
    const XMLElement* key = element->FirstChildElement();
    while (key) {
        if (std::strcmp(key->Name(), "key") != 0) {
            if (!dropped)
                return std::nullopt;
            key = key->NextSiblingElement();
            continue;
        }
        const XMLElement* valueElement = key->NextSiblingElement();
        const bool valueMissing = !valueElement || std::strcmp(valueElement->Name(), "key") == 0;
        std::optional<PlistObject> value = valueMissing ? std::nullopt : parseObject(valueElement);
        if (value)
            dictionary.entries.emplace_back(textOf(key), std::move(*value));
        else if (dropped)
            dropped->push_back(textOf(key));
        else
            return std::nullopt;
        key = valueMissing ? valueElement : valueElement->NextSiblingElement();
    }
    return dictionary;
}

// Nesting is bounded by the XML parser's own depth limit, so the recursion is too.
std::optional<PlistObject> parseObject(const XMLElement* element)
{
    const char* name = element->Name();
    if (std::strcmp(name, "string") == 0)
        return PlistObject::makeString(textOf(element));
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0)
        return PlistObject::makeBoolean(name[0] == 't');
    if (std::strcmp(name, "integer") == 0) {
        int64_t value = 0;
        if (!parseInteger(textOf(element), value))
            return std::nullopt;
        return PlistObject::makeInteger(value);
    }
    if (std::strcmp(name, "real") == 0) {
        double value = 0.0;
        if (!parseReal(textOf(element), value))
            return std::nullopt;
        return PlistObject::makeReal(value);
    }
    if (std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
        PlistObject object = PlistObject::makeString(textOf(element));
        object.kind = std::strcmp(name, "date") == 0 ? PlistObject::Kind::Date : PlistObject::Kind::Data;
        return object;
    }
    if (std::strcmp(name, "array") == 0)
        return parseArray(element);
    if (std::strcmp(name, "dict") == 0)
        return parseDictionary(element);
    return std::nullopt;
}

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

bool isXMLSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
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
        while (first < text.size() && isXMLSpace(text[first]))
            ++first;
        size_t last = text.size();
        while (last > first && isXMLSpace(text[last - 1]))
            --last;
        std::string out;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\r' || (isXMLSpace(c) && (i < first || i >= last)))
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

// The document's top object: the element inside <plist>, or the root itself when there is no
// <plist> wrapper. Null when the text is empty or not XML.
const XMLElement* topObject(tinyxml2::XMLDocument& document, const char* text, size_t size)
{
    if (!text || size == 0 || document.Parse(text, size) != tinyxml2::XML_SUCCESS)
        return nullptr;
    const XMLElement* root = document.RootElement();
    if (root && std::strcmp(root->Name(), "plist") == 0)
        root = root->FirstChildElement();
    return root;
}

}  // namespace

std::optional<PlistObject> parsePropertyList(const char* text, size_t size)
{
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    const XMLElement* root = topObject(document, text, size);
    if (!root)
        return std::nullopt;
    return parseObject(root);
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

std::optional<PlistObject> parseStoreDictionary(const char* text, size_t size, std::vector<std::string>& dropped)
{
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    const XMLElement* root = topObject(document, text, size);
    if (!root || std::strcmp(root->Name(), "dict") != 0)
        return std::nullopt;
    return parseDictionary(root, &dropped);
}

bool canCarryText(const std::string& text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && !isXMLSpace(c))
            return false;
    }
    return true;
}

const std::string* findUncarriableText(const PlistObject& object)
{
    if (object.kind == PlistObject::Kind::String && !canCarryText(object.text))
        return &object.text;
    for (const PlistObject& element : object.elements)
        if (const std::string* found = findUncarriableText(element))
            return found;
    for (const auto& [key, value] : object.entries) {
        if (!canCarryText(key))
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

bool writePropertyList(const std::string& path, const PlistObject& root)
{
    if (const std::string* text = findUncarriableText(root)) {
        std::fprintf(stderr, "host: not writing %s: the text \"%s\" holds a control character XML cannot carry\n",
            path.c_str(), text->c_str());
        return false;
    }
    const std::string text = serializePropertyList(root);
    return replaceFileAtomically(path, text.data(), text.size());
}

}  // namespace host
