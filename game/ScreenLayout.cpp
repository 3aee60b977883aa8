/*
 * Wraps the GUI reader and widget search; a missed lookup is logged with the file's name.
 */
#include "game/ScreenLayout.h"

#include "kite/core/Log.h"
#include "kite/editor/GUIReader.h"
#include "kite/ui/Helper.h"
#include "kite/ui/Widget.h"

kite::ui::Widget* ScreenLayout::load(const char* layoutPath)
{
    // The reader says why a layout gave no widgets.
    return kite::editor::GUIReader::getInstance()->widgetFromJsonFile(layoutPath);
}

kite::ui::Widget* ScreenLayout::find(kite::ui::Widget* root, const char* name, const char* layoutPath)
{
    // A null root from a failed load skips the search but is still logged, one line per missing
    // binding.
    kite::ui::Widget* widget = root ? kite::ui::Helper::seekWidgetByName(root, name) : nullptr;
    if (!widget)
        kite::log("ScreenLayout: no widget \"%s\" in \"%s\"", name, layoutPath);
    return widget;
}
