#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kite::audio::ios {

// Samples ready for an OpenAL buffer: 8-bit unsigned or 16-bit signed little-endian linear PCM, one
// or two channels interleaved.
struct KADecodedSound {
    std::vector<uint8_t> samples;
    int32_t format = 0;  // AL_FORMAT_MONO8, MONO16, STEREO8 or STEREO16
    uint32_t frequency = 0;
};

// Longest decoded sound accepted, in bytes (six minutes of 16-bit stereo at 44.1 kHz): a sound
// file's header never decides how much memory a load takes.
constexpr size_t kMaxDecodedSoundBytes = size_t(64) << 20;

// Where the wave decoder reads from: a file or bytes in memory.
class KAByteSource {
public:
    virtual ~KAByteSource() = default;
    // Copies up to size bytes into bytes; the number copied, 0 at the end.
    virtual size_t read(void* bytes, size_t size) = 0;
};

// Decodes a sound file with the decoder its extension chooses: "wav" in any case, or no extension,
// takes the wave decoder, anything else the converting decoder. False with the reason in error.
bool decodeSoundFile(const std::string& path, KADecodedSound* sound, std::string* error);

// The wave decoder: RIFF WAVE files holding 8- or 16-bit little-endian linear PCM in one or two
// channels. The data chunk's stated length is an upper bound only: what the file really holds is
// read, in whole frames.
bool decodeWave(KAByteSource& input, KADecodedSound* sound, std::string* error);

// The converting decoder: any file the host's sound file reader decodes (MP3, Ogg, FLAC, AIFF, CAF,
// WAV...), converted to 16-bit samples; more than two channels are refused.
bool decodeWithConverter(const std::string& path, KADecodedSound* sound, std::string* error);

}  // namespace kite::audio::ios
