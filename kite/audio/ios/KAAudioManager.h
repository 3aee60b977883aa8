#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/AudioSession.h"
#include "kite/audio/ios/KAAudioInterruptProtocol.h"
#include "kite/audio/ios/KALongAudioSource.h"
#include "kite/core/Ref.h"

namespace kite {
class Scheduler;
}

namespace kite::audio::ios {

class KASoundEngine;

// Modes of the audio manager: how its sound shares the device with other programs' audio.
enum KAAudioManagerMode : int32_t {
    kModeEffectsOnly = 0,  // ambient category, no music
    kModeEffectsAndMusic = 1,  // solo ambient category, music
    kModeMusicUnlessOtherAudio = 2,  // music only when no other audio plays (the default)
    kModePlayback = 3,  // playback category, music
    kModePlayAndRecord = 4,  // play-and-record category, music
};

// States of the shared manager's creation.
enum KAAudioManagerState : int32_t {
    kStateNotInitialised = 0,
    kStateInitialising = 1,
    kStateInitialised = 2,
};

// What becoming inactive does to the channels.
enum KAAudioManagerResignBehavior : int32_t {
    kResignDoNothing = 0,
    kResignPauseAndResume = 1,  // pause what plays, resume it on becoming active
    kResignStopAll = 2,  // stop every channel
};

// The process's owner of the audio session and of music: chooses the session category from a mode,
// owns the effect engine and two long-audio channels (channel 0 is the background music), and
// brings the session and the effect engine's OpenAL context back after an interruption. Main
// thread only; its creation is serialised by a class lock.
class KAAudioManager : public Ref,
                       public KALongAudioSourceDelegate,
                       public KAAudioInterruptProtocol,
                       public host::AudioSessionDelegate {
public:
    // The manager, made on first use in the configured mode (mode 2 when none was configured); its
    // creation posts "kKAN_AudioManagerInitialised".
    static KAAudioManager* sharedManager();
    static void configure(int32_t mode);
    static int32_t sharedManagerState();
    // Releases the shared manager; the next sharedManager makes a new one.
    static void end();
    // Makes the shared manager in mode on a thread of its own, unless creation has started already;
    // "kKAN_AudioManagerInitialised" then reaches the main thread.
    static void initAsynchronously(int32_t mode);

    // Chooses the category and whether music may play, and applies the category.
    void setMode(int32_t mode);
    int32_t mode() const { return _mode; }
    bool isOtherAudioPlaying() const;
    bool audioSessionSetCategory(const std::string& category);
    bool audioSessionSetActive(bool active);
    const std::string& audioSessionCategory() const { return _audioSessionCategory; }
    bool audioSessionActive() const { return _audioSessionActive; }
    KALongAudioSource* audioSourceForChannel(int index) const;

    // --- Background music (channel 0) ---
    void preloadBackgroundMusic(const std::string& path);
    // Loads path and sets its looping; starts it when music may play and nothing is muted.
    void playBackgroundMusic(const std::string& path, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    // Continues paused music when music may play and nothing is muted.
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    bool willPlayBackgroundMusic() const { return _willPlayBackgroundMusic; }
    KASoundEngine* soundEngine() const { return _soundEngine; }
    KALongAudioSource* backgroundMusic() const { return _backgroundMusic; }

    bool mute() const override { return _mute; }
    // Passed on to the effect engine and every channel.
    void setMute(bool mute) override;
    bool enabled() const override { return _enabled; }
    void setEnabled(bool enabled) override;

    // --- Interruptions ---
    void beginInterruption() override { audioSessionInterrupted(); }
    void endInterruption() override { audioSessionResumed(); }
    // Deactivates the session and lets go of the OpenAL context.
    void audioSessionInterrupted();
    // Reactivates the session (a failed activation is retried 10 times, 0.5 s apart, by the
    // director's scheduler) and gives the effect engine its context back at once.
    void audioSessionResumed();
    // Recovers when a sound failed for want of a context during an interruption.
    void badAlContextHandler();
    bool interrupted() const { return _interrupted; }

    // --- Calls of the music channel and of the application ---
    void kaAudioSourceDidFinishPlaying(KALongAudioSource* source) override;
    using CompletionSelector = void (Ref::*)();
    // Called on listener when the background music plays to its end; null for none.
    void setBackgroundMusicCompletionListener(Ref* listener, CompletionSelector selector);
    // With autoHandle, follows the application's resign, become-active and terminate notices.
    void setResignBehavior(int32_t behavior, bool autoHandle);
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationWillTerminate();
    // True when the session has no output route.
    bool isDeviceMuted() const;
    // Loads path into the channel's source and returns it; null for a channel that does not exist.
    KALongAudioSource* audioSourceLoad(const std::string& path, int channel);

private:
    explicit KAAudioManager(int32_t mode);
    ~KAAudioManager() override;

    void retryActivation(float);
    void cancelActivationRetries();

    KASoundEngine* _soundEngine = nullptr;
    KALongAudioSource* _backgroundMusic = nullptr;
    std::vector<KALongAudioSource*> _audioSourceChannels;
    std::string _audioSessionCategory;
    int32_t _mode = kModeMusicUnlessOtherAudio;
    CompletionSelector _backgroundMusicCompletionSelector = nullptr;
    Ref* _backgroundMusicCompletionListener = nullptr;
    bool _willPlayBackgroundMusic = false;
    bool _mute = false;
    bool _resigned = false;
    bool _interrupted = false;
    bool _audioSessionActive = false;
    bool _enabled = true;
    bool _isObservingAppEvents = false;
    int32_t _resignBehavior = kResignDoNothing;
    // The scheduler running the activation retries (retained while they run) and how many are left.
    Scheduler* _retryScheduler = nullptr;
    int _activationRetriesLeft = 0;
};

}  // namespace kite::audio::ios
