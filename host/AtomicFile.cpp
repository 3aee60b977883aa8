/*
 * Writes through a temporary file that is then renamed, and cleans up temporaries that killed
 * writers left. replaceFileAtomically builds the temporary's name from path, its own process id
 * and a mkstemp pattern. removeStaleTemporaries reads that same shape back through temporaryWriter
 * to learn the writer's id, and deletes a file only when that process is gone. Both go through
 * folderOf and temporaryPrefix, so the written and the parsed name shapes change together.
 */
#include "host/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace host {

namespace {

// Loops because write may take fewer bytes than asked; an interrupted call (EINTR) is retried, and
// any other error fails with errno left by write.
bool writeAll(int fd, const unsigned char* bytes, size_t size)
{
    while (size > 0) {
        ssize_t written = write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // Examples: "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".".
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string temporaryPrefix(const std::string& path)
{
    return path + ".tmp.";
}

bool isProcessRunning(pid_t pid)
{
    // EPERM: it runs, under another user.
    return kill(pid, 0) == 0 || errno == EPERM;
}

// The writer's process id when name is one of the temporaries written for prefix (see
// replaceFileAtomically), else 0.
pid_t temporaryWriter(const std::string& name, const std::string& prefix)
{
    constexpr size_t kRandomLength = 6;
    // The shortest match is the prefix, one digit, a dot and six characters: with prefix
    // "save.tmp." the name "save.tmp.7.Ab3xYz" passes, the dot sits at index 10 and the writer is
    // 7.
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() < prefix.size() + 2 + kRandomLength)
        return 0;
    const size_t dot = name.size() - kRandomLength - 1;
    if (name[dot] != '.')
        return 0;
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    const auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    if (!std::all_of(name.begin() + prefix.size(), name.begin() + dot, digit) ||
        !std::all_of(name.begin() + dot + 1, name.end(), alnum))
        return 0;
    const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
    // Ids that are zero, negative or too large for pid_t read as no writer, so such names are
    // never removed.
    return pid > 0 && pid == static_cast<pid_t>(pid) ? static_cast<pid_t>(pid) : 0;
}

}  // namespace

bool replaceFileAtomically(const std::string& path, const void* bytes, size_t size)
{
    if (path.empty() || path.back() == '/')
        return false;
    const std::string pattern = temporaryPrefix(path) + std::to_string(getpid()) + ".XXXXXX";
    // mkstemp rewrites the trailing XXXXXX in place, so the pattern is copied into a writable,
    // zero-terminated buffer first.
    std::vector<char> temporary(pattern.c_str(), pattern.c_str() + pattern.size() + 1);
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return false;
    // mkstemp creates the file readable by its owner only, so fchmod gives it ordinary 0644
    // rights; fsync puts the bytes on the disk before the rename can make them visible.
    const bool written = fchmod(fd, 0644) == 0 &&
                         writeAll(fd, static_cast<const unsigned char*>(bytes), size) &&
                         fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(temporary.data(), path.c_str()) != 0) {
        // errno is saved across unlink so that the caller sees the cause of the failed step rather
        // than unlink's.
        const int error = errno;
        unlink(temporary.data());
        errno = error;
        return false;
    }
    // The rename itself only lasts once the folder's entry is on the disk.
    const int folderFd = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    // A folder that cannot be opened or synced does not fail the call: the file has already been
    // replaced.
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return true;
}

void removeStaleTemporaries(const std::string& path)
{
    const std::string folder = folderOf(path) + "/";
    const size_t slash = path.rfind('/');
    // Entries are matched by bare name, so the prefix is built from the file part of path alone.
    const std::string prefix = temporaryPrefix(slash == std::string::npos ? path : path.substr(slash + 1));
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return;
    while (const dirent* entry = readdir(directory)) {
        // Entries that are not temporaries of this path, "." and ".." among them, give 0 and are
        // skipped.
        const pid_t writer = temporaryWriter(entry->d_name, prefix);
        // A running writer may be between writing its temporary and renaming it.
        if (writer > 0 && !isProcessRunning(writer))
            unlink((folder + entry->d_name).c_str());
    }
    closedir(directory);
}

}  // namespace host
