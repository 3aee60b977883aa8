#include "kite/editor/WidgetPropertiesReader0250.h"

#include "kite/core/Log.h"
#include "kite/editor/ReaderValues.h"

namespace kite::editor {

ui::Widget* WidgetPropertiesReader0250::widgetFromJsonDictionary(const rapidjson::Value& node)
{
    if (json().isNotNull(node))
        log("GUIReader: layout trees older than version 0.2.5.0 are not read");
    return nullptr;
}

}  // namespace kite::editor
