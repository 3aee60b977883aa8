#pragma once

#include "kite/editor/WidgetPropertiesReader.h"
#include "kite/ui/Widget.h"

#include <string>

namespace kite::editor {

// The builder of layout files older than version 0.2.5.0 (or without a version). This format names its
// widgets by older class names, stores images as plain file names with one "useMergedTexture" switch,
// and has no layout parameters, size or position rules; each widget kind has a setter here instead of
// a property reader. Children are added as they are, with no page, list or anchor placement.
class WidgetPropertiesReader0250 : public WidgetPropertiesReader {
public:
    ui::Widget* widgetFromJsonDictionary(const rapidjson::Value& node) override;
    // The older format has no packed tree form.
    ui::Widget* createWidgetFromBinary(const BinaryFileLoader*, const BinaryNode*, const std::string&) override
    {
        return nullptr;
    }

    // Common keys, applied first by every widget setter.
    virtual void setPropsForWidgetFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    // Opacity, colour, anchor point and flips, applied last by every widget setter.
    virtual void setColorPropsForWidgetFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForButtonFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForCheckBoxFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForImageViewFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLabelFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLabelAtlasFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLabelBMFontFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLoadingBarFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForSliderFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForTextFieldFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForLayoutFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForScrollViewFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);

private:
    struct Image {
        std::string name;
        ui::Widget::TextureResType type;
    };
    // The image under key: a file beside the layout, or with "useMergedTexture" a sprite-frame name.
    Image imageOf(const rapidjson::Value& options, const char* key) const;
};

}  // namespace kite::editor
