/*
 * Checks how layout text becomes a widget tree. Class names in the file are mapped both to widget
 * classes and to reader names. Nodes that make no widget are dropped together with their subtree,
 * and children are attached according to the kind of their parent. Each widget's properties are
 * read before its children are made. The tree text comes from the node and layoutText helpers of
 * the shared LayoutTest fixture and is loaded through its load.
 */
#include "kite/editor/WidgetPropertiesReader0300.h"

#include "kite/editor/ButtonReader.h"
#include "kite/editor/LayoutReader.h"
#include "kite/editor/TextReader.h"
#include "kite/editor/WidgetReader.h"
#include "kite/ui/Button.h"
#include "kite/ui/Helper.h"
#include "kite/ui/ImageView.h"
#include "kite/ui/Layout.h"
#include "kite/ui/ListView.h"
#include "kite/ui/PageView.h"
#include "kite/ui/Text.h"
#include "tests/editor/LayoutTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace kite {
namespace {

using editor::WidgetPropertiesReader;
using namespace test;

class WidgetTreeTest : public LayoutTest { };

TEST_F(WidgetTreeTest, ClassNamesMakeWidgetsAndFindTheirReaders)
{
    // The older class names are mapped first (Panel to Layout, Label and TextArea to the text
    // reader, TextButton to Button), and the reader name is the mapped name plus "Reader". That is
    // why "ButtonReader" maps to "ButtonReaderReader" and an empty name to "Reader".
    const struct {
        const char* className;
        const char* description;  // empty: no widget
        const char* readerName;
    } cases[] = {
        { "Panel", "Layout", "LayoutReader" },
        { "Layout", "Layout", "LayoutReader" },
        { "Label", "Label", "TextReader" },
        { "TextArea", "Label", "TextReader" },
        { "TextButton", "Button", "ButtonReader" },
        { "LabelAtlas", "TextAtlas", "TextAtlasReader" },
        { "LabelBMFont", "TextBMFont", "TextBMFontReader" },
        { "ImageView", "ImageView", "ImageViewReader" },
        { "LoadingBar", "LoadingBar", "LoadingBarReader" },
        { "CheckBox", "CheckBox", "CheckBoxReader" },
        { "Slider", "Slider", "SliderReader" },
        { "TextField", "TextField", "TextFieldReader" },
        { "ScrollView", "ScrollView", "ScrollViewReader" },
        { "ListView", "ListView", "ListViewReader" },
        { "PageView", "PageView", "PageViewReader" },
        { "DragPanel", "", "DragPanelReader" },
        { "Widget", "", "WidgetReader" },  // a reader exists, but no widget class of that name
        { "ButtonReader", "", "ButtonReaderReader" },  // a registered object that is no widget
        { "", "", "Reader" },
    };
    for (const auto& c : cases) {
        // createGUI gives null for names that make no widget, so the description check compares
        // with an empty string.
        ui::Widget* widget = WidgetPropertiesReader::createGUI(c.className);
        EXPECT_EQ(widget ? widget->getDescription() : "", c.description) << c.className;
        EXPECT_EQ(WidgetPropertiesReader::getWidgetReaderClassName(std::string(c.className)), c.readerName);
    }
    EXPECT_EQ(WidgetPropertiesReader::createWidgetReaderProtocol("LayoutReader"), editor::LayoutReader::getInstance());
    EXPECT_EQ(WidgetPropertiesReader::createWidgetReaderProtocol("TextReader"), editor::TextReader::getInstance());
    // The reader lookup returns null when the registered object is not a reader.
    EXPECT_EQ(WidgetPropertiesReader::createWidgetReaderProtocol("Button"), nullptr) << "a widget is no reader";
    EXPECT_EQ(WidgetPropertiesReader::createWidgetReaderProtocol("NoSuchReader"), nullptr);

    // By type, a subclass finds the reader of the nearest class it derives from.
    struct FancyButton : ui::Button { };
    FancyButton fancy;
    // FancyButton has no reader of its own, so the lookup by type walks up to Button and returns
    // ButtonReader; a null widget gives an empty name.
    EXPECT_EQ(WidgetPropertiesReader::getWidgetReaderClassName(&fancy), "ButtonReader");
    EXPECT_EQ(WidgetPropertiesReader::getWidgetReaderClassName(ui::Widget::create()), "WidgetReader");
    EXPECT_EQ(WidgetPropertiesReader::getWidgetReaderClassName(static_cast<ui::Widget*>(nullptr)), "");
}

TEST_F(WidgetTreeTest, NodesThatMakeNoWidgetAreSkippedWithTheirChildren)
{
    // Three nodes make no widget: the DragPanel (with its child "lost"), the plain Widget and the
    // node without a classname. Only "kept" should survive under the root.
    const std::string tree = node("Layout", R"({"name": "root"})",
        node("DragPanel", R"({"name": "drag"})", node("ImageView", R"({"name": "lost"})")) + ","
            + node("Widget", R"({"name": "plain"})") + "," + R"({"options": {"name": "nameless"}})" + ","
            + node("Text", R"({"name": "kept"})"));
    ui::Widget* root = load(layoutText(tree));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 1);
    EXPECT_EQ(root->getChildren().at(0)->getName(), "kept");

