#pragma once

#include "kite/editor/WidgetReader.h"

namespace kite::editor {

// Reads panels: clipping, the background colour or gradient, the background image with its nine-slice
// insets, and the layout type.
class LayoutReader : public WidgetReader {
public:
    static LayoutReader* getInstance() { return readerInstance<LayoutReader>(); }
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options) override;
};

}  // namespace kite::editor
