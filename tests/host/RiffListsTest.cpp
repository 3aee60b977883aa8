#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/RiffLists.h"
#include "tests/support/LoopbackAudio.h"
#include "tests/support/ProcessReads.h"
#include "tests/support/RiffChunks.h"

namespace {

using Bytes = std::vector<uint8_t>;
using kite::test::chunk;
using kite::test::wave;

constexpr uint64_t kStep = host::kRiffWalkStepBytes;

const Bytes kFormat = kite::test::monoFormatChunk();
const Bytes kData = chunk("data", Bytes(320));
const Bytes kList = kite::test::titleList();

Bytes joined(const std::vector<Bytes>& chunks)
{
    Bytes bytes;
    for (const Bytes& c : chunks)
        bytes.insert(bytes.end(), c.begin(), c.end());
    return bytes;
}

// Where the LIST chunks among chunks begin when they follow one another from a WAVE file's first.
std::vector<uint64_t> listOffsets(const std::vector<Bytes>& chunks)
{
    std::vector<uint64_t> offsets;
    uint64_t offset = 12;
    for (const Bytes& c : chunks) {
        if (std::equal(c.begin(), c.begin() + 4, "LIST"))
            offsets.push_back(offset);
        offset += c.size();
    }
    return offsets;
}

// The lists the walk finds in a file of bytes.
std::vector<uint64_t> walk(const Bytes& bytes)
{
    const std::string path = audioTestFolder() + "lists.wav";
    writeBytes(path, bytes);
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<uint64_t> lists = host::RiffLists(file, bytes.size()).startingBefore(bytes.size());
    close(file);
    return lists;
}

// An RF64 ds64 chunk of 28 bytes giving the data size.
Bytes ds64(uint64_t dataSize)
{
    Bytes body(28);
    for (int i = 0; i < 8; ++i)
        body[8 + i] = static_cast<uint8_t>(dataSize >> (8 * i));
    return chunk("ds64", body);
}

TEST(RiffLists, ListsAreFoundAcrossStepsAndUpToWhereTheWalkEnds)
{
    struct Case {
        std::string name;
        Bytes bytes;
        std::vector<uint64_t> lists;
    };
    std::vector<Case> cases;
    // The walk reads a step at a time; a header may lie across the end of one (the format chunk ends
    // at 36, the padding chunk's header takes 8 bytes).
    for (uint64_t before : { 8, 6, 4, 2, 0 }) {
        const std::vector<Bytes> chunks = { kFormat, chunk("JUNK", Bytes(kStep - before - 44)), kList, kData, kList };
        cases.push_back({ "a list header " + std::to_string(before) + " bytes before the end of a step",
            wave("RIFF", { joined(chunks) }), listOffsets(chunks) });
    }
    // The data size in the ds64 chunk, at its bytes 16 to 24, lies across the end of a step.
    const std::vector<Bytes> rf64
        = { chunk("JUNK", Bytes(kStep - 40)), ds64(320), kFormat, chunk("data", Bytes(320), 0xffffffff), kList };
    cases.push_back({ "an RF64 data size across the end of a step", wave("RF64", { joined(rf64) }, 0xffffffff),
        listOffsets(rf64) });
    const std::vector<Bytes> padded = { kFormat, chunk("JUNK", { 1, 2, 3 }), kList, kData };
    cases.push_back({ "an odd chunk's pad byte", wave("RIFF", { joined(padded) }), listOffsets(padded) });
    // Small chunks of every size over several steps.
    std::vector<Bytes> many = { kFormat };
    for (int i = 0; i < 20000; ++i) {
        many.push_back(chunk("JUNK", Bytes(i % 5)));
        many.push_back(kList);
    }
    cases.push_back(
        { "20,000 lists between chunks of 0 to 4 bytes", wave("RIFF", { joined(many) }), listOffsets(many) });

    // The walk ends at the end of the file, inside a header, or at a header that names no chunk.
    const Bytes cut = wave("RIFF", { kFormat, kList, kList });
    cases.push_back({ "a file cut inside a chunk header", Bytes(cut.begin(), cut.end() - kList.size() + 5),
        listOffsets({ kFormat, kList }) });
    cases.push_back({ "a list running past the end of the file",
        wave("RIFF", { kFormat, kData, chunk("LIST", Bytes(12), 1 << 20) }), listOffsets({ kFormat, kData, kList }) });
    cases.push_back({ "a file cut inside its form", Bytes(cut.begin(), cut.begin() + 10), {} });
    cases.push_back({ "a header that names no chunk",
        wave("RIFF", { kFormat, kList, chunk("\001abc", Bytes(4)), kList, kData }), listOffsets({ kFormat, kList }) });

    for (const Case& c : cases)
        EXPECT_EQ(walk(c.bytes), c.lists) << c.name;
}

TEST(RiffLists, TheWalkReadsAStepAtATimeAndNoFurtherThanAsked)
{
    if (kite::test::processReads().calls < 0)
        GTEST_SKIP() << "this system does not count a process's reads";
    // 100,000 empty lists, one every 8 bytes from 36: a read for each header would be 100,000 reads.
    std::vector<Bytes> chunks = { kFormat };
    chunks.insert(chunks.end(), 100000, chunk("LIST", {}));
    const Bytes bytes = wave("RIFF", { joined(chunks) });
    const std::string path = audioTestFolder() + "many_lists.wav";
    writeBytes(path, bytes);
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);

    struct Case {
        const char* asked;
        std::function<size_t(host::RiffLists&)> ask;
        // How far into the file the answer lies, and the lists found.
        uint64_t reach;
        size_t lists;
    };
    const Case cases[] = {
        { "every list", [&](host::RiffLists& lists) { return lists.startingBefore(bytes.size()).size(); }, bytes.size(),
            100000 },
        { "the lists before 100,000",
            [](host::RiffLists& lists) {
                const std::vector<uint64_t>& found = lists.startingBefore(100000);
                return size_t(std::lower_bound(found.begin(), found.end(), 100000) - found.begin());
            },
            100000, 12496 },
        { "whether there is one", [](host::RiffLists& lists) { return lists.empty() ? size_t(0) : size_t(1); }, 44, 1 },
    };
    for (const Case& c : cases) {
        const long before = kite::test::processReads().calls;
        host::RiffLists lists(file, bytes.size());
        EXPECT_EQ(c.ask(lists), c.lists) << c.asked;
        EXPECT_LE(kite::test::processReads().calls - before, static_cast<long>(c.reach / kStep) + 4) << c.asked;
    }
    close(file);
}

}  // namespace
