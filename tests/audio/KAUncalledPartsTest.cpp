/*
 * Tests the interpolators, property modifiers, sound-source switches, interrupt-target groups and
 * asynchronous buffer loading around KASoundEngine. The fixture loads a one-second, 8-bit mono
 * buffer as sound 0, and the tests fetch source objects for it with soundSourceForSound. Each
 * modifier is driven by hand through modify with a progress value, and the test then reads back
 * the property it set on its target.
 */
#include <gtest/gtest.h>

#include <AL/al.h>

#include "host/NotificationCenter.h"
#include "kite/audio/ios/KAAudioInterruptTargetGroup.h"
#include "kite/audio/ios/KAFloatInterpolator.h"
#include "kite/audio/ios/KALongAudioSource.h"
#include "kite/audio/ios/KANotifications.h"
#include "kite/audio/ios/KAPropertyModifier.h"
#include "kite/audio/ios/KASoundEngine.h"
#include "kite/audio/ios/KASoundSource.h"
#include "kite/core/AutoreleasePool.h"
#include "kite/core/Scheduler.h"
#include "kite/scene/Director.h"
#include "tests/support/LoopbackAudio.h"

using namespace kite::audio::ios;

namespace {

TEST(FloatInterpolator, CurvesRunFromStartToEnd)
{
    struct Case {
        int32_t type;
        float start, end, t, expected;
    };
    // At t = 0.25 the S-curve from 1 to 3 expects 1.3125, which is 1 + 2 × 0.15625, and 0.15625
    // equals 3t² − 2t³ at that t. A linear t of 1.5 stops at the end value of 2, and the unknown
    // type 7 gives 0.
    const Case cases[] = {
        { kInterpolationLinear, 0.0f, 2.0f, 0.25f, 0.5f },
        { kInterpolationSCurve, 1.0f, 3.0f, 0.5f, 2.0f },
        { kInterpolationSCurve, 1.0f, 3.0f, 0.25f, 1.3125f },
        { kInterpolationExponential, 0.2f, 1.0f, 0.0f, 0.2f },
        { kInterpolationExponential, 0.0f, 1.0f, 0.5f, 0.03025f },
        { kInterpolationExponential, 1.0f, 0.0f, 0.0f, 1.0f },
        { kInterpolationExponential, 1.0f, 0.0f, 0.5f, 0.03125f },
        { kInterpolationLinear, 0.0f, 2.0f, 1.5f, 2.0f },
        { 7, 1.0f, 2.0f, 0.5f, 0.0f },
    };
    for (const Case& c : cases) {
        KAFloatInterpolator interpolator(c.type, c.start, c.end);
        EXPECT_NEAR(interpolator.interpolate(c.t), c.expected, 1e-5f) << c.type << " at " << c.t;
        // lastValue reports what the last interpolate call returned.
        EXPECT_NEAR(interpolator.lastValue(), c.expected, 1e-5f);
    }
}

class UncalledPartsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = new KASoundEngine();
        // 8000 bytes of 8-bit mono at 8000 Hz make a one-second buffer, as durationInSeconds
        // checks below.
        std::vector<uint8_t> samples(8000, 200);
        ASSERT_TRUE(engine->loadBufferFromData(0, samples.data(), AL_FORMAT_MONO8, 8000, 8000));
    }
    void TearDown() override { engine->release(); }

    LoopbackAudio loopback;
    KASoundEngine* engine = nullptr;
    // Declared last, the pool is built after the other members and destroyed before them, once
    // TearDown has run.
    kite::AutoreleasePool pool { "uncalled parts" };
};

