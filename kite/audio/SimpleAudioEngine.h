#pragma once

#include <cstdint>

namespace kite::audio {

// The one door to sound: background music (one track at a time) and sound effects (many at once,
// each known by its sound id). Every resource name becomes a full path through the file utilities
// and the call goes to the platform's audio engine, which decides everything else. Sound ids are the
// playing sources' names; 0xFEEDBAB means the effect could not be loaded or played, 0xFEEDFAC that
// no source was free. Main thread only.
class SimpleAudioEngine {
public:
    // The shared facade, made on first use (null if that allocation fails).
    static SimpleAudioEngine* getInstance();
    // Deletes the facade, then ends the platform's audio engine and its audio manager.
    static void end();

    virtual ~SimpleAudioEngine();

    virtual void preloadBackgroundMusic(const char* path);
    virtual void playBackgroundMusic(const char* path, bool loop = false);
    // The flag changes nothing: music always stops the same way.
    virtual void stopBackgroundMusic(bool releaseData = false);
    virtual void pauseBackgroundMusic();
    virtual void resumeBackgroundMusic();
    virtual void rewindBackgroundMusic();
    virtual bool willPlayBackgroundMusic();
    virtual bool isBackgroundMusicPlaying();
    virtual float getBackgroundMusicVolume();
    // Clamped to 0..1.
    virtual void setBackgroundMusicVolume(float volume);
    virtual float getEffectsVolume();
    // Clamped to 0..1.
    virtual void setEffectsVolume(float volume);
    virtual uint32_t playEffect(
        const char* path, bool loop = false, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f);
    virtual void pauseEffect(uint32_t soundId);
    virtual void pauseAllEffects();
    virtual void resumeEffect(uint32_t soundId);
    virtual void resumeAllEffects();
    virtual void stopEffect(uint32_t soundId);
    virtual void stopAllEffects();
    virtual void preloadEffect(const char* path);
    virtual void unloadEffect(const char* path);
};

}  // namespace kite::audio
