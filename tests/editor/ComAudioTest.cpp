/*
 * Checks that the ComAudio component reads its options from either JSON or packed records and then
 * acts on them. A KTBackgroundAudio class starts looping background music, which stops on onExit.
 * A KTComAudio class only records its effect file, and that effect stops on onExit once played.
 * Options missing a local path, a resource type or a known class make serialize fail.
 * LoopbackAudio renders the music and effects devices so that sound is measured as a peak level.
 */
#include "kite/editor/ComAudio.h"

#include "host/AudioSession.h"
#include "kite/audio/SimpleAudioEngine.h"
#include "kite/core/ObjectFactory.h"
#include "kite/editor/BinaryFileLoader.h"
#include "tests/editor/PackedTreeWriter.h"
#include "tests/support/LoopbackAudio.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kite;
using namespace kite::editor;
using kite::test::Packed;
using kite::test::PackedTreeWriter;

namespace {

const std::string kMusic = KITE_TEST_FILES_DIR "audio/tone_440_mono.mp3";  // 0.5 s

class ComAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shared audio session is reset before and after each test, and TearDown ends the
        // engine, so playback from one test cannot be heard in the next.
        host::AudioSession::sharedInstance().reset();
        effect = audioTestFolder() + "click.wav";
        writeToneWave(effect, 0.5);
    }
    void TearDown() override
    {
        audio::SimpleAudioEngine::end();
        host::AudioSession::sharedInstance().reset();
    }

    // Reads JSON options into a new component; answers what serialize answered.
    bool fromJson(ComAudio* component, const std::string& json)
    {
        rapidjson::Document document;
        document.Parse(json.c_str());
        ComponentOptions options;
        options.json = &document;
        return component->serialize(&options);
    }
    // Writes the records as a packed file, loads it and hands serialize the root's children in
    // order as records. It returns false before serialize if the loader rejects the image.
    bool fromPacked(ComAudio* component, const Packed& records)
    {
        const std::vector<unsigned char> file = PackedTreeWriter(records).file();
        BinaryFileLoader loader;
        if (!loader.readBinaryBuffer(file.data(), file.size()))
            return false;
        ComponentOptions options;
        options.loader = &loader;
        options.records = loader.getRootNode()->getChildArray(&loader);
        options.recordCount = loader.getRootNode()->getChildNum();
        return component->serialize(&options);
    }
    // Renders seconds × kRate frames from the music device and returns their peak. For example,
    // 0.3 s gives 0.3 × kRate frames.
    float musicPeak(double seconds)
    {
        return LoopbackAudio::peak(
            loopback.render(loopback.musicDevice(), static_cast<size_t>(seconds * LoopbackAudio::kRate)));
    }

    LoopbackAudio loopback;
    std::string effect;
};

// Builds a KTBackgroundAudio options object. fileData is pasted in as raw JSON, and extra is added
// before the closing brace, for example `, "loop": 1`.
std::string backgroundOptions(const std::string& fileData, const std::string& extra = "")
{
    return R"({ "classname": "KTBackgroundAudio", "fileData": )" + fileData + extra + " }";
}

