/*
 * Tests GUIReader's handling of layout files. The areas covered are: turning version text into a
 * number and choosing a properties builder from it, building widget trees, resolving sprite sheets
 * and design sizes, reporting unreadable input, cutting deep nesting, and handing custom
 * properties to registered callbacks. Most tests write a file into the fixture's temporary folder
 * and load it through widgetFromJsonFile. The singleton's state carries from one load to the next
 * and is inspected afterwards: the last file path, the design sizes stored per file, and the
 * registered callbacks.
 */
#include "kite/editor/GUIReader.h"

#include "kite/core/ObjectFactory.h"
#include "kite/editor/ActionManagerEx.h"
#include "kite/editor/WidgetPropertiesReader0250.h"
#include "kite/editor/WidgetPropertiesReader0300.h"
#include "kite/scene/SpriteFrameCache.h"
#include "kite/ui/ImageView.h"
#include "kite/ui/Layout.h"
#include "tests/editor/LayoutTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace kite {
namespace {

using editor::GUIReader;
using namespace test;

TEST(GUIReaderVersionTest, VersionTextsBecomeNumbers)
{
    const struct {
        const char* text;
        int number;
    } cases[] = {
        { "1.6.0.0", 1600 },
        { "0.2.4.9", 249 },
        { "0.2.5.0", 250 },
        { "1.2.3", 0 },  // shorter than 7 characters
        { "", 0 },
        { "1.2.3.4.5.6", 1234 },  // the rest after the fourth part is dropped
        { "12.34.5.6", 15456 },
        { " 1.-2.3.4", 834 },  // as atoi reads each part
        { "1234567", 1234567 * 1000 + 123456 * 100 + 12345 * 10 + 1234 },  // no dots: one character less each time
        { "99999999999999999999.0.0.0", 2147483647 },  // held at the limit instead of overflowing
        { "-99999999999999999999.0.0.0", -2147483647 - 1 },
        { "x.y.z.w.", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(GUIReader::getInstance()->getVersionInteger(c.text), c.number) << c.text;
    // A null text is read as version 0.
    EXPECT_EQ(GUIReader::getInstance()->getVersionInteger(nullptr), 0);
}

TEST(GUIReaderVersionTest, TheVersionChoosesTheBuilder)
{
    const struct {
        const char* version;
        bool current;
    } cases[]
        = { { "0.2.4.9", false }, { "0.2.5.0", true }, { "1.2.3", false }, { "1.6.0.0", true }, { nullptr, false } };
    // Versions numbered 250 and above get the current builder. Everything below gets the legacy
    // one, including the 0 produced by short or null text.
    for (const auto& c : cases) {
        // The test takes ownership of each returned builder and deletes it at the end of the
        // iteration.
        std::unique_ptr<editor::WidgetPropertiesReader> builder(GUIReader::createBuilder(c.version));
        EXPECT_EQ(dynamic_cast<editor::WidgetPropertiesReader0300*>(builder.get()) != nullptr, c.current)
            << (c.version ? c.version : "no version");
        EXPECT_EQ(dynamic_cast<editor::WidgetPropertiesReader0250*>(builder.get()) != nullptr, !c.current);
    }
}

class GUIReaderTest : public LayoutTest { };

TEST_F(GUIReaderTest, AFileOfTheCurrentFormatBuildsItsTree)
{
    // A Panel root named root holding a single ImageView named picture.
    const std::string tree = node("Panel", R"({"name": "root"})", node("ImageView", R"({"name": "picture"})"));
    ui::Widget* root = load(layoutText(tree));
    ASSERT_NE(root, nullptr);
    EXPECT_NE(dynamic_cast<ui::Layout*>(root), nullptr);
    EXPECT_EQ(root->getName(), "root");
    ASSERT_EQ(root->getChildrenCount(), 1);
    EXPECT_NE(dynamic_cast<ui::ImageView*>(root->getChildren().at(0)), nullptr);

    // The same tree under an old version goes to the legacy builder, which knows these class names too.
    ui::Widget* legacy = load(layoutText(tree, "{}", "0.2.4.9"));
    ASSERT_NE(dynamic_cast<ui::Layout*>(legacy), nullptr);
    // The lookup by name shows that the child kept its name under the legacy builder as well.
    EXPECT_NE(dynamic_cast<ui::ImageView*>(legacy->getChildByName("picture")), nullptr);
}

TEST_F(GUIReaderTest, TheFilePathPrefixResolvesSpriteSheets)
{
    // The null entry in textures sits beside a real sheet and must not stop the load.
    const std::string text = R"({"version": "1.6.0.0", "textures": ["nine_sheet.plist", null],
        "widgetTree": {"classname": "Layout", "options": {}}})";
    const std::string path = folder.write("dir/sub/screen.ExportJson", text);
    folder.write("dir/sub/nine_sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict><key>only_here</key><dict>
<key>frame</key><string>{{0,0},{30,30}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{30,30}</string></dict></dict>
<key>metadata</key><dict><key>format</key><integer>2</integer>
<key>textureFileName</key><string>../../nine_sheet.png</string></dict></dict></plist>)");
    // Loading records the layout's folder, with its trailing slash, as the file path used to
    // resolve later resources.
    ASSERT_NE(GUIReader::getInstance()->widgetFromJsonFile(path.c_str()), nullptr);
    EXPECT_EQ(GUIReader::getInstance()->getFilePath(), path.substr(0, path.rfind('/') + 1));
    // The sheet's frame only_here exists only in the plist written beside the layout.
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("only_here"), nullptr)
        << "the sheet beside the layout file, not the one of the same name above it";
}

TEST_F(GUIReaderTest, DesignSizesAreStoredUnderTheFileName)
{
    // The file stores its design size only when both design keys are nonzero; otherwise the window
    // size is stored. The empty root panel still takes the raw values, so 640 by 0 yields a root
    // of 640 by 0.
    const Size window = director->getWinSize();
    const struct {
        const char* design;
        Size stored;
        Size rootSize;
    } cases[] = {
        { R"("designWidth": 800, "designHeight": 480)", Size(800, 480), Size(800, 480) },
        { R"("designWidth": 640, "designHeight": 0)", window, Size(640, 0) },
        { "", window, Size(0, 0) },
    };
    for (const auto& c : cases) {
        // The comma is added only when design keys are present, so the JSON stays valid in the
        // empty case.
        const std::string text = std::string(R"({"version": "1.6.0.0", )") + c.design + (*c.design ? "," : "")
            + R"( "widgetTree": {"classname": "Layout", "options": {}}})";
        // Every case rewrites the same path, so each check reads the value left by the latest load
        // of that path.
        const std::string path = folder.write("design.ExportJson", text);
        ui::Widget* root = GUIReader::getInstance()->widgetFromJsonFile(path.c_str());
        ASSERT_NE(root, nullptr) << c.design;
        EXPECT_EQ(GUIReader::getInstance()->getFileDesignSize(path.c_str()), c.stored) << c.design;
        EXPECT_EQ(root->getContentSize(), c.rootSize) << "an empty root panel takes the file's design size";
    }

    // A root of zero size that is no panel keeps its size; a panel with a size keeps it.
    ui::Widget* image = load(layoutText(node("ImageView", "{}")));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getContentSize(), Size(0, 0));
    ui::Widget* sized = load(layoutText(node("Layout", R"({"width": 300, "height": 200})")));
    EXPECT_EQ(sized->getContentSize(), Size(300, 200));
}

