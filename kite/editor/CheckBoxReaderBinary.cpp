// The packed tree form of the check box reader: its five images load when met.

#include "kite/editor/CheckBoxReader.h"
#include "kite/ui/CheckBox.h"

namespace kite::editor {

void CheckBoxReader::setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options)
{
    auto* box = dynamic_cast<ui::CheckBox*>(widget);
    if (!box)
        return WidgetReader::setPropsFromBinary(widget, loader, options);

    using Load = void (ui::CheckBox::*)(const std::string&, ui::Widget::TextureResType);
    const struct {
        const char* name;
        Load load;
    } images[] = {
        { "backGroundBoxData", &ui::CheckBox::loadTextureBackGround },
        { "backGroundBoxSelectedData", &ui::CheckBox::loadTextureBackGroundSelected },
        { "frontCrossData", &ui::CheckBox::loadTextureFrontCross },
        { "backGroundBoxDisabledData", &ui::CheckBox::loadTextureBackGroundDisabled },
        { "frontCrossDisabledData", &ui::CheckBox::loadTextureFrontCrossDisabled },
    };
    walkBinaryOptions(widget, loader, options, [&](const BinaryProperty& property) {
        for (const auto& image : images) {
            if (property.is(image.name)) {
                (box->*image.load)(getResourcePathFromBinary(property), getResourceTypeFromBinary(property));
                return;
            }
        }
    });
    endSetBasicProperties(widget);
}

}  // namespace kite::editor
