/*
 * Hands out sound ids for effect files. A loaded path is answered from the path map. Otherwise an
 * id comes from the free list (last freed first) or from the counter, and the engine's loadBuffer
 * fills it. Both failed loads and released files put their id back on the free list.
 */
#include "kite/audio/ios/KABufferManager.h"

#include "kite/audio/ios/KASoundEngine.h"
#include "kite/audio/ios/KAUtilities.h"
#include "kite/core/Log.h"

namespace kite::audio::ios {

KABufferManager::KABufferManager(KASoundEngine* engine) : _soundEngine(engine)
{
    _loadedBuffers.reserve(64);
}

int32_t KABufferManager::bufferForFile(const std::string& path, bool create)
{
    const auto loaded = _loadedBuffers.find(path);
    if (loaded != _loadedBuffers.end())
        return loaded->second;
    if (!create)
        return -1;

    int32_t soundId = _nextBufferId;
    if (_freedBuffers.empty()) {
        ++_nextBufferId;
    } else {
        soundId = _freedBuffers.back();
        _freedBuffers.pop_back();
    }
    std::string error;
    if (_soundEngine->loadBuffer(soundId, path, &error)) {
        _loadedBuffers[path] = soundId;
        return soundId;
    }
    _freedBuffers.push_back(soundId);
    // insert's second is true only on a path's first failure, so each path is logged once, and
    // nothing is logged while the engine is not functioning.
    if (_soundEngine->functioning() && _reportedFailures.insert(path).second) {
        const std::string fullPath = KAUtilities::fullPathFromRelativePath(path);
        kite::log("KABufferManager: cannot load sound effect '%s' (looked for '%s'): %s", path.c_str(),
            fullPath.c_str(), error.c_str());
    }
    return -1;
}

void KABufferManager::releaseBufferForFile(const std::string& path)
{
    const int32_t soundId = bufferForFile(path, false);
    if (soundId == -1)
        return;
    _loadedBuffers.erase(path);
    // An id whose buffer could not be renewed stays out of use.
    if (_soundEngine->unloadBuffer(soundId))
        _freedBuffers.push_back(soundId);
}

}  // namespace kite::audio::ios
