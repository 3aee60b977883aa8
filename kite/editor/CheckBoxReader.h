#pragma once

#include "kite/editor/WidgetReader.h"

namespace kite::editor {

// Reads check boxes: their five images (the selected state is not part of the file).
class CheckBoxReader : public WidgetReader {
public:
    static CheckBoxReader* getInstance() { return readerInstance<CheckBoxReader>(); }
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options) override;
};

}  // namespace kite::editor
