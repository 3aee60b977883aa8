// Reading whole files into memory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "kite/core/FileUtils.h"

namespace kite {

namespace {

// Opens path for reading only when it is a regular file, with its size. Anything else (a folder, a
// FIFO, a device) is refused before a read could block on it or its "size" ask for a huge buffer:
// the open itself does not wait, and the type is checked on what was opened.
FILE* openRegularFile(const std::string& path, long& size)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return nullptr;
    }
    FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        return nullptr;
    }
    size = static_cast<long>(info.st_size);
    return file;
}

}  // namespace

Data FileUtils::getData(const std::string& filename, bool forString)
{
    if (filename.empty())
        return Data::Null;
    return readFile(fullPathForFilename(filename), forString);
}

Data FileUtils::getDataFromFullPath(const std::string& fullPath)
{
    if (fullPath.empty())
        return Data::Null;
    return readFile(fullPath, false);
}

Data FileUtils::readFile(const std::string& fullPath, bool forString)
{
    long size = 0;
    FILE* file = openRegularFile(fullPath, size);
    if (!file)
        return Data();

    Data result;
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

    // The file is only read, and text and byte modes read the same bytes here.
    long fileSize = 0;
    FILE* file = openRegularFile(fullPathForFilename(filename), fileSize);
    if (!file)
        return nullptr;

    // One spare byte keeps an empty file's buffer a real allocation.
    auto* buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(fileSize) + 1));
    if (buffer) {
        const size_t readSize = std::fread(buffer, 1, static_cast<size_t>(fileSize), file);
        if (size)
            *size = static_cast<ssize_t>(readSize);
    }
    std::fclose(file);
    return buffer;
}

}  // namespace kite
