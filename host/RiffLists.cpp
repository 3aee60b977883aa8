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

RiffLists::RiffLists(int file, uint64_t fileSize) : _file(file), _fileSize(fileSize), _next(kFirstChunk)
{
    const unsigned char* form = bytesAt(0, kFirstChunk);
    if (!form || memcmp(form + 8, "WAVE", 4) != 0) {
        endWalk();
        return;
    }
    _bigEndian = memcmp(form, "RIFX", 4) == 0;
    _rf64 = memcmp(form, "RF64", 4) == 0;
    if (!_bigEndian && !_rf64 && memcmp(form, "RIFF", 4) != 0)
        endWalk();
}

bool RiffLists::empty()
{
    while (_lists.empty() && step()) { }
    return _lists.empty();
}

const std::vector<uint64_t>& RiffLists::startingBefore(uint64_t end)
{
    while (_next < end && step()) { }
    return _lists;
}

bool RiffLists::step()
{
    if (_ended)
        return false;
    const uint64_t offset = _next;
    const unsigned char* header
        = offset + kChunkHeaderBytes <= _fileSize ? bytesAt(offset, kChunkHeaderBytes) : nullptr;
    if (!header || !namesAChunk(header)) {
        endWalk();
        return false;
    }
    // Kept apart from the buffer, which the ds64 read below may refill.
    char name[4];
    memcpy(name, header, sizeof(name));
    uint64_t size = read32(header + 4, _bigEndian);
    if (memcmp(name, "LIST", 4) == 0 || memcmp(name, "INFO", 4) == 0)
        _lists.push_back(offset);
    if (_rf64 && memcmp(name, "ds64", 4) == 0) {
        if (const unsigned char* dataSize = bytesAt(offset + kChunkHeaderBytes + 8, 8)) {
            _haveDs64 = true;
            _ds64DataSize = uint64_t(read32(dataSize + 4, false)) << 32 | read32(dataSize, false);
        }
        size = std::max(size, kDs64ReadBytes);
    } else if (_rf64 && _haveDs64 && memcmp(name, "data", 4) == 0) {
        size = _ds64DataSize;
    }
    // A chunk that runs past the end of the file is the last one (its size may be any 64 bits).
    if (size > _fileSize - offset - kChunkHeaderBytes) {
        endWalk();
        return false;
    }
    _next = offset + kChunkHeaderBytes + size + (size & 1);
    return true;
}

void RiffLists::endWalk()
{
    _ended = true;
    _buffer = {};
}

const unsigned char* RiffLists::bytesAt(uint64_t offset, size_t size)
{
    // A step from the first byte the buffer does not hold: a system call per step, not per header.
    if (offset < _bufferStart || offset - _bufferStart + size > _buffered) {
        _buffer.resize(kRiffWalkStepBytes);
        const ssize_t got = pread(_file, _buffer.data(), _buffer.size(), static_cast<off_t>(offset));
        _bufferStart = offset;
        _buffered = got > 0 ? static_cast<size_t>(got) : 0;
        if (size > _buffered)
            return nullptr;
    }
    return _buffer.data() + (offset - _bufferStart);
}

}  // namespace host
