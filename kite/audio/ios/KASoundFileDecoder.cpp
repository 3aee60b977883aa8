/*
 * Turns a sound file into PCM samples for an OpenAL buffer. decodeSoundFile picks a decoder by
 * extension. Wave files are opened with fopen and read through a FileSource by decodeWave;
 * anything else goes to the host's AudioFileReader in decodeWithConverter. decodeWave walks the
 * RIFF chunks, checks the format chunk with acceptFormat and reads the data chunk with
 * readSamples; both decoders refuse sounds past kMaxDecodedSoundBytes. Each failure returns false
 * and writes the reason into error when it is given.
 */
#include "kite/audio/ios/KASoundFileDecoder.h"

#include <AL/al.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "host/AudioFileReader.h"
#include "kite/core/ByteOrder.h"

namespace kite::audio::ios {

namespace {

// Reads a wave file from an open FILE, which it owns and closes when destroyed.
class FileSource : public KAByteSource {
public:
    explicit FileSource(FILE* file) : _file(file) { }
    ~FileSource() override { fclose(_file); }
    size_t read(void* bytes, size_t size) override { return fread(bytes, 1, size, _file); }

private:
    FILE* _file;
};

// The extension of the file name (after its last dot), empty when it has none.
std::string extensionOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a directory, so "a.b/c" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot + 1);
}

bool fail(std::string* error, const std::string& reason)
{
    // Writes the reason only when error is given, and returns false so callers can return its
    // result directly.
    if (error)
        *error = reason;
    return false;
}

bool readExactly(KAByteSource& input, void* bytes, size_t size)
{
    // A short read counts as failure, whether the input ended or the read failed.
    return input.read(bytes, size) == size;
}

// Skips size bytes, or as many as the input still has; false when it ends first.
bool skip(KAByteSource& input, uint64_t size)
{
    uint8_t scratch[4096];
    while (size > 0) {
        // Skips by reading pieces of at most 4096 bytes, since the input offers no seek.
        const size_t step = size < sizeof(scratch) ? static_cast<size_t>(size) : sizeof(scratch);
        const size_t got = input.read(scratch, step);
        if (got == 0)
            return false;
        size -= got;
    }
    return true;
}

struct WaveFormat {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
};

constexpr uint16_t kWaveFormatPCM = 1;
constexpr uint16_t kWaveFormatExtensible = 0xFFFE;

bool readFormatChunk(KAByteSource& input, uint32_t size, WaveFormat* format, std::string* error)
{
    uint8_t bytes[40] = {};
    if (size < 16)
        return fail(error, "its format chunk is too short");
    // Only the first 40 bytes are kept, enough for the extensible form, and the rest is skipped.
    // Example: a 50-byte chunk keeps 40 and skips 10; a 17-byte chunk also skips its pad byte,
    // because RIFF chunks of odd size are followed by one byte of padding.
    const uint32_t kept = size < sizeof(bytes) ? size : sizeof(bytes);
    if (!readExactly(input, bytes, kept) || !skip(input, size - kept + (size & 1)))
        return fail(error, "it ends inside its format chunk");
    format->tag = readLittleEndian16(bytes);
    format->channels = readLittleEndian16(bytes + 2);
    format->sampleRate = readLittleEndian32(bytes + 4);
    format->bitsPerSample = readLittleEndian16(bytes + 14);
    // The extensible form keeps the real format code at the start of its sub-format.
    if (format->tag == kWaveFormatExtensible && kept >= 26)
        format->tag = readLittleEndian16(bytes + 24);
    return true;
}

bool acceptFormat(const WaveFormat& format, KADecodedSound* sound, std::string* error)
{
    if (format.tag != kWaveFormatPCM)
        return fail(error, "it is not linear PCM (format code " + std::to_string(format.tag) + ")");
    if (format.channels != 1 && format.channels != 2)
        return fail(error, "it has " + std::to_string(format.channels) + " channels; 1 or 2 load");
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return fail(error, "it has " + std::to_string(format.bitsPerSample) + "-bit samples; 8 or 16 load");
    // A rate above INT32_MAX would not survive the conversion to ALsizei when the buffer is
    // filled.
    if (format.sampleRate == 0 || format.sampleRate > INT32_MAX)
        return fail(error, "its sample rate is " + std::to_string(format.sampleRate));
    const bool stereo = format.channels == 2;
    if (format.bitsPerSample == 16)
        sound->format = stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    else
        sound->format = stereo ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    sound->frequency = format.sampleRate;
    return true;
}

