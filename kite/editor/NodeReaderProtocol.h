#pragma once

#include <flatbuffers/flatbuffers.h>

namespace tinyxml2 {
class XMLElement;
}

namespace kite {
class Node;

namespace editor {

// What the editor's project descriptions need of a reader: one element of the editor's XML turned into
// an options table in a table builder, such a table applied to a node of the reader's kind, and a new
// node made from a table. A table handed to a reader is of the reader's own options type; tables read
// from outside are checked first (see verifiedOptions in LayoutTables.h).
class NodeReaderProtocol {
public:
    virtual ~NodeReaderProtocol() = default;
    virtual flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder)
        = 0;
    virtual void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) = 0;
    // The new node (autoreleased), or null.
    virtual Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) = 0;
};

}  // namespace editor
}  // namespace kite
