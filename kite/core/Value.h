#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kite {

class Value;

using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

// Tagged variant carrying property lists, configuration and map properties. Scalars live inline;
// texts and containers are owned on the heap and copied deeply. Not reference counted.
class Value {
public:
    // The codes are stored and compared as numbers; unknown codes behave like NONE.
    enum class Type : int32_t {
        NONE = 0,
        BYTE = 1,
        INTEGER = 2,
        FLOAT = 3,
        DOUBLE = 4,
        BOOLEAN = 5,
        STRING = 6,
        VECTOR = 7,
        MAP = 8,
        INT_KEY_MAP = 9,
    };

    // Shared empty value; never modified.
    static const Value Null;

    // Constant-initialised, so the shared Null is usable from any static initialiser.
    constexpr Value() noexcept {}
    Value(int v);
    Value(float v);
    Value(double v);
    Value(bool v);
    // A null pointer gives an empty text, not NONE.
    Value(const char* v);
    Value(const std::string& v);
    Value(const ValueVector& v);
    Value(const ValueMap& v);
    // Takes over the entries; the source map is left empty.
    Value(ValueMap&& v);
    Value(const Value& other);
    // The source becomes NONE.
    Value(Value&& other) noexcept;
    ~Value();

    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;

    Type getType() const { return _type; }

    // Frees the held text or container and becomes NONE.
    void clear();
    // Switches to an empty value of the given type; keeps the holder when the type is unchanged.
    void reset(Type type);

    // Conversions never fail: mismatched types give 0, false or an empty text.
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    // The held container; only valid after getType() has answered VECTOR or MAP.
    ValueVector& asValueVector();
    const ValueVector& asValueVector() const;
    ValueMap& asValueMap();
    const ValueMap& asValueMap() const;

    // Multi-line text of the whole tree: a newline, then describeValue(*this, 0).
    std::string getDescription() const;

private:
    friend std::string describeValue(const Value& v, int depth);

    // Zero in all eight bytes until a member is stored.
    union Payload {
        unsigned char byteVal;
        int intVal;
        float floatVal;
        double doubleVal = 0.0;
        bool boolVal;
        std::string* strVal;
        ValueVector* vectorVal;
        ValueMap* mapVal;
        ValueMapIntKey* intKeyMapVal;
    };

    Payload _field;
    Type _type = Type::NONE;
};

// Shared empty containers; never modified.
extern const ValueVector ValueVectorNull;
extern const ValueMap ValueMapNull;
extern const ValueMapIntKey ValueMapIntKeyNull;

// n tab characters; empty for n <= 0.
std::string makeIndent(int n);
// One value of a description tree at the given depth (see Value::getDescription).
std::string describeValue(const Value& v, int depth);

}  // namespace kite
