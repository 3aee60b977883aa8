// The console's upload: a file name, a blank, then the file's bytes as base64, written into the
// application's writable folder.

#include "kite/scene/Console.h"

#include "kite/core/Base64.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kite {

namespace {

// Characters no uploaded file name may hold: separators (which would leave the writable folder),
// wildcards, quotes and line breaks.
constexpr char kInvalidNameCharacters[] = ":/\\?%*<>\"|\r\n\t";
constexpr size_t kMaxNameLength = 511;

// Reads the name up to the first blank, the end of the stream or an error. False when the name holds
// a character it may not.
bool readFileName(int socket, std::string* name)
{
    for (size_t attempt = 0; attempt < kMaxNameLength; ++attempt) {
        char byte;
        const ssize_t received = recv(socket, &byte, 1, 0);
        if (received == 1) {
            if (std::memchr(kInvalidNameCharacters, byte, sizeof(kInvalidNameCharacters) - 1))
                return false;
            if (byte == ' ')
                break;
            name->push_back(byte);
        } else if (received == 0 || errno != EINTR) {
            break;
        }
    }
    return true;
}

}  // namespace

void Console::commandUpload(int socket, const std::string&)
{
    std::string name;
    if (!readFileName(socket, &name)) {
        sendFormatted(socket, "upload: invalid file name!\n");
        return;
    }
    FILE* file = std::fopen((_writablePath + name).c_str(), "wb");
    if (!file) {
        sendFormatted(socket, "can't create file!\n");
        return;
    }
    // Whole groups of four characters only: a shorter last group is dropped.
    for (;;) {
        char group[4] = { '=', '=', '=', '=' };
        bool more = false;
        readBytes(socket, group, sizeof(group), &more);
        if (!more)
            break;
        unsigned char* decoded = nullptr;
        const int length = base64Decode(reinterpret_cast<unsigned char*>(group), sizeof(group), &decoded);
        if (length > 0)
            std::fwrite(decoded, 1, static_cast<size_t>(length), file);
        std::free(decoded);
    }
    std::fclose(file);
}

}  // namespace kite
