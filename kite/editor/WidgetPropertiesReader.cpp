/*
 * Builds a widget tree from an editor layout in either JSON or a packed binary form. It loads the
 * sprite sheets, stores the design size with GUIReader, builds the root, gives an empty root panel
 * the design size and then binds the file's animations to the finished tree. Each widget's reader
 * is made by name through ObjectFactory. The name comes first from the layout's class name, with
 * legacy names mapped to current ones, and otherwise from the widget's dynamic type. Setting
 * properties is left to the chosen reader or, for custom classes, to GUIReader's callback.
 */
#include "kite/editor/WidgetPropertiesReader.h"

#include "kite/core/ObjectFactory.h"
#include "kite/editor/ActionManagerEx.h"
#include "kite/editor/BinaryProperty.h"
#include "kite/editor/GUIReader.h"
#include "kite/editor/ReaderValues.h"
#include "kite/editor/WidgetReader.h"
#include "kite/scene/Director.h"
#include "kite/scene/SpriteFrameCache.h"
#include "kite/ui/Button.h"
#include "kite/ui/CheckBox.h"
#include "kite/ui/ImageView.h"
#include "kite/ui/Layout.h"
#include "kite/ui/ListView.h"
#include "kite/ui/LoadingBar.h"
#include "kite/ui/PageView.h"
#include "kite/ui/ScrollView.h"
#include "kite/ui/Slider.h"
#include "kite/ui/Text.h"
#include "kite/ui/TextAtlas.h"
#include "kite/ui/TextBMFont.h"
#include "kite/ui/TextField.h"

#include <cstring>

namespace kite::editor {

namespace {

// Wrapped as a function so that the table below can hold one plain function pointer per type.
template <class W> bool isA(ui::Widget* widget)
{
    return dynamic_cast<W*>(widget) != nullptr;
}

// Tested in order: a class must come before the classes it derives from.
const struct {
    bool (*matches)(ui::Widget*);
    const char* readerName;
} kReadersByType[] = {
    { &isA<ui::Button>, "ButtonReader" },
    { &isA<ui::CheckBox>, "CheckBoxReader" },
    { &isA<ui::ImageView>, "ImageViewReader" },
    { &isA<ui::TextAtlas>, "TextAtlasReader" },
    { &isA<ui::TextBMFont>, "TextBMFontReader" },
    { &isA<ui::Text>, "TextReader" },
    { &isA<ui::LoadingBar>, "LoadingBarReader" },
    { &isA<ui::Slider>, "SliderReader" },
    { &isA<ui::TextField>, "TextFieldReader" },
    { &isA<ui::ListView>, "ListViewReader" },
    { &isA<ui::PageView>, "PageViewReader" },
    { &isA<ui::ScrollView>, "ScrollViewReader" },
    { &isA<ui::Layout>, "LayoutReader" },
};

}  // namespace

ui::Widget* WidgetPropertiesReader::createWidget(
    const rapidjson::Value& document, const std::string& filePath, const std::string& fileName)
{
    _filePath = filePath;

    const int sheets = json().getArrayCount(document, "textures", 0);
    for (int i = 0; i < sheets; ++i) {
        // Sheet names are relative to the layout's directory; an entry that yields null is
        // skipped.
        if (const char* sheet = json().getStringValueFromArray(document, "textures", i, nullptr))
            SpriteFrameCache::getInstance()->addSpriteFramesWithFile(_filePath + sheet);
    }

    const float width = json().getFloatValue(document, "designWidth", 0.0f);
    const float height = json().getFloatValue(document, "designHeight", 0.0f);
    storeDesignSize(fileName, width, height);
    ui::Widget* root = widgetFromJsonDictionary(json().getSubDictionary(document, "widgetTree"));
    // Runs after the tree is built, so a size the root already has is kept; a null root is
    // ignored.
    sizeEmptyRootPanel(root, width, height);

    ActionManagerEx::getInstance()->initWithDictionary(
        fileName.c_str(), json().getSubDictionary(document, "animation"), root);
    return root;
}

ui::Widget* WidgetPropertiesReader::createWidgetFromBinary(
    const BinaryFileLoader* loader, const BinaryNode* root, const std::string& fileName)
{
    // The sheets and the design size are read before the tree, wherever the file puts them.
    float width = 0.0f;
    float height = 0.0f;
    const BinaryNode* tree = nullptr;
    // Members are scanned once, in file order; only the first widgetTree member is kept.
    for (const BinaryNode& member : BinaryMembers(loader, root)) {
        const BinaryProperty property(loader, member);
        if (property.is("textures")) {
            // Unlike the JSON form, each sheet value is passed as it stands, without the file
            // path.
            for (const BinaryNode& sheet : BinaryMembers(loader, &member))
                SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet.getValue(loader));
        } else if (property.is("designWidth"))
            width = property.number();
        else if (property.is("designHeight"))
            height = property.number();
        else if (property.is("widgetTree") && !tree)
            tree = &member;
    }
    ui::Widget* widget = nullptr;
    // Without a widgetTree member the design size is not stored and null is returned; an animation
    // member is still handed to ActionManagerEx with that null root.
    if (tree) {
        storeDesignSize(fileName, width, height);
        widget = tree->getType(loader) == BinaryNode::OBJECT ? widgetFromBinary(loader, tree) : nullptr;
        sizeEmptyRootPanel(widget, width, height);
    }
    // As in the JSON form, the animations find their widgets in the tree just built.
    if (const BinaryNode* animation = firstChildNamed(loader, root, "animation"))
        ActionManagerEx::getInstance()->initWithBinary(fileName.c_str(), widget, loader, animation);
    return widget;
}

