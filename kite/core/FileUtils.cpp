/*
 * Path resolution and resource search: a relative name is renamed through the lookup dictionary,
 * then tried under each search path (outer loop) and each resolution directory (inner loop), and
 * the first existing candidate is cached under the requested name. Changing the search paths,
 * resolution order or dictionary clears that cache. The platform subclass supplies the existence
 * test and property lists, and getInstance builds it once for the whole process.
 */
#include "kite/core/FileUtils.h"

#include <new>

#include "kite/core/FileUtilsApple.h"
#include "kite/core/Log.h"

namespace kite {

namespace {

FileUtils* s_sharedFileUtils = nullptr;
// Shared by every instance and left as it is by destroyInstance.
bool s_popupNotify = true;

std::string withTrailingSlash(std::string path)
{
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

}  // namespace

FileUtils* FileUtils::getInstance()
{
    if (!s_sharedFileUtils) {
        s_sharedFileUtils = new (std::nothrow) FileUtilsApple();
        // A failed init deletes the instance, so the next getInstance call tries again.
        if (s_sharedFileUtils && !s_sharedFileUtils->init()) {
            delete s_sharedFileUtils;
            s_sharedFileUtils = nullptr;
        }
    }
    return s_sharedFileUtils;
}

void FileUtils::destroyInstance()
{
    delete s_sharedFileUtils;
    s_sharedFileUtils = nullptr;
}

FileUtils::FileUtils() = default;

FileUtils::~FileUtils() = default;

bool FileUtils::init()
{
    // Pushes the root's value at this moment; changing _defaultResRootPath later does not update
    // this entry.
    _searchPathArray.push_back(_defaultResRootPath);
    _searchResolutionsOrderArray.push_back("");
    return true;
}

void FileUtils::purgeCachedEntries()
{
    _fullPathCache.clear();
    // Clearing the reported set too means a still-missing file is logged again on its next lookup.
    _reportedMissing.clear();
}

bool FileUtils::findOrReport(const char* what, const std::string& name)
{
    const std::string fullPath = fullPathForFilename(name);
    // For a relative name that was not found, fullPathForFilename returns it unchanged, so the
    // absolute test fails and the name counts as missing.
    if (!fullPath.empty() && isAbsolutePath(fullPath) && isFileExist(fullPath))
        return true;
    // insert reports false when the name is already there, so each missing name is logged once
    // until purgeCachedEntries.
    if (!_reportedMissing.insert(name).second)
        return false;
    if (isAbsolutePath(name))
        log("FileUtils: %s \"%s\" not found", what, name.c_str());
    else
        log("FileUtils: %s \"%s\" not found; searched %s", what, name.c_str(), describeSearch().c_str());
    return false;
}

std::string FileUtils::describeSearch() const
{
    // Relative search paths are folders of the bundle; the empty one is the bundle itself.
    std::string tried;
    for (const std::string& searchPath : _searchPathArray) {
        for (const std::string& resolution : _searchResolutionsOrderArray) {
            const std::string folder = searchPath + resolution;
            // Example: search path "res/" with resolutions "hd/" and "" gives "res/hd/", "res/";
            // an empty search path with the empty resolution shows as (bundle).
            tried += (tried.empty() ? "\"" : ", \"") + (folder.empty() ? "(bundle)" : folder) + "\"";
        }
    }
    return tried.empty() ? "nothing" : tried;
}

std::string FileUtils::fullPathForFilename(const std::string& filename)
{
    if (filename.empty())
        return "";
    if (isAbsolutePath(filename))
        return filename;

    // Keyed by the requested name, not the looked-up replacement.
    auto cached = _fullPathCache.find(filename);
    if (cached != _fullPathCache.end())
        return cached->second;

    const std::string newFilename = getNewFilename(filename);
    for (const std::string& searchPath : _searchPathArray) {
        for (const std::string& resolution : _searchResolutionsOrderArray) {
            // Example: "ui/button.png" with search path "/app/" and resolution "hd/" tries
            // "/app/ui/hd/button.png".
            std::string fullPath = getPathForFilename(newFilename, resolution, searchPath);
            if (!fullPath.empty()) {
                _fullPathCache.emplace(filename, fullPath);
                return fullPath;
            }
        }
    }
    // Misses are not cached: the file may appear later (a download, a written file).
    return filename;
}

std::string FileUtils::getNewFilename(const std::string& filename) const
{
    auto entry = _filenameLookupDict.find(filename);
    return entry == _filenameLookupDict.end() ? filename : entry->second.asString();
}

// Splits the name at its last "/" so that the resolution folder goes between the name's own folder
// and its file part.
std::string FileUtils::getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                          const std::string& searchPath)
{
    std::string file = filename;
    std::string filePath;
    const size_t slash = filename.rfind('/');
    if (slash != std::string::npos) {
        filePath = filename.substr(0, slash + 1);
        file = filename.substr(slash + 1);
    }
    return getFullPathForDirectoryAndFilename(searchPath + filePath + resolutionDirectory, file);
}

std::string FileUtils::getFullPathForDirectoryAndFilename(const std::string& directory, const std::string& filename)
{
    const std::string path = withTrailingSlash(directory) + filename;
    // The empty text marks a miss for the search loop.
    return isFileExistInternal(path) ? path : "";
}

std::string FileUtils::searchFullPathForFilename(const std::string& filename)
{
    if (isAbsolutePath(filename))
        return filename;
    std::string path = fullPathForFilename(filename);
    // A miss comes back as the name itself, which is turned into the empty text here.
    return path == filename ? "" : path;
}

std::string FileUtils::fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile)
{
    // Without a "/", rfind gives npos and npos + 1 wraps to 0, so only the looked-up name is
    // returned; "maps/level.tmx" with "tiles.png" gives "maps/tiles.png".
    return relativeFile.substr(0, relativeFile.rfind('/') + 1) + getNewFilename(filename);
}

