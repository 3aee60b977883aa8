#pragma once

#include "kite/core/Ref.h"
#include "kite/core/Types.h"
#include "kite/core/Value.h"
#include "kite/core/math/Geometry.h"

#include <rapidjson/document.h>

#include <map>
#include <string>

namespace kite {
namespace ui {
class Widget;
}

namespace editor {

class WidgetPropertiesReader;

// The entry that turns a layout file exported by the layout editor into a widget tree: it reads and
// parses the file, registers its sprite sheets, records its design size, builds the tree with the
// builder of the file's format version and stores its user-interface animations. While a tree is
// built it holds the directory of the file, against which the widget readers resolve resource names.
class GUIReader : public Ref {
public:
    // Called with (class name, widget, the parsed "customProperty" text) for widgets of a class
    // registered below.
    using CustomClassCallback
        = void (Ref::*)(const std::string& className, ui::Widget* widget, const rapidjson::Value& customOptions);

    static GUIReader* getInstance();

    // The root widget of the layout (autoreleased; the caller adds it to its scene), or null.
    ui::Widget* widgetFromJsonFile(const char* fileName);

    // The directory of the layout file read last, with its trailing "/" (empty without one).
    std::string getFilePath() const { return _filePath; }
    // "a.b.c.d" as a*1000 + b*100 + c*10 + d; 0 for a text shorter than 7 characters.
    int getVersionInteger(const char* version) const;

    // The design size is kept under the file name exactly as given to widgetFromJsonFile.
    void storeFileDesignSize(const char* fileName, const Size& size);
    // The stored design size of a file, zero when none was stored.
    Size getFileDesignSize(const char* fileName) const;

    // Widgets of this class name get the callback on the target (not retained) after their properties.
    void registerTypeAndCallBack(const std::string& className, Ref* target, CustomClassCallback callback);
    // Calls the callback registered for the class name, when there is one.
    void callCustomClassCallback(
        const std::string& className, ui::Widget* widget, const rapidjson::Value& customOptions) const;

    // The builder that reads layout files of this version text (null: no version).
    static WidgetPropertiesReader* createBuilder(const char* version);

private:
    GUIReader();

    std::string _filePath;
    ValueMap _fileDesignSizes;
    std::map<std::string, CustomClassCallback> _customClassCallbacks;
    std::map<std::string, Ref*> _customClassTargets;
};

// Parses JSON text without recursion, so deeply nested files cannot exhaust the stack. A document
// whose parse failed is null.
void parseJson(const std::string& text, rapidjson::Document& document);

}  // namespace editor
}  // namespace kite
