#pragma once

// What the fuzz targets that build nodes share: a GL context the engine has read, and a scratch folder
// holding copies of test files that fuzzed inputs may name.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "host/Display.h"
#include "kite/core/Configuration.h"

namespace fuzz {

// A current GL context whose limits the engine has read, as the director reads them for its view.
inline bool glReady()
{
    // Kept open to the end, as a device keeps its GL layer.
    static host::Display* const display = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        return host::Display::open(host::DisplayConfig()).release();
    }();
    static const bool ready = [] {
        if (!display || !display->makeCurrent())
            return false;
        kite::Configuration::getInstance()->gatherGPUInfo();
        return true;
    }();
    return ready;
}

// A fresh folder with copies of the named files of one test-files folder (names may have folders).
inline std::string scratchFolder(const char* testFolder, std::initializer_list<const char*> names)
{
    char pattern[] = "/tmp/kite-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made)
        std::abort();
    const std::string folder = made;
    for (const char* name : names) {
        const std::filesystem::path copy = folder + "/" + name;
        std::filesystem::create_directories(copy.parent_path());
        std::ifstream in(std::string(KITE_TEST_FILES_DIR) + testFolder + "/" + name, std::ios::binary);
        std::ofstream(copy, std::ios::binary) << in.rdbuf();
    }
    return folder;
}

}  // namespace fuzz
