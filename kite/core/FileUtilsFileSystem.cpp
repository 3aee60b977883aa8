// Existence tests and changes to files and folders.
#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "kite/core/FileUtils.h"
#include "kite/core/Log.h"

namespace kite {

namespace {

// The most directories nftw may hold open at once during one removal walk.
constexpr int kMaxOpenDescriptors = 64;

// True only when the path opens as a directory; the handle is closed at once.
bool canOpenDirectory(const std::string& path)
{
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return false;
    closedir(dir);
    return true;
}

// The path split after every separator, each part keeping its separator: /a/b gives /, a/ and b.
std::vector<std::string> pathComponents(const std::string& path)
{
    std::vector<std::string> components;
    size_t start = 0;
    for (size_t found = path.find_first_of("/\\"); found != std::string::npos;
         found = path.find_first_of("/\\", start)) {
        components.push_back(path.substr(start, found - start + 1));
        start = found + 1;
    }
    // A last part without a separator is kept; a path ending in "/" adds no empty part. A
    // backslash also splits.
    if (start < path.size())
        components.push_back(path.substr(start));
    return components;
}

}  // namespace

// A relative name exists when the search paths resolve it to a full path.
bool FileUtils::isFileExist(const std::string& filename)
{
    if (isAbsolutePath(filename))
        return isFileExistInternal(filename);
    return !searchFullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExistInternal(const std::string& dirPath) const
{
    struct stat info;
    return stat(dirPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileUtils::isDirectoryExist(const std::string& dirPath)
{
    if (isAbsolutePath(dirPath))
        return isDirectoryExistInternal(dirPath);

    // A cached hit is still checked on disk, so a folder removed since then reports false, though
    // its entry stays in the cache.
    auto cached = _fullPathCache.find(dirPath);
    if (cached != _fullPathCache.end())
        return isDirectoryExistInternal(cached->second);

    // The resolution folder goes inside the named folder: Music + x2/ is Music/x2/.
    const bool needsSeparator = !dirPath.empty() && dirPath.back() != '/';
    // Search paths are tried in the outer loop and resolutions in the inner one, and the first
    // folder found wins. With "res/", "Music" and "x2/" the candidate is "res/Music/x2/"; with an
    // empty resolution it is "res/Music".
    for (const std::string& searchPath : _searchPathArray) {
        for (const std::string& resolution : _searchResolutionsOrderArray) {
            const std::string candidate =
                searchPath + dirPath + (needsSeparator && !resolution.empty() ? "/" : "") + resolution;
            if (isDirectoryExistInternal(candidate)) {
                _fullPathCache.emplace(dirPath, candidate);
                return true;
            }
        }
    }
    return false;
}

bool FileUtils::createDirectory(const std::string& dirPath)
{
    if (isDirectoryExist(dirPath))
        return true;

    std::string prefix;
    // Each prefix is created when missing, with mode 0755: "/a/b" tries "/", then "/a/", then
    // "/a/b".
    for (const std::string& component : pathComponents(dirPath)) {
        prefix += component;
        if (canOpenDirectory(prefix))
            continue;
        // Something else already there is only fine when it is a folder (made meanwhile).
        if (mkdir(prefix.c_str(), 0755) != 0 && !(errno == EEXIST && isDirectoryExistInternal(prefix)))
            return false;
    }
    return true;
}

int FileUtils::removeDirectoryEntry(const char* path, const struct stat* info, int type, FTW* walk)
{
    // Returning -1 stops nftw at the first entry that cannot be removed, leaving everything after
    // it in place.
    if (std::remove(path) != 0) {
        log("Fail to remove: %s ", path);
        return -1;
    }
    return 0;
}

bool FileUtils::removeDirectory(const std::string& dirPath)
{
    // Only a path ending in "/" is accepted; an empty path passes this test and goes on to nftw.
    if (!dirPath.empty() && dirPath.back() != '/')
        return false;
    // Contents before their folder; symbolic links are removed, never followed.
    return nftw(dirPath.c_str(), removeDirectoryEntry, kMaxOpenDescriptors, FTW_DEPTH | FTW_PHYS) == 0;
}

bool FileUtils::removeFile(const std::string& filepath)
{
    return std::remove(filepath.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& path, const std::string& oldname, const std::string& name)
{
    // The folder is joined by plain concatenation, so it must end with a separator: "dir/" +
    // "a.txt".
    return std::rename((path + oldname).c_str(), (path + name).c_str()) == 0;
}

long FileUtils::getFileSize(const std::string& filepath)
{
    std::string fullPath = filepath;
    if (!isAbsolutePath(filepath)) {
        fullPath = searchFullPathForFilename(filepath);
        // A relative name that cannot be found gives 0, while a failed stat gives -1.
        if (fullPath.empty())
            return 0;
    }
    struct stat info;
    if (stat(fullPath.c_str(), &info) != 0)
        return -1;
    return static_cast<long>(info.st_size);
}

}  // namespace kite
