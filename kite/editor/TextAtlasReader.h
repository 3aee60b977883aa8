#pragma once

#include "kite/editor/WidgetReader.h"

namespace kite::editor {

// Reads character-map texts: the map image, its cell size and first character, and the string.
class TextAtlasReader : public WidgetReader {
public:
    static TextAtlasReader* getInstance() { return readerInstance<TextAtlasReader>(); }
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options) override;

    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder) override;
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

}  // namespace kite::editor
