/*
 * Drives KASoundEngine end to end and checks what it produces by listening to the output. Each
 * fixture test loads a 0.2-second tone as buffer 0, plays it with playSound and renders the mix
 * from the loopback effects device. It then measures the peak level or the number of sounding
 * frames. A result below KA_RESULT_MUTED is a source id, while KA_RESULT_MUTED and
 * KA_RESULT_NO_SOURCE are the refusals the tests expect. Other tests cover source groups, the
 * buffer table, OpenAL context handling and an engine built with no audio device.
 */
#include <gtest/gtest.h>

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <set>

#include "host/AudioDevice.h"
#include "host/NotificationCenter.h"
#include "kite/audio/ios/KANotifications.h"
#include "kite/audio/ios/KASoundEngine.h"
#include "kite/audio/ios/KASoundSource.h"
#include "kite/core/AutoreleasePool.h"
#include "tests/support/LoopbackAudio.h"

using namespace kite::audio::ios;

namespace {

class SoundEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The ASSERTs stop a test at setup when the engine cannot work or the tone fails to load,
        // so no later measurement of silence is read wrongly.
        engine = new KASoundEngine();
        ASSERT_TRUE(engine->functioning());
        tone = audioTestFolder() + "tone.wav";
        // The tone lasts 0.2 seconds, and PitchTwoHalvesTheDuration measures its sounding length
        // against 0.2 * kRate.
        writeToneWave(tone, 0.2);
        ASSERT_TRUE(engine->loadBuffer(0, tone));
    }
    // The engine is reference counted and is ended with release. TeardownDestroysItsOwnContextOnly
    // swaps in a new engine, and this call releases that one too.
    void TearDown() override { engine->release(); }

    // Nothing is heard unless a test renders: this pulls the next frames of the mix from the
    // loopback effects device.
    std::vector<float> render(size_t frames) { return loopback.render(loopback.effectsDevice(), frames); }
    // Plays the tone once with these values and renders half a second of it.
    std::vector<float> playTone(float pitch, float gain, bool loop = false, size_t frames = LoopbackAudio::kRate / 2)
    {
        // Source ids come back below KA_RESULT_MUTED, so this checks that the play was accepted.
        EXPECT_LT(engine->playSound(0, 0, pitch, 0.0f, gain, loop), KA_RESULT_MUTED);
        return render(frames);
    }

    // As a member, the loopback exists from before SetUp makes the engine until after TearDown
    // releases it.
    LoopbackAudio loopback;
    KASoundEngine* engine = nullptr;
    std::string tone;
};

TEST_F(SoundEngineTest, GainScalesTheAmplitude)
{
    // Each playTone renders half a second, longer than the 0.2 s tone, so the first sound has
    // ended before the second starts.
    const float full = LoopbackAudio::peak(playTone(1.0f, 1.0f));
    const float half = LoopbackAudio::peak(playTone(1.0f, 0.5f));
    ASSERT_GT(full, 0.1f);
    // Gain 0.5 should halve the peak, so half / full must come out at about 0.5, within 0.02.
    EXPECT_NEAR(half / full, 0.5f, 0.02f);
}

TEST_F(SoundEngineTest, MuteSilencesAndUnmuteRestoresTheMasterGain)
{
    engine->setMasterGain(0.3f);
    const float before = LoopbackAudio::peak(playTone(1.0f, 1.0f));
    engine->setMute(true);
    // Muting silences the output, but masterGain still reads the 0.3 set before.
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.3f);
    EXPECT_EQ(LoopbackAudio::peak(playTone(1.0f, 1.0f)), 0.0f);
    // A gain set while muted is only the one restored later.
    engine->setMasterGain(0.6f);
    engine->setMute(false);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.6f);
    // Unmuted at 0.6, against the 0.3 measured before, the peak should double.
    EXPECT_NEAR(LoopbackAudio::peak(playTone(1.0f, 1.0f)) / before, 2.0f, 0.05f);
}

TEST_F(SoundEngineTest, PitchTwoHalvesTheDuration)
{
    const size_t normal = LoopbackAudio::soundingFrames(playTone(1.0f, 1.0f));
    const size_t doubled = LoopbackAudio::soundingFrames(playTone(2.0f, 1.0f));
    // At kRate frames per second, the 0.2 s tone should sound for about 0.2 * kRate frames, within
    // 200.
    EXPECT_NEAR(normal, 0.2 * LoopbackAudio::kRate, 200);
    // Pitch 2 plays the buffer twice as fast, so it sounds for about 0.1 s, which is half the
    // frames.
    EXPECT_NEAR(static_cast<double>(doubled) / normal, 0.5, 0.02);
}

