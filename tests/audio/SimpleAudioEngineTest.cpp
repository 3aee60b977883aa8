/*
 * Exercises the SimpleAudioEngine facade and the platform engine behind it. Each fixture test
 * takes the facade singleton with a freshly reset audio session, writes a 0.2-second effect file
 * and ends the facade in TearDown. Effects are heard through the loopback effects device and music
 * through the music device. Other tests check that switches reach KAAudioManager only when they
 * change, that ending the facade also ends the manager, and that calls answer muted when there is
 * no audio device.
 */
#include <gtest/gtest.h>

#include "host/AudioDevice.h"
#include "host/AudioSession.h"
#include "kite/audio/SimpleAudioEngine.h"
#include "kite/audio/ios/KAAudioManager.h"
#include "kite/audio/ios/KASoundEngine.h"
#include "kite/audio/ios/SimpleAudioEngine_objc.h"
#include "kite/core/AutoreleasePool.h"
#include "tests/support/LoopbackAudio.h"

using Facade = kite::audio::SimpleAudioEngine;
using Platform = kite::audio::ios::SimpleAudioEngine;
using kite::audio::ios::KA_RESULT_MUTED;
using kite::audio::ios::KAAudioManager;
using kite::audio::ios::kStateInitialised;
using kite::audio::ios::kStateNotInitialised;

namespace {

class AudioFacadeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shared session is reset before and after each test, so no test sees another's
        // session state.
        host::AudioSession::sharedInstance().reset();
        audio = Facade::getInstance();
        effect = audioTestFolder() + "effect.wav";
        writeToneWave(effect, 0.2);
    }
    void TearDown() override
    {
        // end also returns the manager to not initialised, as AudioFacadeEnd checks.
        Facade::end();
        host::AudioSession::sharedInstance().reset();
    }
    std::vector<float> renderEffects(size_t frames = 4096) { return loopback.render(loopback.effectsDevice(), frames); }

    LoopbackAudio loopback;
    Facade* audio = nullptr;
    std::string effect;
};

TEST_F(AudioFacadeTest, VolumesAreClampedToZeroToOne)
{
    struct Case {
        float set, read;
    };
    // Values outside 0 to 1 are clamped when set: 1.5 reads back as 1 and -0.2 as 0.
    for (const Case& c : { Case { 1.5f, 1.0f }, Case { -0.2f, 0.0f }, Case { 0.0f, 0.0f }, Case { 0.4f, 0.4f } }) {
        audio->setBackgroundMusicVolume(c.set);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.read) << c.set;
        audio->setEffectsVolume(c.set);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.read) << c.set;
    }
}

TEST_F(AudioFacadeTest, AnEffectPlaysOnASourceAtItsGain)
{
    const uint32_t full = audio->playEffect(effect.c_str());
    ASSERT_LT(full, KA_RESULT_MUTED);
    const float fullPeak = LoopbackAudio::peak(renderEffects());
    audio->stopEffect(full);
    // Played at gain 0.5 after the first effect is stopped, it gets a different id.
    const uint32_t half = audio->playEffect(effect.c_str(), false, 1.0f, 0.0f, 0.5f);
    EXPECT_NE(half, full);
    // The first 512 frames are discarded and the next 4096 are measured.
    renderEffects(512);
    EXPECT_NEAR(LoopbackAudio::peak(renderEffects()) / fullPeak, 0.5f, 0.02f);
    audio->stopAllEffects();
    renderEffects(512);
    EXPECT_EQ(LoopbackAudio::peak(renderEffects()), 0.0f);
}

TEST_F(AudioFacadeTest, AMissingEffectAnswersMutedAndPlaysNothing)
{
    // A missing path is answered with this code; the two literals are the same value written in
    // hex and in decimal.
    EXPECT_EQ(audio->playEffect("no/such/effect.mp3"), 0xFEEDBABu);
    EXPECT_EQ(audio->playEffect((audioTestFolder() + "gone.wav").c_str()), 267312043u);
    EXPECT_EQ(LoopbackAudio::peak(renderEffects()), 0.0f);
}