TEST_F(UncalledPartsTest, FadersSetTheirPropertyAndStopTheTargetAtTheEnd)
{
    KASoundSource* source = engine->soundSourceForSound(0, 0);
    ASSERT_NE(source, nullptr);
    // This fades the source's gain linearly from 1 to 0, so at progress 0.5 the gain is 0.5.
    auto* fader = new KASoundSourceFader(source, kInterpolationLinear, 1.0f, 0.0f);
    fader->setStopTargetWhenComplete(true);
    source->setLooping(true);
    source->play();
    fader->modify(0.5f);
    EXPECT_FLOAT_EQ(source->gain(), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    // At progress 1 the gain reaches 0, and because setStopTargetWhenComplete was set, the looping
    // source stops.
    fader->modify(1.0f);
    EXPECT_FLOAT_EQ(fader->targetProperty(), 0.0f);
    EXPECT_FALSE(source->isPlaying());
    fader->release();

    auto* bender = new KASoundSourcePitchBender(source, kInterpolationLinear, 1.0f, 2.0f);
    bender->modify(0.5f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
    bender->release();
    auto* panner = new KASoundSourcePanner(source, kInterpolationLinear, -1.0f, 1.0f);
    // setEndValue replaces the end value of 1, so progress 1 leaves the pan at 0.5.
    panner->setEndValue(0.5f);
    panner->modify(1.0f);
    EXPECT_FLOAT_EQ(source->pan(), 0.5f);
    panner->release();

    auto* engineFader = new KASoundEngineFader(engine, kInterpolationSCurve, 0.0f, 1.0f);
    // The S-curve's midpoint is halfway, so the master gain becomes 0.5.
    engineFader->modify(0.5f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.5f);
    engineFader->release();

    auto* music = new KALongAudioSource();
    music->load(KITE_TEST_FILES_DIR "audio/tone_440_mono.mp3");
    music->play();
    auto* musicFader = new KALongAudioSourceFader(music, kInterpolationLinear, 1.0f, 0.2f);
    musicFader->setStopTargetWhenComplete(true);
    // Completing the music fade leaves the volume at 0.2 and the music paused.
    musicFader->modify(1.0f);
    EXPECT_FLOAT_EQ(music->volume(), 0.2f);
    EXPECT_TRUE(music->paused());
    musicFader->release();
    music->release();
}

TEST_F(UncalledPartsTest, TheBaseModifierChangesNothing)
{
    // The base modifier runs its curve but sets nothing: the master gain keeps 0.7 and
    // targetProperty reads 0.
    auto* modifier = new KAPropertyModifier(engine, kInterpolationLinear, 0.0f, 1.0f);
    engine->setMasterGain(0.7f);
    modifier->modify(0.5f);
    modifier->modify(1.0f);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.7f);
    EXPECT_EQ(modifier->targetProperty(), 0.0f);
    modifier->release();
}

TEST_F(UncalledPartsTest, SoundSourcesMuteAndDisable)
{
    KASoundSource* source = engine->soundSourceForSound(0, 0);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->soundId(), 0);
    EXPECT_FLOAT_EQ(source->durationInSeconds(), 1.0f);
    source->setGain(0.4f);
    // Muting keeps the stored gain, and a gain set while muted is the one kept after unmuting.
    source->setMute(true);
    EXPECT_FLOAT_EQ(source->gain(), 0.4f);
    source->setGain(0.6f);
    source->setMute(false);
    EXPECT_FLOAT_EQ(source->gain(), 0.6f);
    source->setEnabled(false);
    EXPECT_FALSE(source->play());
    source->setEnabled(true);
    EXPECT_TRUE(source->play());
    EXPECT_TRUE(source->rewind());
    EXPECT_TRUE(source->pause());
    // Sound 500 is not loaded, so the change is refused and the source keeps sound 0.
    EXPECT_FALSE(source->setSoundId(500));
    EXPECT_EQ(source->soundId(), 0);
}

TEST_F(UncalledPartsTest, GroupsPassTheirSwitchesToTheirMembers)
{
    KASoundSource* source = engine->soundSourceForSound(0, 0);
    auto* group = new KAAudioInterruptTargetGroup();
    // The group is muted before any member joins, and each member takes the mute as it is added.
    group->setMute(true);
    group->addAudioInterruptTarget(source);
    group->addAudioInterruptTarget(engine);
    EXPECT_TRUE(source->mute());
    EXPECT_TRUE(engine->mute());
    group->setEnabled(false);
    EXPECT_FALSE(engine->enabled());
    // A removed member keeps the state it had, so the engine stays muted when the group unmutes.
    group->removeAudioInterruptTarget(engine);
    group->setMute(false);
    EXPECT_FALSE(source->mute());
    EXPECT_TRUE(engine->mute());
    group->release();
}

TEST_F(UncalledPartsTest, AsynchronousLoadingFillsTheTableAndTellsTheMainThread)
{
    std::vector<KABufferLoadRequest> requests;
    for (int i = 0; i < 4; ++i) {
        const std::string path = audioTestFolder() + "asynch" + std::to_string(i) + ".wav";
        writeToneWave(path, 0.05);
        // This requests buffers 10, 40, 70 and 100, plus a missing file for id 5.
        requests.emplace_back(10 + 30 * i, path);
    }
    requests.emplace_back(5, audioTestFolder() + "missing.wav");
    int notices = 0;
    host::NotificationCenter::defaultCenter().addObserver(this, kKAN_AsynchLoadComplete, [&] { ++notices; });
    engine->loadBuffersAsynchronously(requests);
    // The main thread goes on meanwhile: playing reads the table the loader grows.
    for (int i = 0; i < 200 && engine->asynchLoadProgress() < 1.0f; ++i)
        engine->playSound(0, 0, 1.0f, 0.0f, 1.0f, false);
    // This blocks until the loader ends, but the completion notice is not posted yet.
    engine->waitForAsynchronousLoads();
    EXPECT_EQ(engine->asynchLoadProgress(), 1.0f);
    EXPECT_EQ(notices, 0);
    // Running the main-thread scheduler once delivers the single kKAN_AsynchLoadComplete notice.
    kite::Director::getInstance()->getScheduler()->update(0.0f);
    EXPECT_EQ(notices, 1);
    host::NotificationCenter::defaultCenter().removeObserver(this);
    // Id 100 grew the table from 64 to 112, the next multiple of 16 above it.
    EXPECT_EQ(engine->bufferTotal(), 112);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(engine->validateBufferId(10 + 30 * i));
    // The missing file leaves id 5 unloaded, and progress still reached 1.
    EXPECT_FALSE(engine->validateBufferId(5));
}

}  // namespace
