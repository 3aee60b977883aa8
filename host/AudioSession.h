#pragma once

#include <string>

namespace host {

// Session categories: how the application's sound mixes with other audio on the device.
extern const char* const AVAudioSessionCategoryAmbient;
extern const char* const AVAudioSessionCategorySoloAmbient;
extern const char* const AVAudioSessionCategoryPlayback;
extern const char* const AVAudioSessionCategoryPlayAndRecord;

// Told when another program takes the sound away from this one and when it gives it back.
class AudioSessionDelegate {
public:
    virtual ~AudioSessionDelegate() = default;
    virtual void beginInterruption() = 0;
    virtual void endInterruption() = 0;
};

// The device's audio session on a machine that shares its sound card freely: choosing a category and
// (de)activating always succeed and no other program's audio is ever reported. Tests and tools play
// the device's side through the hooks at the end: interruptions, failing activations, other audio.
// Main thread only.
class AudioSession {
public:
    static AudioSession& sharedInstance();

    bool setCategory(const std::string& category);
    const std::string& category() const { return _category; }
    // True unless a failure was asked for with failNextActivations.
    bool setActive(bool active);
    bool isActive() const { return _active; }
    bool isOtherAudioPlaying() const { return _otherAudioPlaying; }
    // Name of the output the sound goes to; empty when there is none.
    std::string currentRoute() const;

    // Not owned; null for none.
    void setDelegate(AudioSessionDelegate* delegate) { _delegate = delegate; }
    AudioSessionDelegate* delegate() const { return _delegate; }

    // --- The device's side ---
    // Another program takes the sound (the session becomes inactive), or gives it back.
    void beginInterruption();
    void endInterruption();
    // The next count activations fail.
    void failNextActivations(int count) { _failingActivations = count; }
    // Calls of setActive(true) so far, failed ones included.
    int activationAttempts() const { return _activationAttempts; }
    void setOtherAudioPlaying(bool playing) { _otherAudioPlaying = playing; }
    // Back to the state at start: no delegate, no category, inactive, no failures, counters at 0.
    void reset();

private:
    AudioSession() = default;

    AudioSessionDelegate* _delegate = nullptr;
    std::string _category;
    bool _active = false;
    bool _otherAudioPlaying = false;
    int _failingActivations = 0;
    int _activationAttempts = 0;
};

}  // namespace host
