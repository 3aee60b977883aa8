/*
 * Keeps the table of OpenAL buffers that sound ids index, growing it in steps of 16 and loading
 * decoded samples into it. Each method ending in Locked expects _mutexBufferLoad to be held
 * already; the others shown here that touch the table take it themselves. loadBuffer decodes a
 * file outside the lock and hands the samples to loadBufferFromData. That method grows the table
 * if needed, unloads any earlier sound in the slot and fills the buffer. Unloading detaches each
 * source using the buffer and gives the slot a fresh buffer name, so the slot stays reusable.
 */
#include "kite/audio/ios/KASoundEngine.h"

#include <new>

#include "kite/audio/ios/KASoundFileDecoder.h"
#include "kite/audio/ios/KAUtilities.h"

namespace kite::audio::ios {

namespace {

constexpr size_t kBufferTableStep = 16;

}  // namespace

// Gives each slot from startIndex to endIndex, both included, its own buffer name; a slot whose
// name could not be made is marked BUFFER_FAILED.
void KASoundEngine::generateBuffers(size_t startIndex, size_t endIndex)
{
    for (size_t index = startIndex; index <= endIndex; ++index) {
        BufferInfo& buffer = _buffers[index];
        alGetError();
        alGenBuffers(1, &buffer.bufferId);
        buffer.state = alGetError() == AL_NO_ERROR ? BUFFER_EMPTY : BUFFER_FAILED;
    }
}

bool KASoundEngine::resizeBuffersLocked(size_t increment)
{
    const size_t oldTotal = _buffers.size();
    // A failed allocation leaves the table as it was and reports false instead of throwing.
    try {
        _buffers.resize(oldTotal + increment);
    } catch (const std::bad_alloc&) {
        return false;
    }
    generateBuffers(oldTotal, _buffers.size() - 1);
    return true;
}

int32_t KASoundEngine::bufferTotal()
{
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    return static_cast<int32_t>(_buffers.size());
}

bool KASoundEngine::validBufferLocked(int32_t soundId) const
{
    return soundId >= 0 && static_cast<size_t>(soundId) < _buffers.size() && _buffers[soundId].state == BUFFER_LOADED;
}

bool KASoundEngine::validateBufferId(int32_t soundId)
{
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    return validBufferLocked(soundId);
}

float KASoundEngine::bufferDurationInSeconds(int32_t soundId)
{
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    // Returns -1 for an id that is not loaded, and 0 for an unknown format or a zero frequency.
    // Example: 88200 bytes of AL_FORMAT_MONO16 at 44100 Hz give 88200 / 44100 * 0.5 = 1 second.
    if (!validBufferLocked(soundId))
        return -1.0f;
    const BufferInfo& buffer = _buffers[soundId];
    float secondsPerByte = 0.0f;
    switch (buffer.format) {
    case AL_FORMAT_MONO8:
        secondsPerByte = 1.0f;
        break;
    case AL_FORMAT_MONO16:
    case AL_FORMAT_STEREO8:
        secondsPerByte = 0.5f;
        break;
    case AL_FORMAT_STEREO16:
        secondsPerByte = 0.25f;
        break;
    default:
        return 0.0f;
    }
    return buffer.frequency > 0 ? static_cast<float>(buffer.size) / buffer.frequency * secondsPerByte : 0.0f;
}

ALsizei KASoundEngine::bufferSizeInBytes(int32_t soundId)
{
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    return validBufferLocked(soundId) ? _buffers[soundId].size : -1;
}

ALsizei KASoundEngine::bufferFrequencyInHertz(int32_t soundId)
{
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    return validBufferLocked(soundId) ? _buffers[soundId].frequency : -1;
}

bool KASoundEngine::loadBuffer(int32_t soundId, const std::string& path, std::string* error)
{
    if (!_functioning) {
        if (error)
            *error = "there is no audio output";
        return false;
    }
    const std::string fullPath = KAUtilities::fullPathFromRelativePath(path);
    // Decoding happens before the buffer lock is taken, so a long decode does not hold up other
    // buffer calls.
    KADecodedSound sound;
    if (!decodeSoundFile(fullPath, &sound, error))
        return false;
    const void* samples = sound.samples.empty() ? nullptr : sound.samples.data();
    if (!loadBufferFromData(soundId, samples, sound.format, static_cast<ALsizei>(sound.samples.size()),
            static_cast<ALsizei>(sound.frequency))) {
        if (error)
            *error = samples ? "OpenAL refused its samples" : "it holds no samples";
        return false;
    }
    return true;
}

bool KASoundEngine::loadBufferFromData(
    int32_t soundId, const void* samples, ALenum format, ALsizei size, ALsizei frequency)
{
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    if (!_functioning || soundId < 0)
        return false;
    const size_t total = _buffers.size();
    if (static_cast<size_t>(soundId) >= total) {
        // The smallest step of 16 that takes the table past the id.
        const size_t increment = ((soundId - total) / kBufferTableStep + 1) * kBufferTableStep;
        if (!resizeBuffersLocked(increment))
            return false;
    }
    BufferInfo& buffer = _buffers[soundId];
    // Null samples still grow the table and mark the slot BUFFER_FAILED, so the id reads as
    // invalid afterwards.
    if (!samples) {
        buffer.state = BUFFER_FAILED;
        return false;
    }
    // A slot holding an earlier sound is unloaded first, which detaches it from every source using
    // it.
    if (buffer.state != BUFFER_EMPTY && !unloadBufferLocked(soundId))
        return false;
    alGetError();
    alBufferData(buffer.bufferId, format, samples, size, frequency);
    const ALenum error = alGetError();
    // Recorded even on success, so the last error code reflects this load.
    _lastErrorCode = error;
    if (error != AL_NO_ERROR) {
        buffer.state = BUFFER_FAILED;
        return false;
    }
    buffer.format = format;
    buffer.size = size;
    buffer.frequency = frequency;
    buffer.state = BUFFER_LOADED;
    return true;
}

bool KASoundEngine::unloadBuffer(int32_t soundId)
{
    std::lock_guard<std::mutex> lock(_mutexBufferLoad);
    return unloadBufferLocked(soundId);
}

bool KASoundEngine::unloadBufferLocked(int32_t soundId)
{
    if (soundId < 0 || static_cast<size_t>(soundId) >= _buffers.size())
        return false;
    BufferInfo& buffer = _buffers[soundId];
    // Each source attached to this buffer is stopped and detached; a source that refuses keeps its
    // record, and its error is kept.
    for (int index = 0; index < _sourceTotal; ++index) {
        SourceInfo& source = _sources[index];
        if (source.attachedBufferId != buffer.bufferId)
            continue;
        alSourceStop(source.sourceId);
        alGetError();
        alSourcei(source.sourceId, AL_BUFFER, 0);
        const ALenum error = alGetError();
        if (error == AL_NO_ERROR)
            source.attachedBufferId = 0;
        else
            _lastErrorCode = error;
    }
    // The name is deleted and a new one made so that the slot can be loaded again; if either step
    // fails, the slot is marked BUFFER_FAILED.
    alGetError();
    alDeleteBuffers(1, &buffer.bufferId);
    ALenum error = alGetError();
    if (error == AL_NO_ERROR) {
        alGenBuffers(1, &buffer.bufferId);
        error = alGetError();
    }
    if (error != AL_NO_ERROR) {
        _lastErrorCode = error;
        buffer.state = BUFFER_FAILED;
        return false;
    }
    buffer.state = BUFFER_EMPTY;
    return true;
}

}  // namespace kite::audio::ios