TEST_F(SoundEngineTest, LoopingEffectOutlastsItsBuffer)
{
    // When looping, the 0.2 s tone must keep sounding through the whole second rendered next.
    const uint32_t source = engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    const std::vector<float> samples = render(LoopbackAudio::kRate);
    EXPECT_EQ(LoopbackAudio::soundingFrames(samples), samples.size() / 2);
    // Stopping the looping source silences it at once: the next 1024 frames are all zero.
    engine->stopSound(source);
    EXPECT_EQ(LoopbackAudio::peak(render(1024)), 0.0f);
}

TEST_F(SoundEngineTest, TheThirtyThirdEffectTakesTheFirstEffectsSource)
{
    // Only 32 sources exist, so the thirty-third play must reuse one of them.
    ASSERT_EQ(engine->sourceTotal(), 32);
    std::vector<uint32_t> sources;
    // Nothing is rendered between plays, so no tone has ended and every source is still busy.
    for (int i = 0; i < 33; ++i)
        sources.push_back(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false));
    EXPECT_EQ(std::set<uint32_t>(sources.begin(), sources.begin() + 32).size(), 32u);
    // The source taken is the one started first.
    EXPECT_EQ(sources[32], sources[0]);
}

TEST_F(SoundEngineTest, UnloadedSoundsAndBadGroupsPlayNothing)
{
    // Buffer 1 is not loaded, -1 and 1000 lie outside the table, and group 1 does not exist until
    // groups are defined. Each of these is refused with KA_RESULT_MUTED and nothing sounds.
    EXPECT_EQ(engine->playSound(1, 0, 1.0f, 0.0f, 1.0f, false), KA_RESULT_MUTED);
    EXPECT_EQ(engine->playSound(-1, 0, 1.0f, 0.0f, 1.0f, false), KA_RESULT_MUTED);
    EXPECT_EQ(engine->playSound(1000, 0, 1.0f, 0.0f, 1.0f, false), KA_RESULT_MUTED);
    EXPECT_EQ(engine->playSound(0, 1, 1.0f, 0.0f, 1.0f, false), KA_RESULT_MUTED);
    EXPECT_EQ(LoopbackAudio::peak(render(4096)), 0.0f);
}

TEST_F(SoundEngineTest, PauseAndResumeOnlyRestartPausedSources)
{
    const uint32_t source = engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    // A looping source is used so that it would still be sounding if the pause had not worked.
    engine->pauseSound(source);
    EXPECT_EQ(LoopbackAudio::peak(render(1024)), 0.0f);
    engine->resumeSound(source);
    EXPECT_GT(LoopbackAudio::peak(render(1024)), 0.1f);
    engine->stopSound(source);
    // Resume restarts only paused sources, so a stopped source stays silent.
    engine->resumeSound(source);
    EXPECT_EQ(LoopbackAudio::peak(render(1024)), 0.0f);
}

TEST_F(SoundEngineTest, DisablingStopsEverythingAndRefusesToPlay)
{
    engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    // Disabling also stops the looping sound that is already playing, not just later plays.
    engine->setEnabled(false);
    EXPECT_EQ(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), KA_RESULT_MUTED);
    EXPECT_EQ(LoopbackAudio::peak(render(1024)), 0.0f);
    engine->setEnabled(true);
    EXPECT_LT(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), KA_RESULT_MUTED);
}

TEST_F(SoundEngineTest, GroupSwitchBlocksTheGroupWhenEnabled)
{
    engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    // Setting group 0's switch to true blocks it: the looping sound already there goes silent and
    // new plays are refused. Setting it back to false lets plays through again.
    engine->setSourceGroupEnabled(0, true);
    EXPECT_TRUE(engine->sourceGroupEnabled(0));
    EXPECT_EQ(LoopbackAudio::peak(render(1024)), 0.0f);
    EXPECT_EQ(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), KA_RESULT_MUTED);
    engine->setSourceGroupEnabled(0, false);
    EXPECT_LT(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), KA_RESULT_MUTED);
}

