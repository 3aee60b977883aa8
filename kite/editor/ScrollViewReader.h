/*
 * Declares the readers for scroll, list and page views. Each takes three inputs: JSON
 * dictionaries, packed binary nodes, and tables built from the editor's XML. ListViewReader
 * derives from ScrollViewReader, so its JSON and binary steps call the scroll view's step first.
 * PageViewReader does not override the JSON or binary steps, so LayoutReader handles those.
 */
#pragma once

#include "kite/editor/LayoutReader.h"

namespace kite::editor {

// Reads scroll views: the panel keys, then the inner container's size, the direction and bouncing.
class ScrollViewReader : public LayoutReader {
public:
    static ScrollViewReader* getInstance() { return readerInstance<ScrollViewReader>(); }
    // Returns the same object as getInstance, typed as Ref.
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    // Reads the panel's binary form first. The inner size then starts from the container's current
    // size, and only the sides the node gives change it.
    void setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options) override;

    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder) override;
    // The scroll part runs just before the common widget step.
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

// Reads list views: the scroll-view keys, then the list's own direction, gravity and item margin.
class ListViewReader : public ScrollViewReader {
public:
    static ListViewReader* getInstance() { return readerInstance<ListViewReader>(); }
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    // A direction number that names no direction is skipped, not replaced by a fallback.
    void setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options) override;

    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder) override;
    // After the panel fields, the list's direction and gravity come from texts in the table.
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

// Reads page views, which have only the panel keys.
class PageViewReader : public LayoutReader {
public:
    static PageViewReader* getInstance() { return readerInstance<PageViewReader>(); }
    static Ref* createInstance() { return getInstance(); }

    // The table holds only the panel fields.
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder) override;
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;
};

}  // namespace kite::editor
