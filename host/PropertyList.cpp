#include "host/PropertyList.h"

#include <tinyxml2.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/Bundle.h"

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

std::optional<PlistObject> parseDictionary(const XMLElement* element)
{
    PlistObject dictionary = PlistObject::makeDictionary();
    for (const XMLElement* key = element->FirstChildElement(); key; key = key->NextSiblingElement()) {
        const XMLElement* valueElement = key->NextSiblingElement();
        if (std::strcmp(key->Name(), "key") != 0 || !valueElement)
            return std::nullopt;
        std::optional<PlistObject> value = parseObject(valueElement);
        if (!value)
            return std::nullopt;
        dictionary.entries.emplace_back(textOf(key), std::move(*value));
        key = valueElement;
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

void printObject(tinyxml2::XMLPrinter& printer, const PlistObject& object)
{
    switch (object.kind) {
    case PlistObject::Kind::String:
        printer.OpenElement("string");
        printer.PushText(object.text.c_str());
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
            printer.PushText(key.c_str());
            printer.CloseElement();
            printObject(printer, value);
        }
        break;
    }
    printer.CloseElement();
}

}  // namespace

std::optional<PlistObject> parsePropertyList(const char* text, size_t size)
{
    if (!text || size == 0)
        return std::nullopt;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(text, size) != tinyxml2::XML_SUCCESS)
        return std::nullopt;
    const XMLElement* root = document.RootElement();
    if (root && std::strcmp(root->Name(), "plist") == 0)
        root = root->FirstChildElement();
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

std::string serializePropertyList(const PlistObject& root)
{
    tinyxml2::XMLPrinter printer;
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
    const std::string text = serializePropertyList(root);
    return replaceFileAtomically(path, text.data(), text.size());
}

}  // namespace host