TEST_F(GUIReaderTest, UnreadableFilesYieldNothingWithOneLogLine)
{
    // Stdout is captured so the lines logged by the failed load can be counted.
    testing::internal::CaptureStdout();
    EXPECT_EQ(GUIReader::getInstance()->widgetFromJsonFile("no/such/screen.ExportJson"), nullptr);
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("cannot read layout file \"no/such/screen.ExportJson\"; searched \""), std::string::npos)
        << "the message names the folders searched: " << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    // Even a failed load sets the file path from the requested name. It also leaves the design
    // size at the window's and registers no action objects under the file name.
    EXPECT_EQ(GUIReader::getInstance()->getFilePath(), "no/such/");
    EXPECT_EQ(GUIReader::getInstance()->getFileDesignSize("no/such/screen.ExportJson"), director->getWinSize());
    EXPECT_TRUE(editor::ActionManagerEx::getInstance()->getActionObjects("screen.ExportJson").empty());

    testing::internal::CaptureStdout();
    // A file cut off in mid-value is rejected with a message that it is not JSON.
    EXPECT_EQ(load(R"({"version": "1.6.0.0", "widgetTree": )"), nullptr);
    log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("is not JSON"), std::string::npos) << log;

    EXPECT_EQ(GUIReader::getInstance()->widgetFromJsonFile(nullptr), nullptr);
    EXPECT_EQ(load("[1, 2, 3]"), nullptr) << "a root that is no object";

    testing::internal::CaptureStdout();
    // A well-formed object without widgetTree yields no widget and is reported as such.
    EXPECT_EQ(load(R"({"version": "1.6.0.0"})"), nullptr);
    log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("has no widget tree"), std::string::npos) << log;
}

