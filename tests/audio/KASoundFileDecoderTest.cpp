/*
 * Checks the WAVE decoder and the general sound-file decoder. WaveBytes builds WAVE files in
 * memory, chunk by chunk, with stated sizes that may differ from the bytes that follow.
 * MemorySource feeds those bytes to decodeWave, and each test reads the resulting format, rate and
 * sample bytes, or the error text. The last two tests decode files on disk with decodeSoundFile
 * and check the level of the converted 16-bit samples and the refusals.
 */
#include <gtest/gtest.h>

#include <AL/al.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kite/audio/ios/KASoundFileDecoder.h"
#include "tests/support/LoopbackAudio.h"

using namespace kite::audio::ios;

namespace {

// Serves a byte vector to the decoder in order. read copies at most size bytes from the current
// offset and returns 0 once every byte is used. It holds a reference, so the vector must outlive
// it.
class MemorySource : public KAByteSource {
public:
    explicit MemorySource(const std::vector<uint8_t>& bytes) : _bytes(bytes) { }
    size_t read(void* bytes, size_t size) override
    {
        const size_t count = std::min(size, _bytes.size() - _offset);
        memcpy(bytes, _bytes.data() + _offset, count);
        _offset += count;
        return count;
    }

private:
    const std::vector<uint8_t>& _bytes;
    size_t _offset = 0;
};

// A RIFF WAVE file built chunk by chunk.
struct WaveBytes {
    std::vector<uint8_t> bytes;

    // Writes the given four-byte tag, a RIFF size of 0, then WAVE. The accepted-format tests
    // succeed with that size left at 0.
    WaveBytes(const char* riff = "RIFF")
    {
        tag(riff);
        u32(0);
        tag("WAVE");
    }
    // Copies exactly four characters, so the text must have at least four.
    void tag(const char* text) { bytes.insert(bytes.end(), text, text + 4); }
    // Writes the value little-endian, low byte first.
    void u16(uint16_t v) { bytes.insert(bytes.end(), { uint8_t(v), uint8_t(v >> 8) }); }
    void u32(uint32_t v)
    {
        bytes.insert(bytes.end(), { uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24) });
    }
    // Writes a 16-byte PCM format chunk whose byte rate and block size follow from the arguments.
    // For example, stereo 16-bit at 8000 Hz gives 32000 bytes a second and 4-byte blocks.
    WaveBytes& format(uint16_t tagCode, uint16_t channels, uint16_t bits, uint32_t rate = 8000)
    {
        tag("fmt ");
        u32(16);
        u16(tagCode);
        u16(channels);
        u32(rate);
        u32(rate * channels * bits / 8);
        u16(uint16_t(channels * bits / 8));
        u16(bits);
        return *this;
    }
    // The stated size is written as given, whatever the payload's size, so tests can make it lie.
    // No pad byte is added for odd sizes.
    WaveBytes& chunk(const char* id, const std::vector<uint8_t>& payload, uint32_t statedSize)
    {
        tag(id);
        u32(statedSize);
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        return *this;
    }
    WaveBytes& data(size_t size, uint32_t statedSize)
    {
        return chunk("data", std::vector<uint8_t>(size, 0x40), statedSize);
    }
    WaveBytes& data(size_t size) { return data(size, uint32_t(size)); }
};

bool decode(const WaveBytes& wave, KADecodedSound* sound, std::string* error = nullptr)
{
    // The source refers to wave.bytes, which outlives the call.
    MemorySource source(wave.bytes);
    return decodeWave(source, sound, error);
}

TEST(WaveDecoder, AcceptedFormatsGiveTheirOpenALFormat)
{
    struct Case {
        uint16_t channels, bits;
        ALenum format;
    };
    for (const Case& c : { Case { 1, 8, AL_FORMAT_MONO8 }, Case { 2, 8, AL_FORMAT_STEREO8 },
             Case { 1, 16, AL_FORMAT_MONO16 }, Case { 2, 16, AL_FORMAT_STEREO16 } }) {
        KADecodedSound sound;
        // With 64 data bytes at 22050 Hz, all 64 samples come back and the rate is unchanged.
        ASSERT_TRUE(decode(WaveBytes().format(1, c.channels, c.bits, 22050).data(64), &sound));
        EXPECT_EQ(sound.format, c.format);
        EXPECT_EQ(sound.frequency, 22050u);
        EXPECT_EQ(sound.samples.size(), 64u);
    }
}

