/*
 * Streams a decoded file through one OpenAL source over a fixed set of buffers: fillFreeBlocks
 * decodes blocks into free buffers and queues them, and pump, run through AudioStreamOutput,
 * unqueues played buffers, refills them and notices the end. Methods lock _mutex and make the
 * shared output context current before touching OpenAL, since pump runs on the feeding thread.
 * Each queued Block records the file frame it starts at, which currentFrame adds to the source's
 * offset. _generation rises on each play, pause, stop and seek, so a finished notice captured
 * earlier is dropped.
 */
#include "host/AudioPlayer.h"

#include <algorithm>

#include "host/AudioFileReader.h"
#include "host/AudioStreamOutput.h"

namespace host {

namespace {

// Four blocks of 4096 frames keep about a third of a second queued at 44.1 kHz: far more than the
// feeding thread's interval, little enough that a seek or a stop drops almost nothing.
constexpr size_t kBlockFrames = 4096;
constexpr size_t kBlockCount = 4;

void fail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
}

}  // namespace

std::unique_ptr<AudioPlayer> AudioPlayer::open(const std::string& path, std::string* error)
{
    std::unique_ptr<AudioFileReader> reader = AudioFileReader::open(path, error);
    if (!reader)
        return nullptr;
    // The 16-bit OpenAL formats chosen in fillFreeBlocks are mono or stereo only.
    if (reader->channels() > 2) {
        fail(error, "the file has " + std::to_string(reader->channels()) + " channels; at most 2 play");
        return nullptr;
    }
    std::unique_ptr<AudioPlayer> player(new AudioPlayer(std::move(reader)));
    // Returning null here or below destroys the player, and its destructor unregisters it.
    if (!AudioStreamOutput::shared().registerPlayer(player.get())) {
        fail(error, "no audio output device opens");
        return nullptr;
    }
    if (!player->createSource()) {
        fail(error, "the audio output has no source left");
        return nullptr;
    }
    return player;
}

AudioPlayer::AudioPlayer(std::unique_ptr<AudioFileReader> reader)
    : _reader(std::move(reader)), _self(std::make_shared<AudioPlayer*>(this))
{
}

AudioPlayer::~AudioPlayer()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_source) {
            AudioStreamContextScope scope(AudioStreamOutput::shared().context());
            // Stopping and detaching the queue frees every buffer, so queued and free ones can be
            // deleted together.
            alSourceStop(_source);
            alSourcei(_source, AL_BUFFER, 0);
            alDeleteSources(1, &_source);
            for (const Block& block : _queued)
                _freeBuffers.push_back(block.buffer);
            alDeleteBuffers(static_cast<ALsizei>(_freeBuffers.size()), _freeBuffers.data());
            _source = 0;
        }
    }
    // Last, since it may close the device the source lived on.
    AudioStreamOutput::shared().unregisterPlayer(this);
}

bool AudioPlayer::createSource()
{
    std::lock_guard<std::mutex> lock(_mutex);
    AudioStreamContextScope scope(AudioStreamOutput::shared().context());
    // Clears any earlier error so the checks below report only these calls.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR)
        return false;
    _freeBuffers.resize(kBlockCount);
    alGenBuffers(static_cast<ALsizei>(kBlockCount), _freeBuffers.data());
    if (alGetError() != AL_NO_ERROR) {
        // Without all kBlockCount buffers the source goes too, and _source stays 0, which the
        // other methods check.
        _freeBuffers.clear();
        alDeleteSources(1, &source);
        return false;
    }
    _source = source;
    return true;
}

bool AudioPlayer::prepareToPlay()
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_source)
        return false;
    AudioStreamContextScope scope(AudioStreamOutput::shared().context());
    // Decodes ahead without starting the source, so a later play has blocks queued at once.
    fillFreeBlocks();
    return true;
}

