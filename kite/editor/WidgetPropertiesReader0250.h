#pragma once

#include "kite/editor/WidgetPropertiesReader.h"

namespace kite::editor {

// The builder of layout files older than version 0.2.5.0 (or without a version). Their trees are not
// read: such a file yields no widget, while its sprite sheets, design size and animations are taken as
// for any other file.
class WidgetPropertiesReader0250 : public WidgetPropertiesReader {
public:
    ui::Widget* widgetFromJsonDictionary(const rapidjson::Value& node) override;
};

}  // namespace kite::editor
