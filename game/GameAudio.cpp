#include "game/GameAudio.h"

#include <utility>

#include "kite/audio/SimpleAudioEngine.h"

namespace {

std::function<void(const std::string&)> s_effectListener;

}  // namespace

void GameAudio::playEffect(const std::string& path)
{
    if (s_effectListener)
        s_effectListener(path);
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