TEST_F(SoundEngineTest, DefinedGroupsTakeConsecutiveSourcesAndStopAtTheLast)
{
    kite::ValueVector sizes { kite::Value(2), kite::Value("two"), kite::Value(40) };
    // This makes three groups: 2 sources, no sources for the string entry, and 40 asked for out of
    // the 30 left.
    engine->defineSourceGroups(sizes);
    ASSERT_EQ(engine->sourceGroupTotal(), 3u);
    const uint32_t a = engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false);
    const uint32_t b = engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false);
    EXPECT_NE(a, b);
    // Group 0 holds only a and b, so the third play takes a, the one started first.
    EXPECT_EQ(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), a);
    // The non-number entry gives an empty group; the last group holds the 30 sources left.
    EXPECT_EQ(engine->playSound(0, 1, 1.0f, 0.0f, 1.0f, false), KA_RESULT_NO_SOURCE);
    std::set<uint32_t> third;
    // Forty plays wrap round group 2's sources, and the set keeps only the distinct ones.
    for (int i = 0; i < 40; ++i)
        third.insert(engine->playSound(0, 2, 1.0f, 0.0f, 1.0f, false));
    EXPECT_EQ(third.size(), 30u);
    EXPECT_EQ(third.count(a) + third.count(b), 0u);
}

TEST_F(SoundEngineTest, NonInterruptibleGroupWaitsForAFreeSource)
{
    // This defines one group of one source. The vector temporary lives until the call returns, so
    // its data pointer stays valid during the call.
    engine->defineSourceGroups(std::vector<int> { 1 }.data(), 1);
    engine->setSourceGroupNonInterruptible(0, true);
    const uint32_t source = engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false);
    // Because the group is non-interruptible, its busy source is not taken and the play gets
    // KA_RESULT_NO_SOURCE.
    EXPECT_EQ(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), KA_RESULT_NO_SOURCE);
    // Half a second outlasts the 0.2 s tone, so the single source is free again.
    render(LoopbackAudio::kRate / 2);
    EXPECT_EQ(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), source);
}

TEST_F(SoundEngineTest, LockedSourcesAreSkippedUntilTheirObjectGoes)
{
    kite::AutoreleasePool pool("sound sources");
    std::vector<KASoundSource*> held;
    // Each returned object locks one of the 32 sources, and the retain keeps it locked after the
    // pool is cleared.
    for (int i = 0; i < 32; ++i) {
        KASoundSource* source = engine->soundSourceForSound(0, 0);
        ASSERT_NE(source, nullptr);
        source->retain();
        held.push_back(source);
    }
    // With all 32 locked, neither a new source object nor a play can get a source.
    EXPECT_EQ(engine->soundSourceForSound(0, 0), nullptr);
    EXPECT_EQ(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), KA_RESULT_NO_SOURCE);
    // The pool is cleared before the release below, and the test then expects held[5]'s release to
    // free its source for the next play.
    pool.clear();
    // The id is read before the release, because the object may be gone after it.
    const ALuint freed = held[5]->sourceId();
    held[5]->release();
    held.erase(held.begin() + 5);
    EXPECT_EQ(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), freed);
    for (KASoundSource* source : held)
        source->release();
}

TEST_F(SoundEngineTest, BufferDurationFollowsTheFormat)
{
    std::vector<uint8_t> samples(4 * 8000);
    // The data is 32000 bytes at 8000 Hz. As stereo 16-bit it makes 4-byte frames, so 8000 frames
    // last 1 s; as mono 8-bit the same bytes are 32000 frames, or 4 s.
    ASSERT_TRUE(engine->loadBufferFromData(1, samples.data(), AL_FORMAT_STEREO16, 4 * 8000, 8000));
    EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(1), 1.0f);
    ASSERT_TRUE(engine->loadBufferFromData(1, samples.data(), AL_FORMAT_MONO8, 4 * 8000, 8000));
    EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(1), 4.0f);
    EXPECT_EQ(engine->bufferSizeInBytes(1), 4 * 8000);
    EXPECT_EQ(engine->bufferFrequencyInHertz(1), 8000);
    // Buffer 2 was never loaded, so the queries answer -1.
    EXPECT_EQ(engine->bufferDurationInSeconds(2), -1.0f);
    EXPECT_EQ(engine->bufferSizeInBytes(2), -1);
}