// Reads the samples: what the input holds, up to the stated length, in whole frames. The stated
// length alone refuses nothing (streamed files state the largest value), the cap does.
bool readSamples(KAByteSource& input, uint32_t stated, size_t frameBytes, KADecodedSound* sound, std::string* error)
{
    std::vector<uint8_t>& samples = sound->samples;
    // One byte more than the cap is allowed, so that a file holding more than the cap can be told
    // apart from one holding exactly the cap.
    const size_t limit = std::min<size_t>(stated, kMaxDecodedSoundBytes + 1);
    constexpr size_t kStep = 64 * 1024;
    while (samples.size() < limit) {
        const size_t start = samples.size();
        samples.resize(start + std::min(kStep, limit - start));
        const size_t got = input.read(samples.data() + start, samples.size() - start);
        samples.resize(start + got);
        // Zero bytes means the input has ended, before the stated length if the file was cut
        // short.
        if (got == 0)
            break;
    }
    if (samples.size() > kMaxDecodedSoundBytes)
        return fail(
            error, "it holds more than the " + std::to_string(kMaxDecodedSoundBytes) + " bytes a sound may hold");
    // A trailing partial frame is dropped: with 4-byte stereo frames, 10 bytes become 8.
    // frameBytes is 1 to 4 here, since acceptFormat passed the format.
    samples.resize(samples.size() - samples.size() % frameBytes);
    return true;
}

}  // namespace

bool decodeWave(KAByteSource& input, KADecodedSound* sound, std::string* error)
{
    uint8_t header[12];
    if (!readExactly(input, header, sizeof(header)))
        return fail(error, "it is too short for a wave file");
    // RIFX marks a big-endian file, which gets its own reason before the general check.
    if (memcmp(header, "RIFX", 4) == 0)
        return fail(error, "it holds big-endian samples");
    if (memcmp(header, "RIFF", 4) != 0 || memcmp(header + 8, "WAVE", 4) != 0)
        return fail(error, "it is not a RIFF WAVE file");

    WaveFormat format;
    bool haveFormat = false;
    for (;;) {
        uint8_t chunk[8];
        if (!readExactly(input, chunk, sizeof(chunk)))
            return fail(error, "it has no data chunk");
        const uint32_t size = readLittleEndian32(chunk + 4);
        if (memcmp(chunk, "fmt ", 4) == 0) {
            if (!readFormatChunk(input, size, &format, error))
                return false;
            haveFormat = true;
        } else if (memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return fail(error, "its data chunk comes before its format chunk");
            if (!acceptFormat(format, sound, error))
                return false;
            // Returns as soon as the data chunk is read, so no chunk after it is ever read.
            return readSamples(input, size, format.channels * format.bitsPerSample / 8u, sound, error);
        } else if (!skip(input, uint64_t(size) + (size & 1))) {
            return fail(error, "it has no data chunk");
        }
    }
}

bool decodeWithConverter(const std::string& path, KADecodedSound* sound, std::string* error)
{
    std::unique_ptr<host::AudioFileReader> reader = host::AudioFileReader::open(path, error);
    if (!reader)
        return false;
    const int channels = reader->channels();
    if (channels > 2)
        return fail(error, "it has " + std::to_string(channels) + " channels; 1 or 2 load");
    const size_t frameBytes = sizeof(int16_t) * channels;
    constexpr size_t kBlockFrames = 4096;
    std::vector<uint8_t>& samples = sound->samples;
    for (;;) {
        // The cap is checked before each block, so any total past it is refused on the pass after
        // the block that crossed it.
        if (samples.size() > kMaxDecodedSoundBytes)
            return fail(error,
                "it decodes to more than the " + std::to_string(kMaxDecodedSoundBytes) + " bytes a sound may hold");
        const size_t start = samples.size();
        samples.resize(start + kBlockFrames * frameBytes);
        // The reader fills up to 4096 frames of interleaved 16-bit samples and returns how many it
        // gave; 0 ends the loop.
        const size_t frames = reader->read(reinterpret_cast<int16_t*>(samples.data() + start), kBlockFrames);
        samples.resize(start + frames * frameBytes);
        if (frames == 0)
            break;
    }
    sound->format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    sound->frequency = static_cast<uint32_t>(reader->sampleRate());
    return true;
}

bool decodeSoundFile(const std::string& path, KADecodedSound* sound, std::string* error)
{
    const std::string extension = extensionOf(path);
    if (!extension.empty() && strcasecmp(extension.c_str(), "wav") != 0)
        return decodeWithConverter(path, sound, error);
    // Only regular files are opened, so a directory and a missing path both give "no such file".
    FILE* file = host::isRegularFile(path) ? fopen(path.c_str(), "rb") : nullptr;
    if (!file)
        return fail(error, "no such file");
    FileSource input(file);
    return decodeWave(input, sound, error);
}

}  // namespace kite::audio::ios
