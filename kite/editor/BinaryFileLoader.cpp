// The packed tree file: an 88-byte header, then the payload, stored or zlib-compressed. All integers
// are little-endian; every offset after the header counts from the start of the payload.
//
//   header  64 payload size (u32)   68 compressed size (u32, 0: stored)
//           76 attribute area (u32) 80 node area (u32, the root is its first record) 84 string area (u32)
//   object description (12 bytes, from payload offset 0): 4 class name, 8 attribute array offset
//   attribute description (8 bytes): 0 type character, 4 name
//   node record (16 bytes): 0 object index (i16), 2 attribute index (i16), 4 child count (or a free
//           member's type code), 8 value text, 12 first child (or a free member's name)

#include "kite/editor/BinaryFileLoader.h"

#include <cstring>
#include <utility>
#include <zlib.h>

namespace kite::editor {

namespace {

// The payload starts right after the header, so the header size is also the payload's file offset;
// objectAt in the header steps by a literal 12, which kObjectSize must match.
constexpr size_t kHeaderSize = 88;
constexpr size_t kObjectSize = 12;
constexpr size_t kAttributeSize = 8;
constexpr size_t kRecordSize = 16;

// Assembled byte by byte, so it reads the same on any host byte order and at any alignment; the
// caller must know four bytes are there.
uint32_t u32At(const unsigned char* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8
        | static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// The sign comes from the 16-bit pattern: bytes FF FF give -1, and a negative index means the node
// has no such description.
int16_t i16At(const unsigned char* bytes)
{
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | bytes[1] << 8));
}

// A boolean's value text: "0..." is false, anything else true.
int booleanType(const char* text)
{
    // Only the first character counts: "0" and "00" read false, while "1" and the empty text read
    // true.
    return text[0] == '0' ? BinaryNode::FALSE_VALUE : BinaryNode::TRUE_VALUE;
}

}  // namespace

int16_t BinaryNode::objectIndex() const
{
    return i16At(_record);
}

int16_t BinaryNode::attributeIndex() const
{
    return i16At(_record + 2);
}

uint32_t BinaryNode::valueOffset() const
{
    return u32At(_record + 8);
}

uint32_t BinaryNode::childOffset() const
{
    return u32At(_record + 12);
}

int BinaryNode::getType(const BinaryFileLoader* loader) const
{
    const bool hasObject = objectIndex() >= 0;
    const bool hasAttribute = attributeIndex() >= 0;
    if (hasObject && hasAttribute) {
        const auto character = static_cast<signed char>(loader->attributeAt(objectIndex(), attributeIndex())[0]);
        if (character == 'O' || character == 'P')
            return booleanType(loader->stringAt(valueOffset()));
        // Codes are distances from 'N': 'N' gives 0 (null), 'Q' 3 (object), 'S' 5 (string), 'T' 6
        // (number); 'O' and 'P' took their truth from the value text above.
        return character - 'N';
    }
    if (hasObject)
        return OBJECT;
    if (hasAttribute) {
        const int code = countOrType();
        // A free member keeps its type code in the count byte; its booleans too are read from the
        // value text.
        return code == FALSE_VALUE || code == TRUE_VALUE ? booleanType(loader->stringAt(valueOffset())) : code;
    }
    return ARRAY;
}

const char* BinaryNode::getValue(const BinaryFileLoader* loader) const
{
    // getType is worked out only when this text is "null", since strcmp runs first.
    const char* text = loader->stringAt(valueOffset());
    // The editor writes a missing text as "null"; the file itself is left as it is.
    if (std::strcmp(text, "null") == 0 && getType(loader) == STRING)
        return "";
    return text;
}

const char* BinaryNode::getName(const BinaryFileLoader* loader) const
{
    const bool hasObject = objectIndex() >= 0;
    const bool hasAttribute = attributeIndex() >= 0;
    if (hasObject && hasAttribute)
        return loader->stringAt(u32At(loader->attributeAt(objectIndex(), attributeIndex()) + 4));
    if (hasObject) {
        const char* text = loader->stringAt(valueOffset());
        return text[0] != '\0' ? text : loader->stringAt(u32At(loader->objectAt(objectIndex()) + 4));
    }
    if (hasAttribute)
        return loader->stringAt(childOffset());
    return loader->stringAt(valueOffset());
}

int BinaryNode::getChildNum() const
{
    // Only the low byte of the count field is read, so a node has at most 255 children.
    return isFreeMember() ? 0 : countOrType();
}

const BinaryNode* BinaryNode::getChildArray(const BinaryFileLoader* loader) const
{
    if (getChildNum() == 0)
        return nullptr;
    return reinterpret_cast<const BinaryNode*>(loader->_payload + loader->_nodeArea + childOffset());
}

const char* BinaryFileLoader::stringAt(uint32_t offset) const
{
    // No bounds test here: checkTree has tested every text offset that a node reached from the
    // root passes in.
    return reinterpret_cast<const char*>(_payload + _stringArea + offset);
}

const unsigned char* BinaryFileLoader::attributeAt(int objectIndex, int attributeIndex) const
{
    // The attribute array offset counts from the attribute area: array 40 and index 2 give
    // attribute area + 56.
    const uint32_t array = u32At(objectAt(objectIndex) + 8);
    return _payload + _attributeArea + array + static_cast<size_t>(attributeIndex) * kAttributeSize;
}

