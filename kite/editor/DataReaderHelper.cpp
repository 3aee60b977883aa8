/*
 * Keeps one shared reader and sends each armature export file to the parser for its format.
 * addDataFromFile skips any path already in _loadedFiles, chooses the format from the extension
 * and reads the bytes under _fileReadMutex. It then builds a DataParseContext and passes the
 * content to the JSON, XML or packed decoder. removeConfigFile removes a path so that it can be
 * read again.
 */
#include "kite/editor/DataReaderHelper.h"

#include "kite/core/FileUtils.h"
#include "kite/core/Log.h"
#include "kite/editor/ArmatureDataManager.h"

#include <cstdlib>
#include <new>

namespace kite::editor {

namespace {

DataReaderHelper* sharedReader = nullptr;

}  // namespace

DataReaderHelper* DataReaderHelper::getInstance()
{
    // The reader is created on first use; if allocation fails the pointer stays null, so callers
    // must check for null and the next call tries again.
    if (!sharedReader)
        sharedReader = new (std::nothrow) DataReaderHelper();
    return sharedReader;
}

DataReaderHelper::~DataReaderHelper()
{
    // Only the shared instance clears the pointer.
    if (sharedReader == this)
        sharedReader = nullptr;
}

void DataReaderHelper::addDataFromFile(const std::string& filePath)
{
    for (const std::string& loaded : _loadedFiles) {
        if (loaded == filePath)
            return;
    }
    // Recorded before reading: a file that fails is not tried again until it is forgotten.
    _loadedFiles.push_back(filePath);

    const size_t slash = filePath.find_last_of('/');
    const size_t dot = filePath.find_last_of('.');
    // A dot counts only when it comes after the last slash, so "v1.2/hero" has no extension. The
    // match below is case-sensitive.
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string extension = hasExtension ? filePath.substr(dot) : std::string();
    const bool isJson = extension == ".json" || extension == ".ExportJson";
    const bool isXml = extension == ".xml";
    const bool isPacked = extension == ".csb";
    if (!isJson && !isXml && !isPacked) {
        log("Armature: cannot read \"%s\": %s", filePath.c_str(),
            extension.empty() ? "the name has no extension" : "the format is not read here");
        return;
    }

    std::string content;
    {
        std::lock_guard<std::mutex> lock(_fileReadMutex);
        ssize_t size = 0;
        // The packed form is read in binary mode; the buffer is copied into content and freed
        // while the lock is still held.
        unsigned char* bytes = FileUtils::getInstance()->getFileData(filePath, isPacked ? "rb" : "r", &size);
        if (bytes) {
            content.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
            std::free(bytes);
        } else {
            log("Armature: cannot read \"%s\" (looked for \"%s\")", filePath.c_str(),
                FileUtils::getInstance()->fullPathForFilename(filePath).c_str());
            return;
        }
    }

    DataParseContext context;
    context.filename = filePath;
    // For "res/hero.json" the base is "res/"; a bare name gives an empty base.
    context.baseFilePath = slash == std::string::npos ? std::string() : filePath.substr(0, slash + 1);
    if (isJson)
        addDataFromJsonCache(content, &context);
    else if (isXml)
        addDataFromCache(content, &context);
    else
        addDataFromBinaryCache(reinterpret_cast<const unsigned char*>(content.data()), content.size(), &context);
}

void DataReaderHelper::removeConfigFile(const std::string& filePath)
{
    for (auto it = _loadedFiles.rbegin(); it != _loadedFiles.rend(); ++it) {
        if (*it == filePath) {
            // base() of a reverse iterator points one past its element, so std::next(it).base() is
            // the match itself; only the last matching entry is removed.
            _loadedFiles.erase(std::next(it).base());
            return;
        }
    }
}

}  // namespace kite::editor