bool AudioPlayer::play()
{
    std::lock_guard<std::mutex> lock(_mutex);
    // Counted even without a source, so a notice pending from an earlier run is dropped.
    ++_generation;
    if (!_source)
        return false;
    AudioStreamContextScope scope(AudioStreamOutput::shared().context());
    _playing = true;
    fillFreeBlocks();
    ALint state = AL_STOPPED;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    // A source already playing keeps going; with nothing decoded it is not started.
    if (state != AL_PLAYING && !_queued.empty())
        alSourcePlay(_source);
    return true;
}

// Called with _mutex held by pause and stop; returns whether there is a source to act on.
bool AudioPlayer::halt()
{
    ++_generation;
    _playing = false;
    return _source != 0;
}

void AudioPlayer::pause()
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!halt())
        return;
    AudioStreamContextScope scope(AudioStreamOutput::shared().context());
    // A paused source keeps its queue and offset, so play resumes where it stopped.
    alSourcePause(_source);
}

void AudioPlayer::stop()
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!halt())
        return;
    AudioStreamContextScope scope(AudioStreamOutput::shared().context());
    // Stop keeps the position but drops the queued blocks: the reader is sought to the frame
    // playing now and the next play decodes from there.
    moveTo(currentFrame());
}

bool AudioPlayer::isPlaying() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _playing;
}

double AudioPlayer::currentTime() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_source)
        return 0.0;
    AudioStreamContextScope scope(AudioStreamOutput::shared().context());
    // Example: frame 66150 at 44100 Hz is 1.5 s.
    return static_cast<double>(currentFrame()) / _reader->sampleRate();
}

void AudioPlayer::setCurrentTime(double seconds)
{
    std::lock_guard<std::mutex> lock(_mutex);
    ++_generation;
    if (!_source)
        return;
    AudioStreamContextScope scope(AudioStreamOutput::shared().context());
    // Negative times start at frame 0; when the reader cannot seek to the frame, moveTo also
    // starts again from 0.
    restartAt(static_cast<uint64_t>(std::max(0.0, seconds) * _reader->sampleRate()));
}

float AudioPlayer::volume() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _volume;
}

void AudioPlayer::setVolume(float volume)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (!_source)
        return;
    AudioStreamContextScope scope(AudioStreamOutput::shared().context());
    alSourcef(_source, AL_GAIN, _volume);
}

int64_t AudioPlayer::numberOfLoops() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _numberOfLoops;
}

void AudioPlayer::setNumberOfLoops(int64_t loops)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (loops == _numberOfLoops)
        return;
    _numberOfLoops = loops;
    // decodeBlock never decrements a negative count, so it loops without end; 0 plays once.
    _loopsLeft = loops;
    if (!_source)
        return;
    // What is queued was decoded under the old count: a short file's prefill may already hold its
    // end (and no loop), or several passes. Decoding starts again from the frame playing now.
    AudioStreamContextScope scope(AudioStreamOutput::shared().context());
    restartAt(currentFrame());
}

void AudioPlayer::setFinishedHandler(FinishedHandler handler, MainThreadPoster poster)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _finishedHandler = std::move(handler);
    _poster = std::move(poster);
}

void AudioPlayer::pumpAll()
{
    AudioStreamOutput::shared().pumpAll();
}

void AudioPlayer::pump()
{
    std::function<void()> notice;
    MainThreadPoster poster;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // A paused or stopped player is left alone, so its processed buffers stay queued until
        // play.
        if (!_playing || !_source)
            return;
        AudioStreamContextScope scope(AudioStreamOutput::shared().context());
        ALint processed = 0;
        alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
        // Buffers finish in queue order, so each processed one is the front Block's.
        for (; processed > 0 && !_queued.empty(); --processed) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(_source, 1, &buffer);
            _freeBuffers.push_back(buffer);
            _queued.pop_front();
        }
        fillFreeBlocks();
        ALint state = AL_STOPPED;
        alGetSourcei(_source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING)
            return;
        if (!_queued.empty()) {
            // The queue ran dry for a moment: carry on.
            alSourcePlay(_source);
            return;
        }
        // Played to the end: the next play starts from the beginning.
        _playing = false;
        // moveTo also restores _loopsLeft, so a replay loops as many times as set.
        moveTo(0);
        if (_finishedHandler && _poster) {
            // Captures _generation now: any play, pause, stop or seek before the notice runs makes
            // it stale.
            notice = finishedNotice();
            poster = _poster;
        }
    }
    // Posted outside the lock: the poster takes the scheduler's queue lock.
    if (notice)
        poster(std::move(notice));
}