TEST_F(GUIReaderTest, DeeplyNestedFilesAreCutWithoutExhaustingTheStack)
{
    // 10,000 nested panels: the parse holds no recursion, and the builder stops at its depth.
    std::string text = R"({"version": "1.6.0.0", "widgetTree": )";
    // kDepth far exceeds the builder's limit. The loaded tree keeps only kMaxDepth levels, and one
    // line about the cut is logged.
    constexpr int kDepth = 10000;
    for (int i = 0; i < kDepth; ++i)
        text += R"({"classname": "Layout", "options": {}, "children": [)";
    for (int i = 0; i < kDepth; ++i)
        text += "]}";
    text += "}";
    testing::internal::CaptureStdout();
    ui::Widget* root = load(text);
    const std::string log = testing::internal::GetCapturedStdout();
    ASSERT_NE(root, nullptr);
    // Counting starts at 1 for the root and follows the first child down to the deepest kept
    // panel.
    int depth = 1;
    for (Node* at = root; !at->getChildren().empty(); at = at->getChildren().at(0))
        ++depth;
    EXPECT_EQ(depth, editor::WidgetPropertiesReader0300::kMaxDepth);
    EXPECT_NE(log.find("nested deeper than 64 levels"), std::string::npos) << log;

    // Nesting in plain JSON values is parsed without recursion as well.
    std::string arrays(100000, '[');
    arrays += std::string(100000, ']');
    ui::Widget* panel
        = load(R"({"version": "1.6.0.0", "junk": )" + arrays + R"(, "widgetTree": {"classname": "Layout"}})");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getDescription(), "Layout");
}

TEST_F(GUIReaderTest, CustomClassCallbacksReceiveTheParsedCustomProperty)
{
    // A class without a reader of its own name: a widget class registered under another name.
    struct Target : Ref {
        // Each call is recorded as class:name:speed, with null when the options are not an object
        // holding speed. The string thus shows both the order and the arguments of the calls.
        void onCustom(const std::string& className, ui::Widget* widget, const rapidjson::Value& options)
        {
            calls += className + ":" + widget->getName() + ":"
                + (options.IsObject() && options.HasMember("speed") ? std::to_string(options["speed"].GetInt())
                                                                    : std::string("null"))
                + ";";
        }
        std::string calls;
    } target;
    // The factory creates an ImageView for the name FancyPicture.
    static const ObjectFactory::TypeEntry entry("FancyPicture", []() -> Ref* { return ui::ImageView::create(); });
    // Binds the member function of target as the callback for FancyPicture.
    GUIReader::getInstance()->registerTypeAndCallBack(
        "FancyPicture", &target, static_cast<GUIReader::CustomClassCallback>(&Target::onCustom));

    const std::string tree = node("Layout", "{}",
        node("FancyPicture", R"({"name": "a", "customProperty": "{\"speed\": 3}"})") + ","
            + node("FancyPicture", R"({"name": "b", "customProperty": "not json"})") + ","
            + node("ImageView", R"({"name": "c", "customProperty": "{\"speed\": 4}"})"));
    ui::Widget* root = load(layoutText(tree));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildrenCount(), 3);
    // Widget b's customProperty is not JSON, so the callback receives a non-object and records
    // null. Widget c is a plain ImageView and never reaches the callback.
    EXPECT_EQ(target.calls, "FancyPicture:a:3;FancyPicture:b:null;")
        << "only classes read by the reader of their type go to the callback";
    // Clearing the registration keeps the singleton from calling target, which goes out of scope
    // when the test ends.
    GUIReader::getInstance()->registerTypeAndCallBack("FancyPicture", nullptr, nullptr);
}

}  // namespace
}  // namespace kite
