/*
 * Wraps one OpenAL source handed out by KASoundEngine, setting and reading its properties and
 * recording the OpenAL error of each call in _lastError. It retains the engine while it lives.
 * When destroyed, it unlocks its source in the engine's groups so the source can be picked again.
 * Muting sets the OpenAL gain to 0, while the requested gain is kept in _preMuteGain.
 */
#include "kite/audio/ios/KASoundSource.h"

#include <AL/alc.h>

#include "host/NotificationCenter.h"
#include "kite/audio/ios/KANotifications.h"
#include "kite/audio/ios/KASoundEngine.h"

namespace kite::audio::ios {

KASoundSource::KASoundSource(ALuint sourceId, int32_t sourceIndex, KASoundEngine* engine)
    : _sourceId(sourceId), _sourceIndex(sourceIndex), _engine(engine)
{
    _engine->retain();
    _preMuteGain = gain();
}

KASoundSource::~KASoundSource()
{
    // The unlock comes before the release, while the engine is still held.
    _engine->_soundSourcePreRelease(this);
    _engine->release();
}

bool KASoundSource::noError()
{
    // alGetError also clears the pending error, so each call reports only what came after the last
    // check.
    _lastError = alGetError();
    return _lastError == AL_NO_ERROR;
}

float KASoundSource::readFloat(ALenum parameter)
{
    ALfloat value = 0.0f;
    alGetSourcef(_sourceId, parameter, &value);
    noError();
    return value;
}

bool KASoundSource::play()
{
    // A disabled source refuses to play without touching OpenAL.
    if (!_enabled)
        return false;
    alGetError();
    alSourcePlay(_sourceId);
    if (noError())
        return true;
    // A failed play with no current context is reported through the notice, which sets it apart
    // from an ordinary error.
    if (!alcGetCurrentContext())
        host::NotificationCenter::defaultCenter().post(kKAN_BadAlContext);
    return false;
}

bool KASoundSource::stop()
{
    alSourceStop(_sourceId);
    return noError();
}

bool KASoundSource::pause()
{
    alSourcePause(_sourceId);
    return noError();
}

bool KASoundSource::rewind()
{
    alSourceRewind(_sourceId);
    return noError();
}

void KASoundSource::setPitch(float pitch)
{
    alSourcef(_sourceId, AL_PITCH, pitch);
    noError();
}

float KASoundSource::pitch()
{
    return readFloat(AL_PITCH);
}

void KASoundSource::setPan(float pan)
{
    alSource3f(_sourceId, AL_POSITION, pan, 0.0f, 0.0f);
    noError();
}

float KASoundSource::pan()
{
    ALfloat x = 0.0f, y = 0.0f, z = 0.0f;
    alGetSource3f(_sourceId, AL_POSITION, &x, &y, &z);
    noError();
    return x;
}

void KASoundSource::setGain(float gain)
{
    // While muted, the new gain is only remembered and takes effect on unmute.
    if (_mute) {
        _preMuteGain = gain;
        return;
    }
    alSourcef(_sourceId, AL_GAIN, gain);
    noError();
}

float KASoundSource::gain()
{
    return _mute ? _preMuteGain : readFloat(AL_GAIN);
}

void KASoundSource::setLooping(bool looping)
{
    alSourcei(_sourceId, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    noError();
}

bool KASoundSource::looping()
{
    ALint value = AL_FALSE;
    alGetSourcei(_sourceId, AL_LOOPING, &value);
    noError();
    return value == AL_TRUE;
}

bool KASoundSource::isPlaying()
{
    ALint state = 0;
    alGetSourcei(_sourceId, AL_SOURCE_STATE, &state);
    noError();
    return state == AL_PLAYING;
}

bool KASoundSource::setSoundId(int32_t soundId)
{
    return _engine->_soundSourceAttachToBuffer(this, soundId);
}

float KASoundSource::durationInSeconds()
{
    return _engine->bufferDurationInSeconds(_soundId);
}

void KASoundSource::setMute(bool mute)
{
    if (mute == _mute)
        return;
    if (mute) {
        _preMuteGain = gain();
        alSourcef(_sourceId, AL_GAIN, 0.0f);
        noError();
        _mute = true;
    } else {
        // Cleared before setGain, which would otherwise only store the gain again.
        _mute = false;
        setGain(_preMuteGain);
    }
}

void KASoundSource::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    // Disabling also stops the source; enabling does not restart it.
    if (!enabled)
        stop();
}

}  // namespace kite::audio::ios
