#pragma once

#include <functional>
#include <vector>

#include <AL/alc.h>

namespace host {

// Where OpenAL output goes. By default the system's default device, whose context takes no
// attributes; a tool or a test may install another opener (OpenAL Soft's loopback device, for one,
// which renders only when asked and needs its output format among the context attributes).
struct AudioDeviceOpening {
    ALCdevice* device = nullptr;
    // Zero-terminated attribute list for alcCreateContext; empty for none.
    std::vector<ALCint> contextAttributes;
};

using AudioDeviceOpener = std::function<AudioDeviceOpening()>;

// Opens an output device through the installed opener; device is null when none opens.
AudioDeviceOpening openAudioDevice();
// An empty opener restores the default device. Main thread only.
void setAudioDeviceOpener(AudioDeviceOpener opener);

}  // namespace host
