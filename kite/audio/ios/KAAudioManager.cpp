/*
 * Creates and tears down the process-wide audio manager and implements its session setup, channels
 * and music calls. Creation goes through one static state guarded by a recursive lock, either at
 * once in sharedManager or on a worker thread started by initAsynchronously. Both paths go through
 * createSharedManager, so a call that finds a manager makes none. The constructor applies the
 * mode's category, makes the effect engine and two long-audio channels, and observes bad-context
 * notices. Mute, enable and music calls then go to those owned objects.
 */
#include "kite/audio/ios/KAAudioManager.h"

#include <mutex>
#include <thread>

#include "host/NotificationCenter.h"
#include "kite/audio/ios/KAMainThread.h"
#include "kite/audio/ios/KANotifications.h"
#include "kite/audio/ios/KASoundEngine.h"

namespace kite::audio::ios {

namespace {

constexpr int kChannelCount = 2;

// The class's shared state. The lock is recursive: an observer of the creation notice may ask for
// the manager again.
struct SharedManagerState {
    std::recursive_mutex lock;
    KAAudioManager* manager = nullptr;
    // Goes from NotInitialised to Initialising (only through initAsynchronously) and to
    // Initialised once a manager exists; end puts it back to NotInitialised.
    int32_t state = kStateNotInitialised;
    bool configured = false;
    int32_t configuredMode = kModeMusicUnlessOtherAudio;
    std::thread initialiser;
    // Kept so the worker can post to the main thread after initAsynchronously has returned; end
    // clears it.
    KAMainThreadPoster initialiserPoster;