TEST_F(AudioFacadeTest, EffectsPauseResumeAndUnload)
{
    const uint32_t id = audio->playEffect(effect.c_str(), true);
    // pauseAllEffects silences the looping effect and resumeEffect restarts it on its own. After
    // pauseEffect, resumeAllEffects restarts it too.
    audio->pauseAllEffects();
    renderEffects(512);
    EXPECT_EQ(LoopbackAudio::peak(renderEffects()), 0.0f);
    audio->resumeEffect(id);
    EXPECT_GT(LoopbackAudio::peak(renderEffects()), 0.2f);
    audio->pauseEffect(id);
    audio->resumeAllEffects();
    EXPECT_GT(LoopbackAudio::peak(renderEffects()), 0.2f);
    // Unloading a playing effect silences it, and after preloading it plays again.
    audio->unloadEffect(effect.c_str());
    renderEffects(512);
    EXPECT_EQ(LoopbackAudio::peak(renderEffects()), 0.0f);
    audio->preloadEffect(effect.c_str());
    EXPECT_LT(audio->playEffect(effect.c_str()), KA_RESULT_MUTED);
}

TEST_F(AudioFacadeTest, MusicPlaysThroughTheManager)
{
    audio->preloadBackgroundMusic(KITE_TEST_FILES_DIR "audio/tone_660_stereo.mp3");
    // Preloading does not start the music, though willPlayBackgroundMusic answers true.
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->willPlayBackgroundMusic());
    audio->playBackgroundMusic(KITE_TEST_FILES_DIR "audio/tone_660_stereo.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_GT(LoopbackAudio::peak(loopback.render(loopback.musicDevice(), 4096)), 0.2f);
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // A track stopped with stopBackgroundMusic(true) plays again after rewindBackgroundMusic.
    audio->rewindBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(false);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioFacadeTest, AnUnchangedSwitchDoesNotReachTheManager)
{
    Platform* platform = Platform::sharedEngine();
    KAAudioManager* manager = KAAudioManager::sharedManager();
    // The manager is muted directly, not through the platform engine. Since the platform's own
    // mute is already false, setMute(false) is not passed on and the manager stays muted.
    manager->setMute(true);
    platform->setMute(false);
    EXPECT_TRUE(manager->mute());
    platform->setMute(true);
    // A real change, to true and back to false, does reach the manager.
    platform->setMute(false);
    EXPECT_FALSE(manager->mute());
    platform->setEnabled(false);
    EXPECT_FALSE(manager->enabled());
    // With the manager disabled, effects answer KA_RESULT_MUTED.
    EXPECT_EQ(platform->playEffect(effect, false), KA_RESULT_MUTED);
    platform->setEnabled(true);
    kite::AutoreleasePool pool("source");
    EXPECT_NE(platform->soundSourceForFile(effect), nullptr);
    // A missing file gives no source object.
    EXPECT_EQ(platform->soundSourceForFile(audioTestFolder() + "none.wav"), nullptr);
}

TEST(AudioFacadeEnd, EndsThePlatformSideEvenWithoutAFacade)
{
    LoopbackAudio loopback;
    // Only the platform engine is started here, never the facade, yet end still returns the
    // manager to not initialised.
    Platform::sharedEngine();
    EXPECT_EQ(KAAudioManager::sharedManagerState(), kStateInitialised);
    Facade::end();
    EXPECT_EQ(KAAudioManager::sharedManagerState(), kStateNotInitialised);
}

TEST(AudioFacadeWithoutDevice, PlaysOnMuted)
{
    // With no device able to open, effects answer KA_RESULT_MUTED and music does not play, but the
    // effects volume is still stored.
    host::setAudioDeviceOpener([] { return host::AudioDeviceOpening {}; });
    Facade* audio = Facade::getInstance();
    const std::string effect = audioTestFolder() + "muted.wav";
    writeToneWave(effect, 0.05);
    EXPECT_EQ(audio->playEffect(effect.c_str()), KA_RESULT_MUTED);
    audio->playBackgroundMusic(KITE_TEST_FILES_DIR "audio/tone_440_mono.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->setEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.5f);
    audio->stopAllEffects();
    Facade::end();
    // The opener is restored only after end, so the deviceless engine uses the empty opener for
    // its whole life.
    host::setAudioDeviceOpener({});
}

}  // namespace
