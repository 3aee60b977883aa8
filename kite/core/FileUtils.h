#pragma once

#include <ftw.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kite/core/Data.h"
#include "kite/core/Value.h"

namespace kite {

// Resolves resource names to full paths and reads, tests and writes files. A relative name is tried
// under every search path combined with every resolution directory, after an optional renaming
// through the lookup dictionary; found paths are cached under the requested name. The platform part
// (FileUtilsApple) supplies the bundle lookup, the existence test, the writable folder and property
// lists. One process-wide instance; main thread only.
class FileUtils {
public:
    // Creates the platform instance on first use; null when it cannot be made or initialised.
    static FileUtils* getInstance();
    static void destroyInstance();

    virtual ~FileUtils();

    virtual void purgeCachedEntries();

    // Text mode, cut at the first zero byte; empty when the file gives no bytes.
    virtual std::string getStringFromFile(const std::string& filename);
    // The whole file; empty when the name is empty, the file cannot be opened or is empty. Only
    // regular files are read: a folder, a FIFO or a device gives empty data at once.
    virtual Data getDataFromFile(const std::string& filename);
    // The same for a full path taken as it is: no search, no cache, no instance. Safe on any thread.
    static Data getDataFromFullPath(const std::string& fullPath);
    // A malloc'd copy of the whole file (the caller frees it) with its size; null with size 0 when
    // the file cannot be opened or the buffer cannot be allocated.
    virtual unsigned char* getFileData(const std::string& filename, const char* mode, ssize_t* size);
    // One entry of a zip archive, malloc'd; null with size 0 on any failure.
    virtual unsigned char* getFileDataFromZip(const std::string& zipFilePath, const std::string& filename,
                                              ssize_t* size);

    // The full path of a resource name, or the name unchanged when it is not found.
    virtual std::string fullPathForFilename(const std::string& filename);
    // True when name resolves to a file that exists. Otherwise false, and the first time for that
    // name the log says which kind of file (what: "image", "sprite sheet", ...) was not found and
    // which search paths were tried.
    bool findOrReport(const char* what, const std::string& name);
    // The folders a relative name is looked for in, quoted and in order, for messages.
    std::string describeSearch() const;

    // Reads a property list {"metadata": {"version": 1}, "filenames": {name: replacement}} and makes
    // its "filenames" the lookup dictionary; a missing, malformed or wrong-version file changes nothing.
    virtual void loadFilenameLookupDictionaryFromFile(const std::string& filename);
    virtual void setFilenameLookupDictionary(const ValueMap& filenameLookupDict);

    // The folder of relativeFile (up to its last "/") followed by the looked-up name; no search.
    virtual std::string fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile);

    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    // Keeps the cache: names resolved earlier keep their paths.
    virtual void addSearchResolutionsOrder(const std::string& order, bool front = false);
    virtual const std::vector<std::string>& getSearchResolutionsOrder() const;
    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    virtual const std::vector<std::string>& getSearchPaths() const;
    // Every name resolved so far with the full path found for it.
    const std::unordered_map<std::string, std::string>& getFullPathCache() const { return _fullPathCache; }

    // The folder where the application may write; ends with "/".
    virtual std::string getWritablePath() const = 0;

    // The process-wide missing-file notice flag (default true). Probing readers clear it around their
    // attempts; nothing here reads it beyond answering.
    virtual void setPopupNotify(bool notify);
    virtual bool isPopupNotify() const;

    // Property lists; here they give empty results and false, the platform part reads and writes.
    virtual ValueMap getValueMapFromFile(const std::string& filename);
    virtual ValueMap getValueMapFromData(const char* filedata, int filesize);
    virtual bool writeToFile(const ValueMap& dict, const std::string& fullPath);
    virtual ValueVector getValueVectorFromFile(const std::string& filename);

    virtual bool isFileExist(const std::string& filename);
    virtual bool isAbsolutePath(const std::string& path) const;
    virtual bool isDirectoryExist(const std::string& dirPath);

    // Creates every missing folder along the path (separators "/" and "\").
    virtual bool createDirectory(const std::string& dirPath);
    // Removes the folder and everything in it; the path must end with "/".
    virtual bool removeDirectory(const std::string& dirPath);
    virtual bool removeFile(const std::string& filepath);
    // Renames path + oldname to path + name; the texts are joined as they are.
    virtual bool renameFile(const std::string& path, const std::string& oldname, const std::string& name);
    // Size in bytes; 0 for a relative name that is not found, -1 when the file cannot be examined.
    virtual long getFileSize(const std::string& filepath);

    // Adds the default resource root to the search paths and the empty resolution directory.
    virtual bool init();

    // The lookup dictionary's replacement for the name, or the name itself.
    virtual std::string getNewFilename(const std::string& filename) const;

    virtual bool isFileExistInternal(const std::string& filePath) const = 0;
    virtual bool isDirectoryExistInternal(const std::string& dirPath) const;

    // One candidate: searchPath + the name's folder + resolutionDirectory, then the file part.
    virtual std::string getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                           const std::string& searchPath);
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& directory, const std::string& filename);

    // An absolute name unchanged; otherwise its full path, or the empty text when it is not found.
    virtual std::string searchFullPathForFilename(const std::string& filename);

protected:
    FileUtils();

    // The whole file in text mode (with a terminator past the reported size) or byte mode.
    Data getData(const std::string& filename, bool forString);
    static Data readFile(const std::string& fullPath, bool forString);

    ValueMap _filenameLookupDict;
    std::vector<std::string> _searchResolutionsOrderArray;
    std::vector<std::string> _searchPathArray;
    std::string _defaultResRootPath;
    std::unordered_map<std::string, std::string> _fullPathCache;
    // Names already reported missing, so that a missing file is reported once.
    std::unordered_set<std::string> _reportedMissing;

private:
    static int removeDirectoryEntry(const char* path, const struct stat* info, int type, FTW* walk);
};

}  // namespace kite
