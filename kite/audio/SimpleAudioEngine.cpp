/*
 * Forwards every sound call from the engine-wide facade to the platform's shared audio engine.
 * Resource names become full paths through the file utilities before any preload, play or unload.
 * Volumes are clamped on the way in, and everything else passes through unchanged. The facade
 * keeps no state beyond its lazily made instance.
 */
#include "kite/audio/SimpleAudioEngine.h"

#include <new>
#include <string>

#include "kite/audio/ios/SimpleAudioEngine_objc.h"
#include "kite/core/FileUtils.h"

namespace kite::audio {

namespace {

// Made by getInstance and deleted by end; it is null again after end, so the next getInstance
// makes a fresh facade.
SimpleAudioEngine* s_instance = nullptr;

ios::SimpleAudioEngine* platform()
{
    return ios::SimpleAudioEngine::sharedEngine();
}

// A null path is resolved as the empty name rather than being passed on.
std::string fullPath(const char* path)
{
    return FileUtils::getInstance()->fullPathForFilename(path ? path : "");
}

// Keeps a volume within 0..1: 1.5 gives 1 and -0.2 gives 0, and NaN fails both comparisons so it
// also gives 0.
float clampVolume(float volume)
{
    if (volume > 1.0f)
        return 1.0f;
    return volume > 0.0f ? volume : 0.0f;
}

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance()
{
    if (!s_instance)
        s_instance = new (std::nothrow) SimpleAudioEngine();
    return s_instance;
}

void SimpleAudioEngine::end()
{
    // The facade goes before the platform engine is ended; deleting null is a no-op when no facade
    // was made.
    delete s_instance;
    s_instance = nullptr;
    ios::SimpleAudioEngine::end();
}

SimpleAudioEngine::~SimpleAudioEngine() = default;

void SimpleAudioEngine::preloadBackgroundMusic(const char* path)
{
    platform()->preloadBackgroundMusic(fullPath(path));
}

void SimpleAudioEngine::playBackgroundMusic(const char* path, bool loop)
{
    platform()->playBackgroundMusic(fullPath(path), loop);
}

void SimpleAudioEngine::stopBackgroundMusic(bool)
{
    platform()->stopBackgroundMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic()
{
    platform()->pauseBackgroundMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic()
{
    platform()->resumeBackgroundMusic();
}

void SimpleAudioEngine::rewindBackgroundMusic()
{
    platform()->rewindBackgroundMusic();
}

bool SimpleAudioEngine::willPlayBackgroundMusic()
{
    return platform()->willPlayBackgroundMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying()
{
    return platform()->isBackgroundMusicPlaying();
}

float SimpleAudioEngine::getBackgroundMusicVolume()
{
    // Reports the platform's value as it is; only the setters clamp.
    return platform()->backgroundMusicVolume();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    platform()->setBackgroundMusicVolume(clampVolume(volume));
}

float SimpleAudioEngine::getEffectsVolume()
{
    return platform()->effectsVolume();
}

void SimpleAudioEngine::setEffectsVolume(float volume)
{
    platform()->setEffectsVolume(clampVolume(volume));
}

uint32_t SimpleAudioEngine::playEffect(const char* path, bool loop, float pitch, float pan, float gain)
{
    // The id comes straight from the platform engine, including its failure values.
    return platform()->playEffect(fullPath(path), loop, pitch, pan, gain);
}

void SimpleAudioEngine::pauseEffect(uint32_t soundId)
{
    platform()->pauseEffect(soundId);
}

void SimpleAudioEngine::pauseAllEffects()
{
    platform()->pauseAllEffects();
}

void SimpleAudioEngine::resumeEffect(uint32_t soundId)
{
    platform()->resumeEffect(soundId);
}

void SimpleAudioEngine::resumeAllEffects()
{
    platform()->resumeAllEffects();
}

void SimpleAudioEngine::stopEffect(uint32_t soundId)
{
    platform()->stopEffect(soundId);
}

void SimpleAudioEngine::stopAllEffects()
{
    platform()->stopAllEffects();
}

void SimpleAudioEngine::preloadEffect(const char* path)
{
    platform()->preloadEffect(fullPath(path));
}

void SimpleAudioEngine::unloadEffect(const char* path)
{
    platform()->unloadEffect(fullPath(path));
}

}  // namespace kite::audio
