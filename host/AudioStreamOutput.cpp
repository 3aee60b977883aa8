/*
 * Keeps one OpenAL device and context open while any player is registered, and runs one thread
 * that pumps every player every 20 ms under the mutex that guards the player set. The first
 * registration opens the device and starts the thread. The last unregistration joins the thread
 * outside the lock, then closes the device only if no player registered meanwhile.
 */
#include "host/AudioStreamOutput.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <chrono>

#include "host/AudioDevice.h"
#include "host/AudioPlayer.h"

namespace host {

namespace {

// How often the thread tops up the players' queues; each player keeps far more than this queued.
constexpr std::chrono::milliseconds kFeedInterval(20);

}  // namespace

AudioStreamOutput& AudioStreamOutput::shared()
{
    static AudioStreamOutput output;
    return output;
}

AudioStreamOutput::~AudioStreamOutput()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_thread.joinable())
        _thread.join();
}

bool AudioStreamOutput::registerPlayer(AudioPlayer* player)
{
    std::unique_lock<std::mutex> lock(_mutex);
    // The set is empty only when no feeding thread is owned, because unregisterPlayer moves the
    // thread out whenever it empties the set.
    if (_players.empty()) {
        if (!openDevice())
            return false;
        _stopping = false;
        _thread = std::thread([this] { run(); });
    }
    _players.insert(player);
    return true;
}

void AudioStreamOutput::unregisterPlayer(AudioPlayer* player)
{
    std::thread finished;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Returns unless this call removed the last player; an unknown player changes nothing.
        if (_players.erase(player) == 0 || !_players.empty())
            return;
        _stopping = true;
        // The join happens after the lock is released, because run needs the mutex to wake from
        // its wait and would otherwise never return.
        finished = std::move(_thread);
    }
    _wake.notify_all();
    finished.join();
    std::lock_guard<std::mutex> lock(_mutex);
    // A player may have opened while the thread was stopping: then the device stays for it.
    if (_players.empty())
        closeDevice();
}

void AudioStreamOutput::pumpAll()
{
    std::lock_guard<std::mutex> lock(_mutex);
    for (AudioPlayer* player : _players)
        player->pump();
}

bool AudioStreamOutput::openDevice()
{
    // Still open when a player registers while the previous last one is being unregistered.
    if (_context)
        return true;
    AudioDeviceOpening opening = openAudioDevice();
    if (!opening.device)
        return false;
    _context = alcCreateContext(
        opening.device, opening.contextAttributes.empty() ? nullptr : opening.contextAttributes.data());
    if (!_context) {
        alcCloseDevice(opening.device);
        return false;
    }
    _device = opening.device;
    return true;
}

void AudioStreamOutput::closeDevice()
{
    if (!_context)
        return;
    alcDestroyContext(_context);
    alcCloseDevice(_device);
    _context = nullptr;
    _device = nullptr;
}

void AudioStreamOutput::run()
{
    std::unique_lock<std::mutex> lock(_mutex);
    while (!_stopping) {
        for (AudioPlayer* player : _players)
            player->pump();
        // wait_for releases the mutex while waiting, so registration and pumpAll run between
        // rounds; a stop request ends the wait early.
        _wake.wait_for(lock, kFeedInterval, [this] { return _stopping; });
    }
}

AudioStreamContextScope::AudioStreamContextScope(ALCcontext* context) : _previous(alcGetThreadContext())
{
    // The previous context is saved so the destructor restores it, which lets nested scopes unwind
    // in order.
    alcSetThreadContext(context);
}

AudioStreamContextScope::~AudioStreamContextScope()
{
    alcSetThreadContext(_previous);
}

}  // namespace host
