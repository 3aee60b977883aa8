/*
 * Wraps the audio engine's singleton so that every effect and tune first goes to a listener, when
 * one is set, and then to the engine. Each call looks the engine up again and skips the engine
 * step when there is none. isMusicPlaying then reports false.
 */
#include "game/GameAudio.h"

#include <utility>

#include "kite/audio/SimpleAudioEngine.h"

namespace {

// Stay empty until a setter stores a function. Each call tests them first, so an unset listener is
// skipped.
std::function<void(const std::string&)> s_effectListener;
std::function<void(const std::string&)> s_musicListener;

}  // namespace

void GameAudio::playEffect(const std::string& path)
{
    if (s_effectListener)
        s_effectListener(path);
    // The listener has already heard the path, even when no engine exists and nothing plays.
    if (auto* audio = kite::audio::SimpleAudioEngine::getInstance())
        audio->playEffect(path.c_str(), false, 1.0f, 0.0f, 1.0f);
}

void GameAudio::stopAllEffects()
{
    if (auto* audio = kite::audio::SimpleAudioEngine::getInstance())
        audio->stopAllEffects();
}

void GameAudio::setEffectListener(std::function<void(const std::string& path)> listener)
{
    s_effectListener = std::move(listener);
}

void GameAudio::playMusic(const std::string& path)
{
    if (s_musicListener)
        s_musicListener(path);
    if (auto* audio = kite::audio::SimpleAudioEngine::getInstance())
        audio->playBackgroundMusic(path.c_str(), true);
}

void GameAudio::stopMusic()
{
    // The empty path tells the listener about a stop, and it hears this before the engine stops.
    if (s_musicListener)
        s_musicListener("");
    if (auto* audio = kite::audio::SimpleAudioEngine::getInstance())
        audio->stopBackgroundMusic(false);
}

void GameAudio::pauseMusic()
{
    if (s_musicListener)
        s_musicListener("(pause)");
    if (auto* audio = kite::audio::SimpleAudioEngine::getInstance())
        audio->pauseBackgroundMusic();
}

void GameAudio::resumeMusic()
{
    if (s_musicListener)
        s_musicListener("(resume)");
    if (auto* audio = kite::audio::SimpleAudioEngine::getInstance())
        audio->resumeBackgroundMusic();
}

bool GameAudio::isMusicPlaying()
{
    auto* audio = kite::audio::SimpleAudioEngine::getInstance();
    return audio && audio->isBackgroundMusicPlaying();
}

void GameAudio::end()
{
    // Called on the class without looking up an instance.
    kite::audio::SimpleAudioEngine::end();
}

void GameAudio::setMusicListener(std::function<void(const std::string& path)> listener)
{
    s_musicListener = std::move(listener);
}
