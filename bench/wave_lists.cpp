// WAVE files with text lists (LIST and INFO chunks): the time to decide whether a file plays.
//
// A file made of nothing but empty LIST chunks after its format chunk, at 2, 8 and 32 MB (libsndfile
// refuses it: its header buffer fills long before a data chunk), and an ordinary 2 MB file with a
// title list before its samples and another after them. Decide opens each through the sound-file
// reader, as a sound load does: the walk that finds the lists, then libsndfile through the virtual
// I/O that hides them. Walk is the walk alone. The lists counter is the number of lists found.
//
// The files are written to a temporary folder on first use and removed at the end.

#include "host/AudioFileReader.h"
#include "host/RiffLists.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Shape {
    const char* name;
    bool manyLists;
    size_t bytes;
};

constexpr Shape kShapes[] = {
    { "empty_lists_2MB", true, 2u << 20 },
    { "empty_lists_8MB", true, 8u << 20 },
    { "empty_lists_32MB", true, 32u << 20 },
    { "two_lists_2MB", false, 2u << 20 },
};

void append32(std::string& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>(value >> (8 * i)));
}

void appendChunk(std::string& bytes, const char* name, const std::string& body)
{
    bytes.append(name, 4);
    append32(bytes, static_cast<uint32_t>(body.size()));
    bytes += body;
    if (body.size() & 1)
        bytes.push_back('\0');
}

// A WAVE file of the shape, about shape.bytes long: 16-bit mono at 8000 Hz, silent.
std::string waveBytes(const Shape& shape)
{
    std::string body = "WAVE";
    std::string format;
    for (uint32_t field : { 1u | 1u << 16, 8000u, 16000u, 2u | 16u << 16 })
        append32(format, field);
    appendChunk(body, "fmt ", format);
    std::string title;
    appendChunk(title, "INAM", std::string("tone\0", 5));
    if (shape.manyLists) {
        while (body.size() + 8 <= shape.bytes - 8)
            appendChunk(body, "LIST", "");
    } else {
        appendChunk(body, "LIST", "INFO" + title);
        appendChunk(body, "data", std::string(shape.bytes - body.size() - 64, '\0'));
        appendChunk(body, "LIST", "INFO" + title);
    }
    std::string file = "RIFF";
    append32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

const std::filesystem::path& folder()
{
    static const std::filesystem::path path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench_wave_lists.XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        return std::filesystem::path(made ? made : "");
    }();
    return path;
}

std::string pathOf(const Shape& shape)
{
    const std::filesystem::path path = folder() / (std::string(shape.name) + ".wav");
    if (!std::filesystem::exists(path)) {
        const std::string bytes = waveBytes(shape);
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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
    struct stat status {};
    if (file < 0 || fstat(file, &status) != 0) {
        state.SkipWithError("the file could not be written");
        return;
    }
    size_t lists = 0;
    for (auto _ : state)
        lists = host::riffListOffsets(file, static_cast<uint64_t>(status.st_size)).size();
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
    std::filesystem::remove_all(folder());
    return 0;
}
