// Reading whole files into memory.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "kite/core/FileUtils.h"

namespace kite {

namespace {

// The size of an open regular file; -1 for anything else (a folder, a device, an unreadable status),
// whose "size" would mean nothing or could ask for a huge buffer.
long regularFileSize(FILE* file)
{
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return static_cast<long>(info.st_size);
}

}  // namespace

Data FileUtils::getData(const std::string& filename, bool forString)
{
    if (filename.empty())
        return Data::Null;

    const std::string fullPath = fullPathForFilename(filename);
    FILE* file = std::fopen(fullPath.c_str(), forString ? "rt" : "rb");
    if (!file)
        return Data();

    Data result;
    const long size = regularFileSize(file);
    if (size > 0) {
        // Text gets a terminator after the bytes; the reported size leaves it out.
        auto* buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size) + (forString ? 1 : 0)));
        if (buffer) {
            const size_t readSize = std::fread(buffer, 1, static_cast<size_t>(size), file);
            if (forString)
                buffer[readSize] = '\0';
            if (readSize > 0)
                result.fastSet(buffer, static_cast<int64_t>(readSize));
            else
                std::free(buffer);
        }
    }
    std::fclose(file);
    return result;
}

Data FileUtils::getDataFromFile(const std::string& filename)
{
    return getData(filename, false);
}

std::string FileUtils::getStringFromFile(const std::string& filename)
{
    Data data = getData(filename, true);
    if (data.isNull())
        return "";
    return std::string(reinterpret_cast<const char*>(data.getBytes()));
}

unsigned char* FileUtils::getFileData(const std::string& filename, const char* mode, ssize_t* size)
{
    if (size)
        *size = 0;
    if (filename.empty() || !mode)
        return nullptr;

    const std::string fullPath = fullPathForFilename(filename);
    FILE* file = std::fopen(fullPath.c_str(), mode);
    if (!file)
        return nullptr;

    unsigned char* buffer = nullptr;
    const long fileSize = regularFileSize(file);
    if (fileSize >= 0) {
        // One spare byte keeps an empty file's buffer a real allocation.
        buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(fileSize) + 1));
        if (buffer) {
            const size_t readSize = std::fread(buffer, 1, static_cast<size_t>(fileSize), file);
            if (size)
                *size = static_cast<ssize_t>(readSize);
        }
    }
    std::fclose(file);
    return buffer;
}

}  // namespace kite