void AudioPlayer::fillFreeBlocks()
{
    const ALenum format = _reader->channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    // One scratch block, reused for each buffer; filling stops when no buffer is free or the data
    // has ended.
    std::vector<int16_t> samples(kBlockFrames * _reader->channels());
    while (!_freeBuffers.empty() && !_endOfData) {
        // Taken before decoding: a block that wraps round a loop still starts at this frame, which
        // currentFrame resolves with its modulo.
        const uint64_t firstFrame = _decodeFrame;
        const size_t frames = decodeBlock(samples);
        if (frames == 0)
            break;
        const ALuint buffer = _freeBuffers.back();
        _freeBuffers.pop_back();
        alBufferData(buffer, format, samples.data(),
            static_cast<ALsizei>(frames * _reader->channels() * sizeof(int16_t)), _reader->sampleRate());
        alSourceQueueBuffers(_source, 1, &buffer);
        _queued.push_back({ buffer, firstFrame });
    }
}

size_t AudioPlayer::decodeBlock(std::vector<int16_t>& samples)
{
    size_t filled = 0;
    while (filled < kBlockFrames) {
        // A short read is followed by another for the rest of the block; only a read of 0 frames
        // counts as the end.
        const size_t got = _reader->read(samples.data() + filled * _reader->channels(), kBlockFrames - filled);
        filled += got;
        _decodeFrame += got;
        if (got > 0)
            continue;
        // The end of the file: loop, unless no loop is left or the file yields nothing at all.
        _fileFrames = _decodeFrame;
        // A file that yields no frames at all ends here instead of looping on empty reads forever.
        if (_loopsLeft == 0 || _decodeFrame == 0 || !_reader->seek(0)) {
            _endOfData = true;
            break;
        }
        if (_loopsLeft > 0)
            --_loopsLeft;
        _decodeFrame = 0;
    }
    return filled;
}

void AudioPlayer::moveTo(uint64_t frame)
{
    alSourceStop(_source);
    alSourcei(_source, AL_BUFFER, 0);
    for (const Block& block : _queued)
        _freeBuffers.push_back(block.buffer);
    _queued.clear();
    if (!_reader->seek(frame)) {
        _reader->seek(0);
        frame = 0;
    }
    _decodeFrame = frame;
    _endOfData = false;
    // Every reposition restores the full loop count.
    _loopsLeft = _numberOfLoops;
}

void AudioPlayer::restartAt(uint64_t frame)
{
    moveTo(frame);
    if (_playing) {
        fillFreeBlocks();
        alSourcePlay(_source);
    }
}

uint64_t AudioPlayer::currentFrame() const
{
    if (_queued.empty())
        return _decodeFrame;
    ALint offset = 0;
    alGetSourcei(_source, AL_SAMPLE_OFFSET, &offset);
    // Example: with the front block starting at 8192 and the source 4000 frames past it, a
    // 10000-frame looping file reports 12192 as 2192.
    const uint64_t frame = _queued.front().firstFrame + static_cast<uint64_t>(std::max(offset, 0));
    // A block that holds the end of the file goes on with its start when the sound loops.
    return _fileFrames > 0 ? frame % _fileFrames : frame;
}

std::function<void()> AudioPlayer::finishedNotice()
{
    std::weak_ptr<AudioPlayer*> player = _self;
    const uint64_t generation = _generation;
    return [player, generation] {
        if (std::shared_ptr<AudioPlayer*> alive = player.lock())
            (*alive)->deliverFinished(generation);
    };
}

void AudioPlayer::deliverFinished(uint64_t generation)
{
    FinishedHandler handler;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (generation != _generation)
            return;
        handler = _finishedHandler;
    }
    // Called after unlocking, so the handler may call back into the player without blocking on
    // _mutex.
    handler(true);
}

}  // namespace host
