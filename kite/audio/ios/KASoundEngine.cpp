/*
 * Plays sound effects through an OpenAL device and context the engine opens for itself.
 * Construction sizes the buffer table, opens the device, and generates buffers and as many sources
 * as OpenAL grants, up to kMaxSources. It then builds one group over all the sources and probes
 * whether gain reads back; a missing device, context or source leaves _functioning false.
 * playSound takes a source from a group by rotation under the buffer-load lock, then attaches the
 * buffer and sets it playing. Master gain lives on the listener, and _preMuteGain holds it while
 * muted or when there is no context.
 */
#include "kite/audio/ios/KASoundEngine.h"

#include "host/AudioDevice.h"
#include "host/NotificationCenter.h"
#include "kite/audio/ios/KANotifications.h"
#include "kite/core/Log.h"

namespace kite::audio::ios {

namespace {

constexpr int32_t kInitialBufferTotal = 64;

float s_mixerOutputRate = 44100.0f;
bool s_mixerOutputRateSet = false;

// The platform's mixer-rate extension; OpenAL implementations without it answer null.
using MixerOutputRateProc = ALvoid (*)(const ALdouble);

MixerOutputRateProc mixerOutputRateProc()
{
    // Looked up once, on first use; the function-local static caches the result, null included.
    static const auto proc
        = reinterpret_cast<MixerOutputRateProc>(alcGetProcAddress(nullptr, "alcMacOSXMixerOutputRate"));
    return proc;
}

}  // namespace

void KASoundEngine::setMixerSampleRate(float rate)
{
    s_mixerOutputRate = rate;
    s_mixerOutputRateSet = true;
}

KASoundEngine::KASoundEngine()
{
    // The table is sized before OpenAL starts, so it exists even when OpenAL fails, just with no
    // buffer names generated.
    _buffers.resize(kInitialBufferTotal);
    if (!initOpenAL())
        return;
    setUpSourceGroups({ _sourceTotal });
    _functioning = true;
    _preMuteGain = masterGain();
    _mute = false;
    _enabled = true;
    testGetGain();
}

bool KASoundEngine::initOpenAL()
{
    _context = nullptr;
    if (!s_mixerOutputRateSet)
        s_mixerOutputRate = 44100.0f;
    if (MixerOutputRateProc proc = mixerOutputRateProc())
        proc(s_mixerOutputRate);

    host::AudioDeviceOpening opening = host::openAudioDevice();
    if (!opening.device) {
        kite::log("KASoundEngine: no audio output device opens; sound effects stay silent");
        return false;
    }
    ALCcontext* context = alcCreateContext(
        opening.device, opening.contextAttributes.empty() ? nullptr : opening.contextAttributes.data());
    if (!context) {
        kite::log("KASoundEngine: the audio output device gives no context; sound effects stay silent");
        // The device is closed here because no context will own it; _device stays null.
        alcCloseDevice(opening.device);
        return false;
    }
    _device = opening.device;
    _context = context;
    alcMakeContextCurrent(_context);
    generateBuffers(0, _buffers.size() - 1);
    generateSources();
    // Clears any error left from generation, so later checks see only their own errors.
    alGetError();
    if (_sourceTotal == 0) {
        // Without a source, rotation would have nothing to pick from.
        kite::log("KASoundEngine: the audio output device gives no source; sound effects stay silent");
        return false;
    }
    return true;
}

void KASoundEngine::generateSources()
{
    // Stops at the first source OpenAL refuses, so _sourceTotal counts the usable sources at the
    // front of _sources, from 0 to 32.
    for (int index = 0; index < kMaxSources; ++index) {
        SourceInfo& info = _sources[index];
        alGetError();
        alGenSources(1, &info.sourceId);
        if (alGetError() != AL_NO_ERROR)
            break;
        // Attaching buffer 0 checks that the new source accepts settings; a source that errors is
        // deleted and not counted.
        alSourcei(info.sourceId, AL_BUFFER, 0);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteSources(1, &info.sourceId);
            break;
        }
        info.usable = true;
        ++_sourceTotal;
    }
}

void KASoundEngine::testGetGain()
{
    const ALuint source = _sources[0].sourceId;
    alSourcef(source, AL_GAIN, 0.0f);
    alSourcef(source, AL_GAIN, 0.7f);
    ALfloat read = 0.0f;
    alGetSourcef(source, AL_GAIN, &read);
    // Writing 0 first means a read that ignores the second write returns 0, not 0.7.
    _getGainWorks = read == 0.7f;
}

