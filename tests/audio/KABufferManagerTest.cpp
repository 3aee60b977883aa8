/*
 * Tests KABufferManager over a KASoundEngine with loopback audio: which id bufferForFile gives
 * each path, how released ids come back, which decoder a file name picks, and what is logged for a
 * file that cannot be decoded. The fixture makes a new engine and manager for each test and
 * releases the manager before the engine it was given.
 */
#include <gtest/gtest.h>

#include <AL/al.h>

#include <cstdio>

#include "kite/audio/ios/KABufferManager.h"
#include "kite/audio/ios/KASoundEngine.h"
#include "tests/support/LoopbackAudio.h"

using namespace kite::audio::ios;

namespace {

class BufferManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = new KASoundEngine();
        manager = new KABufferManager(engine);
    }
    void TearDown() override
    {
        manager->release();
        engine->release();
    }
    std::string tone(const std::string& name, int bits = 16, int channels = 1)
    {
        const std::string path = audioTestFolder() + name;
        // Each tone is 0.05 s long, written anew on each call with the given sample depth and
        // channel count.
        writeToneWave(path, 0.05, bits, channels);
        return path;
    }

    LoopbackAudio loopback;
    KASoundEngine* engine = nullptr;
    KABufferManager* manager = nullptr;
};

TEST_F(BufferManagerTest, APathIsDecodedOnce)
{
    const std::string path = tone("once.wav");
    const int32_t id = manager->bufferForFile(path, true);
    ASSERT_EQ(id, 0);
    // Gone from the disk, the sound is still the one loaded.
    std::remove(path.c_str());
    EXPECT_EQ(manager->bufferForFile(path, true), id);
    // With false, a path already loaded still gives its id, while a new path is not loaded and
    // gives -1.
    EXPECT_EQ(manager->bufferForFile(path, false), id);
    EXPECT_EQ(manager->bufferForFile(tone("other.wav"), false), -1);
}

TEST_F(BufferManagerTest, AFailedLoadGivesItsIdToTheNextPath)
{
    EXPECT_EQ(manager->bufferForFile(audioTestFolder() + "missing.wav", true), -1);
    // The failed path takes no id, so the first load gets 0.
    EXPECT_EQ(manager->bufferForFile(tone("first.wav"), true), 0);
}

TEST_F(BufferManagerTest, ReleasedIdsAreReusedLastFreedFirst)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 6; ++i) {
        paths.push_back(tone("reuse" + std::to_string(i) + ".wav"));
        ASSERT_EQ(manager->bufferForFile(paths.back(), true), i);
    }
    manager->releaseBufferForFile(paths[3]);
    manager->releaseBufferForFile(paths[5]);
    EXPECT_FALSE(engine->validateBufferId(3));
    // Ids 3 then 5 are freed; 5 comes back first, then 3, and only then a fresh id, 6.
    EXPECT_EQ(manager->bufferForFile(tone("new-a.wav"), true), 5);
    EXPECT_EQ(manager->bufferForFile(tone("new-b.wav"), true), 3);
    EXPECT_EQ(manager->bufferForFile(tone("new-c.wav"), true), 6);
    // Releasing what is not loaded does nothing.
    manager->releaseBufferForFile(paths[3]);
    EXPECT_EQ(manager->bufferForFile(tone("new-d.wav"), true), 7);
}

TEST_F(BufferManagerTest, TheExtensionChoosesTheDecoder)
{
    // The same 24-bit wave bytes: the wave decoder refuses them, the converting decoder takes them.
    struct Case {
        const char* name;
        int bits;
        bool loads;
    };
    // The extension is matched without regard to case, and a name without one goes to the wave
    // decoder; the same wave bytes named .caf load, while named .Mp3 they do not.
    const Case cases[] = {
        { "capitals.WAV", 16, true },
        { "noextension", 16, true },
        { "deep.wav", 24, false },
        { "deep-noextension", 24, false },
        { "deep.caf", 24, true },
        { "deep.Mp3", 24, false },
    };
    for (const Case& c : cases) {
        const std::string path = tone(c.name, c.bits);
        EXPECT_EQ(manager->bufferForFile(path, true) >= 0, c.loads) << c.name;
    }
}

TEST_F(BufferManagerTest, AnUndecodableEncodingIsLoggedOnceByName)
{
    const std::string path = KITE_TEST_FILES_DIR "audio/tone_ima4.caf";
    testing::internal::CaptureStdout();
    EXPECT_EQ(manager->bufferForFile(path, true), -1);
    EXPECT_EQ(manager->bufferForFile(path, true), -1);
    const std::string log = testing::internal::GetCapturedStdout();
    // Two failed loads of the same path print one line.
    EXPECT_EQ(log,
        "KABufferManager: cannot load sound effect '" + path + "' (looked for '" + path
            + "'): its encoding, IMA ADPCM ('ima4'), is not one the decoder reads\n");
}

TEST_F(BufferManagerTest, MP3EffectsDecodeToTheirLength)
{
    const int32_t mono = manager->bufferForFile(KITE_TEST_FILES_DIR "audio/tone_440_mono.mp3", true);
    const int32_t stereo = manager->bufferForFile(KITE_TEST_FILES_DIR "audio/tone_660_stereo.mp3", true);
    ASSERT_GE(mono, 0);
    ASSERT_GE(stereo, 0);
    EXPECT_NEAR(engine->bufferDurationInSeconds(mono), 0.5f, 0.06f);
    // Each MP3 keeps its own sample rate, and its length comes out within 0.06 s of the tone's.
    EXPECT_EQ(engine->bufferFrequencyInHertz(mono), 44100);
    EXPECT_NEAR(engine->bufferDurationInSeconds(stereo), 0.3f, 0.06f);
    EXPECT_EQ(engine->bufferFrequencyInHertz(stereo), 22050);
}

}  // namespace
