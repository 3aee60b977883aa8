#pragma once

// For the fuzz targets whose loaders read files: the fuzzed bytes written to a file, as outside files
// arrive.

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace fuzz {

// Writes the bytes to a scratch file of this process, "/tmp/kite_fuzz_<name>_<pid><extension>", and
// gives its path; empty when it cannot be written.
inline std::string writeScratchFile(
    const std::string& name, const std::string& extension, const uint8_t* data, size_t size)
{
    const std::string path = "/tmp/kite_fuzz_" + name + "_" + std::to_string(getpid()) + extension;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return std::string();
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written ? path : std::string();
}

}  // namespace fuzz
