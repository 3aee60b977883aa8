#include "host/RiffLists.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace host {
namespace {

constexpr uint64_t kChunkHeaderBytes = 8;
constexpr uint64_t kFirstChunk = 12;
// libsndfile reads this much of an RF64 file's ds64 chunk whatever size the chunk gives itself.
constexpr uint64_t kDs64ReadBytes = 28;

bool readAt(int file, uint64_t offset, unsigned char* bytes, size_t size)
{
    return pread(file, bytes, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

uint32_t read32(const unsigned char* bytes, bool bigEndian)
{
    if (bigEndian)
        return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
    return uint32_t(bytes[3]) << 24 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[1]) << 8 | bytes[0];
}

bool namesAChunk(const unsigned char* name)
{
    return std::all_of(name, name + 4, [](unsigned char c) { return c >= 0x20 && c <= 0x7e; });
}

}  // namespace

std::vector<uint64_t> riffListOffsets(int file, uint64_t fileSize)
{
    std::vector<uint64_t> lists;
    unsigned char form[kFirstChunk];
    if (!readAt(file, 0, form, sizeof(form)) || memcmp(form + 8, "WAVE", 4) != 0)
        return lists;
    const bool bigEndian = memcmp(form, "RIFX", 4) == 0;
    const bool rf64 = memcmp(form, "RF64", 4) == 0;
    if (!bigEndian && !rf64 && memcmp(form, "RIFF", 4) != 0)
        return lists;

    // An RF64 file's data size is in its ds64 chunk; once one is read, the data chunk's own size is
    // not used.
    bool haveDs64 = false;
    uint64_t ds64DataSize = 0;
    unsigned char header[kChunkHeaderBytes];
    for (uint64_t offset = kFirstChunk; offset + kChunkHeaderBytes <= fileSize;) {
        if (!readAt(file, offset, header, sizeof(header)) || !namesAChunk(header))
            break;
        uint64_t size = read32(header + 4, bigEndian);
        if (memcmp(header, "LIST", 4) == 0 || memcmp(header, "INFO", 4) == 0)
            lists.push_back(offset);
        if (rf64 && memcmp(header, "ds64", 4) == 0) {
            unsigned char dataSize[8];
            if (readAt(file, offset + kChunkHeaderBytes + 8, dataSize, sizeof(dataSize))) {
                haveDs64 = true;
                ds64DataSize = uint64_t(read32(dataSize + 4, false)) << 32 | read32(dataSize, false);
            }
            size = std::max(size, kDs64ReadBytes);
        } else if (rf64 && haveDs64 && memcmp(header, "data", 4) == 0) {
            size = ds64DataSize;
        }
        // A chunk that runs past the end of the file is the last one (its size may be any 64 bits).
        if (size > fileSize - offset - kChunkHeaderBytes)
            break;
        offset += kChunkHeaderBytes + size + (size & 1);
    }
    return lists;
}

}  // namespace host
