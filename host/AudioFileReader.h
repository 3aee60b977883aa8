#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace host {

// Decodes a sound file into 16-bit signed samples, interleaved by channel, a block at a time: MP3
// files (by extension, in any case) through mpg123, every other format through libsndfile (a WAVE
// file with text lists through ListlessWave, which hides them from the library). Samples keep their
// level (float 0.5 is 16384) and are clipped at full scale. The file's header is only a hint:
// reading goes on until the decoder has nothing left.
class AudioFileReader {
public:
    // The reader of path, or null with the reason in error when it cannot be opened or decoded.
    static std::unique_ptr<AudioFileReader> open(const std::string& path, std::string* error);
    virtual ~AudioFileReader() = default;

    int channels() const { return _channels; }
    int sampleRate() const { return _sampleRate; }

    // Decodes up to frames frames (frames × channels samples) into samples; the number of frames
    // decoded, 0 at the end of the file or on a decoding error.
    virtual size_t read(int16_t* samples, size_t frames) = 0;
    // Moves to the frame at index frame from the start; false when the decoder cannot.
    virtual bool seek(uint64_t frame) = 0;

protected:
    AudioFileReader(int channels, int sampleRate) : _channels(channels), _sampleRate(sampleRate) { }

private:
    int _channels;
    int _sampleRate;
};

// True when path names a regular file: opening anything else (a FIFO, a device) could block.
bool isRegularFile(const std::string& path);

// True when path ends in ".mp3", in any case.
bool hasMP3Extension(const std::string& path);

}  // namespace host
