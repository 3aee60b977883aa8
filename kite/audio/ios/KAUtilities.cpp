/*
 * Turns relative resource paths into the main bundle's full paths and leaves absolute paths alone.
 */
#include "kite/audio/ios/KAUtilities.h"

#include "host/Bundle.h"

namespace kite::audio::ios {

std::string KAUtilities::fullPathFromRelativePath(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    const size_t slash = path.rfind('/');
    // For "sfx/hit.wav" the name is "hit.wav" and the directory is "sfx"; a path with no slash is
    // looked up with an empty directory.
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string found = host::Bundle::main().pathForResource(name, directory);
    return found.empty() ? path : found;
}

}  // namespace kite::audio::ios
