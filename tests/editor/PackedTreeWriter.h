#pragma once

// Writes packed tree files (".csb") for the tests: a tree of objects, arrays and scalar values is laid
// out as object descriptions, attribute descriptions, 16-byte node records and strings, behind the
// 88-byte header, stored or zlib-compressed. The offsets of the parts are kept so that tests can
// patch single bytes to make corrupt copies.

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include <zlib.h>

namespace kite::test {

struct Packed {
    enum class Kind { SCALAR, OBJECT, ARRAY };

    Kind kind = Kind::SCALAR;
    // Of a scalar: 'N' null, 'O' or 'P' boolean, 'S' string, 'T' number.
    char typeCharacter = 'S';
    std::string value;
    std::string className;
    std::vector<std::pair<std::string, Packed>> members;
    std::vector<Packed> elements;

    static Packed text(const std::string& value) { return scalar('S', value); }
    static Packed number(const std::string& value) { return scalar('T', value); }
    static Packed boolean(const std::string& value) { return scalar('P', value); }
    static Packed null() { return scalar('N', ""); }
    static Packed scalar(char type, const std::string& value)
    {
        Packed packed;
        packed.typeCharacter = type;
        packed.value = value;
        return packed;
    }
    static Packed object(std::vector<std::pair<std::string, Packed>> members, const std::string& className = "")
    {
        Packed packed;
        packed.kind = Kind::OBJECT;
        packed.typeCharacter = 'Q';
        packed.members = std::move(members);
        packed.className = className;
        return packed;
    }
    static Packed array(std::vector<Packed> elements)
    {
        Packed packed;
        packed.kind = Kind::ARRAY;
        packed.typeCharacter = 'R';
        packed.elements = std::move(elements);
        return packed;
    }
};

class PackedTreeWriter {
public:
    static constexpr size_t kHeaderSize = 88;

    // The file of the tree whose root is the given object or array.
    explicit PackedTreeWriter(const Packed& root)
    {
        _records.resize(16);
        encode(root, 0, -1, -1);
        _attributeArea = static_cast<uint32_t>(_objects.size());
        _nodeArea = _attributeArea + static_cast<uint32_t>(_attributes.size());
        _stringArea = _nodeArea + static_cast<uint32_t>(_records.size());
    }

    // The payload: object descriptions, attribute area, node area, string area.
    std::vector<unsigned char> payload() const
    {
        std::vector<unsigned char> bytes = _objects;
        bytes.insert(bytes.end(), _attributes.begin(), _attributes.end());
        bytes.insert(bytes.end(), _records.begin(), _records.end());
        bytes.insert(bytes.end(), _strings.begin(), _strings.end());
        return bytes;
    }

    std::vector<unsigned char> file(bool compressed = false) const
    {
        const std::vector<unsigned char> data = payload();
        std::vector<unsigned char> body = data;
        if (compressed) {
            uLongf size = compressBound(data.size());
            body.resize(size);
            compress2(body.data(), &size, data.data(), data.size(), Z_BEST_COMPRESSION);
            body.resize(size);
        }
        std::vector<unsigned char> bytes(kHeaderSize, 0);
        put32(bytes, 64, static_cast<uint32_t>(data.size()));
        put32(bytes, 68, compressed ? static_cast<uint32_t>(body.size()) : 0);
        put32(bytes, 76, _attributeArea);
        put32(bytes, 80, _nodeArea);
        put32(bytes, 84, _stringArea);
        bytes.insert(bytes.end(), body.begin(), body.end());
        return bytes;
    }

    std::string fileText(bool compressed = false) const
    {
        const std::vector<unsigned char> bytes = file(compressed);
        return std::string(bytes.begin(), bytes.end());
    }

    // File offsets of the parts, for patching a stored file.
    size_t nodeAt(size_t record) const { return kHeaderSize + _nodeArea + record * 16; }
    size_t objectAt(size_t index) const { return kHeaderSize + index * 12; }
    size_t stringAreaAt() const { return kHeaderSize + _stringArea; }

    static void put32(std::vector<unsigned char>& bytes, size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    }
    static void put16(std::vector<unsigned char>& bytes, size_t at, int16_t value)
    {
        bytes[at] = static_cast<unsigned char>(static_cast<uint16_t>(value));
        bytes[at + 1] = static_cast<unsigned char>(static_cast<uint16_t>(value) >> 8);
    }

private:
    uint32_t addString(const std::string& text)
    {
        const auto offset = static_cast<uint32_t>(_strings.size());
        _strings.insert(_strings.end(), text.begin(), text.end());
        _strings.push_back(0);
        return offset;
    }

    // The record of one node at the given index; a member of an object gives its object's description
    // and its position there, anything else -1 for both.
    void encode(const Packed& node, size_t record, int memberOf, int position)
    {
        const size_t at = record * 16;
        int16_t objectIndex = static_cast<int16_t>(memberOf);
        int16_t attributeIndex = static_cast<int16_t>(position);
        uint8_t countOrType = 0;
        uint32_t child = 0;
        const bool member = memberOf >= 0;

        std::vector<std::pair<const Packed*, int>> children;
        int ownObject = -1;
        if (node.kind == Packed::Kind::OBJECT) {
            ownObject = static_cast<int>(_objects.size() / 12);
            _objects.resize(_objects.size() + 12);
            put32(_objects, ownObject * 12 + 4, addString(node.className));
            put32(_objects, ownObject * 12 + 8, static_cast<uint32_t>(_attributes.size()));
            for (size_t i = 0; i < node.members.size(); ++i) {
                const size_t attribute = _attributes.size();
                _attributes.resize(attribute + 8);
                _attributes[attribute] = static_cast<unsigned char>(node.members[i].second.typeCharacter);
                put32(_attributes, attribute + 4, addString(node.members[i].first));
                children.emplace_back(&node.members[i].second, static_cast<int>(i));
            }
            if (!member) {
                objectIndex = static_cast<int16_t>(ownObject);
                attributeIndex = -1;
            }
        } else if (node.kind == Packed::Kind::ARRAY) {
            for (const Packed& element : node.elements)
                children.emplace_back(&element, -1);
            if (!member)
                objectIndex = attributeIndex = -1;
        } else if (!member) {
            // A scalar element of an array: a free member carrying its own type code and an empty name.
            objectIndex = -1;
            attributeIndex = 0;
            countOrType = static_cast<uint8_t>(node.typeCharacter == 'O' || node.typeCharacter == 'P'
                    ? (node.value.empty() || node.value[0] == '0' ? 1 : 2)
                    : node.typeCharacter - 'N');
            child = addString("");
        }
        const uint32_t value = addString(node.value);
        if (!children.empty()) {
            countOrType = static_cast<uint8_t>(children.size());
            const size_t first = _records.size() / 16;
            child = static_cast<uint32_t>(first * 16);
            _records.resize(_records.size() + 16 * children.size());
            for (size_t i = 0; i < children.size(); ++i)
                encode(*children[i].first, first + i, children[i].second >= 0 ? ownObject : -1, children[i].second);
        }
        put16(_records, at, objectIndex);
        put16(_records, at + 2, attributeIndex);
        _records[at + 4] = countOrType;
        put32(_records, at + 8, value);
        put32(_records, at + 12, child);
    }

    std::vector<unsigned char> _objects;
    std::vector<unsigned char> _attributes;
    std::vector<unsigned char> _records;
    std::vector<unsigned char> _strings;
    uint32_t _attributeArea = 0;
    uint32_t _nodeArea = 0;
    uint32_t _stringArea = 0;
};

}  // namespace kite::test
