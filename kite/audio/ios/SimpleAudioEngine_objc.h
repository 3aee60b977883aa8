#pragma once

#include <cstdint>
#include <string>

#include "kite/audio/ios/KAAudioInterruptProtocol.h"
#include "kite/core/Ref.h"

namespace kite::audio::ios {

class KASoundSource;

// The platform side of the audio facade: a process-wide object that forwards music to the audio
// manager, effect files to the buffer manager and effects to the effect engine. Main thread only;
// its creation is serialised by a class lock.
class SimpleAudioEngine : public Ref, public KAAudioInterruptProtocol {
public:
    // The instance, made on first use together with the audio manager (in its configured mode).
    static SimpleAudioEngine* sharedEngine();
    // Ends the audio manager, then the buffer manager and the instance.
    static void end();

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path) { playBackgroundMusic(path, true); }
    void playBackgroundMusic(const std::string& path, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying();
    bool willPlayBackgroundMusic();

    // The sound id (the source playing it), or KA_RESULT_MUTED when the file does not load, or
    // another result code of the effect engine.
    uint32_t playEffect(const std::string& path, bool loop) { return playEffect(path, loop, 1.0f, 0.0f, 1.0f); }
    uint32_t playEffect(const std::string& path, bool loop, float pitch, float pan, float gain);
    void stopEffect(uint32_t soundId);
    void pauseEffect(uint32_t soundId);
    void resumeEffect(uint32_t soundId);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);

    bool mute() const override { return _mute; }
    // A change reaches the audio manager; the current value does nothing.
    void setMute(bool mute) override;
    bool enabled() const override { return _enabled; }
    void setEnabled(bool enabled) override;

    float backgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);
    float effectsVolume();
    void setEffectsVolume(float volume);

    // A source object with the file's sound attached (autoreleased), or null.
    KASoundSource* soundSourceForFile(const std::string& path);

private:
    SimpleAudioEngine();
    ~SimpleAudioEngine() override;

    bool _mute = false;
    bool _enabled = true;
};

}  // namespace kite::audio::ios
