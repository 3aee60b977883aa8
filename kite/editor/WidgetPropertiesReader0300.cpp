/*
 * Builds widget trees for the current format from either parsed JSON or the packed binary tree,
 * walking both the same way. Each node's widget is made from "classname" by createGUI, its
 * "options" are applied through the reader readerFor finds, and its children are built one level
 * deeper and attached by placeChild according to the parent's kind. Depth counts from 1 at the
 * root; past kMaxDepth no children are built, and _depthReported limits the log message to once
 * per builder. When the reader was found by widget type, the node's "customProperty" text goes to
 * the custom-widget hook.
 */
#include "kite/editor/WidgetPropertiesReader0300.h"

#include "kite/core/Log.h"
#include "kite/editor/BinaryProperty.h"
#include "kite/editor/GUIReader.h"
#include "kite/editor/ReaderValues.h"
#include "kite/editor/WidgetReader.h"
#include "kite/ui/Layout.h"
#include "kite/ui/ListView.h"
#include "kite/ui/PageView.h"

namespace kite::editor {

namespace {

// Puts a built child under its parent: a page of a page view, an item of a list view, a child of any
// other container, or, under a leaf widget, a child placed in the parent's anchor frame.
void placeChild(ui::Widget* parent, ui::Widget* child)
{
    // Only panels can be pages; another widget under a page view is an ordinary child.
    auto* page = dynamic_cast<ui::Layout*>(child);
    // A Layout child under a PageView becomes a page; any other child under a PageView goes on to
    // the later checks.
    if (auto* pageView = dynamic_cast<ui::PageView*>(parent); pageView && page) {
        pageView->addPage(page);
        return;
    }
    // Every child of a list view becomes an item, whatever its kind.
    if (auto* listView = dynamic_cast<ui::ListView*>(parent)) {
        listView->pushBackCustomItem(child);
        return;
    }
    // Any other Layout parent takes the child as it is.
    if (dynamic_cast<ui::Layout*>(parent)) {
        parent->addChild(child);
        return;
    }
    // Under a leaf widget the editor gives positions from the parent's anchor point.
    const Vec2& anchor = parent->getAnchorPoint();
    // With parent anchor (0.5, 0.5) a percent position (0.1, 0) becomes (0.6, 0.5); only children
    // with PERCENT positions get this shift.
    if (child->getPositionType() == ui::Widget::PositionType::PERCENT)
        child->setPositionPercent(child->getPositionPercent() + anchor);
    const Size& size = parent->getContentSize();
    // With parent anchor (0.5, 0.5) and size 100 by 40, a position (10, 0) becomes (60, 20).
    child->setPosition(child->getPosition() + Vec2(anchor.x * size.width, anchor.y * size.height));
    parent->addChild(child);
}

}  // namespace

ui::Widget* WidgetPropertiesReader0300::widgetFromJsonDictionary(const rapidjson::Value& node)
{
    // The root is depth 1.
    return widgetAtDepth(node, 1);
}

ui::Widget* WidgetPropertiesReader0300::widgetAtDepth(const rapidjson::Value& node, int depth)
{
    // A missing class name becomes an empty string; when createGUI makes nothing from the name,
    // the node and its whole subtree are skipped.
    const char* name = json().getStringValue(node, "classname", nullptr);
    const std::string className = name ? name : "";
    ui::Widget* widget = createGUI(className);
    if (!widget)
        return nullptr;
    applyOptions(widget, className, json().getSubDictionary(node, "options"));
    addChildren(widget, node, depth);
    return widget;
}

void WidgetPropertiesReader0300::applyOptions(
    ui::Widget* widget, const std::string& className, const rapidjson::Value& options)
{
    bool byType = false;
    WidgetReaderProtocol* reader = readerFor(widget, className, byType);
    // Without a reader the widget keeps its defaults, yet it is still returned and its children
    // are still built.
    if (!reader)
        return;
    setPropsForAllWidgetFromJsonDictionary(reader, widget, options);
    if (byType)
        applyCustomProperty(widget, className, json().getStringValue(options, "customProperty", nullptr));
}

void WidgetPropertiesReader0300::applyCustomProperty(
    ui::Widget* widget, const std::string& className, const char* customProperty)
{
    rapidjson::Document customOptions;
    // The custom options are parsed into a local document that lives only for the hook call.
    parseJson(customProperty ? customProperty : "", customOptions);
    setPropsForAllCustomWidgetFromJsonDictionary(className, widget, customOptions);
}

bool WidgetPropertiesReader0300::mayNestBelow(int depth)
{
    // With kMaxDepth 64 a node at depth 63 still builds its children at depth 64, and a node at
    // depth 64 does not, so built widgets go no deeper than 64.
    if (depth < kMaxDepth)
        return true;
    if (!_depthReported)
        log("GUIReader: widgets nested deeper than %d levels are left out", kMaxDepth);
    _depthReported = true;
    return false;
}

void WidgetPropertiesReader0300::addChildren(ui::Widget* widget, const rapidjson::Value& node, int depth)
{
    const int count = json().getArrayCount(node, "children", 0);
    // The count is checked first, so leaf nodes at the limit never log the message.
    if (count == 0 || !mayNestBelow(depth))
        return;
    for (int i = 0; i < count; ++i) {
        // Children whose class makes no widget are skipped.
        if (ui::Widget* child = widgetAtDepth(json().getSubDictionaryAtIndex(node, "children", i), depth + 1))
            placeChild(widget, child);
    }
}

ui::Widget* WidgetPropertiesReader0300::widgetFromBinary(const BinaryFileLoader* loader, const BinaryNode* node)
{
    return widgetAtDepth(loader, node, 1);
}

ui::Widget* WidgetPropertiesReader0300::widgetAtDepth(const BinaryFileLoader* loader, const BinaryNode* node, int depth)
{
    std::string className;
    ui::Widget* widget = nullptr;
    const BinaryNode* options = nullptr;
    const BinaryNode* children = nullptr;
    // All members are scanned; when "options" or "children" repeats, the last one is kept.
    for (const BinaryNode& member : BinaryMembers(loader, node)) {
        const BinaryProperty property(loader, member);
        if (property.is("classname")) {
            // The first class name that makes a widget decides.
            if (!widget && *property.text()) {
                className = property.text();
                widget = createGUI(className);
            }
        } else if (property.is("options"))
            options = &member;
        else if (property.is("children"))
            children = &member;
    }
    if (!widget)
        return nullptr;
    applyOptions(widget, className, loader, options);
    // Children are built only when the member is an array.
    if (children && children->getType(loader) == BinaryNode::ARRAY)
        addChildren(widget, loader, children, depth);
    return widget;
}

void WidgetPropertiesReader0300::applyOptions(
    ui::Widget* widget, const std::string& className, const BinaryFileLoader* loader, const BinaryNode* options)
{
    bool byType = false;
    WidgetReaderProtocol* reader = readerFor(widget, className, byType);
    if (!reader)
        return;
    setPropsForAllWidgetFromBinary(reader, widget, loader, options);
    if (!byType)
        return;
    // Stays empty when no member is named "customProperty"; when several are, the last is used.
    const char* customProperty = "";
    for (const BinaryNode& member : BinaryMembers(loader, options)) {
        const BinaryProperty property(loader, member);
        if (property.is("customProperty"))
            customProperty = property.text();
    }
    applyCustomProperty(widget, className, customProperty);
}

void WidgetPropertiesReader0300::addChildren(
    ui::Widget* widget, const BinaryFileLoader* loader, const BinaryNode* children, int depth)
{
    // A zero child count is tested first, so empty arrays never log the depth message.
    if (children->getChildNum() == 0 || !mayNestBelow(depth))
        return;
    for (const BinaryNode& element : BinaryMembers(loader, children)) {
        // Elements that are not objects are skipped.
        if (element.getType(loader) != BinaryNode::OBJECT)
            continue;
        if (ui::Widget* child = widgetAtDepth(loader, &element, depth + 1))
            placeChild(widget, child);
    }
}

}  // namespace kite::editor
