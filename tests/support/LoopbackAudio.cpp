/*
 * Routes audio device opening to OpenAL Soft loopback devices, kept in the order they were opened,
 * and renders their output on demand in blocks. Also measures the rendered left channel and writes
 * test wave files into a temporary folder for this process.
 */
#include "tests/support/LoopbackAudio.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "host/AudioDevice.h"
#include "host/AudioPlayer.h"

LoopbackAudio::LoopbackAudio()
{
    // The opener captures this, so the destructor must clear it before the object goes. Each
    // device it opens is appended: the first becomes effectsDevice, and the last of two or more
    // becomes musicDevice.
    host::setAudioDeviceOpener([this] {
        host::AudioDeviceOpening opening;
        opening.device = alcLoopbackOpenDeviceSOFT(nullptr);
        // A zero-terminated attribute list: stereo float output at kRate with HRTF off, matching
        // the interleaved float frames that render reads.
        opening.contextAttributes = { ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
            ALC_FREQUENCY, kRate, ALC_HRTF_SOFT, ALC_FALSE, 0 };
        _devices.push_back(opening.device);
        return opening;
    });
}

LoopbackAudio::~LoopbackAudio()
{
    host::setAudioDeviceOpener({});
}

ALCdevice* LoopbackAudio::effectsDevice() const
{
    return _devices.empty() ? nullptr : _devices.front();
}

ALCdevice* LoopbackAudio::musicDevice() const
{
    return _devices.size() < 2 ? nullptr : _devices.back();
}

std::vector<float> LoopbackAudio::render(ALCdevice* device, size_t frames)
{
    constexpr size_t kBlock = 1024;
    std::vector<float> out(frames * 2);
    // Example: 2500 frames render as blocks of 1024, 1024 and 452, each written two floats per
    // frame past the frames already done.
    for (size_t done = 0; done < frames; done += kBlock) {
        host::AudioPlayer::pumpAll();
        const size_t block = std::min(kBlock, frames - done);
        alcRenderSamplesSOFT(device, out.data() + done * 2, static_cast<ALCsizei>(block));
    }
    return out;
}

float LoopbackAudio::peak(const std::vector<float>& stereo)
{
    float peak = 0.0f;
    // Even indices are the left channel; right samples are skipped.
    for (size_t i = 0; i < stereo.size(); i += 2)
        peak = std::max(peak, std::fabs(stereo[i]));
    return peak;
}

size_t LoopbackAudio::soundingFrames(const std::vector<float>& stereo, float threshold)
{
    // Scans back from the end for the last loud left sample. Example: left samples 0.5, 0, 0 over
    // three frames return 1, the count of frames up to and including that sample.
    for (size_t frame = stereo.size() / 2; frame > 0; --frame) {
        if (std::fabs(stereo[(frame - 1) * 2]) > threshold)
            return frame;
    }
    return 0;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

void writeToneWave(
    const std::string& path, double seconds, int bits, int channels, int rate, double frequency, double amplitude)
{
    // Example: 1 second of 16-bit mono at 44100 Hz gives 44100 frames and 88200 data bytes.
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataSize = frames * channels * (bits / 8);
    std::vector<uint8_t> bytes;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* text) { bytes.insert(bytes.end(), text, text + 4); };
    tag("RIFF");
    // The RIFF size counts everything after its first eight bytes: the 36 header bytes that
    // follow, plus the data.
    put32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(static_cast<uint16_t>(channels));
    put32(static_cast<uint32_t>(rate));
    put32(static_cast<uint32_t>(rate * channels * bits / 8));
    put16(static_cast<uint16_t>(channels * bits / 8));
    put16(static_cast<uint16_t>(bits));
    tag("data");
    put32(dataSize);
    for (uint32_t frame = 0; frame < frames; ++frame) {
        const double value = amplitude * std::sin(2.0 * M_PI * frequency * frame / rate);
        for (int channel = 0; channel < channels; ++channel) {
            // 8-bit samples are unsigned around 128; 16-bit samples are signed and stored low byte
            // first.
            if (bits == 8)
                bytes.push_back(static_cast<uint8_t>(std::lround(128 + 127 * value)));
            else
                put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(32767 * value))));
        }
    }
    writeBytes(path, bytes);
}

namespace {

// A folder of this process's own, removed when the program ends.
struct TestFolder {
    TestFolder() : path(std::filesystem::temp_directory_path() / ("kite-audio-tests-" + std::to_string(getpid())))
    {
        // Clearing first removes anything left by an earlier process that had the same id.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TestFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

}  // namespace

std::string audioTestFolder()
{
    // A function-local static: the folder is made on the first call and removed when static
    // objects are destroyed at normal exit.
    static const TestFolder folder;
    return folder.path.string() + "/";
}
