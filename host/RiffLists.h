#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

// The walk below reads the file this many bytes at a time.
constexpr size_t kRiffWalkStepBytes = 16 * 1024;

// Where the LIST and INFO chunks of a WAVE file (RIFF, its big-endian form RIFX, or RF64) begin, in
// file order; none for any other file. The chunks are followed by their sizes from the first one,
// as libsndfile's parser follows them, up to the end of the file or to the first header that names
// no chunk (four printable characters), where that parser stops. The walk goes only as far as it is
// asked to: a file of millions of small chunks costs what is asked of it, not a read and a noted
// offset for every chunk.
class RiffLists {
public:
    // Of file, an open descriptor of a file of fileSize bytes, left open while this object is used.
    RiffLists(int file, uint64_t fileSize);

    // True when the file has no list; walks to the first one.
    bool empty();
    // The offsets of every list that begins before end, in file order, perhaps followed by later ones.
    const std::vector<uint64_t>& startingBefore(uint64_t end);

private:
    // Notes the chunk at _next when it is a list and moves _next past it; false when the walk has ended.
    bool step();
    void endWalk();
    // The size bytes of the file at offset, through the buffer; null when the file ends before them.
    const unsigned char* bytesAt(uint64_t offset, size_t size);

    int _file;
    uint64_t _fileSize;
    std::vector<unsigned char> _buffer;
    uint64_t _bufferStart = 0;
    size_t _buffered = 0;
    bool _bigEndian = false;
    bool _rf64 = false;
    // An RF64 file's data size is in its ds64 chunk; once one is read, the data chunk's own size is
    // not used.
    bool _haveDs64 = false;
    uint64_t _ds64DataSize = 0;
    // Where the next chunk begins, while the walk goes on.
    uint64_t _next;
    bool _ended = false;
    std::vector<uint64_t> _lists;
};

}  // namespace host
