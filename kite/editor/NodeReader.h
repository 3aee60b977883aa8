#pragma once

#include "kite/core/Ref.h"
#include "kite/editor/NodeReaderProtocol.h"
#include "kite/editor/WidgetReader.h"

namespace kite::editor {

namespace tables {
struct WidgetOptions;
}

// Reads plain nodes of the editor's project descriptions: the WidgetOptions table, applied to a node
// only where it differs from a new node. The other node readers wrap this table in their own.
class NodeReader : public Ref, public NodeReaderProtocol {
public:
    static NodeReader* getInstance() { return readerInstance<NodeReader>(); }
    static Ref* createInstance() { return getInstance(); }

    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder) override;
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

// A node whose table holds only the node options.
class SingleNodeReader : public Ref, public NodeReaderProtocol {
public:
    static SingleNodeReader* getInstance() { return readerInstance<SingleNodeReader>(); }
    static Ref* createInstance() { return getInstance(); }

    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder) override;
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

// Sprites: an image file or a sprite frame, then the node options, opacity, colour and flips.
class SpriteReader : public Ref, public NodeReaderProtocol {
public:
    static SpriteReader* getInstance() { return readerInstance<SpriteReader>(); }
    static Ref* createInstance() { return getInstance(); }

    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder) override;
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

// Particle systems made from a particle property-list file.
class ParticleReader : public Ref, public NodeReaderProtocol {
public:
    static ParticleReader* getInstance() { return readerInstance<ParticleReader>(); }
    static Ref* createInstance() { return getInstance(); }

    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder) override;
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

// Tile maps made from a map file.
class GameMapReader : public Ref, public NodeReaderProtocol {
public:
    static GameMapReader* getInstance() { return readerInstance<GameMapReader>(); }
    static Ref* createInstance() { return getInstance(); }

    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder) override;
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

}  // namespace kite::editor
