#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kite/audio/ios/KAAudioInterruptProtocol.h"
#include "kite/audio/ios/KAMainThread.h"
#include "kite/core/Ref.h"
#include "kite/core/Value.h"

namespace kite::audio::ios {

class KASoundSource;

// Results returned by playSound in place of a source name.
// Nothing played: the engine is disabled or not working, the sound is not loaded or the group is
// blocked.
constexpr uint32_t KA_RESULT_MUTED = 0xFEEDBAB;
// No source could be had, or starting it failed.
constexpr uint32_t KA_RESULT_NO_SOURCE = 0xFEEDFAC;

// A file to load into a sound id off the main thread.
struct KABufferLoadRequest {
    KABufferLoadRequest(int32_t soundId, std::string filePath) : filePath(std::move(filePath)), soundId(soundId) { }
    std::string filePath;
    int32_t soundId;
};

// Plays sound effects through OpenAL: one device and context of its own, up to 32 sources, a table
// of buffers indexed by sound id, and source groups from which each effect takes a source in turn.
// An effect's handle is the OpenAL name of the source playing it. Main thread only, except buffer
// loading, which may also run on the asynchronous loader: the buffer table and the sources' buffer
// attachments are only touched under the buffer-load lock.
class KASoundEngine : public Ref, public KAAudioInterruptProtocol {
public:
    static constexpr int kMaxSources = 32;

    // Sets up OpenAL on the host's output device. Without a device or a context, or without a single
    // source, the engine is made anyway and reports itself not functioning.
    KASoundEngine();
    ~KASoundEngine() override;

    // Output rate handed to the platform's mixer-rate extension, where it exists, by engines made
    // later; 44100 by default.
    static void setMixerSampleRate(float rate);

    // --- Effects ---
    // Starts sound soundId on a source of group groupId: the source name, or a result code.
    uint32_t playSound(int32_t soundId, int32_t groupId, float pitch, float pan, float gain, bool loop);
    void stopSound(ALuint sourceId);
    void pauseSound(ALuint sourceId);
    // Restarts the source only when it is paused.
    void resumeSound(ALuint sourceId);
    void stopAllSounds();
    void pauseAllSounds();
    void resumeAllSounds();
    void stopSourceGroup(int32_t groupId);

    // --- Buffers ---
    // Decodes the file at path and loads it into soundId; false (with the reason in error) when
    // the file cannot be read or decoded or the upload fails.
    bool loadBuffer(int32_t soundId, const std::string& path, std::string* error = nullptr);
    // Uploads samples into soundId, growing the table when needed; null samples mark it failed.
    bool loadBufferFromData(int32_t soundId, const void* samples, ALenum format, ALsizei size, ALsizei frequency);
    // Detaches the sound from every source and gives its id a fresh, empty buffer.
    bool unloadBuffer(int32_t soundId);
    bool validateBufferId(int32_t soundId);
    // -1 (all bits) for an invalid id.
    float bufferDurationInSeconds(int32_t soundId);
    ALsizei bufferSizeInBytes(int32_t soundId);
    ALsizei bufferFrequencyInHertz(int32_t soundId);
    int32_t bufferTotal();

    // --- Volume and switches ---
    // The listener gain; while muted, the gain restored on unmuting.
    float masterGain() const;
    void setMasterGain(float gain);
    bool mute() const override { return _mute; }
    void setMute(bool mute) override;
    bool enabled() const override { return _enabled; }
    // Disabling stops every sound; play answers KA_RESULT_MUTED until enabled again.
    void setEnabled(bool enabled) override;

    bool functioning() const { return _functioning; }
    ALenum lastErrorCode() const { return _lastErrorCode; }
    bool getGainWorks() const { return _getGainWorks; }
    int32_t sourceTotal() const { return _sourceTotal; }
    uint64_t sourceGroupTotal() const { return _sourceGroups.size(); }
    ALCcontext* openALContext() const { return _context; }
    float asynchLoadProgress() const { return _asynchLoadProgress; }
    void setAsynchLoadProgress(float progress) { _asynchLoadProgress = progress; }

