/*
 * Tests KAAudioManager against a loopback OpenAL output and a host AudioSession that the tests
 * drive. Each fixture test resets the session, takes the shared manager and ends it afterwards, so
 * the next test gets a new one. Music is checked by rendering the loopback music device for a span
 * of time and measuring its peak or how many frames sound. Scheduler work, such as session
 * recovery and completion calls, runs only when tick advances the director's scheduler. The
 * lifecycle tests manage the shared manager themselves and restore the mode it is made in.
 */
#include <gtest/gtest.h>

#include <AL/alc.h>
#include <cstdio>

#include "host/AudioPlayer.h"
#include "host/AudioSession.h"
#include "host/NotificationCenter.h"
#include "kite/audio/ios/KAAudioManager.h"
#include "kite/audio/ios/KANotifications.h"
#include "kite/audio/ios/KASoundEngine.h"
#include "kite/core/Scheduler.h"
#include "kite/scene/Director.h"
#include "tests/support/LoopbackAudio.h"

using namespace kite::audio::ios;

namespace {

const std::string kMusic = KITE_TEST_FILES_DIR "audio/tone_440_mono.mp3";  // 0.5 s

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The session is reset before the manager is taken, so state an earlier test left on the
        // shared session is cleared before the manager is made.
        host::AudioSession::sharedInstance().reset();
        manager = KAAudioManager::sharedManager();
    }
    void TearDown() override
    {
        KAAudioManager::end();
        host::AudioSession::sharedInstance().reset();
    }
    std::vector<float> renderMusic(double seconds)
    {
        // Seconds become frames at LoopbackAudio::kRate; 1.2 s asks for 1.2 x kRate frames.
        return loopback.render(loopback.musicDevice(), static_cast<size_t>(seconds * LoopbackAudio::kRate));
    }
    static void tick(float seconds) { kite::Director::getInstance()->getScheduler()->update(seconds); }

    LoopbackAudio loopback;
    KAAudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, ModesChooseTheCategoryAndWhetherMusicPlays)
{
    struct Case {
        int32_t mode;
        bool otherAudio;
        const char* category;
        bool music;
    };
    // Each row sets whether other audio plays before the mode is applied; mode 2 gives music only
    // without other audio, and the unlisted mode 9 ends ambient without music.
    const Case cases[] = {
        { 0, false, host::AVAudioSessionCategoryAmbient, false },
        { 1, true, host::AVAudioSessionCategorySoloAmbient, true },
        { 2, false, host::AVAudioSessionCategorySoloAmbient, true },
        { 2, true, host::AVAudioSessionCategoryAmbient, false },
        { 3, true, host::AVAudioSessionCategoryPlayback, true },
        { 4, false, host::AVAudioSessionCategoryPlayAndRecord, true },
        { 9, true, host::AVAudioSessionCategoryAmbient, false },
    };
    for (const Case& c : cases) {
        host::AudioSession::sharedInstance().setOtherAudioPlaying(c.otherAudio);
        manager->setMode(c.mode);
        EXPECT_EQ(host::AudioSession::sharedInstance().category(), c.category) << c.mode;
        EXPECT_EQ(manager->willPlayBackgroundMusic(), c.music) << c.mode;
    }
}

TEST_F(AudioManagerTest, MusicStartsLoopsAndStops)
{
    ASSERT_TRUE(manager->willPlayBackgroundMusic());
    manager->playBackgroundMusic(kMusic, true);
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    const std::vector<float> looped = renderMusic(1.2);
    EXPECT_GT(LoopbackAudio::peak(looped), 0.2f);
    // soundingFrames counts frames while size() counts two samples a frame, so equality means
    // every frame of the 1.2 s, across the 0.5 s loop points, has sound.
    EXPECT_EQ(LoopbackAudio::soundingFrames(looped), looped.size() / 2);
    manager->stopBackgroundMusic();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    EXPECT_EQ(LoopbackAudio::peak(renderMusic(0.1)), 0.0f);
    // Stopped is not paused: resuming does nothing.
    manager->resumeBackgroundMusic();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
}

TEST_F(AudioManagerTest, ShortMusicLoopsOnItsFirstPlayAndPlaysOnceWhenAskedAfter)
{
    // 0.2 s at 8 kHz: far shorter than what the player queues before it starts.
    const std::string path = audioTestFolder() + "short-music.wav";
    writeToneWave(path, 0.2, 16, 1, 8000);
    manager->playBackgroundMusic(path, true);
    const std::vector<float> looped = renderMusic(1.5);
    EXPECT_EQ(LoopbackAudio::soundingFrames(looped), looped.size() / 2);
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    // The restart queues passes for the old loop count before the new one is set.
    manager->playBackgroundMusic(path, false);
    // Played once, only about 0.2 s of the 1.5 s rendered sounds, and the manager then reports the
    // music stopped.
    EXPECT_NEAR(LoopbackAudio::soundingFrames(renderMusic(1.5)) / double(LoopbackAudio::kRate), 0.2, 0.02);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
}