TEST_F(ComAudioTest, BackgroundMusicLoopsUntilTheComponentLeaves)
{
    // Made by its registered type name. Before serialize its name is "KTComAudio". Afterwards,
    // with no "name" given, it takes the class name.
    auto* component = static_cast<ComAudio*>(ObjectFactory::getInstance()->createObject("ComAudio"));
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->getName(), "KTComAudio");
    ASSERT_TRUE(fromJson(
        component, backgroundOptions(R"({ "path": ")" + kMusic + R"(", "resourceType": 0 })", R"(, "loop": 1)")));
    EXPECT_EQ(component->getName(), "KTBackgroundAudio") << "named after its class without a name";
    EXPECT_EQ(component->getFile(), kMusic);
    EXPECT_TRUE(component->isLoop());
    EXPECT_TRUE(audio::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
    // The first 0.6 s render runs past the end of the 0.5 s track, so a sound in the next 0.3 s
    // shows the music looped.
    musicPeak(0.6);
    EXPECT_GT(musicPeak(0.3), 0.2f) << "still sounding after the 0.5 s track ended once";

    component->onExit();
    EXPECT_FALSE(audio::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
    // A short render after onExit lets the stop take effect before silence is measured.
    musicPeak(0.05);
    EXPECT_EQ(musicPeak(0.2), 0.0f);
}

TEST_F(ComAudioTest, OptionsWithoutALocalSoundOrAKnownClassPlayNothing)
{
    const std::string path = R"("path": ")" + kMusic + R"(")";
    // In order: no class name, resourceType 1, no resourceType, null fileData, no path, an empty
    // path, no fileData at all, and an unknown class. Each must fail, start no music and leave the
    // file empty.
    const std::string cases[] = {
        R"({ "fileData": { )" + path + R"(, "resourceType": 0 } })",
        backgroundOptions("{ " + path + R"(, "resourceType": 1 })"),
        backgroundOptions("{ " + path + " }"),
        backgroundOptions("null"),
        backgroundOptions(R"({ "resourceType": 0 })"),
        backgroundOptions(R"({ "path": "", "resourceType": 0 })"),
        R"({ "classname": "KTBackgroundAudio" })",
        R"({ "classname": "KTVideo", "fileData": { )" + path + R"(, "resourceType": 0 } })",
    };
    for (const std::string& options : cases) {
        SCOPED_TRACE(options);
        ComAudio* component = ComAudio::create();
        EXPECT_FALSE(fromJson(component, options));
        EXPECT_FALSE(audio::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
        EXPECT_TRUE(component->getFile().empty());
    }
    ComAudio* component = ComAudio::create();
    // Null options fail, and so do options that carry neither JSON nor a loader.
    EXPECT_FALSE(component->serialize(nullptr));
    ComponentOptions none;
    EXPECT_FALSE(component->serialize(&none));
}

TEST_F(ComAudioTest, AnEffectIsOnlyPreloadedAndStopsWhenTheComponentLeaves)
{
    ComAudio* component = ComAudio::create();
    ASSERT_TRUE(fromJson(component,
        R"({ "classname": "KTComAudio", "name": "click", "loop": 1, "fileData": { "path": ")" + effect
            + R"(", "resourceType": 0 } })"));
    EXPECT_EQ(component->getName(), "click");
    EXPECT_EQ(component->getFile(), effect);
    EXPECT_FALSE(component->isLoop()) << "an effect's loop is the player's choice";
    EXPECT_EQ(LoopbackAudio::peak(loopback.render(loopback.effectsDevice(), 2048)), 0.0f) << "nothing plays yet";

    // Plays the recorded effect on a loop through the engine itself. This shows the file path is
    // usable and gives onExit something to stop.
    audio::SimpleAudioEngine::getInstance()->playEffect(component->getFile().c_str(), true);
    EXPECT_GT(LoopbackAudio::peak(loopback.render(loopback.effectsDevice(), 4096)), 0.1f);
    component->onExit();
    // These frames are thrown away so the stop has taken hold before the silence check.
    loopback.render(loopback.effectsDevice(), 512);
    EXPECT_EQ(LoopbackAudio::peak(loopback.render(loopback.effectsDevice(), 4096)), 0.0f);
}

TEST_F(ComAudioTest, PackedRecordsAreReadByPosition)
{
    const auto records = [this](const std::string& className, const std::string& name, const std::string& path,
                             const std::string& type, const std::string& loop) {
        // The members keep one fixed order, and serialize reads them by that order.
        return Packed::object({ { "__type", Packed::text("ComAudio") }, { "classname", Packed::text(className) },
            { "name", Packed::text(name) }, { "enabled", Packed::boolean("1") },
            { "fileData",
                Packed::object({ { "path", Packed::text(path) }, { "plistFile", Packed::text("") },
                    { "resourceType", Packed::number(type) } }) },
            { "loop", Packed::number(loop) } });
    };
    ComAudio* music = ComAudio::create();
    ASSERT_TRUE(fromPacked(music, records("KTBackgroundAudio", "theme", kMusic, "0", "1")));
    EXPECT_EQ(music->getName(), "theme");
    EXPECT_TRUE(music->isLoop());
    EXPECT_TRUE(audio::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
    music->onExit();

    ComAudio* silent = ComAudio::create();
    // An empty path with KTComAudio succeeds here. In the JSON cases, an empty path with
    // KTBackgroundAudio fails.
    EXPECT_TRUE(fromPacked(silent, records("KTComAudio", "", "", "0", "0"))) << "no sound is not a failure here";
    EXPECT_EQ(silent->getName(), "KTComAudio");
    EXPECT_TRUE(silent->getFile().empty());

    // Fails for an empty class name, for resourceType 1, and for an empty "__type".
    EXPECT_FALSE(fromPacked(ComAudio::create(), records("", "x", kMusic, "0", "1")));
    EXPECT_FALSE(fromPacked(ComAudio::create(), records("KTBackgroundAudio", "x", kMusic, "1", "1")));
    EXPECT_FALSE(fromPacked(ComAudio::create(),
        Packed::object({ { "__type", Packed::text("") }, { "classname", Packed::text("KTComAudio") } })));
    // The members carry other names in the same slots. The test expects failure because fileData
    // has only a path.
    EXPECT_FALSE(fromPacked(ComAudio::create(),
        Packed::object(
            { { "a", Packed::text("") }, { "classname", Packed::text("KTComAudio") }, { "c", Packed::text("") },
                { "d", Packed::text("") }, { "fileData", Packed::object({ { "path", Packed::text(effect) } }) } })))
        << "a sound record without its resource type";
    // None of the refused records left background music playing.
    EXPECT_FALSE(audio::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
}

}  // namespace
