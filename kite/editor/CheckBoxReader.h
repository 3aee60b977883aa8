#pragma once

#include "kite/editor/WidgetReader.h"

namespace kite::ui {
class CheckBox;
}

namespace kite::editor {

// Reads check boxes: their five images (the selected state is not part of the file).
class CheckBoxReader : public WidgetReader {
public:
    static CheckBoxReader* getInstance() { return readerInstance<CheckBoxReader>(); }
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options) override;

    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder) override;
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;

private:
    // The five images, in the order they load.
    static const ImageKey<ui::CheckBox> kImages[5];
};

}  // namespace kite::editor
