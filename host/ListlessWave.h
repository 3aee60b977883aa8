#pragma once

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <string>

#include "host/RiffLists.h"

namespace host {

// A WAVE file handed to libsndfile through its virtual I/O with each LIST and INFO chunk named JUNK,
// which the library skips unread. Those chunks hold only text about the sound, and libsndfile
// (1.2.0) loops for ever on some damaged parts in them; every other byte reads as it is.
class ListlessWave {
public:
    // The file at path when it is a WAVE file with LIST or INFO chunks; null for any other file,
    // which libsndfile can open by its path.
    static std::unique_ptr<ListlessWave> open(const std::string& path);
    ~ListlessWave();

    ListlessWave(const ListlessWave&) = delete;
    ListlessWave& operator=(const ListlessWave&) = delete;

    // sf_open for reading, through this object: close the result before this object goes.
    SNDFILE* openInSndfile(SF_INFO* info);

private:
    ListlessWave(int file, uint64_t size, RiffLists lists);

    static sf_count_t length(void* self);
    static sf_count_t seek(sf_count_t offset, int whence, void* self);
    static sf_count_t read(void* bytes, sf_count_t count, void* self);
    static sf_count_t tell(void* self);

    int _file;
    uint64_t _size;
    uint64_t _position = 0;
    // The chunks to show as JUNK, found as far as the library reads.
    RiffLists _lists;
};

}  // namespace host
