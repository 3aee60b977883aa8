#pragma once

#include "kite/editor/WidgetReader.h"

namespace kite::editor {

// Reads texts: the string, font, size, text area and alignment.
class TextReader : public WidgetReader {
public:
    static TextReader* getInstance() { return readerInstance<TextReader>(); }
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options) override;

    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder) override;
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;

private:
    // A font file of that name beside the layout file (the path prefix) wins over a system font.
    static std::string fontBesideLayout(const std::string& prefix, const std::string& fontName);
};

}  // namespace kite::editor
