#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kite::editor {

class BinaryFileLoader;

// One 16-byte node record of a packed tree file (".csb"), read in place: a node is an object, an
// array or a scalar member, with a name, a value text and children. Its accessors take the loader
// that holds the file, and are only meant for nodes reached from that loader's root.
class BinaryNode {
public:
    // The type codes of the nodes.
    enum Type : int {
        NULL_VALUE = 0,
        FALSE_VALUE = 1,
        TRUE_VALUE = 2,
        OBJECT = 3,
        ARRAY = 4,
        STRING = 5,
        NUMBER = 6,
    };

    int getType(const BinaryFileLoader* loader) const;
    // The value text; a string whose text is "null" reads as empty text.
    const char* getValue(const BinaryFileLoader* loader) const;
    // A member's name, an object's value text or else its class name, an array's value text.
    const char* getName(const BinaryFileLoader* loader) const;
    // A scalar element of an array (a free member) has none: its child field holds its name.
    int getChildNum() const;
    // The first of getChildNum consecutive records; index them as an array.
    const BinaryNode* getChildArray(const BinaryFileLoader* loader) const;

private:
    friend class BinaryFileLoader;

    int16_t objectIndex() const;
    int16_t attributeIndex() const;
    uint8_t countOrType() const { return _record[4]; }
    uint32_t valueOffset() const;
    uint32_t childOffset() const;
    bool isFreeMember() const { return objectIndex() < 0 && attributeIndex() >= 0; }

    unsigned char _record[16];
};

// The children of one node (none for a null node), for range loops and reading by position.
class BinaryMembers {
public:
    BinaryMembers(const BinaryFileLoader* loader, const BinaryNode* node)
        : _first(node ? node->getChildArray(loader) : nullptr), _count(node ? node->getChildNum() : 0)
    {
    }

    const BinaryNode* begin() const { return _first; }
    const BinaryNode* end() const { return _first + _count; }
    int size() const { return _count; }
    // Null past the end: files written by hand may hold fewer members than the editor writes.
    const BinaryNode* at(int index) const { return index < _count ? _first + index : nullptr; }

private:
    const BinaryNode* _first;
    int _count;
};

// Reads a packed tree file: the header, the payload (stored or zlib-compressed) and its four areas
// (object descriptions, attribute descriptions, node records, strings). The whole tree is checked
// when the file is read, so that walking it afterwards never leaves the payload: every offset and
// index, every child range and every text is tested against its area, and a tree whose children
// loop back or run deeper than a real file could is refused.
class BinaryFileLoader {
public:
    // The largest inflated payload a file may declare.
    static constexpr uint32_t kMaxPayloadSize = 64u << 20;
    // The deepest a node may lie below the root.
    static constexpr int kMaxDepth = 256;

    BinaryFileLoader() = default;
    BinaryFileLoader(const BinaryFileLoader&) = delete;
    BinaryFileLoader& operator=(const BinaryFileLoader&) = delete;

    // Reads the file image, which the caller keeps alive while it reads nodes (a stored payload is
    // read where it lies and never written). False when the file is not a sound packed tree: the
    // loader then stays empty and getFailure says what is wrong. A loader that holds a file already
    // keeps it and answers true.
    bool readBinaryBuffer(const unsigned char* fileImage, size_t size);

    // Null until a file was read.
    const BinaryNode* getRootNode() const { return _root; }
    // Why the last read failed; empty after a good one.
    const std::string& getFailure() const { return _failure; }

private:
    friend class BinaryNode;

    // The zero-terminated text at an offset into the string area.
    const char* stringAt(uint32_t offset) const;
    // The object description (12 bytes) and the attribute description (8 bytes) a member refers to.
    const unsigned char* objectAt(int index) const { return _payload + static_cast<size_t>(index) * 12; }
    const unsigned char* attributeAt(int objectIndex, int attributeIndex) const;

    bool fail(const char* reason);
    bool readPayload(const unsigned char* fileImage, size_t size);
    bool checkTree();
    bool checkNode(const BinaryNode& node) const;
    // Whether [offset, offset + length) lies in the payload, counted without 32-bit overflow.
    bool inPayload(uint64_t offset, uint64_t length) const { return offset + length <= _payloadSize; }
    bool isText(uint32_t offset) const;

    const BinaryNode* _root = nullptr;
    const unsigned char* _payload = nullptr;
    size_t _payloadSize = 0;
    // Only a compressed payload is kept here.
    std::vector<unsigned char> _inflated;
    uint32_t _attributeArea = 0;
    uint32_t _nodeArea = 0;
    uint32_t _stringArea = 0;
    // One past the last zero byte of the string area (0 when it has none): a text that starts
    // before it ends inside the area.
    size_t _textEnd = 0;
    std::string _failure;
};

}  // namespace kite::editor