    // --- Source groups (the engine starts with one group of every source) ---
    // Replaces the groups by groups of these sizes, after stopping every sound; entries that are not
    // numbers count 0. Groups take consecutive sources; members past the last source are left out.
    void defineSourceGroups(const ValueVector& sizes);
    void defineSourceGroups(const int* sizes, int total);
    void setSourceGroupNonInterruptible(int32_t groupId, bool nonInterruptible);
    // true blocks the group (and stops its sources), false lets it play again.
    void setSourceGroupEnabled(int32_t groupId, bool enabled);
    // Whether the group is blocked.
    bool sourceGroupEnabled(int32_t groupId) const;

    // --- Sound-source objects and asynchronous loading ---
    // A source of the group kept for the caller (rotation skips it while the object lives), with
    // soundId attached; autoreleased, or null when none can be had or the sound does not attach.
    KASoundSource* soundSourceForSound(int32_t soundId, int32_t groupId);
    bool _soundSourceAttachToBuffer(KASoundSource* source, int32_t soundId);
    void _soundSourcePreRelease(KASoundSource* source);
    // Loads the files on a thread of their own; progress runs from 0 to 1, and
    // "kKAN_AsynchLoadComplete" is posted on the main thread at the end.
    void loadBuffersAsynchronously(const std::vector<KABufferLoadRequest>& requests);
    // Waits for every asynchronous load started so far.
    void waitForAsynchronousLoads();

private:
    struct SourceInfo {
        bool usable = false;
        ALuint sourceId = 0;
        ALuint attachedBufferId = 0;
    };
    enum BufferState : int32_t { BUFFER_EMPTY = 0, BUFFER_LOADED = 1, BUFFER_FAILED = 2 };
    struct BufferInfo {
        ALuint bufferId = 0;
        int32_t state = BUFFER_EMPTY;
        ALenum format = 0;
        ALsizei size = 0;
        ALsizei frequency = 0;
    };
    struct SourceGroup {
        int32_t startIndex = 0;
        int32_t currentIndex = 0;
        int32_t total = 0;
        bool blocking = false;
        bool nonInterruptible = false;
        // Source index × 2, bit 0 set while the source is locked.
        std::vector<int32_t> statuses;
    };

    bool initOpenAL();
    void generateBuffers(size_t startIndex, size_t endIndex);
    void generateSources();
    void testGetGain();
    void setUpSourceGroups(const std::vector<int>& sizes);
    bool validGroup(int32_t groupId) const;
    // The group's next source index by rotation, or KA_RESULT_NO_SOURCE.
    uint32_t getSourceIndexForSourceGroup(int32_t groupId);
    bool isSourcePlaying(ALuint sourceId) const;
    void lockSource(int32_t sourceIndex, bool lock);
    void recordError();
    // Callers hold _mutexBufferLoad.
    bool validBufferLocked(int32_t soundId) const;
    bool unloadBufferLocked(int32_t soundId);
    bool resizeBuffersLocked(size_t increment);

    std::vector<BufferInfo> _buffers;
    SourceInfo _sources[kMaxSources];
    std::vector<SourceGroup> _sourceGroups;
    ALCdevice* _device = nullptr;
    ALCcontext* _context = nullptr;
    float _preMuteGain = 1.0f;
    mutable std::mutex _mutexBufferLoad;
    bool _mute = false;
    bool _enabled = false;
    std::atomic<ALenum> _lastErrorCode { AL_NO_ERROR };
    bool _functioning = false;
    std::atomic<float> _asynchLoadProgress { 0.0f };
    bool _getGainWorks = false;
    int32_t _sourceTotal = 0;
    std::vector<std::thread> _asynchLoaders;
    KAMainThreadPoster _asynchPoster;
};

}  // namespace kite::audio::ios
