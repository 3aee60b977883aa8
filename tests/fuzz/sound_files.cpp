// The sound-file loaders on arbitrary bytes: the wave decoder from memory, then the converting
// decoder (mpg123 and libsndfile) on the same bytes written to a file named as MP3 and as CAF.
#include <cstdint>
#include <cstring>

#include "FuzzFile.h"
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

void decodeAsFile(const char* name, const uint8_t* data, size_t size)
{
    static const fuzz::ScratchFolder folder("sound_files");
    const fuzz::InputFile file(folder, name, data, size);
    if (!file.written())
        return;
    KADecodedSound sound;
    decodeSoundFile(file.path(), &sound, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MemorySource source(data, size);
    KADecodedSound sound;
    if (decodeWave(source, &sound, nullptr) && sound.samples.size() > kMaxDecodedSoundBytes)
        __builtin_trap();
    decodeAsFile("fuzz.mp3", data, size);
    decodeAsFile("fuzz.caf", data, size);
    return 0;
}
