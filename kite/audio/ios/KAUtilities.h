#pragma once

#include <string>

namespace kite::audio::ios {

class KAUtilities {
public:
    // An absolute path as it is; otherwise the bundle's file of that relative path, or the path
    // unchanged when the bundle has none.
    static std::string fullPathFromRelativePath(const std::string& path);
};

}  // namespace kite::audio::ios