    // Waits for a worker still running at exit, so it never outlives this state.
    ~SharedManagerState()
    {
        if (initialiser.joinable())
            initialiser.join();
    }
};

SharedManagerState& shared()
{
    static SharedManagerState state;
    return state;
}

// Makes the manager when there is none; true when this call made it.
bool createSharedManager(KAAudioManager* (*make)(int32_t))
{
    // The caller must hold the state's lock; both callers do, so the check and the creation cannot
    // interleave across threads.
    SharedManagerState& state = shared();
    if (state.manager)
        return false;
    state.manager = make(state.configured ? state.configuredMode : kModeMusicUnlessOtherAudio);
    state.state = kStateInitialised;
    return true;
}

}  // namespace

KAAudioManager* KAAudioManager::sharedManager()
{
    std::lock_guard<std::recursive_mutex> lock(shared().lock);
    // The notice is posted while the lock is held; an observer that calls sharedManager again
    // re-enters the recursive lock and gets the same manager, with no second notice.
    if (createSharedManager([](int32_t mode) { return new KAAudioManager(mode); }))
        host::NotificationCenter::defaultCenter().post(kKAN_AudioManagerInitialised);
    return shared().manager;
}

void KAAudioManager::configure(int32_t mode)
{
    std::lock_guard<std::recursive_mutex> lock(shared().lock);
    shared().configuredMode = mode;
    shared().configured = true;
}

int32_t KAAudioManager::sharedManagerState()
{
    std::lock_guard<std::recursive_mutex> lock(shared().lock);
    return shared().state;
}

void KAAudioManager::end()
{
    SharedManagerState& state = shared();
    // Joined before the lock is taken: the worker takes the same lock, so joining while holding it
    // would wait on a worker that is blocked on the lock.
    if (state.initialiser.joinable())
        state.initialiser.join();
    std::lock_guard<std::recursive_mutex> lock(state.lock);
    if (state.manager)
        state.manager->release();
    state.manager = nullptr;
    // With the state reset, a later initAsynchronously or sharedManager can create a new manager.
    state.state = kStateNotInitialised;
    state.initialiserPoster = nullptr;
}

void KAAudioManager::initAsynchronously(int32_t mode)
{
    SharedManagerState& state = shared();
    std::lock_guard<std::recursive_mutex> lock(state.lock);
    // Runs once per reset: a creation that has started or finished, including one made by
    // sharedManager, makes this call a no-op.
    if (state.state != kStateNotInitialised)
        return;
    state.state = kStateInitialising;
    // Re-enters the recursive lock, so the worker builds the manager in this mode.
    configure(mode);
    // The notice is for the main thread, like every other; the poster is made and kept here.
    state.initialiserPoster = mainThreadPoster();
    // The worker captures the function-static state by reference and waits on the lock until this
    // call returns.
    state.initialiser = std::thread([&state] {
        bool made = false;
        {
            std::lock_guard<std::recursive_mutex> lock(state.lock);
            made = createSharedManager([](int32_t mode) { return new KAAudioManager(mode); });
        }
        // Posts only when the worker made the manager; if sharedManager got there first, it has
        // already posted the notice.
        if (made && state.initialiserPoster)
            state.initialiserPoster(
                [] { host::NotificationCenter::defaultCenter().post(kKAN_AudioManagerInitialised); });
    });
}

KAAudioManager::KAAudioManager(int32_t mode)
{
    // The manager becomes the session's delegate first, and setMode then applies the category.
    host::AudioSession::sharedInstance().setDelegate(this);
    _mode = mode;
    setMode(mode);
    _soundEngine = new KASoundEngine();
    // Two channels are made; only channel 0 is marked as background music, used as the music
    // source and given this manager as its delegate.
    for (int channel = 0; channel < kChannelCount; ++channel) {
        auto* source = new KALongAudioSource();
        source->setBackgroundMusic(channel == 0);
        _audioSourceChannels.push_back(source);
    }
    _backgroundMusic = _audioSourceChannels[0];
    _backgroundMusic->setDelegate(this);
    // Lets badAlContextHandler react to bad-context notices; the destructor removes this observer.
    host::NotificationCenter::defaultCenter().addObserver(this, kKAN_BadAlContext, [this] { badAlContextHandler(); });
}

KAAudioManager::~KAAudioManager()
{
    // Music is stopped and pending activation retries are cancelled before the engine and channels
    // are released.
    stopBackgroundMusic();
    cancelActivationRetries();
    _soundEngine->release();
    host::NotificationCenter::defaultCenter().removeObserver(this);
    audioSessionSetActive(false);
    for (KALongAudioSource* source : _audioSourceChannels)
        source->release();
    host::AudioSession& session = host::AudioSession::sharedInstance();
    // Clears the delegate only while it is still this manager, so a delegate set since then is
    // left alone.
    if (session.delegate() == this)
        session.setDelegate(nullptr);
}

void KAAudioManager::setMode(int32_t mode)
{
    _mode = mode;
    // Solo ambient is the fallback category; any mode outside 0..4 takes the default branch, as
    // mode 2 does.
    const char* category = host::AVAudioSessionCategorySoloAmbient;
    switch (mode) {
    case kModeEffectsOnly:
        category = host::AVAudioSessionCategoryAmbient;
        _willPlayBackgroundMusic = false;
        break;
    case kModeEffectsAndMusic:
        category = host::AVAudioSessionCategorySoloAmbient;
        _willPlayBackgroundMusic = true;
        break;
    case kModePlayback:
        category = host::AVAudioSessionCategoryPlayback;
        _willPlayBackgroundMusic = true;
        break;
    case kModePlayAndRecord:
        category = host::AVAudioSessionCategoryPlayAndRecord;
        _willPlayBackgroundMusic = true;
        break;
    default:
        // Music unless another program's audio is playing: then ours only mixes in.
        _willPlayBackgroundMusic = !isOtherAudioPlaying();
        // Example: mode 2 while another program plays audio gives no music and the ambient
        // category; with nothing else playing, it gives music and solo ambient.
        category
            = _willPlayBackgroundMusic ? host::AVAudioSessionCategorySoloAmbient : host::AVAudioSessionCategoryAmbient;
        break;
    }
    _audioSessionCategory = category;
    // The category is recorded even when the session refuses it, because the result is not
    // checked.
    audioSessionSetCategory(category);
}

bool KAAudioManager::isOtherAudioPlaying() const
{
    return host::AudioSession::sharedInstance().isOtherAudioPlaying();
}

bool KAAudioManager::audioSessionSetCategory(const std::string& category)
{
    return host::AudioSession::sharedInstance().setCategory(category);
}

bool KAAudioManager::audioSessionSetActive(bool active)
{
    if (!host::AudioSession::sharedInstance().setActive(active))
        return false;
    // The active flag changes only when the session accepted the request.
    _audioSessionActive = active;
    return true;
}

KALongAudioSource* KAAudioManager::audioSourceForChannel(int index) const
{
    // Out-of-range channels give null: with two channels, both -1 and 2 do.
    return index >= 0 && index < static_cast<int>(_audioSourceChannels.size()) ? _audioSourceChannels[index] : nullptr;
}

void KAAudioManager::preloadBackgroundMusic(const std::string& path)
{
    _backgroundMusic->load(path);
}

void KAAudioManager::playBackgroundMusic(const std::string& path, bool loop)
{
    _backgroundMusic->load(path);
    // The track is loaded and its loop count set even when it does not start because the mode
    // allows no music or the manager is muted.
    _backgroundMusic->setNumberOfLoops(loop ? -1 : 0);
    if (_willPlayBackgroundMusic && !_mute)
        _backgroundMusic->play();
}

void KAAudioManager::stopBackgroundMusic()
{
    _backgroundMusic->stop();
}

void KAAudioManager::pauseBackgroundMusic()
{
    _backgroundMusic->pause();
}

void KAAudioManager::resumeBackgroundMusic()
{
    // Only a paused track continues; a stopped or never-started one is not restarted here.
    if (_willPlayBackgroundMusic && !_mute && _backgroundMusic->paused())
        _backgroundMusic->resume();
}

void KAAudioManager::rewindBackgroundMusic()
{
    _backgroundMusic->rewind();
}

bool KAAudioManager::isBackgroundMusicPlaying() const
{
    return _backgroundMusic->isPlaying();
}

void KAAudioManager::setMute(bool mute)
{
    // An unchanged value returns early; otherwise the effect engine and both channels follow, not
    // only the music.
    if (mute == _mute)
        return;
    _mute = mute;
    _soundEngine->setMute(mute);
    for (KALongAudioSource* source : _audioSourceChannels)
        source->setMute(mute);
}

void KAAudioManager::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    _soundEngine->setEnabled(enabled);
    for (KALongAudioSource* source : _audioSourceChannels)
        source->setEnabled(enabled);
}

void KAAudioManager::kaAudioSourceDidFinishPlaying(KALongAudioSource*)
{
    // Both the listener and the selector must be set; the finished source is not checked.
    if (_backgroundMusicCompletionListener && _backgroundMusicCompletionSelector)
        (_backgroundMusicCompletionListener->*_backgroundMusicCompletionSelector)();
}

void KAAudioManager::setBackgroundMusicCompletionListener(Ref* listener, CompletionSelector selector)
{
    // Stored as given, with no retain; pass null to stop the calls.
    _backgroundMusicCompletionListener = listener;
    _backgroundMusicCompletionSelector = selector;
}

KALongAudioSource* KAAudioManager::audioSourceLoad(const std::string& path, int channel)
{
    KALongAudioSource* source = audioSourceForChannel(channel);
    // An unknown channel loads nothing and returns null.
    if (source)
        source->load(path);
    return source;
}

}  // namespace kite::audio::ios
