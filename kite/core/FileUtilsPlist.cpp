// Property lists to values and back.
#include <algorithm>

#include "host/PropertyList.h"
#include "kite/core/FileUtilsApple.h"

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
        // A 32-bit read keeps the low 32 bits of a wider number.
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

ValueMap mapFromRoot(const std::optional<PlistObject>& root)
{
    if (!root || root->kind != PlistObject::Kind::Dictionary)
        return ValueMap();
    return toValueMap(*root);
}

}  // namespace

// The file's property list, read like any other file (a FIFO or a device gives nothing at once); a
// missing file is reported.
std::optional<host::PlistObject> FileUtilsApple::readPropertyListFile(const std::string& filename)
{
    if (!findOrReport("property list", filename))
        return std::nullopt;
    const Data data = getDataFromFullPath(fullPathForFilename(filename));
    if (data.isNull())
        return std::nullopt;
    return host::parsePropertyList(reinterpret_cast<const char*>(data.getBytes()), static_cast<size_t>(data.getSize()));
}

ValueMap FileUtilsApple::getValueMapFromFile(const std::string& filename)
{
    return mapFromRoot(readPropertyListFile(filename));
}

ValueMap FileUtilsApple::getValueMapFromData(const char* filedata, int filesize)
{
    if (!filedata || filesize <= 0)
        return ValueMap();
    return mapFromRoot(host::parsePropertyList(filedata, static_cast<size_t>(filesize)));
}

ValueVector FileUtilsApple::getValueVectorFromFile(const std::string& filename)
{
    std::optional<PlistObject> root = readPropertyListFile(filename);
    if (!root || root->kind != PlistObject::Kind::Array)
        return ValueVector();
    return toValueVector(*root);
}

bool FileUtilsApple::writeToFile(const ValueMap& dict, const std::string& fullPath)
{
    return host::writePropertyList(fullPath, toPlistDictionary(dict));
}

}  // namespace kite
