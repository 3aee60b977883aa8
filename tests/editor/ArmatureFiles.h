#pragma once

#include "kite/editor/ArmatureDataManager.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace kite::test {

// A folder of armature files written by a test, with a copy of the "parts" sprite sheet beside them
// (tests/files/armature). Files added to the registry through it are removed again at the end.
class ArmatureFiles {
public:
    ArmatureFiles()
    {
        static int counter = 0;
        _folder = std::filesystem::temp_directory_path()
            / ("kite-armature-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(_folder);
        for (const char* name : { "parts.png", "parts.plist" })
            std::filesystem::copy_file(std::string(KITE_TEST_FILES_DIR) + "armature/" + name, _folder / name);
    }
    ~ArmatureFiles()
    {
        for (const std::string& path : _added)
            editor::ArmatureDataManager::getInstance()->removeArmatureFileInfo(path);
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    // Writes text to name in the folder and answers the full path.
    std::string write(const std::string& name, const std::string& text)
    {
        const std::string path = (_folder / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Writes the file and registers it.
    std::string add(const std::string& name, const std::string& text)
    {
        const std::string path = write(name, text);
        addPath(path);
        return path;
    }
    void addPath(const std::string& path)
    {
        editor::ArmatureDataManager::getInstance()->addArmatureFileInfo(path);
        _added.push_back(path);
    }

    std::string path(const std::string& name) const { return (_folder / name).string(); }

private:
    std::filesystem::path _folder;
    std::vector<std::string> _added;
};

}  // namespace kite::test