TEST_F(AudioManagerTest, PlayingTheSameTrackAgainRestartsIt)
{
    manager->playBackgroundMusic(kMusic, false);
    renderMusic(0.3);
    manager->playBackgroundMusic(kMusic, false);
    // The second play starts the 0.5 s track over rather than finishing its last 0.2 s, so about
    // 0.5 s sounds.
    EXPECT_NEAR(LoopbackAudio::soundingFrames(renderMusic(0.8)) / double(LoopbackAudio::kRate), 0.5, 0.05);
}

TEST_F(AudioManagerTest, PauseAndResumeFollowTheMusicRules)
{
    manager->playBackgroundMusic(kMusic, true);
    manager->pauseBackgroundMusic();
    EXPECT_EQ(LoopbackAudio::peak(renderMusic(0.1)), 0.0f);
    manager->resumeBackgroundMusic();
    EXPECT_GT(LoopbackAudio::peak(renderMusic(0.1)), 0.2f);
    manager->pauseBackgroundMusic();
    manager->setMute(true);
    // While muted, resuming a paused track leaves it stopped.
    manager->resumeBackgroundMusic();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
}

TEST_F(AudioManagerTest, WithOtherAudioPlayingMusicLoadsButWaits)
{
    host::AudioSession::sharedInstance().setOtherAudioPlaying(true);
    manager->setMode(kModeMusicUnlessOtherAudio);
    manager->playBackgroundMusic(kMusic, true);
    // The player exists, so the track was opened, yet nothing plays; pause and resume do not start
    // it either.
    EXPECT_NE(manager->backgroundMusic()->audioSourcePlayer(), nullptr);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    manager->pauseBackgroundMusic();
    manager->resumeBackgroundMusic();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    EXPECT_EQ(LoopbackAudio::peak(renderMusic(0.1)), 0.0f);
}

TEST_F(AudioManagerTest, MuteSilencesTheMusicAndKeepsItsVolume)
{
    manager->backgroundMusic()->setVolume(0.5f);
    manager->playBackgroundMusic(kMusic, true);
    const float before = LoopbackAudio::peak(renderMusic(0.1));
    manager->setMute(true);
    EXPECT_TRUE(manager->soundEngine()->mute());
    // Mute zeroes the source player's volume while the music keeps its own 0.5, which unmuting
    // brings back to the earlier peak.
    EXPECT_EQ(manager->backgroundMusic()->audioSourcePlayer()->volume(), 0.0f);
    EXPECT_EQ(manager->backgroundMusic()->volume(), 0.5f);
    renderMusic(0.02);  // OpenAL fades gain changes in over a few milliseconds
    EXPECT_EQ(LoopbackAudio::peak(renderMusic(0.1)), 0.0f);
    manager->setMute(false);
    EXPECT_NEAR(LoopbackAudio::peak(renderMusic(0.1)), before, 0.02f);
}

TEST_F(AudioManagerTest, AMissingTrackPlaysNothingAndIsOpenedAgainNextTime)
{
    const std::string path = audioTestFolder() + "late.wav";
    // A repeated run finds the file the run before wrote.
    std::remove(path.c_str());
    manager->playBackgroundMusic(path, true);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    manager->pauseBackgroundMusic();
    manager->resumeBackgroundMusic();
    // Each call on a track that failed to open must leave the output silent.
    manager->rewindBackgroundMusic();
    manager->backgroundMusic()->setVolume(0.3f);
    manager->backgroundMusic()->setMute(true);
    manager->backgroundMusic()->setMute(false);
    EXPECT_EQ(LoopbackAudio::peak(renderMusic(0.05)), 0.0f);
    writeToneWave(path, 0.3);
    manager->playBackgroundMusic(path, true);
    // The failed open is not remembered: the same path opens once the file exists.
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
}

TEST_F(AudioManagerTest, InterruptionRecoveryRetriesWithoutBlocking)
{
    host::AudioSession& session = host::AudioSession::sharedInstance();
    ALCcontext* effects = manager->soundEngine()->openALContext();
    session.beginInterruption();
    EXPECT_TRUE(manager->interrupted());
    // An interruption clears the current OpenAL context.
    EXPECT_EQ(alcGetCurrentContext(), nullptr);

    session.failNextActivations(3);
    const int before = session.activationAttempts();
    session.endInterruption();
    // The effects' context is back at once; the session follows on the scheduler.
    EXPECT_EQ(alcGetCurrentContext(), effects);
    EXPECT_FALSE(manager->audioSessionActive());
    tick(0.0f);
    for (int i = 0; i < 5; ++i)
        tick(0.5f);
    EXPECT_TRUE(manager->audioSessionActive());
    // Four attempts: the three that fail and the one that succeeds, with none after success.
    EXPECT_EQ(session.activationAttempts() - before, 4);
}

