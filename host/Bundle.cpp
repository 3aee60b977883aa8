/*
 * Finds the read-only resource folder and the per-user data and cache folders from the
 * environment. Small path helpers add trailing slashes, make relative paths absolute against the
 * working directory and create missing folders. Bundle::main picks the override variable, then a
 * resources folder beside the executable, then a relative resources folder. The constructor makes
 * that path absolute with a trailing slash, and pathForResource builds on it and checks the result
 * with stat.
 */
#include "host/Bundle.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace host {

namespace {

std::string withTrailingSlash(std::string path)
{
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

std::string absolute(const std::string& path)
{
    // Returned unchanged when empty or already absolute, or when the working directory cannot be
    // read.
    if (path.empty() || path[0] == '/')
        return path;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd))
        return path;
    return withTrailingSlash(cwd) + path;
}

bool isDirectory(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string executableDirectory()
{
    char buffer[PATH_MAX];
    // One byte is held back because readlink writes no terminator; the returned length builds the
    // string instead.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    std::string path(buffer, static_cast<size_t>(length));
    // For /opt/app/kite this keeps /opt/app/. With no slash, rfind's npos plus one wraps to 0 and
    // gives the empty text.
    return path.substr(0, path.rfind('/') + 1);
}

std::string homeDirectory()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    // Reached when HOME is unset or empty: the user's entry in the password database supplies the
    // folder.
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are to be
// ignored), else the fallback under the home folder.
std::string xdgDirectory(const char* variable, const char* fallbackUnderHome)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return withTrailingSlash(value);
    return withTrailingSlash(homeDirectory()) + fallbackUnderHome;
}

// mkdir -p with the usual permissions; true when the folder exists afterwards.
bool makeDirectories(const std::string& path)
{
    // The search starts at 1 so the leading slash makes no empty prefix. For /a/b/ it creates /a,
    // then /a/b. A last part with no slash after it is never created, so it must already exist for
    // true.
    for (size_t end = path.find('/', 1); end != std::string::npos; end = path.find('/', end + 1)) {
        const std::string prefix = path.substr(0, end);
        if (mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return isDirectory(path);
}

}  // namespace

Bundle Bundle::main()
{
    const char* overridden = std::getenv("KITE_BUNDLE_PATH");
    if (overridden && *overridden)
        return Bundle(overridden);
    const std::string besideExecutable = executableDirectory() + "resources";
    if (isDirectory(besideExecutable))
        return Bundle(besideExecutable);
    return Bundle("resources");
}

Bundle::Bundle(std::string resourcePath) : _resourcePath(withTrailingSlash(absolute(resourcePath))) {}

std::string Bundle::pathForResource(const std::string& file, const std::string& directory) const
{
    if (file.empty())
        return {};
    std::string path = _resourcePath;
    if (!directory.empty())
        path += withTrailingSlash(directory);
    path += file;
    // Names only existing paths: a missing file gives the empty text rather than a path to
    // nothing.
    return pathExists(path) ? path : std::string();
}

std::string writableDirectory()
{
    const std::string path = xdgDirectory("XDG_DATA_HOME", ".local/share/") + "kite/";
    // The outcome is not checked; the path is returned even when the folder could not be made.
    makeDirectories(path);
    return path;
}

std::string cachesDirectory()
{
    return xdgDirectory("XDG_CACHE_HOME", ".cache/") + "kite/";
}

bool pathExists(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

}  // namespace host
