// The committed bundle holds every file and widget the game looks up, as the game names them.
// The first checks read the files directly; the last loads every layout through the engine's reader.
#include "game/ContentNames.h"

#include "kite/editor/GUIReader.h"
#include "kite/ui/Button.h"
#include "kite/ui/Helper.h"
#include "kite/ui/ImageView.h"
#include "kite/ui/Layout.h"
#include "kite/ui/LoadingBar.h"
#include "kite/ui/TextAtlas.h"
#include "tests/ui/UITestSupport.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Every path the content tables give is relative to this folder, and the concatenations below rely
// on its trailing slash.
const std::string bundle = std::string(KITE_TEST_FILES_DIR) + "../../resources/";

// A file counts as present when it can be opened for reading, so a file that exists but cannot be
// opened also fails.
bool exists(const std::string& path) { return std::ifstream(bundle + path).good(); }

// When the file cannot be opened, the stream copy takes nothing and an empty string comes back,
// which the callers' parse check then rejects.
std::string readText(const std::string& path) {
    std::ifstream in(bundle + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives the class name the layout JSON stores in "classname", so the first test can compare it
// with the file's text; a value outside the switch gets an empty name, which matches no widget.
const char* className(content::WidgetClass widgetClass) {
    switch (widgetClass) {
        case content::WidgetClass::Layout: return "Layout";
        case content::WidgetClass::Button: return "Button";
        case content::WidgetClass::ImageView: return "ImageView";
        case content::WidgetClass::LoadingBar: return "LoadingBar";
        case content::WidgetClass::TextAtlas: return "TextAtlas";
    }
    return "";
}

// Depth-first, the node before its children, so with two widgets of one name the first in file
// order is returned; every node must carry options.name as a string and a children array.
const rapidjson::Value* findWidget(const rapidjson::Value& node, const std::string& name) {
    if (node["options"]["name"].GetString() == name) return &node;
    for (const auto& child : node["children"].GetArray()) {
        if (const auto* found = findWidget(child, name)) return found;
    }
    return nullptr;
}

// Every image a widget names is a file of the layout's own folder.
void expectImagesPresent(const rapidjson::Value& node, const std::string& folder) {
    // Only object-valued options with a "path" member are taken as image references; the recursion
    // below covers every descendant.
    for (const auto& member : node["options"].GetObject()) {
        if (member.value.IsObject() && member.value.HasMember("path")) {
            EXPECT_TRUE(exists(folder + member.value["path"].GetString())) << folder << member.value["path"].GetString();
        }
    }
    for (const auto& child : node["children"].GetArray()) expectImagesPresent(child, folder);
}

TEST(ContentBundle, EveryLayoutHasTheWidgetsTheGameBindsWithTheirClassAndTouch) {
    for (const auto& layout : content::allLayouts) {
        SCOPED_TRACE(layout.path);
        rapidjson::Document document;
        document.Parse(readText(layout.path).c_str());
        // An ASSERT returns from the whole test, so layouts after one that fails to parse go
        // unchecked.
        ASSERT_FALSE(document.HasParseError());
        EXPECT_STREQ(document["version"].GetString(), "1.6.0.0");
        const auto& root = document["widgetTree"];
        EXPECT_STREQ(root["classname"].GetString(), "Layout");
        EXPECT_EQ(root["options"]["touchAble"].GetBool(), layout.rootTouchable);
        // Each entry is looked up by name anywhere under the root, not only among the root's
        // children.
        for (std::size_t i = 0; i < layout.widgetCount; ++i) {
            const auto& expected = layout.widgets[i];
            const auto* widget = findWidget(root, expected.name);
            ASSERT_NE(widget, nullptr) << expected.name;
            EXPECT_STREQ((*widget)["classname"].GetString(), className(expected.widgetClass)) << expected.name;
            EXPECT_EQ((*widget)["options"]["touchAble"].GetBool(), expected.touchable) << expected.name;
        }
        // The folder keeps the last slash: "A/B/x.json" gives "A/B/"; a path with no slash gives
        // npos + 1, which wraps to 0, so the folder is empty and images resolve from the bundle's
        // top.
        const std::string path = layout.path;
        expectImagesPresent(root, path.substr(0, path.rfind('/') + 1));
    }
}

TEST(ContentBundle, EveryFighterHasItsSheetAndTheSixteenMovementsInStateOrder) {
    for (const char* name : content::fighterNames) {
        SCOPED_TRACE(name);
        // For a fighter named X this is "Heros/X/X", to which the sheet and ExportJson suffixes
        // are appended.
        const std::string folder = std::string("Heros/") + name + "/" + name;
        EXPECT_TRUE(exists(folder + "_sheet.plist"));
        EXPECT_TRUE(exists(folder + "_sheet.png"));
        rapidjson::Document document;
        document.Parse(readText(folder + ".ExportJson").c_str());
        ASSERT_FALSE(document.HasParseError());
        EXPECT_STREQ(document["armature_data"][0]["name"].GetString(), name);
        const auto& moves = document["animation_data"][0]["mov_data"];
        // Asserted first so that indexing moves by every movement's position below stays in range.
        ASSERT_EQ(moves.Size(), content::movements.size());
        // Position matters: the movement at index state must carry that entry's name and loop
        // flag, and a "dr" of at least 2.
        for (std::size_t state = 0; state < content::movements.size(); ++state) {
            EXPECT_STREQ(moves[state]["name"].GetString(), content::movements[state].name);
            EXPECT_EQ(moves[state]["lp"].GetBool(), content::movements[state].loops) << content::movements[state].name;
            EXPECT_GE(moves[state]["dr"].GetInt(), 2) << content::movements[state].name;
        }
    }
}

TEST(ContentBundle, EverySoundImageAndPortraitIsPresent) {
    for (const char* sound : content::sounds) EXPECT_TRUE(exists(sound)) << sound;
    // Per-fighter sounds sit under a folder numbered by the fighter's 0-based index: index 0 with
    // sound "s" gives "Music/0/s.mp3".
    for (std::size_t id = 0; id < content::fighterNames.size(); ++id) {
        for (const char* sound : content::fighterSounds) {
            const std::string path = "Music/" + std::to_string(id) + "/" + sound + ".mp3";
            EXPECT_TRUE(exists(path)) << path;
        }
    }
    for (const char* image : content::images) EXPECT_TRUE(exists(image)) << image;
    // Portraits are numbered from 1 to portraitCount inclusive, r1.png upwards.
    for (int number = 1; number <= content::portraitCount; ++number) {
        const std::string path = "SelectScene/Hero/r" + std::to_string(number) + ".png";
        EXPECT_TRUE(exists(path)) << path;
    }
}

// dynamic_cast also accepts classes derived from the one named, so a subclass passes; an enum
// value outside the switch gives false.
bool isOfClass(kite::ui::Widget* widget, content::WidgetClass widgetClass) {
    switch (widgetClass) {
        case content::WidgetClass::Layout: return dynamic_cast<kite::ui::Layout*>(widget) != nullptr;
        case content::WidgetClass::Button: return dynamic_cast<kite::ui::Button*>(widget) != nullptr;
        case content::WidgetClass::ImageView: return dynamic_cast<kite::ui::ImageView*>(widget) != nullptr;
        case content::WidgetClass::LoadingBar: return dynamic_cast<kite::ui::LoadingBar*>(widget) != nullptr;
        case content::WidgetClass::TextAtlas: return dynamic_cast<kite::ui::TextAtlas*>(widget) != nullptr;
    }
    return false;
}

class ContentLayouts : public kite::test::UITest {};

// What the game's screens get from the loader: a root panel of the design size, and each widget they
// bind found by name, of its class, touchable as the game needs, with its images loaded.
TEST_F(ContentLayouts, EveryLayoutLoadsThroughTheReaderWithTheWidgetsTheGameBinds) {
    for (const auto& layout : content::allLayouts) {
        SCOPED_TRACE(layout.path);
        // Stdout is captured around the load so anything the reader prints lands in the log, and
        // an empty log is taken as nothing having failed to load.
        testing::internal::CaptureStdout();
        kite::ui::Widget* root = kite::editor::GUIReader::getInstance()->widgetFromJsonFile((bundle + layout.path).c_str());
        const std::string log = testing::internal::GetCapturedStdout();
        ASSERT_NE(root, nullptr) << log;
        EXPECT_EQ(log, "") << "nothing failed to load";
        EXPECT_NE(dynamic_cast<kite::ui::Layout*>(root), nullptr);
        // 800 x 480 is the design size the game's screens are laid out for.
        EXPECT_EQ(root->getContentSize(), kite::Size(800, 480));
        EXPECT_EQ(root->isTouchEnabled(), layout.rootTouchable);
        for (std::size_t i = 0; i < layout.widgetCount; ++i) {
            const auto& expected = layout.widgets[i];
            kite::ui::Widget* widget = kite::ui::Helper::seekWidgetByName(root, expected.name);
            ASSERT_NE(widget, nullptr) << expected.name;
            EXPECT_TRUE(isOfClass(widget, expected.widgetClass)) << expected.name << " is a " << widget->getDescription();
            EXPECT_EQ(widget->isTouchEnabled(), expected.touchable) << expected.name;
            // Layouts are left out; every other bound widget must draw something, checked as a
            // positive product of its renderer width and height.
            if (expected.widgetClass != content::WidgetClass::Layout) {
                const kite::Size drawn = widget->getRendererSize();
                EXPECT_GT(drawn.width * drawn.height, 0.0f) << expected.name << " shows nothing";
            }
        }
    }
}

}  // namespace