TEST_F(AudioManagerTest, RecoveryGivesUpAfterTenRetries)
{
    host::AudioSession& session = host::AudioSession::sharedInstance();
    session.beginInterruption();
    session.failNextActivations(100);
    const int before = session.activationAttempts();
    session.endInterruption();
    tick(0.0f);
    for (int i = 0; i < 20; ++i)
        tick(0.5f);
    // Eleven attempts: the first plus ten retries, after which it stops though ticks remain; the
    // effects' context is restored either way.
    EXPECT_EQ(session.activationAttempts() - before, 11);
    EXPECT_FALSE(manager->audioSessionActive());
    EXPECT_EQ(alcGetCurrentContext(), manager->soundEngine()->openALContext());
}

TEST_F(AudioManagerTest, AnEffectWithoutAContextRecoversTheSession)
{
    KASoundEngine* engine = manager->soundEngine();
    std::vector<uint8_t> samples(800);
    // 800 bytes of 8-bit mono at 8000 Hz make a 0.1 s buffer in slot 0.
    ASSERT_TRUE(engine->loadBufferFromData(0, samples.data(), AL_FORMAT_MONO8, 800, 8000));
    host::AudioSession::sharedInstance().beginInterruption();
    // The first play during the interruption finds no source but recovers the session, so the
    // second gets past that refusal.
    EXPECT_EQ(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), KA_RESULT_NO_SOURCE);
    EXPECT_FALSE(manager->interrupted());
    EXPECT_LT(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), KA_RESULT_MUTED);
}

struct CompletionListener : kite::Ref {
    void musicFinished() { ++calls; }
    int calls = 0;
};

TEST_F(AudioManagerTest, TheCompletionListenerHearsTheEndOfTheMusic)
{
    CompletionListener listener;
    manager->setBackgroundMusicCompletionListener(
        &listener, static_cast<KAAudioManager::CompletionSelector>(&CompletionListener::musicFinished));
    manager->playBackgroundMusic(kMusic, false);
    renderMusic(0.7);
    // The 0.7 s render runs past the 0.5 s track, yet the listener is called only from the
    // scheduler.
    EXPECT_EQ(listener.calls, 0);
    tick(0.0f);
    EXPECT_EQ(listener.calls, 1);
    // The listener lives on the stack, so it is cleared before the test returns.
    manager->setBackgroundMusicCompletionListener(nullptr, nullptr);
}

TEST_F(AudioManagerTest, ResignHandlingPausesAndResumesTheMusic)
{
    manager->setResignBehavior(kResignPauseAndResume, false);
    manager->playBackgroundMusic(kMusic, true);
    manager->applicationWillResignActive();
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    // systemPaused marks a pause made by resigning; becoming active clears it.
    EXPECT_TRUE(manager->backgroundMusic()->systemPaused());
    manager->applicationDidBecomeActive();
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());
    EXPECT_FALSE(manager->backgroundMusic()->systemPaused());
}

TEST(AudioManagerLifecycle, EndsAndIsMadeAgainInTheConfiguredMode)
{
    LoopbackAudio loopback;
    KAAudioManager::configure(kModeEffectsOnly);
    KAAudioManager* manager = KAAudioManager::sharedManager();
    EXPECT_EQ(KAAudioManager::sharedManagerState(), kStateInitialised);
    EXPECT_EQ(manager->mode(), kModeEffectsOnly);
    KAAudioManager::end();
    EXPECT_EQ(KAAudioManager::sharedManagerState(), kStateNotInitialised);
    // configure only picks the mode the next manager is made in; this puts back
    // kModeMusicUnlessOtherAudio for later tests.
    KAAudioManager::configure(kModeMusicUnlessOtherAudio);
}

TEST(AudioManagerLifecycle, AsynchronousStartMakesTheManagerOnceAndTellsTheMainThread)
{
    LoopbackAudio loopback;
    host::AudioSession::sharedInstance().reset();
    int notices = 0;
    host::NotificationCenter::defaultCenter().addObserver(&notices, kKAN_AudioManagerInitialised, [&] { ++notices; });
    KAAudioManager::initAsynchronously(kModeEffectsOnly);
    // The state leaves kStateNotInitialised as soon as the start is called.
    EXPECT_NE(KAAudioManager::sharedManagerState(), kStateNotInitialised);
    // A second start while the first runs does nothing; asking for the manager waits for it.
    KAAudioManager::initAsynchronously(kModePlayback);
    KAAudioManager* manager = KAAudioManager::sharedManager();
    EXPECT_EQ(manager->mode(), kModeEffectsOnly);
    EXPECT_EQ(KAAudioManager::sharedManagerState(), kStateInitialised);
    KAAudioManager::end();
    kite::Director::getInstance()->getScheduler()->update(0.0f);
    // The notice reaches the observer only through the scheduler update, and only once.
    EXPECT_EQ(notices, 1);
    host::NotificationCenter::defaultCenter().removeObserver(&notices);
    KAAudioManager::configure(kModeMusicUnlessOtherAudio);
    host::AudioSession::sharedInstance().reset();
}

}  // namespace
