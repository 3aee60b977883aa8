/*
 * Tests Data, a byte buffer that either copies bytes into storage of its own with copy or adopts a
 * caller's malloc'd buffer with fastSet. The tests cover refusing empty, negative-size or null
 * sources, copying from inside its own buffer, deep copying and assignment, moves that leave the
 * source empty, and adopting the same buffer twice. Buffers handed to fastSet come from
 * mallocCopy.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "kite/core/Data.h"

namespace kite {
namespace {

unsigned char* mallocCopy(const std::string& text)
{
    // The copy has no terminating zero. Its size travels separately to fastSet.
    auto* bytes = static_cast<unsigned char*>(std::malloc(text.size()));
    std::memcpy(bytes, text.data(), text.size());
    return bytes;
}

std::string contents(const Data& data)
{
    // Built from the pointer and the size, so zero bytes inside the data are kept.
    return std::string(reinterpret_cast<const char*>(data.getBytes()), static_cast<size_t>(data.getSize()));
}

TEST(DataTest, CopyOwnsASeparateBufferAndRejectsEmptyOrBadSources)
{
    const std::string text = "abc";
    Data data;
    data.copy(reinterpret_cast<const unsigned char*>(text.data()), 3);
    ASSERT_FALSE(data.isNull());
    // copy makes storage of its own rather than pointing at the source.
    EXPECT_NE(data.getBytes(), reinterpret_cast<const unsigned char*>(text.data()));
    EXPECT_EQ(contents(data), "abc");

    struct Case {
        const unsigned char* bytes;
        int64_t size;
    };
    for (const Case& c : {Case{reinterpret_cast<const unsigned char*>("x"), 0},
                          Case{reinterpret_cast<const unsigned char*>("x"), -4}, Case{nullptr, 8}}) {
        // Each bad case starts from a filled Data, to show that a refused copy also drops what was
        // held before.
        data.copy(reinterpret_cast<const unsigned char*>("zz"), 2);
        data.copy(c.bytes, c.size);
        EXPECT_TRUE(data.isNull()) << c.size;
        EXPECT_EQ(data.getBytes(), nullptr);
        EXPECT_EQ(data.getSize(), 0);
    }
    EXPECT_TRUE(Data::Null.isNull());
}

TEST(DataTest, CopyFromInsideItsOwnBufferReadsBeforeFreeing)
{
    Data data;
    data.fastSet(mallocCopy("hello world"), 11);
    // The source is "world" at offset 6 of the object's own "hello world" buffer. It must be read
    // before the old buffer is freed.
    data.copy(data.getBytes() + 6, 5);
    EXPECT_EQ(contents(data), "world");
}

TEST(DataTest, CopyConstructionAndAssignmentAreDeep)
{
    Data source;
    source.fastSet(mallocCopy("bytes"), 5);
    Data copied(source);
    Data assigned;
    assigned.fastSet(mallocCopy("old"), 3);
    assigned = source;
    for (const Data* data : {&copied, &assigned}) {
        EXPECT_NE(data->getBytes(), source.getBytes());
        EXPECT_EQ(contents(*data), "bytes");
    }
    const Data& same = assigned;
    // Self-assignment must keep the contents.
    assigned = same;
    EXPECT_EQ(contents(assigned), "bytes");
}

TEST(DataTest, MovingLeavesTheSourceEmptyAndFreesWhatTheTargetHeld)
{
    Data source;
    unsigned char* bytes = mallocCopy("moved");
    source.fastSet(bytes, 5);
    Data constructed(std::move(source));
    EXPECT_TRUE(source.isNull());
    EXPECT_EQ(source.getSize(), 0);
    EXPECT_EQ(constructed.getBytes(), bytes);

    // The target's old bytes must be freed: the leak checker fails the test otherwise.
    Data target;
    target.fastSet(mallocCopy("old"), 3);
    target = std::move(constructed);
    EXPECT_TRUE(constructed.isNull());
    EXPECT_EQ(target.getBytes(), bytes);
    EXPECT_EQ(target.getSize(), 5);

    Data& alias = target;
    // A self move-assignment must keep the buffer.
    target = std::move(alias);
    EXPECT_EQ(contents(target), "moved");
}

TEST(DataTest, FastSetAdoptsWithoutCopyingAndKeepsAReadoptedBuffer)
{
    Data data;
    unsigned char* first = mallocCopy("first");
    data.fastSet(first, 5);
    EXPECT_EQ(data.getBytes(), first);
    // Adopting the same buffer again must not free it (the sanitizer catches a use after free).
    data.fastSet(first, 3);
    EXPECT_EQ(contents(data), "fir");
    // Adopting a different buffer replaces the previous one.
    data.fastSet(mallocCopy("second"), 6);
    EXPECT_EQ(contents(data), "second");
    data.clear();
    EXPECT_TRUE(data.isNull());
    EXPECT_EQ(data.getSize(), 0);
}

}  // namespace
}  // namespace kite
