#pragma once

#include "kite/editor/WidgetReader.h"

namespace kite::editor {

// Reads sliders: nine-slicing, the percentage, the bar, ball and progress images and the length.
class SliderReader : public WidgetReader {
public:
    static SliderReader* getInstance() { return readerInstance<SliderReader>(); }
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    void setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options) override;
};

}  // namespace kite::editor
