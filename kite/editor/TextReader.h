#pragma once

#include "kite/editor/WidgetReader.h"

namespace kite::editor {

// Reads texts: the string, font, size, text area and alignment.
class TextReader : public WidgetReader {
public:
    static TextReader* getInstance() { return readerInstance<TextReader>(); }
    static Ref* createInstance() { return getInstance(); }

    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
};

}  // namespace kite::editor
