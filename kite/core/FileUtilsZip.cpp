// One entry of a zip archive, through minizip.
#include <unzip.h>

#include <climits>
#include <cstdlib>

#include "kite/core/FileUtils.h"

namespace kite {

namespace {

constexpr int kCaseSensitive = 1;

// Reads the open entry whole into a new buffer; null unless exactly size bytes arrive, so a
// truncated or corrupt entry is never handed out as if it were complete.
unsigned char* readCurrentEntry(unzFile zip, uint64_t size)
{
    // One spare byte keeps an empty entry's buffer a real allocation.
    auto* buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size) + 1));
    if (!buffer)
        return nullptr;
    uint64_t total = 0;
    while (total < size) {
        const uint64_t chunk = size - total < INT_MAX ? size - total : INT_MAX;
        const int count = unzReadCurrentFile(zip, buffer + total, static_cast<unsigned>(chunk));
        if (count <= 0)
            break;
        total += static_cast<uint64_t>(count);
    }
    if (total != size) {
        std::free(buffer);
        return nullptr;
    }
    return buffer;
}

}  // namespace

unsigned char* FileUtils::getFileDataFromZip(const std::string& zipFilePath, const std::string& filename,
                                             ssize_t* size)
{
    if (size)
        *size = 0;
    if (zipFilePath.empty())
        return nullptr;

    unzFile zip = unzOpen64(zipFilePath.c_str());
    if (!zip)
        return nullptr;

    unsigned char* buffer = nullptr;
    char entryName[260];
    unz_file_info64 info;
    if (unzLocateFile(zip, filename.c_str(), kCaseSensitive) == UNZ_OK &&
        unzGetCurrentFileInfo64(zip, &info, entryName, sizeof entryName, nullptr, 0, nullptr, 0) == UNZ_OK &&
        info.uncompressed_size < static_cast<uint64_t>(SSIZE_MAX) && unzOpenCurrentFile(zip) == UNZ_OK) {
        buffer = readCurrentEntry(zip, info.uncompressed_size);
        // Closing checks the entry's CRC once it was read through; a mismatch means corrupt data.
        if (unzCloseCurrentFile(zip) != UNZ_OK) {
            std::free(buffer);
            buffer = nullptr;
        }
        if (buffer && size)
            *size = static_cast<ssize_t>(info.uncompressed_size);
    }
    unzClose(zip);
    return buffer;
}

}  // namespace kite
