// Packed tree files (".csb"): checking a file when it is read (stored and compressed), walking every
// node of the checked tree, and reading the same armature file in the packed form and in JSON.
//
// The armature has 30 bones and 10 movements whose tracks hold 12 key frames per bone, about 30 000
// nodes. Counters give the time per node and the file sizes.

#include "kite/editor/ArmatureDataManager.h"
#include "kite/editor/BinaryFileLoader.h"
#include "kite/editor/DataReaderHelper.h"
#include "tests/editor/PackedTreeWriter.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

using kite::editor::BinaryFileLoader;
using kite::editor::BinaryNode;
using kite::test::Packed;
using kite::test::PackedTreeWriter;

// Sizes of the generated armature; each movement holds kBones tracks of kFrames key frames each.
constexpr int kBones = 30;
constexpr int kMovements = 10;
constexpr int kFrames = 12;

// Stores the number as its std::to_string text, for example 1.6 becomes "1.600000".
Packed number(double value)
{
    return Packed::number(std::to_string(value));
}

Packed armatureTree()
{
    std::vector<Packed> bones;
    for (int i = 0; i < kBones; ++i) {
        // Bone i's parent is bone (i - 1) / 2, so bones 1 and 2 hang from b0, bones 3 and 4 from
        // b1, and so on: a binary tree. Bone 0 has an empty parent name.
        bones.push_back(Packed::object({ { "name", Packed::text("b" + std::to_string(i)) },
            { "parent", Packed::text(i ? "b" + std::to_string((i - 1) / 2) : "") }, { "x", number(12) },
            { "y", number(6) }, { "z", number(i % 3) },
            { "display_data",
                Packed::array({ Packed::object({ { "name", Packed::text("part.png") }, { "displayType", number(0) },
                    { "skin_data",
                        Packed::array({ Packed::object({ { "x", number(1) }, { "y", number(2) } }) }) } }) }) } }));
    }
    std::vector<Packed> movements;
    for (int m = 0; m < kMovements; ++m) {
        std::vector<Packed> tracks;
        for (int i = 0; i < kBones; ++i) {
            std::vector<Packed> frames;
            for (int f = 0; f < kFrames; ++f) {
                // Frame indices step by 5, so the 12 frames cover 0 to 55.
                frames.push_back(Packed::object({ { "fi", number(f * 5) }, { "x", number(f) }, { "y", number(-f) },
                    { "kX", number(0.1 * f) }, { "kY", number(0.1 * f) }, { "cX", number(1) }, { "cY", number(1) },
                    { "dI", number(0) }, { "twE", number(0) } }));
            }
            tracks.push_back(Packed::object({ { "name", Packed::text("b" + std::to_string(i)) }, { "dl", number(0) },
                { "frame_data", Packed::array(std::move(frames)) } }));
        }
        movements.push_back(Packed::object({ { "name", Packed::text("m" + std::to_string(m)) }, { "dr", number(60) },
            { "lp", Packed::boolean("1") }, { "mov_bone_data", Packed::array(std::move(tracks)) } }));
    }
    return Packed::object({
        { "content_scale", number(1) },
        { "armature_data",
            Packed::array({ Packed::object({ { "strVersion", Packed::text("") }, { "version", number(1.6) },
                { "name", Packed::text("bench") }, { "bone_data", Packed::array(std::move(bones)) } }) }) },
        { "animation_data",
            Packed::array({ Packed::object(
                { { "name", Packed::text("bench") }, { "mov_data", Packed::array(std::move(movements)) } }) }) },
    });
}

// The same tree as JSON text.
std::string jsonOf(const Packed& node)
{
    // Objects and arrays recurse on their members. Leaves are decided by their type character: 'S'
    // is written quoted, 'P' and 'O' become true or false by whether the value is "1", and any
    // other leaf is written raw, or as null when its value is empty.
    switch (node.kind) {
    case Packed::Kind::OBJECT: {
        std::string text = "{";
        for (size_t i = 0; i < node.members.size(); ++i)
            text += (i ? "," : "") + ("\"" + node.members[i].first + "\":") + jsonOf(node.members[i].second);
        return text + "}";
    }
    case Packed::Kind::ARRAY: {
        std::string text = "[";
        for (size_t i = 0; i < node.elements.size(); ++i)
            text += (i ? "," : "") + jsonOf(node.elements[i]);
        return text + "]";
    }
    default:
        if (node.typeCharacter == 'S')
            return "\"" + node.value + "\"";
        if (node.typeCharacter == 'P' || node.typeCharacter == 'O')
            return node.value == "1" ? "true" : "false";
        return node.value.empty() ? "null" : node.value;
    }
}

