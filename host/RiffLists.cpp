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

// The file's bytes through a buffer of kRiffWalkStepBytes: a walk over many small chunks takes a
// system call per step, not per chunk header.
class BufferedFile {
public:
    explicit BufferedFile(int file) : _file(file) { }

    // The size bytes at offset, or null when the file ends before them.
    const unsigned char* at(uint64_t offset, size_t size)
    {
        if (offset < _start || offset - _start + size > _filled) {
            _bytes.resize(kRiffWalkStepBytes);
            const ssize_t got = pread(_file, _bytes.data(), _bytes.size(), static_cast<off_t>(offset));
            _start = offset;
            _filled = got > 0 ? static_cast<size_t>(got) : 0;
            if (size > _filled)
                return nullptr;
        }
        return _bytes.data() + (offset - _start);
    }

private:
    int _file;
    std::vector<unsigned char> _bytes;
    uint64_t _start = 0;
    size_t _filled = 0;
};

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
    BufferedFile bytes(file);
    const unsigned char* form = bytes.at(0, kFirstChunk);
    if (!form || memcmp(form + 8, "WAVE", 4) != 0)
        return lists;
    const bool bigEndian = memcmp(form, "RIFX", 4) == 0;
    const bool rf64 = memcmp(form, "RF64", 4) == 0;
    if (!bigEndian && !rf64 && memcmp(form, "RIFF", 4) != 0)
        return lists;

    // An RF64 file's data size is in its ds64 chunk; once one is read, the data chunk's own size is
    // not used.
    bool haveDs64 = false;
    uint64_t ds64DataSize = 0;
    for (uint64_t offset = kFirstChunk; offset + kChunkHeaderBytes <= fileSize;) {
        const unsigned char* header = bytes.at(offset, kChunkHeaderBytes);
        if (!header || !namesAChunk(header))
            break;
        // Kept apart from the buffer, which the ds64 read below may refill.
        char name[4];
        memcpy(name, header, sizeof(name));
        uint64_t size = read32(header + 4, bigEndian);
        if (memcmp(name, "LIST", 4) == 0 || memcmp(name, "INFO", 4) == 0)
            lists.push_back(offset);
        if (rf64 && memcmp(name, "ds64", 4) == 0) {
            if (const unsigned char* dataSize = bytes.at(offset + kChunkHeaderBytes + 8, 8)) {
                haveDs64 = true;
                ds64DataSize = uint64_t(read32(dataSize + 4, false)) << 32 | read32(dataSize, false);
            }
            size = std::max(size, kDs64ReadBytes);
        } else if (rf64 && haveDs64 && memcmp(name, "data", 4) == 0) {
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
