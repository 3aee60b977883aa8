/*
 * Resolves file names on the device: a name starting with "/" is checked directly in the file
 * system, and any other name is looked up through the application bundle. The main-bundle handle
 * is taken once at construction and reused for every lookup.
 */
#include "kite/core/FileUtilsApple.h"

namespace kite {

FileUtilsApple::FileUtilsApple() : bundle(host::Bundle::main()) {}

FileUtilsApple::~FileUtilsApple() = default;

std::string FileUtilsApple::getWritablePath() const
{
    return host::writableDirectory();
}

bool FileUtilsApple::isFileExistInternal(const std::string& filePath) const
{
    if (filePath.empty())
        return false;
    if (filePath[0] == '/')
        return host::pathExists(filePath);
    // The name is split at its last slash, which stays with the folder: "a/b/c.png" is looked up
    // as "c.png" in "a/b/".
    const size_t slash = filePath.rfind('/');
    if (slash == std::string::npos)
        return !bundle.pathForResource(filePath, "").empty();
    return !bundle.pathForResource(filePath.substr(slash + 1), filePath.substr(0, slash + 1)).empty();
}

std::string FileUtilsApple::getFullPathForDirectoryAndFilename(const std::string& directory,
                                                               const std::string& filename)
{
    // An empty directory goes to the bundle.
    if (!directory.empty() && directory[0] == '/') {
        const std::string path = directory + filename;
        return host::pathExists(path) ? path : "";
    }
    return bundle.pathForResource(filename, directory);
}

}  // namespace kite
