/*
 * Checks the brace-form readers. PointFromString and SizeFromString read "{x,y}", RectFromString
 * reads "{{x,y},{w,h}}", and splitBraceForm cuts the content of one brace pair at commas.
 * Malformed text gives a zero value rather than an error, so the tables record which shapes are
 * refused.
 */
#include "kite/core/math/BraceForm.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

TEST(BraceFormTest, PointAndSizeReadTwoNumbersInBraces)
{
    struct Case {
        const char* text;
        Vec2 expected;
    };
    const Case cases[] = {
        { "{3,4}", Vec2(3.0f, 4.0f) },
        { "{ -1.5 , 2e1 }", Vec2(-1.5f, 20.0f) },
        { "x{3,4}y", Vec2(3.0f, 4.0f) }, // text around the braces is ignored
        { "{a,b}", Vec2::ZERO }, // splits, but the pieces read as 0
        { "{3}", Vec2::ZERO },
        { "{3,4,5}", Vec2::ZERO },
        { "{,4}", Vec2::ZERO },
        { "{3,}", Vec2::ZERO },
        { "{}", Vec2::ZERO },
        { "3,4", Vec2::ZERO },
        { "}3,4{", Vec2::ZERO },
        { "{{3,4}}", Vec2::ZERO },
        { "", Vec2::ZERO },
    };
    for (const Case& c : cases) {
        // Point and Size accept the same shapes, so each case checks both against the same pair.
        EXPECT_EQ(PointFromString(c.text), c.expected) << c.text;
        EXPECT_EQ(SizeFromString(c.text), Size(c.expected.x, c.expected.y)) << c.text;
    }
}

TEST(BraceFormTest, SplitReportsSuccessAndFillsOnlyOnSuccess)
{
    std::vector<std::string> pieces;
    ASSERT_TRUE(splitBraceForm("{a,b}", pieces));
    EXPECT_EQ(pieces, (std::vector<std::string> { "a", "b" }));

    // Pieces are appended to what the list holds.
    ASSERT_TRUE(splitBraceForm("{c, d}", pieces));
    // Pieces are not trimmed, so " d" keeps its space, even though the number readers accept
    // spaces around values.
    EXPECT_EQ(pieces, (std::vector<std::string> { "a", "b", "c", " d" }));

    // A content that splits wrongly empties the list; a refused brace form leaves it alone.
    EXPECT_FALSE(splitBraceForm("{1,2,3}", pieces));
    EXPECT_TRUE(pieces.empty());
    pieces = { "kept" };
    EXPECT_FALSE(splitBraceForm("no braces", pieces));
    // "{}" counts as a refused form rather than an empty split, so the list keeps its entry.
    EXPECT_FALSE(splitBraceForm("{}", pieces));
    EXPECT_FALSE(splitBraceForm("", pieces));
    EXPECT_EQ(pieces, (std::vector<std::string> { "kept" }));
}

TEST(BraceFormTest, RectNeedsThreeClosingBraces)
{
    struct Case {
        const char* text;
        Rect expected;
    };
    const Case cases[] = {
        { "{{0,0},{64,32}}", Rect(0.0f, 0.0f, 64.0f, 32.0f) },
        { "{{1,2},{3,4}}", Rect(1.0f, 2.0f, 3.0f, 4.0f) },
        { "{{1.5, -2}, {3,4}}", Rect(1.5f, -2.0f, 3.0f, 4.0f) },
        { "{{1,2},{3,4}", Rect::ZERO },
        { "{{1,2}}", Rect::ZERO },
        { "{{1,2},{3}}", Rect::ZERO },
        { "{{1,2,3},{4,5}}", Rect::ZERO },
        { "{1,2},{3,4}}", Rect::ZERO },
        { "}}}{{1,2},{3,4}", Rect::ZERO }, // closing braces before the opening one
        { "", Rect::ZERO },
    };
    // A rect needs an outer pair holding two pairs of two numbers each. A missing closing brace, a
    // pair with the wrong count, or closing braces ahead of the first opening one all give
    // Rect::ZERO.
    for (const Case& c : cases)
        EXPECT_EQ(RectFromString(c.text), c.expected) << c.text;
}

} // namespace
} // namespace kite
