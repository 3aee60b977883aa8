#pragma once

#include <optional>
#include <string>

#include "host/Bundle.h"
#include "host/PropertyList.h"
#include "kite/core/FileUtils.h"

namespace kite {

// The device's part of the file utilities: relative names are looked up in the application bundle,
// the writable folder is the application's data folder and property lists become values and back.
// Every other operation is the platform-neutral one, so the default resource root stays empty.
class FileUtilsApple : public FileUtils {
public:
    FileUtilsApple();
    ~FileUtilsApple() override;

    // The data folder, created when missing; ends with "/".
    std::string getWritablePath() const override;

    // Property lists: booleans read as BOOLEAN, reals as DOUBLE, integers as 32-bit INTEGER (the low 32
    // bits of a wider number), texts, arrays and dictionaries as STRING, VECTOR and MAP; dates and data
    // are left out. A missing, unreadable or malformed file, or a root of the other kind, gives an
    // empty result and one line saying why.
    ValueMap getValueMapFromFile(const std::string& filename) override;
    ValueMap getValueMapFromData(const char* filedata, int filesize) override;
    // Writes atomically to the path as given (no search); NONE, BYTE and INT_KEY_MAP values are
    // left out. False when the file cannot be written.
    bool writeToFile(const ValueMap& dict, const std::string& fullPath) override;
    ValueVector getValueVectorFromFile(const std::string& filename) override;

    // A relative path is looked up in the bundle; an absolute one in the file system.
    bool isFileExistInternal(const std::string& filePath) const override;
    // A directory starting with "/" is joined to the file as it is; any other is a bundle folder.
    std::string getFullPathForDirectoryAndFilename(const std::string& directory,
                                                   const std::string& filename) override;

private:
    std::optional<host::PlistObject> readPropertyListFile(const std::string& filename, host::PlistObject::Kind kind);

    host::Bundle bundle;
};

}  // namespace kite
