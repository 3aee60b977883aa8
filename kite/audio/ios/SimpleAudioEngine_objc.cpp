/*
 * Implements the platform audio facade as a single instance whose methods forward through
 * file-scope pointers. Constructing the instance fetches the shared audio manager, takes its
 * effect engine and makes a buffer manager over that engine. Music calls then go to the manager,
 * and effect files are loaded through the buffer manager into sound ids. The effect engine plays,
 * pauses and stops those ids. sharedEngine must run before any forwarding method, because each one
 * dereferences these pointers without a check.
 */
#include "kite/audio/ios/SimpleAudioEngine_objc.h"

#include <mutex>

#include "kite/audio/ios/KAAudioManager.h"
#include "kite/audio/ios/KABufferManager.h"
#include "kite/audio/ios/KASoundEngine.h"

namespace kite::audio::ios {

namespace {

// Guards creating and ending the instance; because it is recursive, a thread that holds it may
// lock it again.
std::recursive_mutex s_classLock;
SimpleAudioEngine* s_sharedEngine = nullptr;
// What the instance forwards to; set by its construction, cleared by its destruction.
KAAudioManager* s_manager = nullptr;
KASoundEngine* s_soundEngine = nullptr;
KABufferManager* s_bufferManager = nullptr;

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine()
{
    std::lock_guard<std::recursive_mutex> lock(s_classLock);
    if (!s_sharedEngine)
        s_sharedEngine = new SimpleAudioEngine();
    return s_sharedEngine;
}

void SimpleAudioEngine::end()
{
    std::lock_guard<std::recursive_mutex> lock(s_classLock);
    // The manager pointer is cleared and the manager ends. Then the buffer manager and the
    // instance each get one release, and their pointers are nulled.
    s_manager = nullptr;
    KAAudioManager::end();
    if (s_bufferManager)
        s_bufferManager->release();
    s_bufferManager = nullptr;
    if (s_sharedEngine)
        s_sharedEngine->release();
    s_sharedEngine = nullptr;
}

SimpleAudioEngine::SimpleAudioEngine()
{
    s_manager = KAAudioManager::sharedManager();
    s_soundEngine = s_manager->soundEngine();
    // The buffer manager is made for the effect engine taken from the manager, and end releases
    // it.
    s_bufferManager = new KABufferManager(s_soundEngine);
}

SimpleAudioEngine::~SimpleAudioEngine()
{
    s_manager = nullptr;
    s_soundEngine = nullptr;
    s_bufferManager = nullptr;
}

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& path)
{
    s_manager->preloadBackgroundMusic(path);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& path, bool loop)
{
    s_manager->playBackgroundMusic(path, loop);
}

void SimpleAudioEngine::stopBackgroundMusic()
{
    s_manager->stopBackgroundMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic()
{
    s_manager->pauseBackgroundMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic()
{
    s_manager->resumeBackgroundMusic();
}

void SimpleAudioEngine::rewindBackgroundMusic()
{
    s_manager->rewindBackgroundMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying()
{
    return s_manager->isBackgroundMusicPlaying();
}

bool SimpleAudioEngine::willPlayBackgroundMusic()
{
    return s_manager->willPlayBackgroundMusic();
}

uint32_t SimpleAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain)
{
    // bufferForFile answers -1 when the file gives no buffer; that case returns KA_RESULT_MUTED
    // without calling the engine.
    const int32_t soundId = s_bufferManager->bufferForFile(path, true);
    if (soundId == -1)
        return KA_RESULT_MUTED;
    return s_soundEngine->playSound(soundId, 0, pitch, pan, gain, loop);
}

void SimpleAudioEngine::stopEffect(uint32_t soundId)
{
    s_soundEngine->stopSound(soundId);
}

void SimpleAudioEngine::pauseEffect(uint32_t soundId)
{
    s_soundEngine->pauseSound(soundId);
}

void SimpleAudioEngine::resumeEffect(uint32_t soundId)
{
    s_soundEngine->resumeSound(soundId);
}

void SimpleAudioEngine::stopAllEffects()
{
    s_soundEngine->stopAllSounds();
}

void SimpleAudioEngine::pauseAllEffects()
{
    s_soundEngine->pauseAllSounds();
}

void SimpleAudioEngine::resumeAllEffects()
{
    s_soundEngine->resumeAllSounds();
}

void SimpleAudioEngine::preloadEffect(const std::string& path)
{
    s_bufferManager->bufferForFile(path, true);
}

void SimpleAudioEngine::unloadEffect(const std::string& path)
{
    s_bufferManager->releaseBufferForFile(path);
}

void SimpleAudioEngine::setMute(bool mute)
{
    // Passing the current value returns early, so the manager only sees changes; the flag is kept
    // here and not read back from the manager.
    if (mute == _mute)
        return;
    _mute = mute;
    s_manager->setMute(mute);
}

void SimpleAudioEngine::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    s_manager->setEnabled(enabled);
}

float SimpleAudioEngine::backgroundMusicVolume()
{
    // Music volume lives on the manager's background music object.
    return s_manager->backgroundMusic()->volume();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    s_manager->backgroundMusic()->setVolume(volume);
}

float SimpleAudioEngine::effectsVolume()
{
    // Effects volume is the effect engine's master gain, fetched from the manager on each call
    // rather than read from s_soundEngine.
    return s_manager->soundEngine()->masterGain();
}

void SimpleAudioEngine::setEffectsVolume(float volume)
{
    s_manager->soundEngine()->setMasterGain(volume);
}

KASoundSource* SimpleAudioEngine::soundSourceForFile(const std::string& path)
{
    const int32_t soundId = s_bufferManager->bufferForFile(path, true);
    // A file that gives no buffer yields null without asking the engine for a source.
    if (soundId == -1)
        return nullptr;
    return s_soundEngine->soundSourceForSound(soundId, 0);
}

}  // namespace kite::audio::ios
