/*
 * Value is a tagged union: bytes, numbers and booleans are stored inline, while strings, vectors,
 * text-key maps and int-key maps are heap objects owned through the payload pointer. Copy
 * assignment first makes the target the right kind, then copies the contents. Moves take over the
 * pointer and leave the source as NONE, and clear frees whatever the current kind owns. The
 * numeric conversions go through asDouble. describeValue recursively builds tab-indented text for
 * nested vectors and maps.
 */
#include "kite/core/Value.h"

#include <iomanip>
#include <sstream>

#include "kite/core/Utils.h"

namespace kite {

const Value Value::Null;
const ValueVector ValueVectorNull;
const ValueMap ValueMapNull;
const ValueMapIntKey ValueMapIntKeyNull;

namespace {

// Maps made here keep a load factor of at most one entry per bucket.
constexpr float kMaxLoadFactor = 1.0f;

template <typename Number>
std::string formatFixed(Number number, int digitsAfterPoint)
{
    std::ostringstream stream;
    // Fixed notation always prints exactly that many digits after the point: 2.5f with 7 digits
    // gives "2.5000000".
    stream << std::fixed << std::setprecision(digitsAfterPoint) << number;
    return stream.str();
}

template <typename Map>
void copyMapInto(Map& target, const Map& source)
{
    // The target receives the source's bucket limit as well as its entries.
    target.max_load_factor(source.max_load_factor());
    target = source;
}

template <typename Map>
Map* newEmptyMap()
{
    auto* map = new Map();
    // A load factor of 1 lets a map hold as many entries as it has buckets before it rehashes.
    map->max_load_factor(kMaxLoadFactor);
    return map;
}

// A container at the given depth: its opening bracket on its own line (after a line break when it
// is nested behind a key), one "key: description" entry per line, then the closing bracket.
std::string describeContainer(int depth, const char* open, const std::string& entries, const char* close)
{
    // A nested container starts on a new line so that, after "key: ", its bracket sits on its own
    // indented line. For example, the map {k: 1} at depth 0 gives "{\n\tk: 1\n}\n".
    std::string text = depth > 0 ? "\n" : "";
    text += makeIndent(depth) + open + "\n" + entries;
    text += makeIndent(depth) + close + "\n";
    return text;
}

std::string describeEntry(int depth, const std::string& key, const Value& element)
{
    // describeValue supplies the trailing newline, so each entry ends its own line.
    return makeIndent(depth) + key + ": " + describeValue(element, depth);
}

template <typename Map>
std::string describeMapEntries(const Map& map, int depth)
{
    std::string entries;
    for (const auto& [key, element] : map) {
        std::ostringstream keyText;
        // Streaming the key lets one template print both text keys and int keys.
        keyText << key;
        entries += describeEntry(depth, keyText.str(), element);
    }
    return entries;
}

}  // namespace

Value::Value(int v) : _type(Type::INTEGER)
{
    _field.intVal = v;
}

Value::Value(float v) : _type(Type::FLOAT)
{
    _field.floatVal = v;
}

Value::Value(double v) : _type(Type::DOUBLE)
{
    _field.doubleVal = v;
}

Value::Value(bool v) : _type(Type::BOOLEAN)
{
    _field.boolVal = v;
}

Value::Value(const char* v) : _type(Type::STRING)
{
    // A null pointer becomes an empty string instead of being passed to the std::string
    // constructor.
    _field.strVal = new std::string(v ? v : "");
}

Value::Value(const std::string& v) : _type(Type::STRING)
{
    _field.strVal = new std::string(v);
}

Value::Value(const ValueVector& v) : _type(Type::VECTOR)
{
    _field.vectorVal = new ValueVector(v);
}

Value::Value(const ValueMap& v) : _type(Type::MAP)
{
    // The copy constructor carries the source's maximum load factor along.
    _field.mapVal = new ValueMap(v);
}

Value::Value(ValueMap&& v) : _type(Type::MAP)
{
    _field.mapVal = new ValueMap(std::move(v));
    // Clearing the moved-from map guarantees the caller is left with an empty map.
    v.clear();
}

Value::Value(const Value& other)
{
    *this = other;
}

Value::Value(Value&& other) noexcept : _field(other._field), _type(other._type)
{
    // Setting the source to NONE stops its destructor from freeing the container now owned here.
    other._field = Payload();
    other._type = Type::NONE;
}

Value::~Value()
{
    clear();
}

Value& Value::operator=(const Value& other)
{
    // Self-assignment returns at once and skips copying the value onto itself.
    if (this == &other)
        return *this;
    // When the kinds match, reset keeps the existing container, so a string copy reuses its
    // allocation. Otherwise it frees the old payload and allocates an empty container of the new
    // kind for the copy below.
    reset(other._type);
    switch (other._type) {
    case Type::BYTE:
        _field.byteVal = other._field.byteVal;
        break;
    case Type::INTEGER:
        _field.intVal = other._field.intVal;
        break;
    case Type::FLOAT:
        _field.floatVal = other._field.floatVal;
        break;
    case Type::DOUBLE:
        _field.doubleVal = other._field.doubleVal;
        break;
    case Type::BOOLEAN:
        _field.boolVal = other._field.boolVal;
        break;
    case Type::STRING:
        *_field.strVal = *other._field.strVal;
        break;
    case Type::VECTOR:
        *_field.vectorVal = *other._field.vectorVal;
        break;
    case Type::MAP:
        copyMapInto(*_field.mapVal, *other._field.mapVal);
        break;
    case Type::INT_KEY_MAP:
        copyMapInto(*_field.intKeyMapVal, *other._field.intKeyMapVal);
        break;
    default:
        break;
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept
{
    if (this == &other)
        return *this;
    // The old payload is freed before the source's pointer is taken over.
    clear();
    _field = other._field;
    _type = other._type;
    other._field = Payload();
    other._type = Type::NONE;
    return *this;
}

void Value::clear()
{
    switch (_type) {
    case Type::STRING:
        delete _field.strVal;
        break;
    case Type::VECTOR:
        delete _field.vectorVal;
        break;
    case Type::MAP:
        delete _field.mapVal;
        break;
    case Type::INT_KEY_MAP:
        delete _field.intKeyMapVal;
        break;
    default:
        break;
    }
    // Returning to NONE lets clear run again, as the destructor does after an explicit clear,
    // without freeing anything twice.
    _field = Payload();
    _type = Type::NONE;
}

void Value::reset(Type type)
{
    // When the kind is the same, the payload is kept, and its contents stay until the caller
    // overwrites them.
    if (_type == type)
        return;
    clear();
    switch (type) {
    case Type::STRING:
        _field.strVal = new std::string();
        break;
    case Type::VECTOR:
        _field.vectorVal = new ValueVector();
        break;
    case Type::MAP:
        _field.mapVal = newEmptyMap<ValueMap>();
        break;
    case Type::INT_KEY_MAP:
        _field.intKeyMapVal = newEmptyMap<ValueMapIntKey>();
        break;
    default:
        break;
    }
    _type = type;
}

int Value::asInt() const
{
    // Text is read as a whole number ("2.5" and "2e3" give 2); every other kind truncates its value.
    // Both hold numbers beyond int at its limits.
    if (_type == Type::STRING)
        return utils::atoi(_field.strVal->c_str());
    // A double 3.9 gives 3, -3.9 gives -3, and 1e10 gives INT_MAX.
    return utils::truncatedToInt(asDouble());
}

float Value::asFloat() const
{
    // Every kind's value is exact as a double, so narrowing it rounds as a direct conversion would.
    return static_cast<float>(asDouble());
}

double Value::asDouble() const
{
    switch (_type) {
    case Type::BYTE:
        return _field.byteVal;
    case Type::INTEGER:
        return _field.intVal;
    case Type::FLOAT:
        return _field.floatVal;
    case Type::DOUBLE:
        return _field.doubleVal;
    case Type::BOOLEAN:
        return _field.boolVal ? 1.0 : 0.0;
    case Type::STRING:
        // Text goes through utils::atof, so "2.5abc" gives 2.5 and non-numeric text gives 0.
        return utils::atof(_field.strVal->c_str());
    default:
        return 0.0;
    }
}

bool Value::asBool() const
{
    switch (_type) {
    case Type::BYTE:
        return _field.byteVal != 0;
    case Type::INTEGER:
        return _field.intVal != 0;
    case Type::FLOAT:
        return _field.floatVal != 0.0f;
    case Type::DOUBLE:
        return _field.doubleVal != 0.0;
    case Type::BOOLEAN:
        return _field.boolVal;
    case Type::STRING:
        // Only the exact texts "0" and "false" are false; an empty string, "no" and "FALSE" are
        // all true.
        return *_field.strVal != "0" && *_field.strVal != "false";
    default:
        return false;
    }
}

std::string Value::asString() const
{
    switch (_type) {
    case Type::BYTE:
        // A byte becomes the single character with that code, not its decimal digits: 65 gives
        // "A".
        return std::string(1, static_cast<char>(_field.byteVal));
    case Type::INTEGER:
        return std::to_string(_field.intVal);
    case Type::FLOAT:
        return formatFixed(_field.floatVal, 7);
    case Type::DOUBLE:
        // Sixteen digits after the point: 0.1 gives "0.1000000000000000".
        return formatFixed(_field.doubleVal, 16);
    case Type::BOOLEAN:
        return _field.boolVal ? "true" : "false";
    case Type::STRING:
        return *_field.strVal;
    default:
        return std::string();
    }
}

ValueVector& Value::asValueVector()
{
    return *_field.vectorVal;
}

const ValueVector& Value::asValueVector() const
{
    return *_field.vectorVal;
}

ValueMap& Value::asValueMap()
{
    return *_field.mapVal;
}

const ValueMap& Value::asValueMap() const
{
    return *_field.mapVal;
}

std::string Value::getDescription() const
{
    // The leading line break puts the description on its own line below whatever is printed before
    // it.
    return "\n" + describeValue(*this, 0);
}

std::string makeIndent(int n)
{
    // A depth of zero or less gives no indent, which avoids a negative size.
    return n > 0 ? std::string(static_cast<size_t>(n), '\t') : std::string();
}

std::string describeValue(const Value& v, int depth)
{
    switch (v.getType()) {
    case Value::Type::NONE:
    case Value::Type::BYTE:
    case Value::Type::INTEGER:
    case Value::Type::FLOAT:
    case Value::Type::DOUBLE:
    case Value::Type::BOOLEAN:
    case Value::Type::STRING:
        // NONE yields an empty asString, so it prints as an empty line.
        return v.asString() + "\n";
    case Value::Type::VECTOR: {
        std::string entries;
        int index = 0;
        // Elements are keyed by their zero-based index one level deeper, so [a, b] prints "0: a"
        // and then "1: b".
        for (const Value& element : *v._field.vectorVal)
            entries += describeEntry(depth + 1, std::to_string(index++), element);
        return describeContainer(depth, "[", entries, "]");
    }
    case Value::Type::MAP:
        return describeContainer(depth, "{", describeMapEntries(*v._field.mapVal, depth + 1), "}");
    case Value::Type::INT_KEY_MAP:
        return describeContainer(depth, "{", describeMapEntries(*v._field.intKeyMapVal, depth + 1), "}");
    default:
        return std::string();
    }
}

}  // namespace kite
