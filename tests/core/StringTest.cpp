/*
 * Tests __String, a Ref text holder, and formatToString: printf-style formatting with a size
 * limit, byte-wise equality, copies through create and clone, and visitor dispatch. The create
 * functions put their results into the current autorelease pool, so those tests clear it when they
 * end.
 */
#include <gtest/gtest.h>

#include <string>

#include "kite/core/AutoreleasePool.h"
#include "kite/core/String.h"

namespace kite {
namespace {

// A Ref that is not a __String, used to check that isEqual rejects other types.
class NotAString : public Ref {};

AutoreleasePool* currentPool()
{
    return AutoreleasePoolStack::getInstance()->getCurrentPool();
}

TEST(StringTest, CreateWithFormatFormatsIntoAnAutoreleasedHolder)
{
    __String* string = __String::createWithFormat("%d", 42);
    ASSERT_NE(string, nullptr);
    EXPECT_STREQ(string->getCString(), "42");
    // One reference, held by the pool: the next clear deletes the string.
    EXPECT_EQ(string->getReferenceCount(), 1u);
    EXPECT_TRUE(currentPool()->contains(string));
    EXPECT_EQ(formatToString("<Action | Tag = %d", -3), "<Action | Tag = -3");
    currentPool()->clear();
}

TEST(StringTest, LongOutputIsCutToTheScratchSizeLessTheTerminator)
{
    const std::string longText(200000, 'x');
    // kMaxFormattedLength is 102400, so 200000 'x' are cut to 102399, leaving one byte for the
    // terminator.
    const std::string expected = longText.substr(0, kMaxFormattedLength - 1);
    EXPECT_EQ(kMaxFormattedLength, 102400u);
    EXPECT_EQ(formatToString("%s", longText.c_str()), expected);
    EXPECT_EQ(__String::createWithFormat("%s", longText.c_str())->getCString(), expected);
    // Exactly at the limit nothing is cut.
    EXPECT_EQ(formatToString("%s", expected.c_str()), expected);
    currentPool()->clear();
}

TEST(StringTest, IsEqualComparesAllBytesOfStringsOnly)
{
    const __String ab("ab");
    NotAString other;
    struct Case {
        const Ref* other;
        bool equal;
    };
    const __String sameText("ab"), longer("abc"), empty(""), nulInside(std::string("ab\0x", 4)),
        nulInsideOther(std::string("ab\0y", 4));
    // Equality needs the same length and the same bytes; a null pointer or a Ref of another type
    // is never equal.
    for (const Case& c : {Case{&sameText, true}, Case{&ab, true}, Case{&longer, false}, Case{&empty, false},
                          Case{&nulInside, false}, Case{nullptr, false}, Case{&other, false}}) {
        EXPECT_EQ(ab.isEqual(c.other), c.equal);
    }
    // Both are 4 bytes long and differ only after the embedded NUL, so the comparison does not
    // stop at the NUL.
    EXPECT_FALSE(nulInside.isEqual(&nulInsideOther));
    EXPECT_FALSE(longer.isEqual(&ab));
}

TEST(StringTest, CloneAndCreateGiveIndependentAutoreleasedCopies)
{
    std::string text = "hero 3";
    __String* created = __String::create(text);
    // create copied the text, so changing the source string afterwards does not change the holder.
    text[0] = 'H';
    EXPECT_STREQ(created->getCString(), "hero 3");

    __String* copy = created->clone();
    ASSERT_NE(copy, created);
    EXPECT_TRUE(copy->isEqual(created));
    EXPECT_TRUE(currentPool()->contains(copy));
    // Through the interface too: the copy is still a text holder.
    Clonable* asClonable = created;
    // clone through the Clonable interface also returns a __String; it goes into the pool, which
    // the next line clears.
    EXPECT_NE(dynamic_cast<__String*>(asClonable->clone()), nullptr);
    currentPool()->clear();
}

TEST(StringTest, InitWithFormatReplacesTheText)
{
    struct Formatter {
        // A variadic helper is needed to obtain a va_list for initWithFormatAndValist.
        static bool run(__String& string, const char* format, ...)
        {
            va_list args;
            va_start(args, format);
            const bool done = string.initWithFormatAndValist(format, args);
            va_end(args);
            return done;
        }
    };
    __String string("old text");
    EXPECT_TRUE(Formatter::run(string, "%s-%02d", "stage", 7));
    EXPECT_STREQ(string.getCString(), "stage-07");
    // A format that produces empty text still succeeds and replaces the old text.
    EXPECT_TRUE(Formatter::run(string, "%s", ""));
    EXPECT_STREQ(string.getCString(), "");
}

TEST(StringTest, AcceptVisitorHandsTheStringToTheVisitor)
{
    struct Recorder : DataVisitor {
        const __String* seen = nullptr;
        // Only the __String overload is recorded, to check that acceptVisitor calls it with the
        // string's own address.
        void visit(const __String* value) override { seen = value; }
    };
    const __String string("v");
    Recorder recorder;
    string.acceptVisitor(recorder);
    EXPECT_EQ(recorder.seen, &string);
}

}  // namespace
}  // namespace kite
