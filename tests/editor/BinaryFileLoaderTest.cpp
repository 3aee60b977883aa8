/*
 * Checks that BinaryFileLoader turns packed tree images from PackedTreeWriter into the same node
 * tree whether the payload is stored or compressed. A loaded tree is flattened to one line by
 * describe and compared as text. Each corrupt image must make readBinaryBuffer return false, leave
 * the root null and set a failure message. The tests also check that the first file loaded into a
 * loader is the one it keeps, and that nesting is limited by kMaxDepth.
 */
#include "kite/editor/BinaryFileLoader.h"
#include "tests/editor/PackedTreeWriter.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kite::editor;
using kite::test::Packed;
using kite::test::PackedTreeWriter;

namespace {

// One tree that holds every kind of value the loader separates. The expected text shows that a
// text "null" reads back empty while a number "null" keeps its text. A boolean "1" reports type 2
// and "0" reports type 1, and the 'O' scalar "true" also reports type 2. It also covers an empty
// array and objects nested inside arrays and objects.
Packed sampleTree()
{
    return Packed::object(
        {
            { "name", Packed::text("hero") },
            { "count", Packed::number("3") },
            { "on", Packed::boolean("1") },
            { "off", Packed::boolean("0") },
            { "word", Packed::scalar('O', "true") },
            { "nothing", Packed::null() },
            { "missing", Packed::text("null") },
            { "odd", Packed::number("null") },
            { "list",
                Packed::array({ Packed::number("1"), Packed::text("two"), Packed::boolean("0"),
                    Packed::object({ { "x", Packed::number("5") } }, "Point"), Packed::array({}) }) },
            { "child", Packed::object({ { "y", Packed::number("6") } }, "Inner") },
        },
        "Root");
}

// The node's name, type and value, then its children's in brackets: the whole tree as one line.
std::string describe(const BinaryFileLoader& loader, const BinaryNode* node)
{
    // Writes name, numeric type and value text, then recurses into the children. Array elements
    // have no name, so they begin with ':'.
    std::string text = std::string(node->getName(&loader)) + ":" + std::to_string(node->getType(&loader)) + "="
        + node->getValue(&loader);
    if (node->getChildNum() == 0)
        return text;
    text += "[";
    // The children sit next to each other in one block, so child i is at children + i.
    const BinaryNode* children = node->getChildArray(&loader);
    for (int i = 0; i < node->getChildNum(); ++i)
        text += (i ? " " : "") + describe(loader, children + i);
    return text + "]";
}

// "name:5=hero" is a node named name, of type 5, with value hero. "Root:3=" is the root object,
// named after its class argument, with an empty value.
const char* const kSampleDescription = "Root:3=[name:5=hero count:6=3 on:2=1 off:1=0 word:2=true nothing:0= missing:5= "
                                       "odd:6=null list:4=[:6=1 :5=two :1=0 Point:3=[x:6=5] :4=] child:3=[y:6=6]]";

TEST(BinaryFileLoaderTest, StoredAndCompressedPayloadsGiveTheSameTree)
{
    const PackedTreeWriter writer(sampleTree());
    for (bool compressed : { false, true }) {
        SCOPED_TRACE(compressed ? "compressed" : "stored");
        const std::vector<unsigned char> file = writer.file(compressed);
        // A copy taken before loading, so the image can be compared afterwards to show the loader
        // changed none of its bytes.
        const std::vector<unsigned char> before = file;
        {
            BinaryFileLoader loader;
            ASSERT_TRUE(loader.readBinaryBuffer(file.data(), file.size())) << loader.getFailure();
            EXPECT_EQ(describe(loader, loader.getRootNode()), kSampleDescription);
            EXPECT_TRUE(loader.getFailure().empty());
        }
        EXPECT_EQ(file, before) << "the caller's image is never written, not even for a \"null\" text";
    }
}

// Loads a second file into the same loader. It returns true, but the root is still the first tree.
// The object whose value text is "given" reports "given" as its name too, and its class "Class"
// does not appear.
TEST(BinaryFileLoaderTest, TheFirstFileStaysAndObjectsTakeTheirValueTextAsName)
{
    Packed named = Packed::object({ { "a", Packed::number("1") } }, "Class");
    named.value = "given";
    const std::vector<unsigned char> first = PackedTreeWriter(Packed::array({ named })).file();
    const std::vector<unsigned char> second = PackedTreeWriter(sampleTree()).file();

    BinaryFileLoader loader;
    ASSERT_TRUE(loader.readBinaryBuffer(first.data(), first.size()));
    EXPECT_TRUE(loader.readBinaryBuffer(second.data(), second.size()));
    EXPECT_EQ(describe(loader, loader.getRootNode()), ":4=[given:3=given[a:6=1]]");
}

TEST(BinaryFileLoaderTest, CorruptFilesFailCleanly)
{
    const PackedTreeWriter writer(sampleTree());
    const std::vector<unsigned char> stored = writer.file();
    const std::vector<unsigned char> compressed = writer.file(true);
    // Header fields are patched at fixed offsets. By the case names, 64 is the payload size, 68
    // the compressed size, 76 the attribute area, 80 the node area and 84 the string area.
    // payloadSize lets a case set a value just past or short of the real one.
    const auto payloadSize = static_cast<uint32_t>(writer.payload().size());
    using Patch = std::function<void(std::vector<unsigned char>&)>;
    struct Case {
        const char* name;
        bool fromCompressed;
        Patch patch;
    };
    const Case cases[] = {
        { "short header", false, [](auto& f) { f.resize(87); } },
        { "payload longer than the file", false, [&](auto& f) { PackedTreeWriter::put32(f, 64, payloadSize + 1); } },
        { "4 GiB payload", false, [](auto& f) { PackedTreeWriter::put32(f, 64, 0xFFFFFFFFu); } },
        { "compressed bytes past the end", true,
            [](auto& f) { PackedTreeWriter::put32(f, 68, static_cast<uint32_t>(f.size())); } },
        { "inflates short of its size", true, [&](auto& f) { PackedTreeWriter::put32(f, 64, payloadSize + 16); } },
        { "inflates past its size", true, [&](auto& f) { PackedTreeWriter::put32(f, 64, payloadSize - 1); } },
        { "broken stream", true, [](auto& f) { f[PackedTreeWriter::kHeaderSize + 5] ^= 0x55; } },
        { "truncated stream", true,
            [](auto& f) {
                // Drops the last six compressed bytes and shrinks the compressed size to match.
                // The size check then passes, and the failure has to come from inflating a stream
                // that ends too soon.
                f.resize(f.size() - 6);
                PackedTreeWriter::put32(f, 68, static_cast<uint32_t>(f.size() - PackedTreeWriter::kHeaderSize));
            } },
        { "node area outside", false, [&](auto& f) { PackedTreeWriter::put32(f, 80, payloadSize - 8); } },
        { "string area outside", false, [&](auto& f) { PackedTreeWriter::put32(f, 84, payloadSize); } },
        { "attribute area outside", false, [&](auto& f) { PackedTreeWriter::put32(f, 76, payloadSize + 1); } },
        { "object index outside", false, [&](auto& f) { PackedTreeWriter::put16(f, writer.nodeAt(0), 0x7FFF); } },
        { "attribute index outside", false,
            [&](auto& f) { PackedTreeWriter::put16(f, writer.nodeAt(1) + 2, 0x7FFF); } },
        { "attribute array outside", false,
            [&](auto& f) { PackedTreeWriter::put32(f, writer.objectAt(0) + 8, 0xFFFFFFF8u); } },
        { "class name outside", false,
            [&](auto& f) { PackedTreeWriter::put32(f, writer.objectAt(0) + 4, payloadSize); } },
        { "value text wraps around", false,
            [&](auto& f) { PackedTreeWriter::put32(f, writer.nodeAt(1) + 8, 0xFFFFFFFFu); } },
        { "child offset wraps around", false,
            [&](auto& f) { PackedTreeWriter::put32(f, writer.nodeAt(0) + 12, 0xFFFFFFF0u); } },
        { "children past the end", false, [&](auto& f) { f[writer.nodeAt(0) + 4] = 255; } },
        { "missing terminator", false, [](auto& f) { f.back() = 'x'; } },
        { "children loop back to the root", false,
            [&](auto& f) { PackedTreeWriter::put32(f, writer.nodeAt(0) + 12, 0); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case patches a fresh copy of the unchanged image, so no patch carries over into the
        // next case.
        std::vector<unsigned char> file = c.fromCompressed ? compressed : stored;
        c.patch(file);
        BinaryFileLoader loader;
        EXPECT_FALSE(loader.readBinaryBuffer(file.data(), file.size()));
        EXPECT_EQ(loader.getRootNode(), nullptr);
        EXPECT_FALSE(loader.getFailure().empty());
    }

    BinaryFileLoader loader;
    // A null buffer of size zero is also refused.
    EXPECT_FALSE(loader.readBinaryBuffer(nullptr, 0));
}

TEST(BinaryFileLoaderTest, TreesDeeperThanTheCapAreRefused)
{
    // nested(d) wraps an empty array d times, giving d + 1 array levels. d = kMaxDepth must load
    // and d = kMaxDepth + 1 must be refused, which pins the cap to one exact level.
    const auto nested = [](int depth) {
        Packed tree = Packed::array({});
        for (int i = 0; i < depth; ++i)
            tree = Packed::array({ tree });
        return PackedTreeWriter(tree).file();
    };
    const std::vector<unsigned char> deepest = nested(BinaryFileLoader::kMaxDepth);
    BinaryFileLoader fits;
    EXPECT_TRUE(fits.readBinaryBuffer(deepest.data(), deepest.size())) << fits.getFailure();

    const std::vector<unsigned char> deeper = nested(BinaryFileLoader::kMaxDepth + 1);
    BinaryFileLoader refused;
    EXPECT_FALSE(refused.readBinaryBuffer(deeper.data(), deeper.size()));
}

}  // namespace
