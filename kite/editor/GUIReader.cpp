/*
 * Reads layout files into widget trees. widgetFromJsonFile records the file's directory, reads and
 * parses the text, and picks a builder from the "version" member through createBuilder and
 * getVersionInteger. That builder then makes the tree. The single instance also keeps per-file
 * design sizes and per-class callbacks, which are consulted while a tree is made.
 */
#include "kite/editor/GUIReader.h"

#include "kite/core/FileUtils.h"
#include "kite/core/Log.h"
#include "kite/core/ObjectFactory.h"
#include "kite/editor/ButtonReader.h"
#include "kite/editor/CheckBoxReader.h"
#include "kite/editor/ImageViewReader.h"
#include "kite/editor/LayoutReader.h"
#include "kite/editor/LoadingBarReader.h"
#include "kite/editor/ReaderValues.h"
#include "kite/editor/ScrollViewReader.h"
#include "kite/editor/SliderReader.h"
#include "kite/editor/TextAtlasReader.h"
#include "kite/editor/TextBMFontReader.h"
#include "kite/editor/TextFieldReader.h"
#include "kite/editor/TextReader.h"
#include "kite/editor/WidgetPropertiesReader0250.h"
#include "kite/editor/WidgetPropertiesReader0300.h"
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

#include <climits>
#include <cstdint>
#include <memory>
#include <new>

