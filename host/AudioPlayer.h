#pragma once

#include <AL/al.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace host {

class AudioFileReader;

// The device's player of one sound file (music): decoded a block at a time (mpg123 for MP3,
// libsndfile for the rest) and streamed into an OpenAL source of its own on the players' shared
// output. Plays a number of extra loops (-1 for ever), pauses, stops and seeks; when it plays to the
// end by itself it sends a "finished" notice to the main thread. Its operations are for the main
// thread; the feeding runs on the output's thread.
class AudioPlayer {
public:
    // Receives true when the sound played to its end.
    using FinishedHandler = std::function<void(bool successfully)>;
    // Runs a function on the main thread later (the scheduler's main-thread queue). Called from the
    // feeding thread.
    using MainThreadPoster = std::function<void(std::function<void()>)>;

    // The player of the file at path, or null with the reason in error when the file cannot be
    // decoded, has more than two channels or no output device opens.
    static std::unique_ptr<AudioPlayer> open(const std::string& path, std::string* error);
    ~AudioPlayer();

    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Fills the source's queue so that play starts at once; true.
    bool prepareToPlay();
    // Starts or continues from the current time; true.
    bool play();
    // Holds the current time.
    void pause();
    // Stops and lets the queued sound go; the current time stays where it was.
    void stop();
    bool isPlaying() const;

    // Seconds from the start of the file; setting it moves playback there.
    double currentTime() const;
    void setCurrentTime(double seconds);

    // 0 to 1.
    float volume() const;
    void setVolume(float volume);
    // Times the sound is played again after the first; -1 for ever.
    int64_t numberOfLoops() const;
    void setNumberOfLoops(int64_t loops);

    // The finished notice goes to handler through poster; it is dropped when the player is gone, or
    // was played, paused, stopped or moved, by the time it runs. An empty handler sends none.
    void setFinishedHandler(FinishedHandler handler, MainThreadPoster poster);

    // Feeds the source from the decoder (the output's thread does this every few milliseconds);
    // after this, the source holds a full queue. Tests that render a loopback device call it
    // through pumpAll before each block they render.
    void pump();
    static void pumpAll();

private:
    struct Block {
        ALuint buffer;
        uint64_t firstFrame;  // the file frame the block starts at
    };

    explicit AudioPlayer(std::unique_ptr<AudioFileReader> reader);
    bool createSource();
    // Stops playing and outdates pending notices; false when there is no source to act on.
    bool halt();
    void fillFreeBlocks();
    size_t decodeBlock(std::vector<int16_t>& samples);
    void moveTo(uint64_t frame);
    // Moves to frame and, when playing, plays on from there.
    void restartAt(uint64_t frame);
    uint64_t currentFrame() const;
    std::function<void()> finishedNotice();
    void deliverFinished(uint64_t generation);

    mutable std::mutex _mutex;  // everything below: the main thread and the feeding thread share it
    std::unique_ptr<AudioFileReader> _reader;
    ALuint _source = 0;
    std::vector<ALuint> _freeBuffers;
    std::deque<Block> _queued;
    uint64_t _decodeFrame = 0;  // file frame the next decoded block starts at
    uint64_t _fileFrames = 0;  // the file's length, once decoding has met its end; 0 before
    int64_t _loopsLeft = 0;  // -1 for ever
    bool _endOfData = false;
    bool _playing = false;
    float _volume = 1.0f;
    int64_t _numberOfLoops = 0;
    // Raised by every play, pause, stop and move: a notice of an older generation is stale.
    uint64_t _generation = 0;
    FinishedHandler _finishedHandler;
    MainThreadPoster _poster;
    // Notices hold a weak reference: once the player is gone, they do nothing.
    std::shared_ptr<AudioPlayer*> _self;
};

}  // namespace host
