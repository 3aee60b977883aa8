// The sound-file loaders on arbitrary bytes: the wave decoder from memory, then the converting
// decoder (mpg123 and libsndfile) on the same bytes written to a file named as MP3 and as CAF.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "kite/audio/ios/KASoundFileDecoder.h"

using namespace kite::audio::ios;

namespace {

class MemorySource : public KAByteSource {
public:
    MemorySource(const uint8_t* bytes, size_t size) : _bytes(bytes), _size(size) { }
    size_t read(void* bytes, size_t size) override
    {
        const size_t count = size < _size - _offset ? size : _size - _offset;
        memcpy(bytes, _bytes + _offset, count);
        _offset += count;
        return count;
    }

private:
    const uint8_t* _bytes;
    size_t _size;
    size_t _offset = 0;
};

void decodeAsFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return;
    fwrite(data, 1, size, file);
    fclose(file);
    KADecodedSound sound;
    decodeSoundFile(path, &sound, nullptr);
    remove(path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemorySource source(data, size);
    KADecodedSound sound;
    if (decodeWave(source, &sound, nullptr) && sound.samples.size() > kMaxDecodedSoundBytes)
        __builtin_trap();
    static const std::string base = "/tmp/kite-fuzz-sound-" + std::to_string(getpid());
    decodeAsFile(base + ".mp3", data, size);
    decodeAsFile(base + ".caf", data, size);
    return 0;
}
