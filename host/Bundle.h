#pragma once

#include <string>

namespace host {

// The application's read-only resource folder. It is the KITE_BUNDLE_PATH folder when that variable
// is set, else the resources/ folder beside the executable, else resources/ in the working directory.
class Bundle {
public:
    // The bundle of this process, located once per call from the environment.
    static Bundle main();
    explicit Bundle(std::string resourcePath);

    // Absolute path of the resource folder, ending with "/".
    const std::string& resourcePath() const { return _resourcePath; }

    // Full path of the resource named file in the subfolder directory (relative to the resource
    // folder; empty means the folder itself), or the empty text when no such file or folder exists.
    std::string pathForResource(const std::string& file, const std::string& directory) const;

private:
    std::string _resourcePath;
};

// The application's private data folder ($XDG_DATA_HOME/kite/, else ~/.local/share/kite/), created
// on demand; ends with "/". Settings and saved files live here.
std::string writableDirectory();

// The application's cache folder ($XDG_CACHE_HOME/kite/, else ~/.cache/kite/), not created; ends
// with "/". Only the old settings file is looked for there.
std::string cachesDirectory();

// True when something (file or folder) exists at the path.
bool pathExists(const std::string& path);

}  // namespace host
