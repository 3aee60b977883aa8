/*
 * Declares the image view reader; its JSON, packed-tree and table forms are defined in separate
 * sources and share the instance from readerInstance.
 */
#pragma once

#include "kite/editor/WidgetReader.h"

namespace kite::editor {

// Reads image views: the image and its nine-slicing.
class ImageViewReader : public WidgetReader {
public:
    static ImageViewReader* getInstance() { return readerInstance<ImageViewReader>(); }
    // The creator stored under "ImageViewReader" in the factory tables of GUIReader and
    // LayoutBinarySerializer; it hands out the shared reader.
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options) override;

    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder) override;
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

}  // namespace kite::editor
