// Property lists to values and back.
#include <algorithm>

#include "host/PropertyList.h"
#include "kite/core/FileUtilsApple.h"
#include "kite/core/Log.h"

namespace kite {

namespace {

using host::PlistObject;

// One property-list object as a value; false for kinds that have none (dates, data).
bool toValue(const PlistObject& object, Value& value);

ValueVector toValueVector(const PlistObject& array)
{
    ValueVector vector;
    vector.reserve(array.elements.size());
    for (const PlistObject& element : array.elements) {
        Value value;
        if (toValue(element, value))
            vector.push_back(std::move(value));
    }
    return vector;
}

ValueMap toValueMap(const PlistObject& dictionary)
{
    ValueMap map;
    for (const auto& [key, object] : dictionary.entries) {
        Value value;
        if (toValue(object, value))
            map[key] = std::move(value);
    }
    return map;
}

bool toValue(const PlistObject& object, Value& value)
{
    switch (object.kind) {
    case PlistObject::Kind::String:
        value = Value(object.text);
        return true;
    case PlistObject::Kind::Boolean:
        value = Value(object.boolean);
        return true;
    case PlistObject::Kind::Integer:
        // A 32-bit read keeps the low 32 bits of a wider number: 2^32 + 5 reads 5, 2^64 - 1 reads -1.
        value = Value(static_cast<int>(static_cast<uint32_t>(object.integer)));
        return true;
    case PlistObject::Kind::Real:
        value = Value(object.real);
        return true;
    case PlistObject::Kind::Array:
        // Filled in place: a copy per nesting level would make deep lists quadratic.
        value.reset(Value::Type::VECTOR);
        value.asValueVector() = toValueVector(object);
        return true;
    case PlistObject::Kind::Dictionary:
        value = Value(toValueMap(object));
        return true;
    case PlistObject::Kind::Date:
    case PlistObject::Kind::Data:
        break;
    }
    return false;
}

// One value as a property-list object; false for kinds that are not written (NONE, BYTE,
// INT_KEY_MAP).
bool toPlistObject(const Value& value, PlistObject& object);

PlistObject toPlistArray(const ValueVector& vector)
{
    PlistObject array = PlistObject::makeArray();
    for (const Value& element : vector) {
        PlistObject object;
        if (toPlistObject(element, object))
            array.elements.push_back(std::move(object));
    }
    return array;
}

PlistObject toPlistDictionary(const ValueMap& map)
{
    PlistObject dictionary = PlistObject::makeDictionary();
    for (const auto& [key, value] : map) {
        PlistObject object;
        if (toPlistObject(value, object))
            dictionary.entries.emplace_back(key, std::move(object));
    }
    // Sorted keys make the same map always give the same file.
    std::sort(dictionary.entries.begin(), dictionary.entries.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return dictionary;
}

bool toPlistObject(const Value& value, PlistObject& object)
{
    switch (value.getType()) {
    case Value::Type::STRING:
        object = PlistObject::makeString(value.asString());
        return true;
    case Value::Type::BOOLEAN:
        object = PlistObject::makeBoolean(value.asBool());
        return true;
    case Value::Type::INTEGER:
        object = PlistObject::makeInteger(value.asInt());
        return true;
    case Value::Type::FLOAT:
        object = PlistObject::makeReal(value.asFloat());
        return true;
    case Value::Type::DOUBLE:
        object = PlistObject::makeReal(value.asDouble());
        return true;
    case Value::Type::VECTOR:
        object = toPlistArray(value.asValueVector());
        return true;
    case Value::Type::MAP:
        object = toPlistDictionary(value.asValueMap());
        return true;
    default:
        return false;
    }
}

const char* kindName(PlistObject::Kind kind)
{
    switch (kind) {
    case PlistObject::Kind::Array:
        return "an array";
    case PlistObject::Kind::Dictionary:
        return "a dictionary";
    default:
        return "a single value";
    }
}

// The bytes' property list when its root is of the kind asked for; otherwise nothing, and one line
// saying what was not read and why.
std::optional<PlistObject> parseReported(
    const char* bytes, size_t size, PlistObject::Kind kind, const std::string& source)
{
    std::string why;
    std::optional<PlistObject> root = host::parsePropertyList(bytes, size, &why);
    if (!root) {
        log("FileUtils: cannot read %s: %s", source.c_str(), why.c_str());
    } else if (root->kind != kind) {
        log("FileUtils: cannot read %s as %s: it holds %s", source.c_str(), kindName(kind), kindName(root->kind));
        return std::nullopt;
    }
    return root;
}

}  // namespace

// The file's property list, read like any other file (a FIFO or a device gives nothing at once); a
// missing file, and one that is not a property list, is reported.
std::optional<host::PlistObject> FileUtilsApple::readPropertyListFile(
    const std::string& filename, PlistObject::Kind kind)
{
    if (!findOrReport("property list", filename))
        return std::nullopt;
    const std::string fullPath = fullPathForFilename(filename);
    const Data data = getDataFromFullPath(fullPath);
    if (data.isNull()) {
        log("FileUtils: cannot read the property list \"%s\": it is empty or cannot be read", fullPath.c_str());
        return std::nullopt;
    }
    return parseReported(reinterpret_cast<const char*>(data.getBytes()), static_cast<size_t>(data.getSize()), kind,
        "the property list \"" + fullPath + "\"");
}

ValueMap FileUtilsApple::getValueMapFromFile(const std::string& filename)
{
    const std::optional<PlistObject> root = readPropertyListFile(filename, PlistObject::Kind::Dictionary);
    return root ? toValueMap(*root) : ValueMap();
}

ValueMap FileUtilsApple::getValueMapFromData(const char* filedata, int filesize)
{
    if (!filedata || filesize <= 0)
        return ValueMap();
    const std::optional<PlistObject> root = parseReported(filedata, static_cast<size_t>(filesize),
        PlistObject::Kind::Dictionary, "property-list data of " + std::to_string(filesize) + " bytes");
    return root ? toValueMap(*root) : ValueMap();
}

ValueVector FileUtilsApple::getValueVectorFromFile(const std::string& filename)
{
    const std::optional<PlistObject> root = readPropertyListFile(filename, PlistObject::Kind::Array);
    return root ? toValueVector(*root) : ValueVector();
}

bool FileUtilsApple::writeToFile(const ValueMap& dict, const std::string& fullPath)
{
    std::string why;
    if (host::writePropertyList(fullPath, toPlistDictionary(dict), &why))
        return true;
    log("FileUtils: cannot write the property list \"%s\": %s", fullPath.c_str(), why.c_str());
    return false;
}

}  // namespace kite