bool BinaryFileLoader::readBinaryBuffer(const unsigned char* fileImage, size_t size)
{
    if (_payload)
        return true;
    _failure.clear();
    if (!readPayload(fileImage, size) || !checkTree()) {
        // Reset so that getRootNode is null after a failure; the swap also frees the inflated
        // buffer's memory, which clear would keep.
        _root = nullptr;
        _payload = nullptr;
        _payloadSize = 0;
        std::vector<unsigned char>().swap(_inflated);
        return false;
    }
    return true;
}

bool BinaryFileLoader::fail(const char* reason)
{
    _failure = reason;
    return false;
}

bool BinaryFileLoader::readPayload(const unsigned char* fileImage, size_t size)
{
    if (!fileImage || size < kHeaderSize)
        return fail("the file is shorter than its 88-byte header");
    const uint32_t payloadSize = u32At(fileImage + 64);
    const uint32_t compressedSize = u32At(fileImage + 68);
    // Capped before resize, so no header can make the loader allocate more than 64 MiB.
    if (payloadSize > kMaxPayloadSize)
        return fail("the payload is larger than a packed tree may be");
    const size_t available = size - kHeaderSize;
    if (compressedSize == 0) {
        if (payloadSize > available)
            return fail("the payload runs past the end of the file");
        _payload = fileImage + kHeaderSize;
    } else {
        if (compressedSize > available)
            return fail("the compressed payload runs past the end of the file");
        _inflated.resize(payloadSize);
        uLongf inflatedSize = payloadSize;
        // uncompress sets inflatedSize to the bytes it wrote; anything but the declared size is
        // refused, as is a compressed payload of size zero.
        if (payloadSize == 0
            || uncompress(_inflated.data(), &inflatedSize, fileImage + kHeaderSize, compressedSize) != Z_OK
            || inflatedSize != payloadSize)
            return fail("the payload does not inflate to the size the header gives");
        _payload = _inflated.data();
    }
    _payloadSize = payloadSize;
    _attributeArea = u32At(fileImage + 76);
    _nodeArea = u32At(fileImage + 80);
    _stringArea = u32At(fileImage + 84);
    // The string area needs a byte for a terminator, and the node area needs room for the root: in
    // a 100-byte payload a node area at 90 ends at 106 and fails.
    if (_attributeArea > _payloadSize || _stringArea >= _payloadSize || !inPayload(_nodeArea, kRecordSize))
        return fail("an area of the payload lies outside it");

    _textEnd = 0;
    // Finds the last zero byte of the string area: with the area at 50 and its last zero at 57,
    // _textEnd is 58, so string offsets up to 7 are texts.
    for (size_t end = _payloadSize; end > _stringArea; --end) {
        if (_payload[end - 1] == 0) {
            _textEnd = end;
            break;
        }
    }
    _root = reinterpret_cast<const BinaryNode*>(_payload + _nodeArea);
    return true;
}

bool BinaryFileLoader::isText(uint32_t offset) const
{
    // Summed in 64 bits so that a large offset cannot wrap back inside.
    return static_cast<uint64_t>(_stringArea) + offset < _textEnd;
}

// Tests the bytes that getType, getValue and getName will read for this node, following the same
// four cases as getName.
bool BinaryFileLoader::checkNode(const BinaryNode& node) const
{
    if (!isText(node.valueOffset()))
        return false;
    const int object = node.objectIndex();
    const int attribute = node.attributeIndex();
    // Object descriptions lie at index times 12 from the payload start: index 3 needs bytes 36 to
    // 48.
    if (object >= 0 && !inPayload(static_cast<uint64_t>(object) * kObjectSize, kObjectSize))
        return false;
    if (object >= 0 && attribute >= 0) {
        const uint64_t array = u32At(objectAt(object) + 8);
        const uint64_t at
            = static_cast<uint64_t>(_attributeArea) + array + static_cast<uint64_t>(attribute) * kAttributeSize;
        return inPayload(at, kAttributeSize) && isText(u32At(_payload + at + 4));
    }
    if (object >= 0)
        return isText(u32At(objectAt(object) + 4));
    if (attribute >= 0)
        return isText(node.childOffset());
    return true;
}

bool BinaryFileLoader::checkTree()
{
    // A real tree visits each record once, so there can be no more visits than records fit in the
    // payload; more means children that loop back or are shared.
    size_t visitsLeft = _payloadSize / kRecordSize;
    // An explicit stack, so a deep file cannot exhaust the call stack; each entry pairs a record
    // with its depth (the root is 0).
    std::vector<std::pair<const BinaryNode*, int>> pending { { _root, 0 } };
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        // Each popped record spends one visit: a 160-byte payload allows 10.
        if (visitsLeft-- == 0)
            return fail("the node records loop back or are shared");
        if (depth > kMaxDepth)
            return fail("the tree is nested deeper than a packed tree may be");
        if (!checkNode(*node))
            return fail("a node refers to a description or text outside its area");
        const int count = node->getChildNum();
        if (count == 0)
            continue;
        const uint64_t first = static_cast<uint64_t>(_nodeArea) + node->childOffset();
        if (!inPayload(first, static_cast<uint64_t>(count) * kRecordSize))
            return fail("a node's children lie outside the payload");
        // Children that could never all be visited are refused before being pushed, which also
        // bounds the stack: with 9 visits left and none pending, 12 children fail.
        if (pending.size() + static_cast<size_t>(count) > visitsLeft)
            return fail("the node records loop back or are shared");
        const auto* children = reinterpret_cast<const BinaryNode*>(_payload + first);
        // Pushed last to first so that records are checked in file order.
        for (int i = count - 1; i >= 0; --i)
            pending.emplace_back(children + i, depth + 1);
    }
    return true;
}

}  // namespace kite::editor
