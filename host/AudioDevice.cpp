/*
 * Holds the installed opener in a function-local static; openAudioDevice calls it when one is set,
 * otherwise it opens OpenAL's default device with no context attributes.
 */
#include "host/AudioDevice.h"

namespace host {

namespace {

AudioDeviceOpener& installedOpener()
{
    static AudioDeviceOpener opener;
    return opener;
}

}  // namespace

AudioDeviceOpening openAudioDevice()
{
    if (installedOpener())
        return installedOpener()();
    AudioDeviceOpening opening;
    opening.device = alcOpenDevice(nullptr);
    return opening;
}

void setAudioDeviceOpener(AudioDeviceOpener opener)
{
    installedOpener() = std::move(opener);
}

}  // namespace host