ui::Widget* WidgetPropertiesReader::widgetFromBinary(const BinaryFileLoader*, const BinaryNode*)
{
    return nullptr;
}

void WidgetPropertiesReader::setPropsForAllWidgetFromBinary(
    WidgetReaderProtocol* reader, ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options)
{
    reader->setPropsFromBinary(widget, loader, options);
}

void WidgetPropertiesReader::storeDesignSize(const std::string& fileName, float width, float height)
{
    // Both sides must be positive: width 960 with height 0 stores the window size instead.
    const bool designed = width > 0.0f && height > 0.0f;
    GUIReader::getInstance()->storeFileDesignSize(
        fileName.c_str(), designed ? Size(width, height) : Director::getInstance()->getWinSize());
}

void WidgetPropertiesReader::sizeEmptyRootPanel(ui::Widget* root, float width, float height)
{
    // Only a Layout root of zero size takes the design size, which may itself be 0 when the file
    // gave none.
    if (root && root->getContentSize().equals(Size::ZERO) && isA<ui::Layout>(root))
        root->setContentSize(Size(width, height));
}

WidgetReaderProtocol* WidgetPropertiesReader::readerFor(ui::Widget* widget, const std::string& className, bool& byType)
{
    // byType tells the caller which lookup produced the reader: false for the class name, true for
    // the widget's type.
    byType = false;
    // Example: class name "Label" maps to "Text", so the factory is asked for "TextReader"; if
    // that yields nothing the widget's type decides, and the result can still be null.
    if (WidgetReaderProtocol* reader = createWidgetReaderProtocol(getWidgetReaderClassName(className)))
        return reader;
    byType = true;
    return createWidgetReaderProtocol(getWidgetReaderClassName(widget));
}

void WidgetPropertiesReader::setPropsForAllWidgetFromJsonDictionary(
    WidgetReaderProtocol* reader, ui::Widget* widget, const rapidjson::Value& options)
{
    reader->setPropsFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader::setPropsForAllCustomWidgetFromJsonDictionary(
    const std::string& className, ui::Widget* widget, const rapidjson::Value& customOptions)
{
    GUIReader::getInstance()->callCustomClassCallback(className, widget, customOptions);
}

std::string WidgetPropertiesReader::getGUIClassName(const std::string& className)
{
    static const struct {
        const char* legacy;
        const char* current;
    } renamed[] = {
        { "Panel", "Layout" },
        { "TextArea", "Text" },
        { "TextButton", "Button" },
        { "Label", "Text" },
        { "LabelAtlas", "TextAtlas" },
        { "LabelBMFont", "TextBMFont" },
    };
    // The match is exact and case-sensitive; a name not in the table passes through unchanged, so
    // "Button" stays "Button".
    for (const auto& names : renamed) {
        if (className == names.legacy)
            return names.current;
    }
    return className;
}

ui::Widget* WidgetPropertiesReader::createGUI(const std::string& className)
{
    // Returns null when the factory makes nothing for the name or the object is not a Widget.
    return dynamic_cast<ui::Widget*>(ObjectFactory::getInstance()->createObject(getGUIClassName(className)));
}

std::string WidgetPropertiesReader::getWidgetReaderClassName(const std::string& className)
{
    return getGUIClassName(className) + "Reader";
}

std::string WidgetPropertiesReader::getWidgetReaderClassName(ui::Widget* widget)
{
    if (!widget)
        return std::string();
    // The first entry whose test passes names the reader, so the order of the table decides; a
    // widget that matches none gets "WidgetReader".
    for (const auto& entry : kReadersByType) {
        if (entry.matches(widget))
            return entry.readerName;
    }
    return "WidgetReader";
}

WidgetReaderProtocol* WidgetPropertiesReader::createWidgetReaderProtocol(const std::string& readerName)
{
    // Returns null when the factory makes nothing for the name or the object is not a
    // WidgetReaderProtocol.
    return dynamic_cast<WidgetReaderProtocol*>(ObjectFactory::getInstance()->createObject(readerName));
}

}  // namespace kite::editor
