#pragma once

#include "kite/editor/WidgetPropertiesReader.h"

namespace kite::editor {

// The builder of the current layout format (version 0.2.5.0 and later): each node's widget is made by
// class name, its reader found by name (or by the widget's class) applies the node's options, and its
// children are placed by the kind of the parent.
class WidgetPropertiesReader0300 : public WidgetPropertiesReader {
public:
    // Widgets nested deeper than this are left out: no editor makes such trees, and building them
    // would only risk the stack.
    static constexpr int kMaxDepth = 64;

    ui::Widget* widgetFromJsonDictionary(const rapidjson::Value& node) override;
    ui::Widget* widgetFromBinary(const BinaryFileLoader* loader, const BinaryNode* node) override;

private:
    ui::Widget* widgetAtDepth(const rapidjson::Value& node, int depth);
    void addChildren(ui::Widget* widget, const rapidjson::Value& node, int depth);
    ui::Widget* widgetAtDepth(const BinaryFileLoader* loader, const BinaryNode* node, int depth);
    void addChildren(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* children, int depth);
    void applyOptions(
        ui::Widget* widget, const std::string& className, const BinaryFileLoader* loader, const BinaryNode* options);
    // Whether a node at this depth may have its children built; says once when it may not.
    bool mayNestBelow(int depth);
    void applyCustomProperty(ui::Widget* widget, const std::string& className, const char* customProperty);
    // Applies the options through the reader named after the class, or else the reader of the
    // widget's type followed by the custom-class callback.
    void applyOptions(ui::Widget* widget, const std::string& className, const rapidjson::Value& options);

    bool _depthReported = false;
};

}  // namespace kite::editor
