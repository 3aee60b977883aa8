/*
 * Builds widget trees for the older layout format. Each node's "classname" is matched against a
 * fixed table that pairs the name with a factory and a member setter; the widget is made and its
 * "options" are applied through that setter, then its children are built recursively and added as
 * plain children. Every per-kind setter keeps one order: common keys first through
 * setPropsForWidgetFromJsonDictionary, then the kind's own keys behind a dynamic_cast, then
 * colour, anchor and flips handed to the shared WidgetReader. Image keys go through imageOf, which
 * prefixes the _filePath member for local files.
 */
#include "kite/editor/WidgetPropertiesReader0250.h"

#include "kite/editor/ReaderValues.h"
#include "kite/editor/WidgetReader.h"
#include "kite/scene/Director.h"
#include "kite/ui/Button.h"
#include "kite/ui/CheckBox.h"
#include "kite/ui/ImageView.h"
#include "kite/ui/Layout.h"
#include "kite/ui/LoadingBar.h"
#include "kite/ui/ScrollView.h"
#include "kite/ui/Slider.h"
#include "kite/ui/Text.h"
#include "kite/ui/TextAtlas.h"
#include "kite/ui/TextBMFont.h"
#include "kite/ui/TextField.h"

#include <cstring>

namespace kite::editor {

namespace {

using Setter = void (WidgetPropertiesReader0250::*)(ui::Widget*, const rapidjson::Value&);

// Adapts each widget class's static create to one plain function-pointer type, so every table row
// can hold its factory alike.
template <class W> ui::Widget* make()
{
    return W::create();
}

// The class names of the format, the widget each makes and the setter that reads its options.
struct LegacyClass {
    // Compared to the node's "classname" with strcmp, so the match is exact and case-sensitive.
    const char* name;
    // Returns the new widget, or null when creation fails; a null result skips the setter.
    ui::Widget* (*create)();
    // A pointer to a member of this builder, called on the builder that is reading the file, so a
    // subclass overriding a setter is reached through it.
    Setter setter;
};

using Reader = WidgetPropertiesReader0250;
// Several names share a widget class: "Label" and "TextArea" both make Text with the label setter,
// "TextButton" makes a Button and "DragPanel" a ScrollView. The names are distinct, so the first
// exact match is the only one.
const LegacyClass kClasses[] = {
    { "Button", &make<ui::Button>, &Reader::setPropsForButtonFromJsonDictionary },
    { "CheckBox", &make<ui::CheckBox>, &Reader::setPropsForCheckBoxFromJsonDictionary },
    { "Label", &make<ui::Text>, &Reader::setPropsForLabelFromJsonDictionary },
    { "LabelAtlas", &make<ui::TextAtlas>, &Reader::setPropsForLabelAtlasFromJsonDictionary },
    { "LoadingBar", &make<ui::LoadingBar>, &Reader::setPropsForLoadingBarFromJsonDictionary },
    { "ScrollView", &make<ui::ScrollView>, &Reader::setPropsForScrollViewFromJsonDictionary },
    { "TextArea", &make<ui::Text>, &Reader::setPropsForLabelFromJsonDictionary },
    { "TextButton", &make<ui::Button>, &Reader::setPropsForButtonFromJsonDictionary },
    { "TextField", &make<ui::TextField>, &Reader::setPropsForTextFieldFromJsonDictionary },
    { "ImageView", &make<ui::ImageView>, &Reader::setPropsForImageViewFromJsonDictionary },
    { "Panel", &make<ui::Layout>, &Reader::setPropsForLayoutFromJsonDictionary },
    { "Slider", &make<ui::Slider>, &Reader::setPropsForSliderFromJsonDictionary },
    { "LabelBMFont", &make<ui::TextBMFont>, &Reader::setPropsForLabelBMFontFromJsonDictionary },
    { "DragPanel", &make<ui::ScrollView>, &Reader::setPropsForScrollViewFromJsonDictionary },
};

// A presence test, used where an absent key must leave the widget's own value untouched instead of
// writing a default.
bool has(const rapidjson::Value& options, const char* key)
{
    return json().hasMember(options, key);
}

// A null from getStringValue becomes an empty string, so callers can test empty() instead of
// checking for null.
std::string textOf(const rapidjson::Value& options, const char* key)
{
    const char* text = json().getStringValue(options, key, nullptr);
    return text ? text : "";
}

}  // namespace

// A node whose class name is null or not in the table yields a null widget, but its children are
// still built.
ui::Widget* WidgetPropertiesReader0250::widgetFromJsonDictionary(const rapidjson::Value& node)
{
    const char* className = json().getStringValue(node, "classname", nullptr);
    const rapidjson::Value& options = json().getSubDictionary(node, "options");
    ui::Widget* widget = nullptr;
    for (const LegacyClass& legacy : kClasses) {
        // The null check comes first because strcmp must not be given a null pointer.
        if (className && std::strcmp(className, legacy.name) == 0) {
            widget = legacy.create();
            if (widget)
                (this->*legacy.setter)(widget, options);
            // Only one row can match, so the scan stops at the first hit.
            break;
        }
    }
    // Falls back to 0 children, so a leaf node skips the loop.
    const int children = json().getArrayCount(node, "children", 0);
    for (int i = 0; i < children; ++i) {
        ui::Widget* child = widgetFromJsonDictionary(json().getSubDictionaryAtIndex(node, "children", i));
        // A child is attached only when both it and this node's widget exist; a child under an
        // unmatched node is built but never attached.
        if (child && widget)
            widget->addChild(child);
    }
    return widget;
}

// With _filePath "ui/" and key value "btn.png", the result is "ui/btn.png" as LOCAL; with
// "useMergedTexture" true, it is "btn.png" as PLIST, a sprite-frame name. The switch is read from
// the same options object, so every image of one widget gets one type.
WidgetPropertiesReader0250::Image WidgetPropertiesReader0250::imageOf(
    const rapidjson::Value& options, const char* key) const
{
    const std::string name = textOf(options, key);
    if (json().getBooleanValue(options, "useMergedTexture", false))
        return { name, ui::Widget::TextureResType::PLIST };
    // An empty name stays empty instead of becoming the bare _filePath.
    return { name.empty() ? name : _filePath + name, ui::Widget::TextureResType::LOCAL };
}

// Size, tag, action tag, touch, name, position and z-order are always written, with 0, false or
// "default" when absent; ignore-size, scale, rotation and visibility are written only when their
// key is present, so the widget's own values stay otherwise.
void WidgetPropertiesReader0250::setPropsForWidgetFromJsonDictionary(
    ui::Widget* widget, const rapidjson::Value& options)
{
    if (has(options, "ignoreSize"))
        widget->setSizeFollowsRenderer(json().getBooleanValue(options, "ignoreSize", false));
    // Written even without keys, so a node with no width or height gets a 0 by 0 size.
    widget->setContentSize(
        Size(json().getFloatValue(options, "width", 0.0f), json().getFloatValue(options, "height", 0.0f)));
    widget->setTag(json().getIntValue(options, "tag", 0));
    widget->setActionTag(json().getIntValue(options, "actiontag", 0));
    widget->setTouchEnabled(json().getBooleanValue(options, "touchAble", false));
    const char* name = json().getStringValue(options, "name", nullptr);
    // A node without a name gets "default".
    widget->setName(name ? name : "default");
    widget->setPosition(Vec2(json().getFloatValue(options, "x", 0.0f), json().getFloatValue(options, "y", 0.0f)));
    if (has(options, "scaleX"))
        widget->setScaleX(json().getFloatValue(options, "scaleX", 1.0f));
    if (has(options, "scaleY"))
        widget->setScaleY(json().getFloatValue(options, "scaleY", 1.0f));
    if (has(options, "rotation"))
        widget->setRotation(json().getFloatValue(options, "rotation", 0.0f));
    if (has(options, "visible"))
        widget->setVisible(json().getBooleanValue(options, "visible", false));
    widget->setLocalZOrder(json().getIntValue(options, "ZOrder", 0));
}

void WidgetPropertiesReader0250::setColorPropsForWidgetFromJsonDictionary(
    ui::Widget* widget, const rapidjson::Value& options)
{
    // The colour keys are the same in both format generations.
    WidgetReader::getInstance()->setColorPropsFromJsonDictionary(widget, options);
}

// The three button images share the normal image's type, which is always the type of the other two
// as well.
void WidgetPropertiesReader0250::setPropsForButtonFromJsonDictionary(
    ui::Widget* widget, const rapidjson::Value& options)
{
    setPropsForWidgetFromJsonDictionary(widget, options);
    if (auto* button = dynamic_cast<ui::Button*>(widget)) {
        const bool nineSliced = json().getBooleanValue(options, "scale9Enable", false);
        button->setScale9Enabled(nineSliced);
        const Image normal = imageOf(options, "normal");
        button->loadTextures(
            normal.name, imageOf(options, "pressed").name, imageOf(options, "disabled").name, normal.type);
        // Cap insets and the "scale9Width"/"scale9Height" size are applied only when nine-slicing
        // is on, after the textures are loaded; the size needs both keys.
        if (nineSliced) {
            button->setCapInsets(capInsetsOf(options, Rect(0, 0, 0, 0)));
            if (has(options, "scale9Width") && has(options, "scale9Height"))
                button->setContentSize(Size(json().getFloatValue(options, "scale9Width", 0.0f),
                    json().getFloatValue(options, "scale9Height", 0.0f)));
        }
        // The title is changed only when "text" is present.
        if (const char* title = json().getStringValue(options, "text", nullptr))
            button->setTitleText(title);
        // White is passed as the fallback for the title colour.
        button->setTitleColor(colorOf(options, "textColorR", "textColorG", "textColorB", Color3B(255, 255, 255)));
        if (has(options, "fontSize"))
            button->setTitleFontSize(static_cast<float>(json().getIntValue(options, "fontSize", 0)));
        if (has(options, "fontName"))
            button->setTitleFontName(textOf(options, "fontName"));
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

// Five images are loaded in one call, all with the background box's type.
void WidgetPropertiesReader0250::setPropsForCheckBoxFromJsonDictionary(
    ui::Widget* widget, const rapidjson::Value& options)
{
    setPropsForWidgetFromJsonDictionary(widget, options);
    if (auto* checkBox = dynamic_cast<ui::CheckBox*>(widget)) {
        const Image back = imageOf(options, "backGroundBox");
        checkBox->loadTextures(back.name, imageOf(options, "backGroundBoxSelected").name,
            imageOf(options, "frontCross").name, imageOf(options, "backGroundBoxDisabled").name,
            imageOf(options, "frontCrossDisabled").name, back.type);
        // An absent "selectedState" leaves the box unselected.
        checkBox->setSelected(json().getBooleanValue(options, "selectedState", false));
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

// Unlike the button setter, the nine-slice size is set before the cap insets here.
void WidgetPropertiesReader0250::setPropsForImageViewFromJsonDictionary(
    ui::Widget* widget, const rapidjson::Value& options)
{
    setPropsForWidgetFromJsonDictionary(widget, options);
    if (auto* image = dynamic_cast<ui::ImageView*>(widget)) {
        const bool nineSliced = json().getBooleanValue(options, "scale9Enable", false);
        image->setScale9Enabled(nineSliced);
        const Image file = imageOf(options, "fileName");
        image->loadTexture(file.name, file.type);
        if (nineSliced) {
            if (has(options, "scale9Width") && has(options, "scale9Height"))
                image->setContentSize(Size(json().getFloatValue(options, "scale9Width", 0.0f),
                    json().getFloatValue(options, "scale9Height", 0.0f)));
            image->setCapInsets(capInsetsOf(options, Rect(0, 0, 0, 0)));
        }
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

// The text is always set, so a node without "text" shows an empty string; font, area and
// alignments change only when present.
void WidgetPropertiesReader0250::setPropsForLabelFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options)
{
    setPropsForWidgetFromJsonDictionary(widget, options);
    if (auto* text = dynamic_cast<ui::Text*>(widget)) {
        text->setTouchScaleChangeEnabled(json().getBooleanValue(options, "touchScaleEnable", false));
        text->setString(textOf(options, "text"));
        if (has(options, "fontSize"))
            text->setFontSize(json().getIntValue(options, "fontSize", 0));
        if (has(options, "fontName"))
            text->setFontName(textOf(options, "fontName"));
        // The area size needs both "areaWidth" and "areaHeight".
        if (has(options, "areaWidth") && has(options, "areaHeight"))
            text->setTextAreaSize(Size(
                json().getFloatValue(options, "areaWidth", 0.0f), json().getFloatValue(options, "areaHeight", 0.0f)));
        if (has(options, "hAlignment"))
            text->setTextHorizontalAlignment(static_cast<TextHAlignment>(json().getIntValue(options, "hAlignment", 0)));
        if (has(options, "vAlignment"))
            text->setTextVerticalAlignment(static_cast<TextVAlignment>(json().getIntValue(options, "vAlignment", 0)));
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

// All five atlas keys must be present and "charMapFile" non-empty; otherwise the atlas gets no
// property and keeps its defaults.
void WidgetPropertiesReader0250::setPropsForLabelAtlasFromJsonDictionary(
    ui::Widget* widget, const rapidjson::Value& options)
{
    setPropsForWidgetFromJsonDictionary(widget, options);
    auto* atlas = dynamic_cast<ui::TextAtlas*>(widget);
    const std::string charMap = textOf(options, "charMapFile");
    if (atlas && has(options, "stringValue") && has(options, "charMapFile") && has(options, "itemWidth")
        && has(options, "itemHeight") && has(options, "startCharMap") && !charMap.empty()) {
        // The cell size is given in pixels.
        const float scale = Director::getInstance()->getContentScaleFactor();
        // Divides by the content scale factor before integerOf: "itemWidth" 24 at factor 2 gives
        // 12.0.
        const auto cell = [&](const char* key) {
            return integerOf(static_cast<float>(json().getIntValue(options, key, 0)) / scale, 0);
        };
        // The char map always gets the _filePath prefix; "useMergedTexture" is not consulted for
        // it.
        atlas->setProperty(textOf(options, "stringValue"), _filePath + charMap, cell("itemWidth"), cell("itemHeight"),
            textOf(options, "startCharMap"));
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

// The font file is prefixed with _filePath and loaded only when non-empty; the string is set in
// either case.
void WidgetPropertiesReader0250::setPropsForLabelBMFontFromJsonDictionary(
    ui::Widget* widget, const rapidjson::Value& options)
{
    setPropsForWidgetFromJsonDictionary(widget, options);
    if (auto* label = dynamic_cast<ui::TextBMFont*>(widget)) {
        const std::string font = textOf(options, "fileName");
        if (!font.empty())
            label->setFntFile(_filePath + font);
        label->setString(textOf(options, "text"));
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

// "direction" is cast straight to the loading bar's direction enum; "percent" is read as an
// integer and converted to float.
void WidgetPropertiesReader0250::setPropsForLoadingBarFromJsonDictionary(
    ui::Widget* widget, const rapidjson::Value& options)
{
    setPropsForWidgetFromJsonDictionary(widget, options);
    if (auto* bar = dynamic_cast<ui::LoadingBar*>(widget)) {
        const Image texture = imageOf(options, "texture");
        bar->loadTexture(texture.name, texture.type);
        bar->setDirection(static_cast<ui::LoadingBar::Direction>(json().getIntValue(options, "direction", 0)));
        bar->setPercent(static_cast<float>(json().getIntValue(options, "percent", 0)));
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

// "length" replaces the width, keeping the current height, only when a bar image is given and the
// bar is nine-sliced.
void WidgetPropertiesReader0250::setPropsForSliderFromJsonDictionary(
    ui::Widget* widget, const rapidjson::Value& options)
{
    setPropsForWidgetFromJsonDictionary(widget, options);
    if (auto* slider = dynamic_cast<ui::Slider*>(widget)) {
        const bool nineSliced = json().getBooleanValue(options, "barTextureScale9Enable", false);
        slider->setScale9Enabled(nineSliced);
        const float length = json().getFloatValue(options, "length", 0.0f);
        // The bar texture is loaded only when "barFileName" is present, but the ball and progress
        // textures are loaded in any case.
        if (has(options, "barFileName")) {
            const Image bar = imageOf(options, "barFileName");
            slider->loadBarTexture(bar.name, bar.type);
            if (nineSliced)
                slider->setContentSize(Size(length, slider->getContentSize().height));
        }
        const Image normal = imageOf(options, "ballNormal");
        // The three ball images share the normal ball's type.
        slider->loadBallTextures(
            normal.name, imageOf(options, "ballPressed").name, imageOf(options, "ballDisabled").name, normal.type);
        // The percent is set before the progress bar texture is loaded.
        slider->setPercent(json().getIntValue(options, "percent", 0));
        const Image progress = imageOf(options, "progressBarFileName");
        slider->loadProgressBarTexture(progress.name, progress.type);
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

// The text is always set; placeholder, font and touch size change only when their keys exist.
void WidgetPropertiesReader0250::setPropsForTextFieldFromJsonDictionary(
    ui::Widget* widget, const rapidjson::Value& options)
{
    setPropsForWidgetFromJsonDictionary(widget, options);
    if (auto* field = dynamic_cast<ui::TextField*>(widget)) {
        if (has(options, "placeHolder"))
            field->setPlaceHolder(textOf(options, "placeHolder"));
        field->setText(textOf(options, "text"));
        if (has(options, "fontSize"))
            field->setFontSize(json().getIntValue(options, "fontSize", 0));
        if (has(options, "fontName"))
            field->setFontName(textOf(options, "fontName"));
        // The touch size needs both "touchSizeWidth" and "touchSizeHeight".
        if (has(options, "touchSizeWidth") && has(options, "touchSizeHeight"))
            field->setTouchSize(Size(json().getFloatValue(options, "touchSizeWidth", 0.0f),
                json().getFloatValue(options, "touchSizeHeight", 0.0f)));
        // "maxLength" is read only when the limit is on; otherwise the field's own maximum stays.
        const bool limited = json().getBooleanValue(options, "maxLengthEnable", false);
        field->setMaxLengthEnabled(limited);
        if (limited)
            field->setMaxLength(json().getIntValue(options, "maxLength", 0));
        const bool password = json().getBooleanValue(options, "passwordEnable", false);
        field->setPasswordEnabled(password);
        // The password style text is applied only when password mode is on and the key is present.
        if (password && has(options, "passwordStyleText"))
            field->setPasswordStyleText(textOf(options, "passwordStyleText"));
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

// Used for panels and, through the scroll view setter, for scroll views.
void WidgetPropertiesReader0250::setPropsForLayoutFromJsonDictionary(
    ui::Widget* widget, const rapidjson::Value& options)
{
    setPropsForWidgetFromJsonDictionary(widget, options);
    if (auto* layout = dynamic_cast<ui::Layout*>(widget)) {
        // Scroll views (lists included) clip by their own rule.
        if (!dynamic_cast<ui::ScrollView*>(widget))
            layout->setClippingEnabled(json().getBooleanValue(options, "clipAble", false));
        const bool nineSliced = json().getBooleanValue(options, "backGroundScale9Enable", false);
        layout->setBackGroundImageScale9Enabled(nineSliced);
        // This format's panels are black and show no background unless the file says otherwise.
        const Color3B black(0, 0, 0);
        // Single, gradient start and gradient end colours all fall back to black.
        const Color3B single = colorOf(options, "bgColorR", "bgColorG", "bgColorB", black);
        const Color3B start = colorOf(options, "bgStartColorR", "bgStartColorG", "bgStartColorB", black);
        const Color3B end = colorOf(options, "bgEndColorR", "bgEndColorG", "bgEndColorB", black);
        layout->setBackGroundColorVector(
            Vec2(json().getFloatValue(options, "vectorX", 0.0f), json().getFloatValue(options, "vectorY", 0.0f)));
        // An absent "bgColorOpacity" gives 0, so the background colour is invisible unless the
        // file sets it.
        const int opacity = json().getIntValue(options, "bgColorOpacity", 0);
        // "colorType" picks which of the colours set next is shown, so both the gradient and the
        // single colour are stored.
        layout->setBackGroundColorType(
            static_cast<ui::Layout::BackGroundColorType>(json().getIntValue(options, "colorType", 0)));
        layout->setBackGroundColor(start, end);
        layout->setBackGroundColor(single);
        // Passed through lowByte before being used as opacity.
        layout->setBackGroundColorOpacity(lowByte(opacity));
        const Image image = imageOf(options, "backGroundImage");
        layout->setBackGroundImage(image.name, image.type);
        // Background cap insets are applied only when the background image is nine-sliced.
        if (nineSliced)
            layout->setBackGroundImageCapInsets(capInsetsOf(options, Rect(0, 0, 0, 0)));
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

// Runs the layout setter first, which already applies the common keys and the colour keys, then
// applies the scroll keys and the colour keys once more.
void WidgetPropertiesReader0250::setPropsForScrollViewFromJsonDictionary(
    ui::Widget* widget, const rapidjson::Value& options)
{
    setPropsForLayoutFromJsonDictionary(widget, options);
    if (auto* scroll = dynamic_cast<ui::ScrollView*>(widget)) {
        scroll->setInnerContainerSize(Size(
            json().getFloatValue(options, "innerWidth", 0.0f), json().getFloatValue(options, "innerHeight", 0.0f)));
        scroll->setDirection(
            static_cast<ui::ScrollView::Direction>(integerOf(json().getFloatValue(options, "direction", 0.0f), 0)));
        scroll->setBounceEnabled(json().getBooleanValue(options, "bounceEnable", false));
    }
    setColorPropsForWidgetFromJsonDictionary(widget, options);
}

}  // namespace kite::editor
