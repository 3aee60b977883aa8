#pragma once

#include "kite/core/Ref.h"

#include <rapidjson/document.h>

#include <string>

namespace kite {
namespace ui {
class Widget;
}

namespace editor {

class BinaryFileLoader;
class BinaryNode;
class WidgetReaderProtocol;

// Builds the widget tree of one layout file; a builder exists per format generation and lives for one
// file. The first step, shared by all of them, registers the file's sprite sheets, stores its design
// size, builds the tree, sizes an empty root panel and stores the file's animations.
class WidgetPropertiesReader : public Ref {
public:
    ~WidgetPropertiesReader() override = default;

    // The root widget (autoreleased) or null. fileName is the name the file was asked for by.
    virtual ui::Widget* createWidget(
        const rapidjson::Value& document, const std::string& filePath, const std::string& fileName);
    // The widget of one node of "widgetTree" with its children, or null.
    virtual ui::Widget* widgetFromJsonDictionary(const rapidjson::Value& node) = 0;
    virtual void setPropsForAllWidgetFromJsonDictionary(
        WidgetReaderProtocol* reader, ui::Widget* widget, const rapidjson::Value& options);
    virtual void setPropsForAllCustomWidgetFromJsonDictionary(
        const std::string& className, ui::Widget* widget, const rapidjson::Value& customOptions);

    // The same first step for a layout file in the packed tree form, whose root node is given; the
    // sheets are named as they are, without the layout's path prefix. The animations are stored only
    // when the file has an "animation" member, and are stored then even when no widget was built.
    virtual ui::Widget* createWidgetFromBinary(
        const BinaryFileLoader* loader, const BinaryNode* root, const std::string& fileName);
    // The widget of one packed tree node with its children, or null; this builder reads none.
    virtual ui::Widget* widgetFromBinary(const BinaryFileLoader* loader, const BinaryNode* node);
    virtual void setPropsForAllWidgetFromBinary(
        WidgetReaderProtocol* reader, ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options);

    // Older class names become the current ones ("Panel" is "Layout", "Label" is "Text", ...).
    static std::string getGUIClassName(const std::string& className);
    // A new widget of the (mapped) class, or null when the name makes no widget.
    static ui::Widget* createGUI(const std::string& className);
    // The mapped class name followed by "Reader".
    static std::string getWidgetReaderClassName(const std::string& className);
    // The reader name of the widget's own class (or the nearest class it derives from).
    static std::string getWidgetReaderClassName(ui::Widget* widget);
    // The reader registered under the name, or null.
    static WidgetReaderProtocol* createWidgetReaderProtocol(const std::string& readerName);

protected:
    WidgetPropertiesReader() = default;

    // Stores the file's design size, the window's when either side is not above 0.
    static void storeDesignSize(const std::string& fileName, float width, float height);
    // A root panel the file left without a size takes the design size.
    static void sizeEmptyRootPanel(ui::Widget* root, float width, float height);
    // The reader named after the class or, with byType set, the reader of the widget's type; null
    // when neither exists.
    static WidgetReaderProtocol* readerFor(ui::Widget* widget, const std::string& className, bool& byType);

    std::string _filePath;
};

}  // namespace editor
}  // namespace kite
