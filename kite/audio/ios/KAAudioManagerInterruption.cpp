/*
 * Handles audio-session interruptions and application lifecycle notices for the audio manager. An
 * interruption deactivates the session and unbinds the OpenAL context. Its end reactivates the
 * session, with scheduled retries when that fails, and rebinds the effect engine's context. The
 * resign behavior decides whether channels are left alone, stopped, or stopped and played again
 * when the application becomes active.
 */
#include "kite/audio/ios/KAAudioManager.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "host/NotificationCenter.h"
#include "kite/audio/ios/KASoundEngine.h"
#include "kite/core/Scheduler.h"
#include "kite/scene/Director.h"

namespace kite::audio::ios {

namespace {

// A failed reactivation is tried again this many times, this far apart.
constexpr int kActivationRetries = 10;
constexpr float kActivationRetryInterval = 0.5f;

// The application's notices that resign handling follows.
constexpr const char* kWillResignActive = "UIApplicationWillResignActiveNotification";
constexpr const char* kDidBecomeActive = "UIApplicationDidBecomeActiveNotification";
constexpr const char* kWillTerminate = "UIApplicationWillTerminateNotification";

}  // namespace

void KAAudioManager::audioSessionInterrupted()
{
    // Repeated begin notices are ignored; the same flag gates audioSessionResumed.
    if (_interrupted)
        return;
    _interrupted = true;
    // Drops retries left from an earlier resume, so they cannot reactivate the session during the
    // interruption.
    cancelActivationRetries();
    audioSessionSetActive(false);
    if (alcGetCurrentContext()) {
        // Clears any pending OpenAL error before the context is unbound.
        alGetError();
        alcMakeContextCurrent(nullptr);
    }
}

void KAAudioManager::audioSessionResumed()
{
    if (!_interrupted)
        return;
    _interrupted = false;
    // The retries run from the scheduler, so the main thread never waits for the session.
    if (!audioSessionSetActive(true)) {
        Director* director = Director::getInstance();
        if (director) {
            _retryScheduler = director->getScheduler();
            // Retained until cancelActivationRetries releases it.
            _retryScheduler->retain();
            // Ten tries at most: retryActivation counts this down from 10 to 0. Without a
            // director, no retries are scheduled.
            _activationRetriesLeft = kActivationRetries;
            _retryScheduler->schedule(static_cast<ScheduleMemberCallback>(&KAAudioManager::retryActivation), this,
                kActivationRetryInterval, kActivationRetries - 1, 0.0f, false);
        }
    }
    // Effects come back at once, whatever the session does.
    if (!alcGetCurrentContext() && _soundEngine->openALContext()) {
        alcMakeContextCurrent(_soundEngine->openALContext());
        alGetError();
    }
}

void KAAudioManager::retryActivation(float)
{
    // A success cancels without counting; each failure counts down, and the tenth failure (1 to 0)
    // cancels.
    if (audioSessionSetActive(true) || --_activationRetriesLeft == 0)
        cancelActivationRetries();
}

void KAAudioManager::cancelActivationRetries()
{
    // A no-op when no retries are running, so the destructor and interruptions can call it at any
    // time.
    if (!_retryScheduler)
        return;
    _retryScheduler->unscheduleSelector(static_cast<ScheduleMemberCallback>(&KAAudioManager::retryActivation), this);
    _retryScheduler->release();
    _retryScheduler = nullptr;
    _activationRetriesLeft = 0;
}

void KAAudioManager::badAlContextHandler()
{
    // Acts only during an interruption with no context bound; the resume then clears the
    // interrupted flag.
    if (_interrupted && !alcGetCurrentContext())
        audioSessionResumed();
}

void KAAudioManager::setResignBehavior(int32_t behavior, bool autoHandle)
{
    // Observers are added only once; a later call with autoHandle false keeps them and changes
    // only the behavior.
    if (autoHandle && !_isObservingAppEvents) {
        host::NotificationCenter& center = host::NotificationCenter::defaultCenter();
        center.addObserver(this, kWillResignActive, [this] { applicationWillResignActive(); });
        center.addObserver(this, kDidBecomeActive, [this] { applicationDidBecomeActive(); });
        center.addObserver(this, kWillTerminate, [this] { applicationWillTerminate(); });
        _isObservingAppEvents = true;
    }
    _resignBehavior = behavior;
}

void KAAudioManager::applicationWillResignActive()
{
    _resigned = true;
    // Ambient while inactive; applicationDidBecomeActive restores the mode's category through
    // setMode.
    audioSessionSetCategory(host::AVAudioSessionCategoryAmbient);
    if (_resignBehavior == kResignPauseAndResume) {
        for (KALongAudioSource* source : _audioSourceChannels) {
            // Marks only the channels playing now and records their position; every channel is
            // then stopped.
            source->setSystemPaused(source->isPlaying());
            if (source->systemPaused())
                source->setSystemPauseLocation(source->currentTime());
            source->stop();
        }
    } else if (_resignBehavior == kResignStopAll) {
        for (KALongAudioSource* source : _audioSourceChannels)
            source->stop();
    }
}

void KAAudioManager::applicationDidBecomeActive()
{
    if (!_resigned)
        return;
    _resigned = false;
    // Also works out again whether music may play, so mode 2 checks for other audio again.
    setMode(_mode);
    // Otherwise the channels stay stopped and their system-paused marks stay set.
    if (_resignBehavior != kResignPauseAndResume || !_willPlayBackgroundMusic)
        return;
    for (KALongAudioSource* source : _audioSourceChannels) {
        if (!source->systemPaused())
            continue;
        // The channel was stopped where it was, so playing continues from there.
        source->play();
        source->setSystemPaused(false);
    }
}

void KAAudioManager::applicationWillTerminate()
{
    // Only the music channel is stopped.
    stopBackgroundMusic();
}

bool KAAudioManager::isDeviceMuted() const
{
    return host::AudioSession::sharedInstance().currentRoute().empty();
}

}  // namespace kite::audio::ios