namespace kite::editor {

namespace {

// The factory creator for a widget type: the result of its create(), returned as a Ref.
template <class W> Ref* newWidget()
{
    return W::create();
}

// The numbers of a version text: leading blanks, a sign and digits, as atoi reads them, but held at
// the integer limits instead of overflowing on a long run of digits.
long long partValue(const std::string& part)
{
    size_t i = 0;
    // Space and the characters '\t' through '\r' are the blanks skipped, the same set isspace
    // gives in the C locale.
    while (i < part.size() && (part[i] == ' ' || (part[i] >= '\t' && part[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < part.size() && (part[i] == '+' || part[i] == '-'))
        negative = part[i++] == '-';
    long long value = 0;
    for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i) {
        value = value * 10 + (part[i] - '0');
        // Example: "  -12x" gives -12. "99999999999" stops at 2147483647 before the next digit can
        // overflow, so a result always lies between -INT_MAX and INT_MAX.
        if (value > INT_MAX) {
            value = INT_MAX;
            break;
        }
    }
    // A part with no digits, such as "" or "v", gives 0.
    return negative ? -value : value;
}

}  // namespace

GUIReader* GUIReader::getInstance()
{
    // Made once, on the first call; nothrow new gives null instead of throwing if allocation
    // fails.
    static GUIReader* const instance = new (std::nothrow) GUIReader();
    return instance;
}

GUIReader::GUIReader()
{
    // Each reader and widget registers itself as well; the factory keeps the first registration, so
    // these only make sure the names are there whatever the order of static start-up.
    const ObjectFactory::TypeEntry entries[] = {
        { "ButtonReader", &ButtonReader::createInstance },
        { "CheckBoxReader", &CheckBoxReader::createInstance },
        { "SliderReader", &SliderReader::createInstance },
        { "ImageViewReader", &ImageViewReader::createInstance },
        { "LoadingBarReader", &LoadingBarReader::createInstance },
        { "TextAtlasReader", &TextAtlasReader::createInstance },
        { "TextReader", &TextReader::createInstance },
        { "TextBMFontReader", &TextBMFontReader::createInstance },
        { "TextFieldReader", &TextFieldReader::createInstance },
        { "LayoutReader", &LayoutReader::createInstance },
        { "PageViewReader", &PageViewReader::createInstance },
        { "ScrollViewReader", &ScrollViewReader::createInstance },
        { "ListViewReader", &ListViewReader::createInstance },
        { "Button", &newWidget<ui::Button> },
        { "CheckBox", &newWidget<ui::CheckBox> },
        { "ImageView", &newWidget<ui::ImageView> },
        { "Text", &newWidget<ui::Text> },
        { "TextAtlas", &newWidget<ui::TextAtlas> },
        { "TextBMFont", &newWidget<ui::TextBMFont> },
        { "LoadingBar", &newWidget<ui::LoadingBar> },
        { "Slider", &newWidget<ui::Slider> },
        { "TextField", &newWidget<ui::TextField> },
        { "Layout", &newWidget<ui::Layout> },
        { "ListView", &newWidget<ui::ListView> },
        { "PageView", &newWidget<ui::PageView> },
        { "ScrollView", &newWidget<ui::ScrollView> },
    };
    (void)entries;
}

ui::Widget* GUIReader::widgetFromJsonFile(const char* fileName)
{
    // A null file name is treated as the empty name.
    const std::string name = fileName ? fileName : "";
    const size_t slash = name.rfind('/');
    // Example: "ui/menu/main.json" gives "ui/menu/", and "main.json" gives the empty string.
    _filePath = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);

    FileUtils* files = FileUtils::getInstance();
    const std::string text = files->getStringFromFile(name);
    rapidjson::Document document;
    // Parsing runs even on empty text, and a failed parse leaves a null document. Failures are
    // only logged, and the builder is still made and called.
    parseJson(text, document);
    if (text.empty())
        log("GUIReader: cannot read layout file \"%s\"; searched %s", name.c_str(),
            files->isAbsolutePath(name) ? "only that path" : files->describeSearch().c_str());
    else if (document.HasParseError())
        log("GUIReader: layout file \"%s\" is not JSON (error %d at offset %zu)", name.c_str(),
            static_cast<int>(document.GetParseError()), document.GetErrorOffset());

    // A builder lives for one file only.
    std::unique_ptr<WidgetPropertiesReader> builder(createBuilder(json().getStringValue(document, "version", nullptr)));
    // Only a failed allocation in createBuilder gets here.
    if (!builder)
        return nullptr;
    ui::Widget* root = builder->createWidget(document, _filePath, name);
    // This message is written only when the file was read and parsed, so each failure is logged
    // once.
    if (!root && !text.empty() && !document.HasParseError())
        log("GUIReader: layout file \"%s\" has no widget tree", name.c_str());
    return root;
}

WidgetPropertiesReader* GUIReader::createBuilder(const char* version)
{
    if (version && getInstance()->getVersionInteger(version) > 249)
        return new (std::nothrow) WidgetPropertiesReader0300();
    return new (std::nothrow) WidgetPropertiesReader0250();
}

int GUIReader::getVersionInteger(const char* version) const
{
    std::string remaining = version ? version : "";
    // Example: "1.0.0" has five characters, gives 0 and so selects the 0250 builder.
    if (remaining.size() < 7)
        return 0;
    static const long long weights[] = { 1000, 100, 10, 1 };
    long long total = 0;
    for (long long weight : weights) {
        const size_t dot = remaining.find('.');
        std::string part;
        if (dot == std::string::npos) {
            part = remaining;
            if (!remaining.empty())
                remaining.pop_back();
        } else {
            part = remaining.substr(0, dot);
            remaining.erase(0, dot + 1);
        }
        total += partValue(part) * weight;
    }
    // Clamped because a part near INT_MAX times 1000 goes far beyond int.
    return static_cast<int>(total < INT_MIN ? INT_MIN : total > INT_MAX ? INT_MAX : total);
}

void GUIReader::storeFileDesignSize(const char* fileName, const Size& size)
{
    const std::string name = fileName ? fileName : "";
    // Keys are the name with "width" or "height" appended, e.g. "a.json" gives "a.jsonwidth".
    _fileDesignSizes[name + "width"] = Value(size.width);
    _fileDesignSizes[name + "height"] = Value(size.height);
}

Size GUIReader::getFileDesignSize(const char* fileName) const
{
    const std::string name = fileName ? fileName : "";
    const auto width = _fileDesignSizes.find(name + "width");
    const auto height = _fileDesignSizes.find(name + "height");
    // Both keys must be present; if either is missing, the zero size is returned.
    if (width == _fileDesignSizes.end() || height == _fileDesignSizes.end())
        return Size();
    return Size(width->second.asFloat(), height->second.asFloat());
}

void GUIReader::registerTypeAndCallBack(const std::string& className, Ref* target, CustomClassCallback callback)
{
    // Registering a class name again replaces both its target and its callback.
    _customClassTargets[className] = target;
    _customClassCallbacks[className] = callback;
}

void GUIReader::callCustomClassCallback(
    const std::string& className, ui::Widget* widget, const rapidjson::Value& customOptions) const
{
    const auto target = _customClassTargets.find(className);
    const auto callback = _customClassCallbacks.find(className);
    // A missing class, or a null target or callback, is skipped without a call.
    if (target == _customClassTargets.end() || callback == _customClassCallbacks.end() || !target->second
        || !callback->second)
        return;
    (target->second->*(callback->second))(className, widget, customOptions);
}

void parseJson(const std::string& text, rapidjson::Document& document)
{
    // Exactly text.size() bytes are parsed, with the iterative parser instead of the recursive
    // one.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError())
        document.SetNull();
}

}  // namespace kite::editor