    // A node without options is read with every default.
    ui::Widget* bare = load(layoutText(R"({"classname": "Text"})"));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getName(), "default");
    EXPECT_EQ(static_cast<ui::Text*>(bare)->getString(), "Text Label");
}

TEST_F(WidgetTreeTest, ChildrenArePlacedByTheKindOfTheirParent)
{
    // Under a panel the children keep their positions, in file order.
    const std::string panelTree = node("Layout", R"({"width": 400, "height": 300, "anchorPointX": 0.5})",
        node("ImageView", R"({"name": "first", "x": 10, "y": 20})") + ","
            + node("ImageView", R"({"name": "second", "x": 30, "y": 40})"));
    ui::Widget* panel = load(layoutText(panelTree));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getChildrenCount(), 2);
    EXPECT_EQ(panel->getChildren().at(0)->getName(), "first");
    EXPECT_EQ(panel->getChildren().at(0)->getPosition(), Vec2(10, 20));
    EXPECT_EQ(panel->getChildren().at(1)->getPosition(), Vec2(30, 40));

    // Under a leaf widget a child's position is taken from the parent's anchor point.
    const std::string buttonTree = node("Layout", "{}",
        node("Button", R"({"normalData": {"path": "normal.png"}, "anchorPointX": 0.5, "anchorPointY": 0.5})",
            node("ImageView", R"({"name": "absolute", "x": 10, "y": 20})") + ","
                + node("ImageView",
                    R"({"name": "percent", "positionType": 1, "positionPercentX": 0.1, "positionPercentY": 0.2})")));
    ui::Widget* root = load(layoutText(buttonTree));
    ASSERT_NE(root, nullptr);
    auto* button = dynamic_cast<ui::Button*>(root->getChildren().at(0));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->getContentSize(), Size(100, 40));
    ASSERT_EQ(button->getChildrenCount(), 2);
    auto* absolute = static_cast<ui::Widget*>(button->getChildByName("absolute"));
    EXPECT_EQ(absolute->getPosition(), Vec2(60, 40));
    auto* percent = static_cast<ui::Widget*>(button->getChildByName("percent"));
    EXPECT_TRUE(percent->getPositionPercent().equals(Vec2(0.6f, 0.7f))) << percent->getPositionPercent().x;

    // Children of a page view become its pages, children of a list view its items, in file order.
    const std::string viewsTree = node("Layout", "{}",
        node("PageView", R"({"name": "pages"})",
            node("Layout", R"({"name": "p1"})") + "," + node("Layout", R"({"name": "p2"})") + ","
                + node("ImageView", R"({"name": "notAPage"})"))
            + ","
            + node("ListView", R"({"name": "list"})",
                node("ImageView", R"({"name": "i1"})") + "," + node("Button", R"({"name": "i2"})")));
    ui::Widget* views = load(layoutText(viewsTree));
    ASSERT_NE(views, nullptr);
    auto* pages = dynamic_cast<ui::PageView*>(ui::Helper::seekWidgetByName(views, "pages"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->getPages().size(), 2);
    EXPECT_EQ(pages->getPages().at(0)->getName(), "p1");
    EXPECT_EQ(pages->getPages().at(1)->getName(), "p2");
    auto* list = dynamic_cast<ui::ListView*>(ui::Helper::seekWidgetByName(views, "list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 2);
    EXPECT_EQ(list->getItems().at(0)->getName(), "i1");
    EXPECT_EQ(list->getItems().at(1)->getName(), "i2");
}

TEST_F(WidgetTreeTest, PropertiesAreAppliedBeforeChildrenAreBuilt)
{
    // A reader that notes the name of each widget it reads, and how many children the widget has then.
    struct NotingReader : editor::WidgetReader {
        // The child count is recorded after the base reader has run, so a count of zero shows that
        // no children were attached while the properties were being read.
        void setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) override
        {
            WidgetReader::setPropsFromJsonDictionary(widget, options);
            notes += widget->getName() + std::to_string(widget->getChildrenCount()) + " ";
        }
        std::string notes;
    };
    // Static, so the factory entries and the reader outlive this test; the reader factory returns
    // this same object every time, which lets the test read its notes.
    static NotingReader* const reader = new NotingReader();
    static const ObjectFactory::TypeEntry widgetEntry("Noted", []() -> Ref* { return ui::Layout::create(); });
    // The reader name "NotedReader" is the class name "Noted" plus "Reader", so the loader finds
    // this reader for every Noted node.
    static const ObjectFactory::TypeEntry readerEntry("NotedReader", []() -> Ref* { return reader; });
    // The reader is static, so its notes are cleared in case the test runs more than once.
    reader->notes.clear();

    const std::string tree = node("Noted", R"({"name": "a"})",
        node("Noted", R"({"name": "b"})", node("Noted", R"({"name": "c"})")) + "," + node("Noted", R"({"name": "d"})"));
    ASSERT_NE(load(layoutText(tree)), nullptr);
    // The order a, b, c, d is depth-first with the parent first, and each widget still has zero
    // children when it is read.
    EXPECT_EQ(reader->notes, "a0 b0 c0 d0 ");
}

}  // namespace
}  // namespace kite
