#include "host/AudioFileReader.h"

#include <mpg123.h>
#include <sndfile.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "host/CafEncoding.h"
#include "host/ListlessWave.h"

namespace host {

namespace {

class MP3Reader : public AudioFileReader {
public:
    MP3Reader(mpg123_handle* handle, int channels, int sampleRate)
        : AudioFileReader(channels, sampleRate), _handle(handle)
    {
    }
    ~MP3Reader() override { mpg123_delete(_handle); }

    size_t read(int16_t* samples, size_t frames) override
    {
        const size_t frameBytes = sizeof(int16_t) * channels();
        auto* bytes = reinterpret_cast<unsigned char*>(samples);
        size_t filled = 0;
        while (filled < frames * frameBytes) {
            size_t done = 0;
            const int result = mpg123_read(_handle, bytes + filled, frames * frameBytes - filled, &done);
            filled += done;
            // A new format is announced once, with no bytes; the format stays locked to the first one.
            if (result == MPG123_NEW_FORMAT)
                continue;
            if (result != MPG123_OK || done == 0)
                break;
        }
        return filled / frameBytes;
    }

    bool seek(uint64_t frame) override { return mpg123_seek(_handle, static_cast<off_t>(frame), SEEK_SET) >= 0; }

private:
    mpg123_handle* _handle;
};

// A float sample (full scale at 1.0) as a 16-bit one, clipped: decoded Vorbis and float files may
// go past full scale. NaN, found only in broken files, plays as silence.
int16_t clippedSample(float sample)
{
    if (std::isnan(sample))
        return 0;
    return static_cast<int16_t>(std::lrint(std::clamp(sample * 32768.0f, -32768.0f, 32767.0f)));
}

class SndfileReader : public AudioFileReader {
public:
    SndfileReader(SNDFILE* file, std::unique_ptr<ListlessWave> wave, int channels, int sampleRate)
        : AudioFileReader(channels, sampleRate), _file(file), _wave(std::move(wave))
    {
    }
    ~SndfileReader() override { sf_close(_file); }

    // Read as floats and clipped here: libsndfile's own float-to-short reads leave float files near
    // zero (unscaled) or at their own peak (scaled), and wrap Vorbis samples past full scale round
    // to the other sign. Integer samples of up to 16 bits come through unchanged (1.0 is 32768).
    size_t read(int16_t* samples, size_t frames) override
    {
        _floats.resize(frames * channels());
        const sf_count_t got = sf_readf_float(_file, _floats.data(), static_cast<sf_count_t>(frames));
        if (got <= 0)
            return 0;
        std::transform(_floats.begin(), _floats.begin() + got * channels(), samples, clippedSample);
        return static_cast<size_t>(got);
    }

    bool seek(uint64_t frame) override { return sf_seek(_file, static_cast<sf_count_t>(frame), SEEK_SET) >= 0; }

private:
    SNDFILE* _file;
    // What the library reads _file through, when not by its path; closed after _file.
    std::unique_ptr<ListlessWave> _wave;
    std::vector<float> _floats;
};

void fail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
}

std::unique_ptr<AudioFileReader> openMP3(const std::string& path, std::string* error)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });

    int result = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &result);
    if (!handle) {
        fail(error, "the MP3 decoder could not start");
        return nullptr;
    }
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_open(handle, path.c_str()) != MPG123_OK
        || mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK) {
        fail(error, std::string("not a readable MP3 file (") + mpg123_strerror(handle) + ")");
        mpg123_delete(handle);
        return nullptr;
    }
    // 16-bit samples at the file's own rate and channel count, whatever the stream holds.
    mpg123_format_none(handle);
    if (rate <= 0 || channels < 1 || mpg123_format(handle, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK) {
        fail(error, "the MP3 stream has no usable format");
        mpg123_delete(handle);
        return nullptr;
    }
    return std::make_unique<MP3Reader>(handle, channels, static_cast<int>(rate));
}

std::unique_ptr<AudioFileReader> openWithSndfile(const std::string& path, std::string* error)
{
    SF_INFO info {};
    std::unique_ptr<ListlessWave> wave = ListlessWave::open(path);
    SNDFILE* file = wave ? wave->openInSndfile(&info) : sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        // libsndfile only says that it cannot decode the encoding, not which one it is.
        const std::string encoding = sf_error(nullptr) == SF_ERR_UNSUPPORTED_ENCODING ? cafEncodingName(path) : "";
        if (encoding.empty())
            fail(error, std::string("not a readable sound file (") + sf_strerror(nullptr) + ")");
        else
            fail(error, "its encoding, " + encoding + ", is not one the decoder reads");
        return nullptr;
    }
    if (info.channels < 1 || info.samplerate <= 0) {
        fail(error, "the sound file has no channels or no sample rate");
        sf_close(file);
        return nullptr;
    }
    return std::make_unique<SndfileReader>(file, std::move(wave), info.channels, info.samplerate);
}

}  // namespace

bool isRegularFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool hasMP3Extension(const std::string& path)
{
    return path.size() >= 4 && strcasecmp(path.c_str() + path.size() - 4, ".mp3") == 0;
}

std::unique_ptr<AudioFileReader> AudioFileReader::open(const std::string& path, std::string* error)
{
    if (!isRegularFile(path)) {
        fail(error, "no such file");
        return nullptr;
    }
    return hasMP3Extension(path) ? openMP3(path, error) : openWithSndfile(path, error);
}

}  // namespace host
