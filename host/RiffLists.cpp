#include "host/RiffLists.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace host {
namespace {

constexpr uint64_t kChunkHeaderBytes = 8;

struct ChunkHeader {
    char name[4];
    uint32_t size;
};

bool readChunkHeader(std::ifstream& file, uint64_t offset, ChunkHeader& header)
{
    unsigned char bytes[kChunkHeaderBytes];
    file.seekg(static_cast<std::streamoff>(offset));
    if (!file.read(reinterpret_cast<char*>(bytes), sizeof(bytes)))
        return false;
    std::memcpy(header.name, bytes, 4);
    header.size = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 | uint32_t(bytes[7]) << 24;
    return true;
}

bool isFourCharacterName(const char* name)
{
    return std::all_of(name, name + 4, [](char c) { return c >= 0x20 && c <= 0x7e; });
}

// The offset of the chunk after the one at offset (chunks are padded to an even size).
uint64_t nextChunk(uint64_t offset, const ChunkHeader& header)
{
    return offset + kChunkHeaderBytes + header.size + (header.size & 1);
}

// The sub-chunks of a LIST, from after its type to its end (or the file's).
bool listIsWellFormed(std::ifstream& file, uint64_t begin, uint64_t end)
{
    ChunkHeader header;
    for (uint64_t offset = begin + 4; offset + kChunkHeaderBytes <= end; offset = nextChunk(offset, header)) {
        if (!readChunkHeader(file, offset, header))
            return true;
        if (!isFourCharacterName(header.name))
            return false;
    }
    return true;
}

}  // namespace

bool riffListsAreWellFormed(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = file.tellg();
    char form[12];
    if (!file || size < 12 || !file.seekg(0) || !file.read(form, sizeof(form)) || std::memcmp(form, "RIFF", 4) != 0
        || std::memcmp(form + 8, "WAVE", 4) != 0)
        return true;
    const uint64_t fileSize = static_cast<uint64_t>(size);
    ChunkHeader header;
    for (uint64_t offset = 12; offset + kChunkHeaderBytes <= fileSize; offset = nextChunk(offset, header)) {
        if (!readChunkHeader(file, offset, header))
            return true;
        const uint64_t end = std::min(offset + kChunkHeaderBytes + header.size, fileSize);
        if (std::memcmp(header.name, "LIST", 4) == 0 && !listIsWellFormed(file, offset + kChunkHeaderBytes, end))
            return false;
    }
    return true;
}

}  // namespace host