TEST_F(SoundEngineTest, TableGrowsInStepsOfSixteenPastTheId)
{
    std::vector<uint8_t> samples(64);
    // The table starts with 64 entries, ids 0 to 63.
    EXPECT_EQ(engine->bufferTotal(), 64);
    // Loading past the end grows the table to the next multiple of 16 above the id. So 64 gives 80
    // and 112 gives 128, and the asynchronous test's id 100 gives 112.
    ASSERT_TRUE(engine->loadBufferFromData(64, samples.data(), AL_FORMAT_MONO8, 64, 8000));
    EXPECT_EQ(engine->bufferTotal(), 80);
    ASSERT_TRUE(engine->loadBufferFromData(112, samples.data(), AL_FORMAT_MONO8, 64, 8000));
    EXPECT_EQ(engine->bufferTotal(), 128);
    // Null data of size 0 is refused and leaves id 3 unloaded.
    EXPECT_FALSE(engine->loadBufferFromData(3, nullptr, AL_FORMAT_MONO8, 0, 8000));
    EXPECT_FALSE(engine->validateBufferId(3));
}

TEST_F(SoundEngineTest, UnloadDetachesThePlayingSound)
{
    engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, true);
    // Unloading a buffer while a looping source plays it detaches the buffer. The output goes
    // silent and id 0 then plays as an unloaded sound.
    EXPECT_TRUE(engine->unloadBuffer(0));
    EXPECT_FALSE(engine->validateBufferId(0));
    EXPECT_EQ(LoopbackAudio::peak(render(1024)), 0.0f);
    EXPECT_EQ(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), KA_RESULT_MUTED);
    EXPECT_TRUE(engine->loadBuffer(0, tone));
}

TEST_F(SoundEngineTest, StartWithoutAContextFailsAnnouncesItAndKeepsNoBuffer)
{
    int notices = 0;
    // Counts the bad-context notices posted while no context is current.
    host::NotificationCenter::defaultCenter().addObserver(this, kKAN_BadAlContext, [&] { ++notices; });
    ALCcontext* context = engine->openALContext();
    // With no current context, playSound gets no source: it answers KA_RESULT_NO_SOURCE and posts
    // kKAN_BadAlContext once.
    alcMakeContextCurrent(nullptr);
    EXPECT_EQ(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), KA_RESULT_NO_SOURCE);
    // The engine's context is made current again before the test goes on, so the unload below and
    // TearDown run with it.
    alcMakeContextCurrent(context);
    host::NotificationCenter::defaultCenter().removeObserver(this);
    EXPECT_EQ(notices, 1);
    // Nothing holds the buffer: it unloads cleanly.
    EXPECT_TRUE(engine->unloadBuffer(0));
}

TEST_F(SoundEngineTest, TeardownDestroysItsOwnContextOnly)
{
    // Builds a second loopback device and context, stereo float at 22050 Hz. The attribute list is
    // made of key-value pairs ended by 0.
    ALCdevice* other = alcLoopbackOpenDeviceSOFT(nullptr);
    const ALCint attributes[]
        = { ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, 22050, 0 };
    ALCcontext* otherContext = alcCreateContext(other, attributes);
    alcMakeContextCurrent(otherContext);
    // Releasing the engine while another context is current leaves that context current, because
    // the engine destroys only the context it made.
    engine->release();
    EXPECT_EQ(alcGetCurrentContext(), otherContext);

    // The new engine makes its own context current, and TearDown releases it.
    engine = new KASoundEngine();
    EXPECT_EQ(alcGetCurrentContext(), engine->openALContext());
    alcDestroyContext(otherContext);
    alcCloseDevice(other);
}

TEST(SoundEngineWithoutDevice, ReportsItselfMutedAndKeepsTheVolume)
{
    // An opener returning an empty AudioDeviceOpening makes the engine start without a device. The
    // default opener is restored straight after construction.
    host::setAudioDeviceOpener([] { return host::AudioDeviceOpening {}; });
    auto* engine = new KASoundEngine();
    host::setAudioDeviceOpener({});
    EXPECT_FALSE(engine->functioning());
    // Without a device, loading fails, plays answer KA_RESULT_MUTED and no source object is given.
    // The stop calls still return, and the master gain is still stored and read back.
    EXPECT_FALSE(engine->loadBuffer(0, "missing.wav"));
    EXPECT_EQ(engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false), KA_RESULT_MUTED);
    EXPECT_EQ(engine->soundSourceForSound(0, 0), nullptr);
    engine->stopSound(1);
    engine->stopAllSounds();
    engine->setMasterGain(0.4f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.4f);
    engine->release();
}

}  // namespace
