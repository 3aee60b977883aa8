#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "kite/audio/ios/KAAudioInterruptProtocol.h"
#include "kite/core/Ref.h"

namespace host {
class AudioPlayer;
}

namespace kite::audio::ios {

class KALongAudioSource;

// Told about a long-audio source's file; each notice is optional.
class KALongAudioSourceDelegate {
public:
    virtual ~KALongAudioSourceDelegate() = default;
    // The file played to its end (on the main thread).
    virtual void kaAudioSourceDidFinishPlaying(KALongAudioSource* source) { }
    // A different file was opened.
    virtual void kaAudioSourceFileDidChange(KALongAudioSource* source) { }
};

// One sound file at a time (music) played through the host's audio player. A file that cannot be
// opened leaves the source without a player: it then plays nothing and answers not playing, and
// the next load of any file, the same one included, tries again. Main thread only.
class KALongAudioSource : public Ref, public KAAudioInterruptProtocol {
public:
    KALongAudioSource();
    ~KALongAudioSource() override;

    // Opens path (through the bundle when relative); the file already loaded restarts from its
    // beginning at once instead. Applies the volume (0 while muted) and the loop count.
    void load(const std::string& path);
    // Each does nothing audible without a player. play and resume do nothing while disabled.
    void play();
    void stop();
    void pause();
    // Restarts playback from the beginning.
    void rewind();
    // Continues a paused track; nothing after stop.
    void resume();
    bool isPlaying() const;

    float volume() const { return _volume; }
    void setVolume(float volume);
    bool mute() const override { return _mute; }
    // Muting silences the player and keeps the volume for unmuting.
    void setMute(bool mute) override;
    bool enabled() const override { return _enabled; }
    // Disabling stops the track and moves it to its start; play does nothing until enabled.
    void setEnabled(bool enabled) override;
    // Extra plays after the first; -1 for ever.
    int64_t numberOfLoops() const { return _numberOfLoops; }
    void setNumberOfLoops(int64_t loops);

    // The player's own notices.
    void audioPlayerDidFinishPlaying(bool successfully);
    void audioPlayerBeginInterruption() { }
    void audioPlayerEndInterruption();

    bool paused() const { return _paused; }
    bool stopped() const { return _stopped; }
    host::AudioPlayer* audioSourcePlayer() const { return _audioSourcePlayer.get(); }
    const std::string& audioSourceFilePath() const { return _audioSourceFilePath; }
    KALongAudioSourceDelegate* delegate() const { return _delegate; }
    void setDelegate(KALongAudioSourceDelegate* delegate) { _delegate = delegate; }
    bool backgroundMusic() const { return _backgroundMusic; }
    void setBackgroundMusic(bool backgroundMusic) { _backgroundMusic = backgroundMusic; }
    // Resign handling's marks.
    bool systemPaused() const { return _systemPaused; }
    void setSystemPaused(bool systemPaused) { _systemPaused = systemPaused; }
    double systemPauseLocation() const { return _systemPauseLocation; }
    void setSystemPauseLocation(double seconds) { _systemPauseLocation = seconds; }
    // The player's position in seconds; 0 without one.
    double currentTime() const;

private:
    void openPlayer(const std::string& path);

    std::unique_ptr<host::AudioPlayer> _audioSourcePlayer;
    std::string _audioSourceFilePath;
    int64_t _numberOfLoops = 0;
    float _volume = 1.0f;
    KALongAudioSourceDelegate* _delegate = nullptr;
    bool _mute = false;
    bool _enabled = true;
    bool _backgroundMusic = false;
    bool _paused = false;
    bool _stopped = false;
    bool _systemPaused = false;
    double _systemPauseLocation = 0.0;
    int32_t _state = 0;  // 1 once a file was loaded
    std::set<std::string> _reportedFailures;
};

}  // namespace kite::audio::ios
