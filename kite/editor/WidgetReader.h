#pragma once

#include "kite/core/ObjectFactory.h"
#include "kite/core/Ref.h"
#include "kite/editor/BinaryProperty.h"
#include "kite/editor/NodeReaderProtocol.h"
#include "kite/ui/Widget.h"

#include <rapidjson/document.h>

#include <new>
#include <string>

namespace kite::editor {

// An image a widget kind loads: the options key naming it and the widget's load operation.
template <class W> struct ImageKey {
    const char* key;
    void (W::*load)(const std::string& name, ui::Widget::TextureResType type);
};

// What the tree builders call on the property reader of a widget class.
class WidgetReaderProtocol {
public:
    virtual ~WidgetReaderProtocol() = default;
    // Applies a layout file's "options" object (possibly the shared null value) to the widget.
    virtual void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) = 0;
    // Applies a widget's options node of a packed tree file (null when the node has none).
    virtual void setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options) = 0;
};

// Reads the properties every widget of a layout file has (size and position rules, name, tags, touch,
// visibility, transform, order, layout parameter, then colour, opacity, anchor and flips), and is the
// base of every widget class's own reader. It also reads widgets of classes without a reader of their
// own. Readers are singletons found by class name through the class-name factory.
class WidgetReader : public Ref, public WidgetReaderProtocol, public NodeReaderProtocol {
public:
    static WidgetReader* getInstance();
    // The factory's creator: the singleton, not a new object.
    static Ref* createInstance() { return getInstance(); }

    // The common keys; derived readers call this first, then read their own keys, then the colour step.
    void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override;
    // Opacity, colour (white without colour keys), anchor point and flips.
    virtual void setColorPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options);
    // The common names of a packed options node, framed by beginSetBasicProperties and
    // endSetBasicProperties; the colour names are left to the derived readers.
    void setPropsFromBinary(ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options) override;

    // The WidgetOptions table of an element of the editor's XML.
    flatbuffers::Offset<flatbuffers::Table> createOptionsWithFlatBuffers(
        const tinyxml2::XMLElement* element, flatbuffers::FlatBufferBuilder* builder) override;
    // Applies a WidgetOptions table to a widget; derived readers apply theirs, then this one.
    void setPropsWithFlatBuffers(Node* node, const flatbuffers::Table* options) override;
    // A plain widget with the table applied.
    Node* createNodeWithFlatBuffers(const flatbuffers::Table* options) override;

    // The text under key of a resource object: a file (LOCAL) is prefixed with the directory of the
    // layout being read, a sprite-frame name (PLIST) is kept; anything else, or no text, is empty.
    std::string getResourcePath(const rapidjson::Value& object, const char* key, ui::Widget::TextureResType type);
    // The same for a resource object as the files store it, {"resourceType", "path"}.
    std::string getResourcePath(const rapidjson::Value& resource);
    // The resource type of such an object (LOCAL when absent).
    static ui::Widget::TextureResType getResourceType(const rapidjson::Value& resource);
    // The path of a packed resource node by the same rules; a text shorter than 3 characters is no path.
    std::string getResourcePathFromBinary(
        const BinaryFileLoader* loader, const BinaryNode* resource, ui::Widget::TextureResType type);
    std::string getResourcePathFromBinary(const BinaryProperty& resource);
    static ui::Widget::TextureResType getResourceTypeFromBinary(const BinaryProperty& resource)
    {
        return static_cast<ui::Widget::TextureResType>(resource.resourceType());
    }

    // A packed read collects position, sizes, colour, opacity and anchor point as it meets their names
    // and applies them together at its end, in the order the widget needs them.
    void beginSetBasicProperties(ui::Widget* widget);
    void endSetBasicProperties(ui::Widget* widget);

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

    // A new widget of class W with the reader's table applied (the node creator of every reader).
    template <class W> Node* createWidgetWithFlatBuffers(const flatbuffers::Table* options)
    {
        W* widget = W::create();
        if (widget)
            setPropsWithFlatBuffers(widget, options);
        return widget;
    }

    // A derived reader's packed read: begins, then hands every member of the options node that is
    // neither a common name nor a colour name to readOwn, in file order. The caller ends.
    template <class ReadOwn>
    void walkBinaryOptions(
        ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* options, ReadOwn readOwn)
    {
        beginSetBasicProperties(widget);
        for (const BinaryNode& member : BinaryMembers(loader, options)) {
            const BinaryProperty property(loader, member);
            if (!setCommonPropertyFromBinary(widget, property) && !setColorPropertyFromBinary(widget, property))
                readOwn(property);
        }
    }
    // Loads the packed resource when its name is one of the keys; answers whether it was.
    template <class W, size_t N>
    bool loadImageFromBinary(W* widget, const ImageKey<W> (&images)[N], const BinaryProperty& property)
    {
        for (const ImageKey<W>& image : images) {
            if (property.is(image.key)) {
                (widget->*image.load)(getResourcePathFromBinary(property), getResourceTypeFromBinary(property));
                return true;
            }
        }
        return false;
    }

    // Each answers whether it knew the name.
    bool setCommonPropertyFromBinary(ui::Widget* widget, const BinaryProperty& property);
    bool setColorPropertyFromBinary(ui::Widget* widget, const BinaryProperty& property);

    // The scratch values of one packed read (a reader reads one node at a time, on the main thread).
    Vec2 _sizePercent;
    Vec2 _positionPercent;
    float _width = 0.0f;
    float _height = 0.0f;
    Color3B _color;
    int _opacity = 255;
    Vec2 _position;
    // Set only by the panel readers' "adaptScreen".
    bool _adaptScreen = false;
    Vec2 _anchorPoint;

private:
    static std::string resolveResourcePath(const char* text, ui::Widget::TextureResType type);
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
