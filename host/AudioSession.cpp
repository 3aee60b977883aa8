/*
 * Keeps one process-wide session holding the category and the active flag. setActive(true) counts
 * every call and fails while failNextActivations has a count left. Starting an interruption clears
 * the active flag before telling the delegate, and reset rebuilds the instance from its defaults.
 */
#include "host/AudioSession.h"

#include <AL/alc.h>

namespace host {

const char* const AVAudioSessionCategoryAmbient = "AVAudioSessionCategoryAmbient";
const char* const AVAudioSessionCategorySoloAmbient = "AVAudioSessionCategorySoloAmbient";
const char* const AVAudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";
const char* const AVAudioSessionCategoryPlayAndRecord = "AVAudioSessionCategoryPlayAndRecord";

AudioSession& AudioSession::sharedInstance()
{
    static AudioSession session;
    return session;
}

bool AudioSession::setCategory(const std::string& category)
{
    _category = category;
    return true;
}

bool AudioSession::setActive(bool active)
{
    if (active) {
        ++_activationAttempts;
        // With failNextActivations(2), the first two setActive(true) calls return false and leave
        // _active as it was; the third succeeds. Deactivation never uses up a failure.
        if (_failingActivations > 0) {
            --_failingActivations;
            return false;
        }
    }
    _active = active;
    return true;
}

std::string AudioSession::currentRoute() const
{
    // Asks OpenAL for the default output's name without opening a device; a null answer becomes
    // the empty text.
    const ALCchar* name = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    return name ? name : "";
}

void AudioSession::beginInterruption()
{
    _active = false;
    if (_delegate)
        _delegate->beginInterruption();
}

void AudioSession::endInterruption()
{
    if (_delegate)
        _delegate->endInterruption();
}

void AudioSession::reset()
{
    *this = AudioSession();
}

}  // namespace host
