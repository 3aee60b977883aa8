// The packed tree form of the check box reader: its five images load when met.

#include "kite/editor/CheckBoxReader.h"
#include "kite/ui/CheckBox.h"

namespace kite::editor {

void CheckBoxReader::setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options)
{
    auto* box = dynamic_cast<ui::CheckBox*>(widget);
    if (!box)
        return WidgetReader::setPropsFromBinary(widget, loader, options);

    walkBinaryOptions(
        widget, loader, options, [&](const BinaryProperty& property) { loadImageFromBinary(box, kImages, property); });
    endSetBasicProperties(widget);
}

}  // namespace kite::editor