TEST(WaveDecoder, RefusedFormatsSayWhy)
{
    struct Case {
        WaveBytes wave;
        const char* reason;
    };
    // Each reason is text the error must contain. The 24-bit case holds 60 bytes, a whole number
    // of 3-byte samples, and the last case's first tag is not RIFF even though WAVE follows.
    const Case cases[] = {
        { WaveBytes().format(1, 1, 24).data(60), "24-bit" },
        { WaveBytes("RIFX").format(1, 1, 16).data(64), "big-endian" },
        { WaveBytes().format(3, 1, 32).data(64), "not linear PCM" },
        { WaveBytes().format(1, 6, 16).data(64), "6 channels" },
        { WaveBytes().format(1, 1, 16, 0).data(64), "sample rate" },
        { WaveBytes().data(64).format(1, 1, 16), "before its format" },
        { WaveBytes().format(1, 1, 16), "no data chunk" },
        { WaveBytes("OggS"), "not a RIFF WAVE" },
    };
    for (const Case& c : cases) {
        KADecodedSound sound;
        std::string error;
        EXPECT_FALSE(decode(c.wave, &sound, &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(WaveDecoder, TheStatedDataLengthIsOnlyAnUpperBound)
{
    KADecodedSound sound;
    // Claims 4 GB, holds 1001 bytes of 16-bit stereo: the whole frames held are what loads.
    ASSERT_TRUE(decode(WaveBytes().format(1, 2, 16).data(1001, 0xFFFFFFFFu), &sound));
    // That is 250 frames of 4 bytes; the last byte is not a whole frame.
    EXPECT_EQ(sound.samples.size(), 1000u);
    // A stated length below what follows is kept.
    KADecodedSound shorter;
    // Mono 8-bit frames are one byte each, so a stated size of 10 keeps 10 of the 100 bytes that
    // follow.
    ASSERT_TRUE(decode(WaveBytes().format(1, 1, 8).data(100, 10), &shorter));
    EXPECT_EQ(shorter.samples.size(), 10u);
}

TEST(WaveDecoder, OtherChunksAreSkippedWithTheirPadding)
{
    KADecodedSound sound;
    WaveBytes wave;
    // A three-byte LIST chunk comes before the format. The pushed 0 is its pad byte, since
    // odd-sized chunks are padded to even length, and the decoder must step over it to reach fmt.
    wave.chunk("LIST", { 1, 2, 3 }, 3).bytes.push_back(0);
    // A fact chunk between the format and the data is skipped as well.
    wave.format(1, 1, 16).chunk("fact", { 9, 9, 9, 9 }, 4).data(32);
    ASSERT_TRUE(decode(wave, &sound));
    EXPECT_EQ(sound.samples.size(), 32u);
    // A chunk that says it runs past the end of the file hides the data chunk.
    WaveBytes lying;
    lying.format(1, 1, 16).chunk("junk", { 1 }, 0x7FFFFFF0u).data(32);
    EXPECT_FALSE(decode(lying, &sound));
}

TEST(WaveDecoder, ExtensibleFormatReadsItsSubFormat)
{
    WaveBytes wave;
    // Builds a 40-byte extensible format chunk: the usual 16 bytes with tag 0xFFFE, then an
    // extension size of 22. The 22 bytes that follow hold the valid bits, the channel mask and a
    // 16-byte sub-format.
    wave.tag("fmt ");
    wave.u32(40);
    wave.u16(0xFFFE);
    wave.u16(2);
    wave.u32(8000);
    wave.u32(32000);
    wave.u16(4);
    wave.u16(16);
    wave.u16(22);
    wave.u16(16);
    wave.u32(3);
    wave.u16(1);  // the sub-format's code: PCM
    // The rest of the 16-byte sub-format is zero; only its first two bytes carry the code.
    wave.bytes.insert(wave.bytes.end(), 14, 0);
    wave.data(16);
    KADecodedSound sound;
    ASSERT_TRUE(decode(wave, &sound));
    // The sub-format's PCM code decides the format rather than the 0xFFFE tag, giving stereo
    // 16-bit.
    EXPECT_EQ(sound.format, AL_FORMAT_STEREO16);
}

TEST(SoundFileDecoder, ConvertedEffectsKeepTheirLevelAndClipPastFullScale)
{
    struct Case {
        const char* name;
        int16_t peak;
    };
    // Float tones at half of full scale; a Vorbis tone decoded at about 1.5 times full scale.
    for (const Case& c : { Case { "tone_float.aiff", 16384 }, Case { "tone_float.caf", 16384 },
             Case { "over_full_scale.ogg", 32767 } }) {
        KADecodedSound sound;
        std::string error;
        // Every file must decode to mono 16-bit; its sample bytes are copied into int16_t values
        // to be measured.
        ASSERT_TRUE(decodeSoundFile(KITE_TEST_FILES_DIR "audio/" + std::string(c.name), &sound, &error)) << error;
        ASSERT_EQ(sound.format, AL_FORMAT_MONO16);
        std::vector<int16_t> samples(sound.samples.size() / 2);
        memcpy(samples.data(), sound.samples.data(), samples.size() * 2);
        int step = 0;
        for (size_t i = 1; i < samples.size(); ++i)
            step = std::max(step, std::abs(samples[i] - samples[i - 1]));
        // Half of full scale is 16384, and the over-full-scale tone must stop at 32767.
        EXPECT_NEAR(*std::max_element(samples.begin(), samples.end()), c.peak, 40) << c.name;
        // A sample wrapped round to the other sign would step across the whole range.
        EXPECT_LT(step, 8000) << c.name;
    }
}

TEST(SoundFileDecoder, ConvertingDecoderRefusesMoreThanTwoChannels)
{
    const std::string path = audioTestFolder() + "surround.caf";
    // Writes a six-channel 16-bit file. The converting decoder refuses it and names the channel
    // count in its error.
    writeToneWave(path, 0.01, 16, 6);
    KADecodedSound sound;
    std::string error;
    EXPECT_FALSE(decodeSoundFile(path, &sound, &error));
    EXPECT_NE(error.find("6 channels"), std::string::npos) << error;
    // A directory path and a missing file are refused as well.
    EXPECT_FALSE(decodeSoundFile(audioTestFolder(), &sound, &error));
    EXPECT_FALSE(decodeSoundFile(audioTestFolder() + "nothing.mp3", &sound, &error));
}

}  // namespace
