/*
 * Plays one music file at a time through a host audio player that the source owns, and mirrors
 * volume, mute, loop count and enable state onto that player. load either restarts the file
 * already loaded or opens a new player through openPlayer. The transport methods set the paused
 * and stopped flags, then forward to the player when there is one. The player's finish notice
 * arrives through the main-thread poster and is passed on to the delegate.
 */
#include "kite/audio/ios/KALongAudioSource.h"

#include "host/AudioPlayer.h"
#include "kite/audio/ios/KAAudioManager.h"
#include "kite/audio/ios/KAMainThread.h"
#include "kite/audio/ios/KAUtilities.h"
#include "kite/core/Log.h"

namespace kite::audio::ios {

KALongAudioSource::KALongAudioSource() = default;

KALongAudioSource::~KALongAudioSource() = default;

void KALongAudioSource::load(const std::string& path)
{
    if (_state == 1 && _audioSourcePlayer && path == _audioSourceFilePath) {
        pause();
        rewind();
    } else {
        openPlayer(path);
    }
    if (_audioSourcePlayer) {
        _audioSourcePlayer->setVolume(_mute ? 0.0f : _volume);
        _audioSourcePlayer->setNumberOfLoops(_numberOfLoops);
    }
    _state = 1;
}

void KALongAudioSource::openPlayer(const std::string& path)
{
    // The old player is dropped before the new one opens, so a failed open leaves no player rather
    // than the old one; the path is recorded either way.
    _audioSourcePlayer.reset();
    _audioSourceFilePath = path;
    const std::string fullPath = KAUtilities::fullPathFromRelativePath(path);
    std::string error;
    _audioSourcePlayer = host::AudioPlayer::open(fullPath, &error);
    if (!_audioSourcePlayer) {
        // insert's second is true only the first time, so each path's failure is logged once.
        if (_reportedFailures.insert(path).second)
            kite::log("KALongAudioSource: cannot open music '%s' (looked for '%s'): %s", path.c_str(), fullPath.c_str(),
                error.c_str());
        return;
    }
    _audioSourcePlayer->prepareToPlay();
    // The player goes with this source, and its notices with the player.
    _audioSourcePlayer->setFinishedHandler(
        [this](bool successfully) { audioPlayerDidFinishPlaying(successfully); }, mainThreadPoster());
    // The delegate hears of a change only after a successful open.
    if (_delegate)
        _delegate->kaAudioSourceFileDidChange(this);
}

void KALongAudioSource::play()
{
    if (!_enabled)
        return;
    _systemPaused = false;
    _paused = false;
    _stopped = false;
    if (_audioSourcePlayer)
        _audioSourcePlayer->play();
}

void KALongAudioSource::stop()
{
    _paused = false;
    _stopped = true;
    if (_audioSourcePlayer)
        _audioSourcePlayer->stop();
}

void KALongAudioSource::pause()
{
    _paused = true;
    if (_audioSourcePlayer)
        _audioSourcePlayer->pause();
}

void KALongAudioSource::rewind()
{
    _paused = false;
    if (_audioSourcePlayer) {
        _audioSourcePlayer->setCurrentTime(0.0);
        _audioSourcePlayer->play();
    }
    _stopped = false;
}

void KALongAudioSource::resume()
{
    // Only play and rewind clear _stopped, so resume cannot restart a stopped track.
    if (_stopped)
        return;
    _paused = false;
    if (_audioSourcePlayer)
        _audioSourcePlayer->play();
}

bool KALongAudioSource::isPlaying() const
{
    return _state == 1 && _audioSourcePlayer && _audioSourcePlayer->isPlaying();
}

double KALongAudioSource::currentTime() const
{
    return _audioSourcePlayer ? _audioSourcePlayer->currentTime() : 0.0;
}

void KALongAudioSource::setVolume(float volume)
{
    _volume = volume;
    if (_state == 1 && !_mute && _audioSourcePlayer)
        _audioSourcePlayer->setVolume(volume);
}

void KALongAudioSource::setMute(bool mute)
{
    if (mute == _mute)
        return;
    // While muted, setVolume only stores the value; unmuting here applies that stored _volume.
    if (_audioSourcePlayer)
        _audioSourcePlayer->setVolume(mute ? 0.0f : _volume);
    _mute = mute;
}

void KALongAudioSource::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    if (enabled)
        return;
    stop();
    if (_audioSourcePlayer)
        _audioSourcePlayer->setCurrentTime(0.0);
}

void KALongAudioSource::setNumberOfLoops(int64_t loops)
{
    if (_audioSourcePlayer)
        _audioSourcePlayer->setNumberOfLoops(loops);
    _numberOfLoops = loops;
}

void KALongAudioSource::audioPlayerDidFinishPlaying(bool)
{
    if (_delegate)
        _delegate->kaAudioSourceDidFinishPlaying(this);
}

void KALongAudioSource::audioPlayerEndInterruption()
{
    // After an interruption, background music stays silent when the audio manager says it will not
    // play background music.
    if (_backgroundMusic && !KAAudioManager::sharedManager()->willPlayBackgroundMusic())
        return;
    if (_audioSourcePlayer)
        _audioSourcePlayer->play();
}

}  // namespace kite::audio::ios