// Only a leading "/" counts, so "C:\x" or "./x" are relative.
bool FileUtils::isAbsolutePath(const std::string& path) const
{
    return !path.empty() && path[0] == '/';
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder)
{
    _fullPathCache.clear();
    _searchResolutionsOrderArray.clear();
    bool hasEmpty = false;
    for (const std::string& order : searchResolutionsOrder) {
        hasEmpty = hasEmpty || order.empty();
        // An empty entry stays empty, since withTrailingSlash leaves it alone, so no "//" appears
        // in candidates.
        _searchResolutionsOrderArray.push_back(withTrailingSlash(order));
    }
    // Files without a resolution folder are always found as the last resort.
    if (!hasEmpty)
        _searchResolutionsOrderArray.push_back("");
}

void FileUtils::addSearchResolutionsOrder(const std::string& order, bool front)
{
    const std::string directory = withTrailingSlash(order);
    if (front)
        _searchResolutionsOrderArray.insert(_searchResolutionsOrderArray.begin(), directory);
    else
        _searchResolutionsOrderArray.push_back(directory);
}

const std::vector<std::string>& FileUtils::getSearchResolutionsOrder() const
{
    return _searchResolutionsOrderArray;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths)
{
    _fullPathCache.clear();
    _searchPathArray.clear();
    bool hasDefaultRoot = false;
    for (const std::string& entry : searchPaths) {
        // Example: with root "/bundle/", entries {"a", "/abs"} become {"/bundle/a/", "/abs/",
        // "/bundle/"}.
        const std::string path = withTrailingSlash(isAbsolutePath(entry) ? entry : _defaultResRootPath + entry);
        // An entry that resolves to the root itself counts as naming it, so the root is not added
        // twice.
        hasDefaultRoot = hasDefaultRoot || path == _defaultResRootPath;
        _searchPathArray.push_back(path);
    }
    // The resource root is always searched, last unless the list names it.
    if (!hasDefaultRoot)
        _searchPathArray.push_back(_defaultResRootPath);
}

const std::vector<std::string>& FileUtils::getSearchPaths() const
{
    return _searchPathArray;
}

void FileUtils::setFilenameLookupDictionary(const ValueMap& filenameLookupDict)
{
    // Cached paths were found under the old renames, so they are dropped.
    _fullPathCache.clear();
    _filenameLookupDict = filenameLookupDict;
}

void FileUtils::loadFilenameLookupDictionaryFromFile(const std::string& filename)
{
    const std::string fullPath = fullPathForFilename(filename);
    // A missing file comes back as its name unchanged, so only an empty name stops here; the
    // property-list read below then gives an empty map.
    if (fullPath.empty())
        return;
    ValueMap dict = getValueMapFromFile(fullPath);
    if (dict.empty())
        return;
    auto metadata = dict.find("metadata");
    if (metadata == dict.end() || metadata->second.getType() != Value::Type::MAP)
        return;
    const ValueMap& metadataMap = metadata->second.asValueMap();
    auto version = metadataMap.find("version");
    // asInt must give exactly 1; any other version leaves the current dictionary in place.
    if (version == metadataMap.end() || version->second.asInt() != 1)
        return;
    auto filenames = dict.find("filenames");
    if (filenames == dict.end() || filenames->second.getType() != Value::Type::MAP)
        return;
    setFilenameLookupDictionary(filenames->second.asValueMap());
}

void FileUtils::setPopupNotify(bool notify)
{
    s_popupNotify = notify;
}

bool FileUtils::isPopupNotify() const
{
    return s_popupNotify;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename)
{
    // Empty here; reading happens only in a subclass that overrides this.
    return ValueMap();
}

ValueMap FileUtils::getValueMapFromData(const char* filedata, int filesize)
{
    return ValueMap();
}

bool FileUtils::writeToFile(const ValueMap& dict, const std::string& fullPath)
{
    // Always fails here; writing happens only in an overriding subclass.
    return false;
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename)
{
    return ValueVector();
}

}  // namespace kite
