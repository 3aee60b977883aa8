/*
 * Declares the bitmap-font text reader: one shared instance, reached through getInstance, with
 * readers for the JSON, packed tree and table forms, plus the writer that turns an XML element
 * into a table.
 */
#pragma once

#include "kite/editor/WidgetReader.h"

namespace kite::editor {

// Reads bitmap-font texts: the font file and the string.
class TextBMFontReader : public WidgetReader {
public:
    static TextBMFontReader* getInstance() { return readerInstance<TextBMFontReader>(); }
    // Hands out the shared instance, not a new one.
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options) override;

    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder) override;
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

}  // namespace kite::editor
