#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "host/AudioFileReader.h"
#include "tests/support/LoopbackAudio.h"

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

TEST(AudioFileReader, AWaveFileWithADamagedListIsRefusedBeforeTheLibraryLoopsOnIt)
{
    std::string error;
    EXPECT_TRUE(decodeAll(kFiles + "damaged_list.wav", &error).empty());
    EXPECT_EQ(error, "a LIST chunk of the WAV file names a part with other than four characters (the file is damaged)");

    // A list of well-named parts (a title) is no reason to refuse a file.
    const std::string titled = audioTestFolder() + "titled.wav";
    writeToneWave(titled, 0.02, 16, 1, 8000, 441.0, 1.0);
    std::ifstream in(titled, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const uint8_t list[] = { 'L', 'I', 'S', 'T', 16, 0, 0, 0, 'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 3, 0, 0, 0,
        'h', 'i', 0, 0 };
    bytes.insert(bytes.begin() + 36, list, list + sizeof(list));
    const uint32_t riffSize = static_cast<uint32_t>(bytes.size() - 8);
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
    writeBytes(titled, bytes);
    EXPECT_EQ(decodeAll(titled, &error).size(), 160u) << error;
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
