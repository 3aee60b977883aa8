#pragma once

#include "kite/editor/WidgetReader.h"

namespace kite::ui {
class Layout;
}

namespace kite::editor {

// Reads panels: clipping, the background colour or gradient, the background image with its nine-slice
// insets, and the layout type.
class LayoutReader : public WidgetReader {
public:
    static LayoutReader* getInstance() { return readerInstance<LayoutReader>(); }
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options) override;

    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder) override;
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;

    // The background colours a panel takes when its file gives none, by the panel's class.
    struct BackgroundColors {
        Color3B single;
        Color3B start;
        Color3B end;
    };
    static BackgroundColors defaultBackgroundOf(ui::Layout* layout);
};

}  // namespace kite::editor