KASoundEngine::~KASoundEngine()
{
    waitForAsynchronousLoads();
    if (!_context)
        return;
    // The engine's objects live in its own context, whichever is current now.
    ALCcontext* previous = alcGetCurrentContext();
    alcMakeContextCurrent(_context);
    stopAllSounds();
    _sourceGroups.clear();
    for (int index = 0; index < _sourceTotal; ++index) {
        alSourcei(_sources[index].sourceId, AL_BUFFER, 0);
        alDeleteSources(1, &_sources[index].sourceId);
        recordError();
    }
    for (BufferInfo& buffer : _buffers)
        alDeleteBuffers(1, &buffer.bufferId);
    _buffers.clear();
    // Restores the caller's context, or none when the engine's own context was current, since that
    // context is destroyed next.
    alcMakeContextCurrent(previous == _context ? nullptr : previous);
    alcDestroyContext(_context);
    alcCloseDevice(_device);
}

void KASoundEngine::recordError()
{
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
        _lastErrorCode = error;
}

uint32_t KASoundEngine::playSound(int32_t soundId, int32_t groupId, float pitch, float pan, float gain, bool loop)
{
    std::unique_lock<std::mutex> lock(_mutexBufferLoad);
    if (!_enabled || !_functioning || !validBufferLocked(soundId) || !validGroup(groupId)
        || _sourceGroups[groupId].blocking)
        return KA_RESULT_MUTED;
    const uint32_t sourceIndex = getSourceIndexForSourceGroup(groupId);
    if (sourceIndex == KA_RESULT_NO_SOURCE)
        return KA_RESULT_NO_SOURCE;

    SourceInfo& source = _sources[sourceIndex];
    const ALuint buffer = _buffers[soundId].bufferId;
    alGetError();
    // Rotation may hand back a source that is still playing; it is stopped before its buffer is
    // swapped.
    if (isSourcePlaying(source.sourceId))
        alSourceStop(source.sourceId);
    alSourcei(source.sourceId, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source.sourceId, AL_PITCH, pitch);
    alSourcei(source.sourceId, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source.sourceId, AL_GAIN, gain);
    // Pan is the source's x position; y and z stay 0.
    alSource3f(source.sourceId, AL_POSITION, pan, 0.0f, 0.0f);
    alGetError();
    alSourcePlay(source.sourceId);
    const ALenum error = alGetError();
    _lastErrorCode = error;
    if (error == AL_NO_ERROR) {
        source.attachedBufferId = buffer;
        // The source name is the handle that callers later pass to stopSound, pauseSound and
        // resumeSound.
        return source.sourceId;
    }
    // A source that did not start keeps no buffer, so the sound can still be unloaded.
    alSourcei(source.sourceId, AL_BUFFER, 0);
    source.attachedBufferId = 0;
    alGetError();
    // The lock is dropped before the context check and the notice, so the notice is posted without
    // holding it.
    lock.unlock();
    if (!alcGetCurrentContext())
        host::NotificationCenter::defaultCenter().post(kKAN_BadAlContext);
    return KA_RESULT_NO_SOURCE;
}

bool KASoundEngine::isSourcePlaying(ALuint sourceId) const
{
    ALint state = 0;
    alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void KASoundEngine::stopSound(ALuint sourceId)
{
    if (_functioning)
        alSourceStop(sourceId);
}

void KASoundEngine::pauseSound(ALuint sourceId)
{
    if (_functioning)
        alSourcePause(sourceId);
}

void KASoundEngine::resumeSound(ALuint sourceId)
{
    if (!_functioning)
        return;
    ALint state = 0;
    alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED)
        alSourcePlay(sourceId);
}

void KASoundEngine::stopAllSounds()
{
    // This ignores _functioning; _sourceTotal is 0 without OpenAL sources, so the loop is then
    // empty.
    for (int index = 0; index < _sourceTotal; ++index)
        alSourceStop(_sources[index].sourceId);
    alGetError();
}

void KASoundEngine::pauseAllSounds()
{
    for (int index = 0; index < _sourceTotal; ++index)
        pauseSound(_sources[index].sourceId);
    alGetError();
}

void KASoundEngine::resumeAllSounds()
{
    for (int index = 0; index < _sourceTotal; ++index)
        resumeSound(_sources[index].sourceId);
    alGetError();
}

float KASoundEngine::masterGain() const
{
    // Without OpenAL the gain is kept here, so the volume a player set still reads back.
    if (_mute || !_context)
        return _preMuteGain;
    ALfloat gain = 0.0f;
    alGetListenerf(AL_GAIN, &gain);
    return gain;
}

void KASoundEngine::setMasterGain(float gain)
{
    if (_mute || !_context)
        _preMuteGain = gain;
    else
        alListenerf(AL_GAIN, gain);
}

void KASoundEngine::setMute(bool mute)
{
    if (mute == _mute)
        return;
    if (mute) {
        // The gain before muting is saved so that unmuting restores it; setMasterGain while muted
        // only updates this saved value.
        _preMuteGain = masterGain();
        if (_context)
            alListenerf(AL_GAIN, 0.0f);
        _mute = true;
    } else {
        // _mute is cleared first so that setMasterGain writes to the listener instead of the saved
        // value.
        _mute = false;
        setMasterGain(_preMuteGain);
    }
}

void KASoundEngine::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    if (!enabled)
        stopAllSounds();
}

}  // namespace kite::audio::ios
