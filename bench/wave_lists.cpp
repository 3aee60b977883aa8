// WAVE files with text lists (LIST and INFO chunks): the time to decide whether a file plays.
//
// A file made of nothing but empty LIST chunks after its format chunk, at 2, 8 and 32 MB, the same of
// empty JUNK chunks at 32 MB (libsndfile refuses both: its header buffer fills long before a data
// chunk), and an ordinary 2 MB file with a title list before its samples and another after them.
// Decide opens each through the sound-file reader, as a sound load does: the walk that finds the
// lists, then libsndfile, through the virtual I/O that hides them when there are any (the walk goes
// as far as the library reads). Walk is the walk over the whole file alone; the lists counter is the
// number of lists it finds.
//
// The files are written to a scratch folder on first use.

#include "host/AudioFileReader.h"
#include "host/RiffLists.h"
#include "tests/support/RiffChunks.h"
#include "tests/support/ScratchFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using kite::test::chunk;
using kite::test::wave;

struct Shape {
    const char* name;
    // The chunk repeated after the format chunk to fill the file, or none for an ordinary file.
    const char* repeated;
    size_t bytes;
};

constexpr Shape kShapes[] = {
    { "empty_lists_2MB", "LIST", 2u << 20 },
    { "empty_lists_8MB", "LIST", 8u << 20 },
    { "empty_lists_32MB", "LIST", 32u << 20 },
    { "empty_junk_32MB", "JUNK", 32u << 20 },
    { "two_lists_2MB", nullptr, 2u << 20 },
};

// A WAVE file of the shape, about shape.bytes long: 16-bit mono at 8000 Hz, silent.
Bytes waveBytes(const Shape& shape)
{
    const Bytes format = kite::test::monoFormatChunk();
    if (shape.repeated) {
        const Bytes empty = chunk(shape.repeated, {});
        Bytes chunks;
        while (chunks.size() + empty.size() <= shape.bytes - 64)
            chunks.insert(chunks.end(), empty.begin(), empty.end());
        return wave("RIFF", { format, chunks });
    }
    const Bytes title = kite::test::titleList();
    return wave("RIFF", { format, title, chunk("data", Bytes(shape.bytes - 128)), title });
}

std::string pathOf(const Shape& shape)
{
    static const kite::test::ScratchFolder folder("bench-wave-lists");
    const std::filesystem::path path = folder.path() / (std::string(shape.name) + ".wav");
    if (!std::filesystem::exists(path)) {
        const Bytes bytes = waveBytes(shape);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return path.string();
}

void BM_Decide(benchmark::State& state, const Shape& shape)
{
    const std::string path = pathOf(shape);
    bool plays = false;
    for (auto _ : state) {
        std::string error;
        plays = host::AudioFileReader::open(path, &error) != nullptr;
    }
    state.SetLabel(plays ? "plays" : "refused");
}

void BM_Walk(benchmark::State& state, const Shape& shape)
{
    const int file = open(pathOf(shape).c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status { };
    if (file < 0 || fstat(file, &status) != 0) {
        state.SkipWithError("the file could not be written");
        return;
    }
    size_t lists = 0;
    for (auto _ : state)
        lists = host::RiffLists(file, static_cast<uint64_t>(status.st_size)).startingBefore(status.st_size).size();
    close(file);
    state.counters["lists"] = static_cast<double>(lists);
}

}  // namespace

int main(int argc, char** argv)
{
    for (const Shape& shape : kShapes) {
        benchmark::RegisterBenchmark((std::string("Decide/") + shape.name).c_str(), BM_Decide, shape)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    for (const Shape& shape : kShapes) {
        benchmark::RegisterBenchmark((std::string("Walk/") + shape.name).c_str(), BM_Walk, shape)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
