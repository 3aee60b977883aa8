/*
 * Shows libsndfile a WAVE file in which the name of each listed chunk reads back as JUNK. open
 * finds the chunks up front and gives null when there are none. openInSndfile then drives the file
 * through the static callbacks, which share one read position: seek and tell move it and report
 * it. read fills the buffer with pread at that position, overwrites the chunk-name bytes that fall
 * in range, and moves the position on.
 */
#include "host/ListlessWave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

namespace host {

namespace {

constexpr char kSkippedName[4] = { 'J', 'U', 'N', 'K' };

}  // namespace

std::unique_ptr<ListlessWave> ListlessWave::open(const std::string& path)
{
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return nullptr;
    struct stat status;
    if (fstat(file, &status) != 0) {
        close(file);
        return nullptr;
    }
    const auto size = static_cast<uint64_t>(status.st_size);
    RiffLists lists(file, size);
    if (lists.empty()) {
        close(file);
        return nullptr;
    }
    return std::unique_ptr<ListlessWave>(new ListlessWave(file, size, std::move(lists)));
}

ListlessWave::ListlessWave(int file, uint64_t size, RiffLists lists)
    : _file(file), _size(size), _lists(std::move(lists))
{
}

ListlessWave::~ListlessWave()
{
    close(_file);
}

SNDFILE* ListlessWave::openInSndfile(SF_INFO* info)
{
    // One table serves all objects; each file's state travels in the user pointer.
    static SF_VIRTUAL_IO io = { length, seek, read, nullptr, tell };
    return sf_open_virtual(&io, SFM_READ, info, this);
}

sf_count_t ListlessWave::length(void* self)
{
    return static_cast<sf_count_t>(static_cast<ListlessWave*>(self)->_size);
}

sf_count_t ListlessWave::seek(sf_count_t offset, int whence, void* self)
{
    ListlessWave& wave = *static_cast<ListlessWave*>(self);
    sf_count_t base;
    switch (whence) {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = static_cast<sf_count_t>(wave._position);
        break;
    case SEEK_END:
        base = static_cast<sf_count_t>(wave._size);
        break;
    default:
        return -1;
    }
    // The library computes offsets from the file's own sizes, which may be anything.
    if (offset < -base || offset > std::numeric_limits<sf_count_t>::max() - base)
        return -1;
    wave._position = static_cast<uint64_t>(base + offset);
    return base + offset;
}

sf_count_t ListlessWave::read(void* bytes, sf_count_t count, void* self)
{
    ListlessWave& wave = *static_cast<ListlessWave*>(self);
    // Zero is what the library takes as the end of the file.
    if (count <= 0 || wave._position >= wave._size)
        return 0;
    const uint64_t begin = wave._position;
    const ssize_t got
        = pread(wave._file, bytes, std::min<uint64_t>(uint64_t(count), wave._size - begin), static_cast<off_t>(begin));
    if (got <= 0)
        return 0;
    const uint64_t end = begin + static_cast<uint64_t>(got);
    // The name of every list the bytes read cover, in whole or in part.
    auto* out = static_cast<unsigned char*>(bytes);
    // Backs up three bytes so that a chunk whose name started just before the read still gets the
    // rest of its name rewritten. With a chunk at 100 and a read from 102, bytes 102 and 103 get
    // the name's third and fourth letters.
    const uint64_t firstCovered = begin - std::min<uint64_t>(begin, sizeof(kSkippedName) - 1);
    const std::vector<uint64_t>& lists = wave._lists.startingBefore(end);
    for (auto list = std::lower_bound(lists.begin(), lists.end(), firstCovered); list != lists.end() && *list < end;
         ++list) {
        for (uint64_t i = std::max(*list, begin); i < std::min(*list + sizeof(kSkippedName), end); ++i)
            out[i - begin] = static_cast<unsigned char>(kSkippedName[i - *list]);
    }
    wave._position = end;
    return got;
}

sf_count_t ListlessWave::tell(void* self)
{
    return static_cast<sf_count_t>(static_cast<ListlessWave*>(self)->_position);
}

}  // namespace host
