/*
 * Hands out sound sources from source groups and loads buffers on background threads.
 * soundSourceForSound takes a source index from the group's round robin and locks it there, so the
 * group skips it while the KASoundSource lives. It then attaches the sound's buffer, and the
 * source's destructor calls _soundSourcePreRelease to unlock it again. loadBuffersAsynchronously
 * starts one thread per call, which loads each request through loadBuffer and hands its failures
 * to the main thread; waitForAsynchronousLoads joins those threads.
 */
#include "kite/audio/ios/KASoundEngine.h"

#include "host/NotificationCenter.h"
#include "kite/audio/ios/KAMainThread.h"
#include "kite/audio/ios/KANotifications.h"
#include "kite/audio/ios/KASoundSource.h"
#include "kite/core/Log.h"

namespace kite::audio::ios {

KASoundSource* KASoundEngine::soundSourceForSound(int32_t soundId, int32_t groupId)
{
    if (!_functioning)
        return nullptr;
    const uint32_t sourceIndex = getSourceIndexForSourceGroup(groupId);
    if (sourceIndex == KA_RESULT_NO_SOURCE)
        return nullptr;
    auto* source = new KASoundSource(_sources[sourceIndex].sourceId, static_cast<int32_t>(sourceIndex), this);
    lockSource(static_cast<int32_t>(sourceIndex), true);
    if (!_soundSourceAttachToBuffer(source, soundId)) {
        source->release();  // unlocks the source again
        return nullptr;
    }
    // Reused OpenAL sources keep the settings of their last sound, so each source handed out gets
    // these defaults again.
    source->setPitch(1.0f);
    source->setPan(0.0f);
    source->setGain(1.0f);
    source->setLooping(false);
    source->autorelease();
    return source;
}

bool KASoundEngine::_soundSourceAttachToBuffer(KASoundSource* source, int32_t soundId)
{
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    if (soundId < 0 || static_cast<size_t>(soundId) >= _buffers.size())
        return false;
    const ALuint buffer = _buffers[soundId].bufferId;
    // Clears any earlier error so the check after alSourcei sees only its own.
    alGetError();
    // OpenAL refuses to change the buffer of a playing source, so it is stopped first.
    if (isSourcePlaying(source->sourceId()))
        alSourceStop(source->sourceId());
    alSourcei(source->sourceId(), AL_BUFFER, static_cast<ALint>(buffer));
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        _lastErrorCode = error;
        return false;
    }
    // Recorded so that unloading this buffer can find the source and detach it.
    _sources[source->sourceIndex()].attachedBufferId = buffer;
    source->_soundId = soundId;
    return true;
}

void KASoundEngine::_soundSourcePreRelease(KASoundSource* source)
{
    lockSource(source->sourceIndex(), false);
}

void KASoundEngine::loadBuffersAsynchronously(const std::vector<KABufferLoadRequest>& requests)
{
    _asynchLoadProgress = 0.0f;
    // Made and kept on the main thread; the loaders only call it. The engine outlives its loaders
    // (its destructor waits for them), so they may use it freely.
    if (!_asynchPoster)
        _asynchPoster = mainThreadPoster();
    _asynchLoaders.emplace_back([this, requests] {
        _asynchLoadProgress = 0.0f;
        // Four requests give a step of 0.25; an empty list gives 0 and the loop never runs.
        const float step = requests.empty() ? 0.0f : 1.0f / requests.size();
        std::vector<std::string> failures;
        for (const KABufferLoadRequest& request : requests) {
            std::string error;
            if (!loadBuffer(request.soundId, request.filePath, &error))
                failures.push_back("cannot load sound '" + request.filePath + "' into id "
                    + std::to_string(request.soundId) + ": " + error);
            _asynchLoadProgress = _asynchLoadProgress + step;
        }
        // Set outright so the end reads exactly 1, whatever rounding the sum gathered.
        _asynchLoadProgress = 1.0f;
        if (!_asynchPoster)
            return;
        // Logging and the notice both belong to the main thread.
        _asynchPoster([failures = std::move(failures)] {
            for (const std::string& failure : failures)
                kite::log("KASoundEngine: %s", failure.c_str());
            host::NotificationCenter::defaultCenter().post(kKAN_AsynchLoadComplete);
        });
    });
}

void KASoundEngine::waitForAsynchronousLoads()
{
    for (std::thread& loader : _asynchLoaders)
        loader.join();
    // Joined threads are no longer joinable, so they can be dropped from the list.
    _asynchLoaders.clear();
}

}  // namespace kite::audio::ios
