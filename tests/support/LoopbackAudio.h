#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <string>
#include <vector>

// Sends every OpenAL device the engine and the music players open to OpenAL Soft's loopback device,
// which renders only when asked: tests hear exactly what was played, sample by sample, with no sound
// card. Installed for the object's life. The output is float stereo at kRate.
class LoopbackAudio {
public:
    static constexpr int kRate = 44100;

    LoopbackAudio();
    ~LoopbackAudio();

    LoopbackAudio(const LoopbackAudio&) = delete;
    LoopbackAudio& operator=(const LoopbackAudio&) = delete;

    // The first device opened (the effect engine's) and the second (the music players').
    ALCdevice* effectsDevice() const;
    ALCdevice* musicDevice() const;

    // Renders frames of the device, feeding the music players before each block; left and right
    // interleaved.
    std::vector<float> render(ALCdevice* device, size_t frames);
    // The left channel's largest absolute value over the rendered frames.
    static float peak(const std::vector<float>& stereo);
    // The number of frames before the last one louder than threshold (0 when none is).
    static size_t soundingFrames(const std::vector<float>& stereo, float threshold = 1e-3f);

private:
    std::vector<ALCdevice*> _devices;
};

// Writes a wave file of a sine tone: 8 or 16 bits, 1 or 2 channels, amplitude 0 to 1.
void writeToneWave(const std::string& path, double seconds, int bits = 16, int channels = 1, int rate = 44100,
    double frequency = 441.0, double amplitude = 0.5);
// Writes bytes to path.
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// A folder for the test program's files, removed when it ends.
std::string audioTestFolder();
