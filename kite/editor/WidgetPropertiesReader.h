#pragma once

#include "kite/core/Ref.h"

#include <rapidjson/document.h>

#include <string>

namespace kite {
namespace ui {
class Widget;
}

namespace editor {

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

    std::string _filePath;
};

}  // namespace editor
}  // namespace kite
