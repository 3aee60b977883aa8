/*
 * Reads a check box's JSON options and registers the reader as "CheckBoxReader". Inside the common
 * widget read, the five keys in kImages are looked up in turn. Each one's path and resource type
 * go to that entry's load method.
 */
#include "kite/editor/CheckBoxReader.h"

#include "kite/editor/ReaderValues.h"
#include "kite/ui/CheckBox.h"

namespace kite::editor {

namespace {
const ReaderRegistration<CheckBoxReader> registration("CheckBoxReader");
}

// Each entry pairs a JSON key with the CheckBox method that loads it. The table reader also
// indexes this list by position.
const ImageKey<ui::CheckBox> CheckBoxReader::kImages[5] = {
    { "backGroundBoxData", &ui::CheckBox::loadTextureBackGround },
    { "backGroundBoxSelectedData", &ui::CheckBox::loadTextureBackGroundSelected },
    { "frontCrossData", &ui::CheckBox::loadTextureFrontCross },
    { "backGroundBoxDisabledData", &ui::CheckBox::loadTextureBackGroundDisabled },
    { "frontCrossDisabledData", &ui::CheckBox::loadTextureFrontCrossDisabled },
};

void CheckBoxReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    readWidget<ui::CheckBox>(widget, options, [&](ui::CheckBox* box) {
        for (const ImageKey<ui::CheckBox>& image : kImages) {
            const rapidjson::Value& resource = json().getSubDictionary(options, image.key);
            (box->*image.load)(getResourcePath(resource), getResourceType(resource));
        }
    });
}

}  // namespace kite::editor
