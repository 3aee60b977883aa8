#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "host/AudioFileReader.h"
#include "tests/support/LoopbackAudio.h"
#include "tests/support/ProcessReads.h"
#include "tests/support/RiffChunks.h"

namespace {

const std::string kFiles = KITE_TEST_FILES_DIR "audio/";

// Every sample of the file at path, or none with the reason in error.
std::vector<int16_t> decodeAll(const std::string& path, std::string* error = nullptr)
{
    std::vector<int16_t> samples;
    std::unique_ptr<host::AudioFileReader> reader = host::AudioFileReader::open(path, error);
    if (!reader)
        return samples;
    std::vector<int16_t> block(1024 * reader->channels());
    while (const size_t frames = reader->read(block.data(), 1024))
        samples.insert(samples.end(), block.begin(), block.begin() + frames * reader->channels());
    return samples;
}

// The largest step between neighbouring samples: a sample past full scale that wraps round to the
// other sign makes a step near 65536.
int largestStep(const std::vector<int16_t>& samples)
{
    int step = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        step = std::max(step, std::abs(samples[i] - samples[i - 1]));
    return step;
}

TEST(AudioFileReader, FloatAndCompressedTonesKeepTheirLevel)
{
    // A tone at half of full scale, whatever the file holds.
    for (const char* name : { "tone_float.wav", "tone_float.aiff", "tone_float.caf", "tone_alac.caf" }) {
        std::string error;
        const std::vector<int16_t> samples = decodeAll(kFiles + name, &error);
        ASSERT_EQ(samples.size(), 400u) << name << ": " << error;
        const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
        EXPECT_NEAR(*high, 16384, 40) << name;
        EXPECT_NEAR(*low, -16384, 40) << name;
    }
}

TEST(AudioFileReader, SamplesPastFullScaleClipWithoutChangingSign)
{
    // A 100 Hz tone decoded at about 1.5 times full scale.
    const std::vector<int16_t> samples = decodeAll(kFiles + "over_full_scale.ogg");
    ASSERT_EQ(samples.size(), 2205u);
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    EXPECT_EQ(*high, 32767);
    EXPECT_EQ(*low, -32768);
    // The steepest step of the clipped tone is that of the tone itself, about 700.
    EXPECT_LT(largestStep(samples), 2000);
}

TEST(AudioFileReader, IntegerSamplesComeOutUnchanged)
{
    struct Case {
        int bits, channels;
    };
    for (const Case c : { Case { 16, 2 }, Case { 8, 1 } }) {
        const std::string path = audioTestFolder() + "integer" + std::to_string(c.bits) + ".wav";
        writeToneWave(path, 0.02, c.bits, c.channels, 8000, 441.0, 1.0);
        std::ifstream file(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::vector<int16_t> expected;
        for (size_t i = 44; i < bytes.size(); i += c.bits / 8) {
            expected.push_back(c.bits == 16 ? static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8)
                                            : static_cast<int16_t>((bytes[i] - 128) * 256));
        }
        EXPECT_EQ(decodeAll(path), expected) << c.bits << "-bit";
    }
}

// A CAF file declaring encoding code (four bytes), with a little data.
std::string writeCaf(const std::string& name, const char* code)
{
    std::vector<uint8_t> bytes = { 'c', 'a', 'f', 'f', 0, 1, 0, 0, 'd', 'e', 's', 'c', 0, 0, 0, 0, 0, 0, 0, 32 };
    const uint8_t description[32] = { 0x40, 0xBF, 0x40, 0, 0, 0, 0, 0, uint8_t(code[0]), uint8_t(code[1]),
        uint8_t(code[2]), uint8_t(code[3]), 0, 0, 0, 0, 0, 0, 0, 34, 0, 0, 0, 64, 0, 0, 0, 1 };
    bytes.insert(bytes.end(), description, description + sizeof(description));
    bytes.insert(bytes.end(), { 'd', 'a', 't', 'a', 0, 0, 0, 0, 0, 0, 0, 72 });
    bytes.resize(bytes.size() + 72);
    const std::string path = audioTestFolder() + name;
    writeBytes(path, bytes);
    return path;
}

TEST(AudioFileReader, WaveFilesWithTextListsPlayTheirWholeTone)
{
    // Each file holds the tone of tone_pcm16.wav beside a list: a title padded with NULs, a part
    // with an unprintable name, and a part on which libsndfile loops for ever, in a LIST chunk or a
    // top-level INFO chunk, before or after the data, in RIFF, RIFX and RF64 files, and after 1,999
    // other lists whose headers lie across the ends of the list walk's reads.
    const std::vector<int16_t> tone = decodeAll(kFiles + "tone_pcm16.wav");
    ASSERT_EQ(tone.size(), 160u);
    for (const char* name : { "list_nul_padded.wav", "list_unprintable_name.wav", "list_looping_part.wav",
             "info_looping_part.wav", "rifx_looping_part.wav", "rf64_looping_part.wav", "lists_across_steps.wav" }) {
        std::string error;
        EXPECT_EQ(decodeAll(kFiles + name, &error), tone) << name << ": " << error;
    }
}

TEST(AudioFileReader, AWaveFileWithTextListsSeeksLikeAnyOther)
{
    const std::vector<int16_t> tone = decodeAll(kFiles + "tone_pcm16.wav");
    std::unique_ptr<host::AudioFileReader> reader
        = host::AudioFileReader::open(kFiles + "list_looping_part.wav", nullptr);
    ASSERT_TRUE(reader);
    int16_t samples[200];
    ASSERT_EQ(reader->read(samples, 200), 160u);
    ASSERT_TRUE(reader->seek(100));
    ASSERT_EQ(reader->read(samples, 200), 60u);
    EXPECT_TRUE(std::equal(samples, samples + 60, tone.begin() + 100));
}

using kite::test::chunk;
using kite::test::wave;

TEST(AudioFileReader, HostileSizesAroundALoopingListStillEnd)
{
    // The parts of tone_pcm16.wav: a 44-byte header of a 'fmt ' and a data chunk, then the samples.
    std::ifstream in(kFiles + "tone_pcm16.wav", std::ios::binary);
    const std::vector<uint8_t> tone((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<uint8_t> format = chunk("fmt ", { tone.begin() + 20, tone.begin() + 36 });
    const std::vector<uint8_t> samples(tone.begin() + 44, tone.end());
    const std::vector<uint8_t> data = chunk("data", samples);
    // A list whose part libsndfile loops on.
    std::vector<uint8_t> looping = { 'W', 'A', 'V', 'E', 0xf7, 0xff, 0xff, 0xff, 16, 0, 0, 0 };
    looping.resize(looping.size() + 16);
    const std::vector<uint8_t> list = chunk("LIST", looping);
    // An RF64 ds64 chunk of 28 bytes with the given data size.
    auto ds64 = [](uint64_t dataSize, int64_t size) {
        std::vector<uint8_t> body(28);
        for (int i = 0; i < 8; ++i)
            body[8 + i] = static_cast<uint8_t>(dataSize >> (8 * i));
        return chunk("ds64", body, size);
    };

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool plays;
    };
    const Case cases[] = {
        { "an odd chunk's pad byte before the list", wave("RIFF", { format, chunk("JUNK", { 1, 2, 3 }), list, data }),
            true },
        { "a RIFF size that lies", wave("RIFF", { format, list, data }, 4), true },
        { "a list running past the end of the file", wave("RIFF", { format, data, chunk("LIST", looping, 1 << 20) }),
            true },
        { "an RF64 data size that wraps round",
            wave("RF64", { ds64(~uint64_t(0) - 15, -1), format, chunk("data", samples, 0xffffffff), list }, 0xffffffff),
            false },
        // libsndfile reads 28 bytes of a ds64 chunk declaring 8, and looks for the next chunk there.
        { "an RF64 ds64 chunk shorter than it is read",
            wave("RF64", { ds64(samples.size(), 8), list, format, data }, 0xffffffff), false },
    };
    const std::vector<int16_t> expected = decodeAll(kFiles + "tone_pcm16.wav");
    for (const Case& c : cases) {
        const std::string path = audioTestFolder() + "hostile.wav";
        writeBytes(path, c.bytes);
        const std::vector<int16_t> decoded = decodeAll(path);
        if (c.plays)
            EXPECT_EQ(decoded, expected) << c.name;
    }
}

TEST(AudioFileReader, AFileOfEmptyListsIsRefusedHavingReadLittleOfIt)
{
    if (kite::test::processReads().bytes < 0)
        GTEST_SKIP() << "this system does not count a process's reads";
    // 2 MB of empty lists. libsndfile gives up once its header buffer is full, some 64 KB in; the
    // walk that finds the lists to hide from it goes no further than it reads.
    const std::vector<uint8_t> empty = chunk("LIST", {});
    std::vector<uint8_t> lists;
    for (int i = 0; i < 262144; ++i)
        lists.insert(lists.end(), empty.begin(), empty.end());
    const std::string path = audioTestFolder() + "empty_lists.wav";
    writeBytes(path, wave("RIFF", { kite::test::monoFormatChunk(), lists }));
    const long before = kite::test::processReads().bytes;
    std::string error;
    EXPECT_FALSE(host::AudioFileReader::open(path, &error));
    EXPECT_LT(kite::test::processReads().bytes - before, 512 * 1024);
    EXPECT_NE(error.find("not a readable sound file"), std::string::npos) << error;
}

TEST(AudioFileReader, TheDamagedListTheFuzzerFoundEnds)
{
    // 131 bytes whose LIST holds a part on which libsndfile loops for ever; the file has no 'fmt '
    // chunk, only one named "fmt0", and no data chunk, so no sound comes of it.
    std::string error;
    EXPECT_TRUE(decodeAll(kFiles + "damaged_list.wav", &error).empty());
    EXPECT_NE(error.find("not a readable sound file"), std::string::npos) << error;
}

TEST(AudioFileReader, AnEncodingTheDecoderCannotReadIsNamed)
{
    struct Case {
        std::string path;
        const char* named;
    };
    const Case cases[] = {
        { kFiles + "tone_ima4.caf", "its encoding, IMA ADPCM ('ima4'), is not one the decoder reads" },
        { writeCaf("aac.caf", "aac "), "its encoding, AAC ('aac '), is not one the decoder reads" },
        { writeCaf("unknown.caf", "x\tz1"), "its encoding, 'x?z1', is not one the decoder reads" },
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(decodeAll(c.path, &error).empty()) << c.path;
        EXPECT_EQ(error, c.named);
    }
}

}  // namespace
