/*
 * Switches a label between a TrueType file and a system font by whether the name exists as a file,
 * and applies sizes to whichever kind the caller says is current.
 */
#include "kite/ui/LabelFont.h"

#include "kite/core/FileUtils.h"
#include "kite/core/Utils.h"
#include "kite/scene/Label.h"

namespace kite::ui {

LabelFontType applyLabelFontName(
    Label* label, const std::string& name, int32_t size, LabelFontType current, bool setSystemSize)
{
    if (FileUtils::getInstance()->isFileExist(name)) {
        // Starting from the label's current config keeps its other settings; only the path and
        // size change.
        TTFConfig config = label->getTTFConfig();
        config.fontFilePath = name;
        config.fontSize = size;
        label->setTTFConfig(config);
        return LabelFontType::TTF;
    }
    label->setSystemFontName(name);
    if (current == LabelFontType::TTF)
        label->requestSystemFontRefresh();
    if (setSystemSize)
        label->setSystemFontSize(static_cast<float>(size));
    return LabelFontType::SYSTEM;
}

void applyLabelFontSize(Label* label, float size, LabelFontType current)
{
    if (current == LabelFontType::TTF) {
        TTFConfig config = label->getTTFConfig();
        // TrueType configs take an integer size, so the float goes through truncatedToInt.
        config.fontSize = utils::truncatedToInt(size);
        label->setTTFConfig(config);
    } else {
        label->setSystemFontSize(size);
    }
}

}  // namespace kite::ui
