/*
 * Plays sound files through host::AudioPlayer into a loopback device and measures what the effects
 * device renders: level, sounding time, pausing, looping, volume and clipping. The fixture's
 * open() installs a finished handler that records the success flag and a poster that only queues
 * the notice in posted. A notice reaches finished only when runPosted() runs it, which lets tests
 * check when endings are reported and that stale ones are dropped. render() pulls the given length
 * of audio, and the positions and levels the tests expect follow from how much they have rendered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "host/AudioPlayer.h"
#include "tests/support/LoopbackAudio.h"

namespace {

const std::string kMonoTone = KITE_TEST_FILES_DIR "audio/tone_440_mono.mp3";  // 0.5 s

class AudioPlayerTest : public ::testing::Test {
protected:
    std::unique_ptr<host::AudioPlayer> open(const std::string& path = kMonoTone)
    {
        std::string error;
        auto player = host::AudioPlayer::open(path, &error);
        // Uses EXPECT rather than ASSERT so the reason is reported and null is returned; callers
        // assert on the result.
        EXPECT_TRUE(player) << error;
        if (player)
            player->setFinishedHandler([this](bool successfully) { finished.push_back(successfully); },
                [this](std::function<void()> notice) { posted.push_back(std::move(notice)); });
        return player;
    }
    std::vector<float> render(double seconds)
    {
        // The frame count is seconds times kRate, e.g. 0.1 s gives 0.1 * kRate frames.
        return loopback.render(loopback.effectsDevice(), static_cast<size_t>(seconds * LoopbackAudio::kRate));
    }
    void runPosted()
    {
        std::vector<std::function<void()>> notices;
        // Swapped out before running, so notices posted while these run wait for the next call.
        notices.swap(posted);
        for (auto& notice : notices)
            notice();
    }

    LoopbackAudio loopback;
    std::vector<bool> finished;
    std::vector<std::function<void()>> posted;
};

TEST_F(AudioPlayerTest, OpeningFailsWithAReason)
{
    std::string error;
    EXPECT_EQ(host::AudioPlayer::open(audioTestFolder() + "missing.mp3", &error), nullptr);
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;
    const std::string surround = audioTestFolder() + "surround.wav";
    writeToneWave(surround, 0.01, 16, 6);
    EXPECT_EQ(host::AudioPlayer::open(surround, &error), nullptr);
    EXPECT_NE(error.find("6 channels"), std::string::npos) << error;
    const std::string garbage = audioTestFolder() + "garbage.mp3";
    writeBytes(garbage, std::vector<uint8_t>(3000, 0x55));
    EXPECT_EQ(host::AudioPlayer::open(garbage, &error), nullptr);
}

TEST_F(AudioPlayerTest, PlaysPausesAndFinishesOnce)
{
    auto player = open();
    ASSERT_TRUE(player);
    EXPECT_FALSE(player->isPlaying());
    player->play();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_GT(LoopbackAudio::peak(render(0.1)), 0.2f);
    player->pause();
    EXPECT_EQ(LoopbackAudio::peak(render(0.05)), 0.0f);
    // 0.1 s was rendered before the pause, and the silent render while paused does not move the
    // position.
    EXPECT_NEAR(player->currentTime(), 0.1, 0.03);
    player->play();
    const std::vector<float> rest = render(0.6);
    // The 0.5 s file less the 0.1 s already played leaves about 0.4 s, which fits inside the 0.6 s
    // rendered.
    EXPECT_NEAR(LoopbackAudio::soundingFrames(rest) / double(LoopbackAudio::kRate), 0.4, 0.05);
    EXPECT_FALSE(player->isPlaying());
    // The ending is only queued in posted, so finished stays empty until runPosted.
    EXPECT_TRUE(finished.empty());
    runPosted();
    EXPECT_EQ(finished, std::vector<bool> { true });
    // Finished, it starts again from the beginning.
    EXPECT_EQ(player->currentTime(), 0.0);
}

TEST_F(AudioPlayerTest, LoopCountsRepeatTheSound)
{
    auto player = open();
    ASSERT_TRUE(player);
    // One loop plays the 0.5 s sound twice, giving about 1.0 s of sound in 1.5 s of rendering.
    player->setNumberOfLoops(1);
    player->play();
    EXPECT_NEAR(LoopbackAudio::soundingFrames(render(1.5)) / double(LoopbackAudio::kRate), 1.0, 0.06);
    runPosted();
    EXPECT_EQ(finished.size(), 1u);

    player->setNumberOfLoops(-1);
    player->play();
    const std::vector<float> forever = render(2.0);
    // The output is interleaved stereo, so half the sample count is the number of frames; every
    // one of them sounds.
    EXPECT_EQ(LoopbackAudio::soundingFrames(forever), forever.size() / 2);
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(AudioPlayerTest, ASoundShorterThanTheQueueLoopsFromItsFirstPlay)
{
    // 0.1 s: the whole file is queued by the prefill, before the loop count is set.
    const std::string path = audioTestFolder() + "short-loop.wav";
    writeToneWave(path, 0.1);
    auto player = open(path);
    ASSERT_TRUE(player);
    // Prefilling first means the whole sound is already queued when the loop count changes, which
    // is the case under test.
    player->prepareToPlay();
    player->setNumberOfLoops(-1);
    player->play();
    for (int part = 0; part < 4; ++part) {
        const std::vector<float> forever = render(0.25);
        EXPECT_EQ(LoopbackAudio::soundingFrames(forever), forever.size() / 2);
        // The position runs round with the sound: blocks queued across its end hold its start.
        EXPECT_LT(player->currentTime(), 0.1);
    }
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(AudioPlayerTest, FloatSamplesPlayAtTheLevelOfIntegerOnes)
{
    // The same tone at half of full scale, 32-bit float and 16-bit integer.
    const std::string integer = audioTestFolder() + "tone16.wav";
    // 0.05 s, 16-bit mono at 8000 Hz, a 400 Hz tone at 0.5 of full scale.
    writeToneWave(integer, 0.05, 16, 1, 8000, 400.0, 0.5);
    auto integerPlayer = open(integer);
    auto floatPlayer = open(KITE_TEST_FILES_DIR "audio/tone_float.wav");
    ASSERT_TRUE(integerPlayer && floatPlayer);
    integerPlayer->play();
    // 0.06 s is more than the tone's length, so the peak is taken over the whole tone.
    const float integerPeak = LoopbackAudio::peak(render(0.06));
    floatPlayer->play();
    const float floatPeak = LoopbackAudio::peak(render(0.06));
    EXPECT_GT(integerPeak, 0.2f);
    EXPECT_NEAR(floatPeak, integerPeak, 0.01f);
}

TEST_F(AudioPlayerTest, SamplesPastFullScaleClipWithoutChangingSign)
{
    auto player = open(KITE_TEST_FILES_DIR "audio/over_full_scale.ogg");
    ASSERT_TRUE(player);
    player->play();
    const std::vector<float> stereo = render(0.05);
    float step = 0.0f;
    // Samples two apart belong to the same channel of the interleaved stereo.
    for (size_t i = 2; i < stereo.size(); i += 2)
        step = std::max(step, std::fabs(stereo[i] - stereo[i - 2]));
    EXPECT_GT(LoopbackAudio::peak(stereo), 0.5f);
    // A wrapped sample would step across the whole range; the clipped tone's own steps are small.
    EXPECT_LT(step, 0.1f);
}

TEST_F(AudioPlayerTest, VolumeScalesAndSeekingRestarts)
{
    auto player = open();
    ASSERT_TRUE(player);
    player->play();
    const float full = LoopbackAudio::peak(render(0.1));
    player->setVolume(0.5f);
    player->setCurrentTime(0.0);
    // The ratio to the full-volume peak should come out near 0.5.
    EXPECT_NEAR(LoopbackAudio::peak(render(0.1)) / full, 0.5f, 0.03f);
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    const double stoppedAt = player->currentTime();
    EXPECT_NEAR(stoppedAt, 0.1, 0.03);
    EXPECT_EQ(LoopbackAudio::peak(render(0.05)), 0.0f);
    player->play();
    // Stop keeps the position, so play resumes there, and about 0.5 - stoppedAt seconds of sound
    // remain.
    EXPECT_NEAR(LoopbackAudio::soundingFrames(render(0.6)) / double(LoopbackAudio::kRate), 0.5 - stoppedAt, 0.05);
}

TEST_F(AudioPlayerTest, StaleNoticesAreDropped)
{
    auto player = open();
    ASSERT_TRUE(player);
    player->play();
    // 0.6 s runs past the 0.5 s end, so a finished notice is posted.
    render(0.6);
    // Played again before the notice ran: the old ending is no news.
    player->play();
    runPosted();
    EXPECT_TRUE(finished.empty());
    render(0.6);
    // The player is destroyed while its second ending notice is still queued; running the notice
    // afterwards must report nothing.
    player.reset();
    runPosted();
    EXPECT_TRUE(finished.empty());
}

// Music left playing by a program that simply returns from main: never closed.
host::AudioPlayer* s_leftPlaying = nullptr;

TEST(AudioPlayerAtExit, AProcessThatEndsWhileAPlayerPlaysExitsCleanly)
{
    // The block runs in a child process: _Exit(2) when opening or playing fails makes that case
    // fail the expectation, while std::exit(0) runs the process's exit handlers with the player
    // still playing.
    EXPECT_EXIT(
        {
            std::string error;
            s_leftPlaying = host::AudioPlayer::open(kMonoTone, &error).release();
            if (!s_leftPlaying || !s_leftPlaying->play())
                std::_Exit(2);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
