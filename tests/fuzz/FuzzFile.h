#pragma once

// For the fuzz targets whose loaders read files: a scratch folder of the process, and the fuzzed bytes
// written into it as a file, as outside files arrive. The file of an input goes when the input is done,
// whichever way the target returns; the folder goes when the process ends normally. A crash or timeout
// ends the process at once, which leaves that one folder behind (libFuzzer keeps the input itself).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace fuzz {

// "/tmp/kite-fuzz-TARGET-XXXXXX", removed with all it holds when it goes.
class ScratchFolder : public kite::test::ScratchFolder {
public:
    explicit ScratchFolder(const std::string& target) : kite::test::ScratchFolder("fuzz-" + target) { }

    // Holding copies of the named files of one test-files folder (names may have folders), which the
    // inputs may name.
    ScratchFolder(const std::string& target, const char* testFolder, std::initializer_list<const char*> names)
        : ScratchFolder(target)
    {
        for (const char* name : names) {
            const std::filesystem::path copy = path() / name;
            std::filesystem::create_directories(copy.parent_path());
            std::ifstream in(std::string(KITE_TEST_FILES_DIR) + testFolder + "/" + name, std::ios::binary);
            std::ofstream(copy, std::ios::binary) << in.rdbuf();
        }
    }
};

// The bytes of one input as the named file of a scratch folder, removed when the object goes.
class InputFile {
public:
    InputFile(const ScratchFolder& folder, const std::string& name, const uint8_t* data, size_t size)
        : _path((folder.path() / name).string())
    {
        std::ofstream file(_path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        file.close();
        _written = !file.fail();
    }

    ~InputFile() { std::remove(_path.c_str()); }

    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // False when the file could not be written whole (the input is then skipped).
    bool written() const { return _written; }
    const std::string& path() const { return _path; }

private:
    std::string _path;
    bool _written = false;
};

}  // namespace fuzz
