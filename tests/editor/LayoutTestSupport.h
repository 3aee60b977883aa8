#pragma once

#include "kite/editor/GUIReader.h"
#include "kite/ui/Widget.h"
#include "tests/ui/UITestSupport.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <unistd.h>

namespace kite::test {

// A temporary folder of layout files written by a test, with copies of widget images
// (tests/files/ui) beside them; removed at the end.
class LayoutFolder {
public:
    explicit LayoutFolder(std::initializer_list<const char*> images = {})
    {
        static int counter = 0;
        _folder = std::filesystem::temp_directory_path()
            / ("kite-layout-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(_folder);
        for (const char* name : images)
            std::filesystem::copy_file(kUIFiles + name, _folder / name);
    }
    ~LayoutFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    // Writes text to name in the folder and answers the full path.
    std::string write(const std::string& name, const std::string& text) const
    {
        const std::string path = (_folder / name).string();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

private:
    std::filesystem::path _folder;
};

// A current-format layout file around a widget tree (the JSON of one node).
inline std::string layoutText(
    const std::string& widgetTree, const std::string& animation = "{}", const std::string& version = "1.6.0.0")
{
    return R"({"version": ")" + version + R"(", "textures": [], "designWidth": 800, "designHeight": 480,
        "widgetTree": )"
        + widgetTree + R"(, "animation": )" + animation + "}";
}

// A node of a widget tree.
inline std::string node(const std::string& className, const std::string& options, const std::string& children = "")
{
    return R"({"classname": ")" + className + R"(", "options": )" + options + R"(, "children": [)" + children + "]}";
}

// A running 800 x 480 scene and a folder with the widget images.
class LayoutTest : public UITest {
protected:
    // Loads the layout text written as name into the folder.
    ui::Widget* load(const std::string& text, const std::string& name = "screen.ExportJson")
    {
        return editor::GUIReader::getInstance()->widgetFromJsonFile(folder.write(name, text).c_str());
    }

    LayoutFolder folder { "normal.png", "pressed.png", "disabled.png", "square.png", "bar.png", "digits.png",
        "digits.fnt", "nine_sheet.plist", "nine_sheet.png" };
};

}  // namespace kite::test
