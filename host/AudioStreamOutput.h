#pragma once

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include <AL/alc.h>

namespace host {

class AudioPlayer;

// What the audio players share: one OpenAL device and context of their own (apart from the effect
// engine's), opened when the first player opens and closed with the last, and one thread that keeps
// every player's source fed. A player registers while it exists; the thread never touches a player
// after its unregister call has returned.
class AudioStreamOutput {
public:
    static AudioStreamOutput& shared();

    // Registers player, opening the device and starting the thread for the first one; false when no
    // device opens (the player is then not registered).
    bool registerPlayer(AudioPlayer* player);
    void unregisterPlayer(AudioPlayer* player);
    ALCcontext* context() const { return _context; }

    // Feeds every registered player once, now.
    void pumpAll();

private:
    AudioStreamOutput() = default;
    // The process ends with players still open (music nobody stopped): the thread stops feeding them
    // and is joined, rather than left running into the exit.
    ~AudioStreamOutput();

    bool openDevice();
    void closeDevice();
    void run();

    std::mutex _mutex;  // guards the player set, the device, the context and the stop flag
    std::condition_variable _wake;
    std::set<AudioPlayer*> _players;
    ALCdevice* _device = nullptr;
    ALCcontext* _context = nullptr;
    std::thread _thread;
    bool _stopping = false;
};

// Makes the players' context current on the calling thread for the scope's life (OpenAL's
// per-thread context, so the process-wide current context, the effect engine's, is left alone).
class AudioStreamContextScope {
public:
    explicit AudioStreamContextScope(ALCcontext* context);
    ~AudioStreamContextScope();

    AudioStreamContextScope(const AudioStreamContextScope&) = delete;
    AudioStreamContextScope& operator=(const AudioStreamContextScope&) = delete;

private:
    ALCcontext* _previous;
};

}  // namespace host
