#pragma once

#include "kite/core/ObjectFactory.h"
#include "kite/core/Ref.h"
#include "kite/ui/Widget.h"

#include <rapidjson/document.h>

#include <new>
#include <string>

namespace kite::editor {

// What the tree builders call on the property reader of a widget class.
class WidgetReaderProtocol {
public:
    virtual ~WidgetReaderProtocol() = default;
    // Applies a layout file's "options" object (possibly the shared null value) to the widget.
    virtual void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) = 0;
};

// Reads the properties every widget of a layout file has (size and position rules, name, tags, touch,
// visibility, transform, order, layout parameter, then colour, opacity, anchor and flips), and is the
// base of every widget class's own reader. It also reads widgets of classes without a reader of their
// own. Readers are singletons found by class name through the class-name factory.
class WidgetReader : public Ref, public WidgetReaderProtocol {
public:
    static WidgetReader* getInstance();
    // The factory's creator: the singleton, not a new object.
    static Ref* createInstance() { return getInstance(); }

    // The common keys; derived readers call this first, then read their own keys, then the colour step.
    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    // Opacity, colour (white without colour keys), anchor point and flips.
    virtual void setColorPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);

    // The text under key of a resource object: a file (LOCAL) is prefixed with the directory of the
    // layout being read, a sprite-frame name (PLIST) is kept; anything else, or no text, is empty.
    std::string getResourcePath(const rapidjson::Value& object, const char* key, ui::Widget::TextureResType type);
    // The same for a resource object as the files store it, {"resourceType", "path"}.
    std::string getResourcePath(const rapidjson::Value& resource);
    // The resource type of such an object (LOCAL when absent).
    static ui::Widget::TextureResType getResourceType(const rapidjson::Value& resource);

    WidgetReader() = default;

protected:
    // The three phases of a derived reader: the common keys, then readOwnKeys with the widget as a W,
    // then the colour step. A widget that is no W gets the common keys only.
    template <class W, class ReadOwnKeys>
    void readWidget(ui::Widget* widget, const rapidjson::Value& options, ReadOwnKeys readOwnKeys)
    {
        WidgetReader::setPropsFromJsonDictionary(widget, options);
        if (W* typed = dynamic_cast<W*>(widget)) {
            readOwnKeys(typed);
            setColorPropsFromJsonDictionary(widget, options);
        }
    }

    // The window size with "adaptScreen", otherwise ("width", "height").
    static Size contentSizeOf(const rapidjson::Value& options);
};

// The one instance of a reader class, made on first use without throwing and kept for the process.
template <class Reader> Reader* readerInstance()
{
    static Reader* const instance = new (std::nothrow) Reader();
    return instance;
}

// A static entry registering a reader's singleton under its class name before the program starts.
template <class Reader> struct ReaderRegistration {
    explicit ReaderRegistration(const char* name) : entry(name, &Reader::createInstance) { }
    ObjectFactory::TypeEntry entry;
};

}  // namespace kite::editor