// Counts this node plus every descendant; the children lie side by side, so child i is at children
// + i.
size_t countNodes(const BinaryFileLoader& loader, const BinaryNode* node)
{
    size_t nodes = 1;
    const BinaryNode* children = node->getChildArray(&loader);
    for (int i = 0; i < node->getChildNum(); ++i)
        nodes += countNodes(loader, children + i);
    return nodes;
}

size_t walk(const BinaryFileLoader& loader, const BinaryNode* node)
{
    // Folds every name's and value's length and each type into the result, so each node's strings
    // are read and the walk cannot be optimised away.
    size_t bytes = std::strlen(node->getName(&loader)) + std::strlen(node->getValue(&loader))
        + static_cast<size_t>(node->getType(&loader));
    const BinaryNode* children = node->getChildArray(&loader);
    for (int i = 0; i < node->getChildNum(); ++i)
        bytes += walk(loader, children + i);
    return bytes;
}

const std::vector<unsigned char>& file(bool compressed)
{
    // Built once, on the first call. Both the stored and the compressed form are produced then,
    // whichever one is asked for.
    static const PackedTreeWriter writer(armatureTree());
    static const std::vector<unsigned char> stored = writer.file(false);
    static const std::vector<unsigned char> packed = writer.file(true);
    return compressed ? packed : stored;
}

size_t nodeCount()
{
    // Counted once from the stored form and reused by every benchmark, whether it reads the packed
    // form or JSON.
    static const size_t count = [] {
        BinaryFileLoader loader;
        loader.readBinaryBuffer(file(false).data(), file(false).size());
        return countNodes(loader, loader.getRootNode());
    }();
    return count;
}

void reportPerNode(benchmark::State& state, size_t bytes)
{
    state.counters["nodes"] = static_cast<double>(nodeCount());
    state.counters["file_bytes"] = static_cast<double>(bytes);
    // kIsRate divides iterations times nodes by the elapsed time, and kInvert turns that into
    // seconds per node.
    state.counters["per_node"] = benchmark::Counter(static_cast<double>(state.iterations() * nodeCount()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ReadAndCheck(benchmark::State& state)
{
    // Argument 0 reads the stored form and 1 the compressed form.
    const std::vector<unsigned char>& bytes = file(state.range(0) != 0);
    for (auto _ : state) {
        // A fresh loader on each iteration, so each read checks the whole file again.
        BinaryFileLoader loader;
        benchmark::DoNotOptimize(loader.readBinaryBuffer(bytes.data(), bytes.size()));
    }
    reportPerNode(state, bytes.size());
}
BENCHMARK(BM_ReadAndCheck)->ArgName("compressed")->Arg(0)->Arg(1);

void BM_WalkEveryNode(benchmark::State& state)
{
    BinaryFileLoader loader;
    // Loaded once outside the loop, so only the walk is timed.
    loader.readBinaryBuffer(file(false).data(), file(false).size());
    for (auto _ : state)
        benchmark::DoNotOptimize(walk(loader, loader.getRootNode()));
    reportPerNode(state, file(false).size());
}
BENCHMARK(BM_WalkEveryNode);

// Reading the armature into the registry and forgetting it again, from either form.
void BM_ArmatureFile(benchmark::State& state)
{
    const bool packed = state.range(0) != 0;
    // Built on the first call and shared by both arguments.
    static const std::string json = jsonOf(armatureTree());
    kite::editor::ArmatureDataManager* registry = kite::editor::ArmatureDataManager::getInstance();
    for (auto _ : state) {
        kite::editor::DataParseContext context;
        // The extension tells the helper which form it is reading, and the name is the key removed
        // from the registry below.
        context.filename = packed ? "bench.csb" : "bench.ExportJson";
        if (packed)
            kite::editor::DataReaderHelper::addDataFromBinaryCache(file(false).data(), file(false).size(), &context);
        else
            kite::editor::DataReaderHelper::addDataFromJsonCache(json, &context);
        // Drops what this iteration added, so the next one reads the armature again instead of
        // finding it already loaded.
        registry->removeArmatureFileInfo(context.filename);
    }
    // The file size differs between the two forms, while the node count behind per_node is the
    // same for both.
    reportPerNode(state, packed ? file(false).size() : json.size());
}
BENCHMARK(BM_ArmatureFile)->ArgName("packed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
