#include "kite/scene/Sprite.h"
#include "tests/scene/LabelTestSupport.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

// The grid bitmap font: letters and CJK ideographs 10 pixels wide (boxes 10 x 16, 2 below the line's
// top), spaces advancing 10, lines 20 high. Content scale 1, so points are pixels.
class LabelLayoutTest : public test::LabelTest {
protected:
    Label* laidOut(const std::string& text, uint32_t width = 0, uint32_t height = 0)
    {
        Label* label = gridLabel(text);
        label->setDimensions(width, height);
        label->updateContent();
        return label;
    }
    static const LetterInfo& letter(Label* label, int index) { return label->getLettersInfo()[index]; }
    // The first letter of each line: its index in the laid-out text and its x.
    static std::vector<float> lineStarts(Label* label)
    {
        std::vector<float> starts;
        bool atStart = true;
        for (int i = 0; i < label->getLimitShowCount(); ++i) {
            const LetterInfo& info = label->getLettersInfo()[i];
            if (!info.def.validDefinition) {
                atStart = true;
                continue;
            }
            if (atStart)
                starts.push_back(info.position.x);
            atStart = false;
        }
        return starts;
    }
};

TEST_F(LabelLayoutTest, LinesStackFromTheTop)
{
    Label* label = laidOut("a\nb");
    EXPECT_EQ(label->getStringNumLines(), 2);
    EXPECT_EQ(letter(label, 0).position, Vec2(0, 38));
    EXPECT_FALSE(letter(label, 1).def.validDefinition) << "the newline has a record of its own";
    EXPECT_EQ(letter(label, 2).position, Vec2(0, 18));
    EXPECT_EQ(label->getContentSize(), Size(10, 40));
    EXPECT_EQ(label->getLetter(1), nullptr);

    EXPECT_EQ(laidOut("ab\n")->getStringNumLines(), 1) << "a final newline adds no line";
    EXPECT_EQ(laidOut("a")->getStringNumLines(), 1);
}

TEST_F(LabelLayoutTest, ABoxHeightAlignsTheLinesThatFitAndDropsTheRest)
{
    struct Case {
        TextVAlignment alignment;
        float firstTop;
    };
    const Case cases[]
        = { { TextVAlignment::TOP, 50 }, { TextVAlignment::CENTER, 45 }, { TextVAlignment::BOTTOM, 40 } };
    for (const Case& c : cases) {
        Label* label = gridLabel("a\nb\nc");
        label->setDimensions(0, 50);
        label->setAlignment(TextHAlignment::LEFT, c.alignment);
        label->updateContent();
        EXPECT_EQ(letter(label, 0).position.y, c.firstTop - 2) << int(c.alignment);
        EXPECT_EQ(label->getLimitShowCount(), 4) << "the third line is not laid out";
        EXPECT_EQ(label->getContentSize().height, 50);
    }
}

TEST_F(LabelLayoutTest, WrappingMovesWordsOrCutsThem)
{
    struct Case {
        const char* text;
        bool breakInWords;
        int lines;
        std::vector<float> starts;
    };
    const Case cases[] = {
        // "aaaa bbbb" ends at 90; "cccc" would end at 140 and moves down, its space trimmed.
        { "aaaa bbbb cccc", false, 2, { 0, 0 } },
        // One word longer than the width stays whole unless words may be cut.
        { "aaaaaaaaaaaa", false, 1, { 0 } },
        { "aaaaaaaaaaaa", true, 2, { 0, 0 } },
        // Ideographs break between any two of them.
        { "\u4e2d\u6587\u4e2d\u6587\u4e2d\u6587\u4e2d\u6587\u4e2d\u6587\u4e2d\u6587", false, 2, { 0, 0 } },
        // Spaces alone before a moving word are dropped instead of making an empty line.
        { "    aaaaaaaaaaaa", false, 1, { 0 } },
    };
    for (const Case& c : cases) {
        Label* label = gridLabel(c.text);
        label->setLineBreakWithoutSpace(c.breakInWords);
        label->setDimensions(100, 0);
        label->updateContent();
        EXPECT_EQ(label->getStringNumLines(), c.lines) << c.text;
        EXPECT_EQ(lineStarts(label), c.starts) << c.text;
    }
    // The first line keeps its letters up to the width.
    Label* cut = gridLabel("aaaaaaaaaaaa");
    cut->setLineBreakWithoutSpace(true);
    cut->setDimensions(100, 0);
    cut->updateContent();
    EXPECT_EQ(cut->getStringLength(), 13) << "ten letters, a newline and two letters";
}

TEST_F(LabelLayoutTest, RightAlignedLinesEndAtTheLabelsWidth)
{
    Label* label = gridLabel("ab\nabcd");
    label->setDimensions(100, 0);
    label->setAlignment(TextHAlignment::RIGHT, TextVAlignment::TOP);
    label->updateContent();
    EXPECT_EQ(letter(label, 1).position.x + 10, 100);
    EXPECT_EQ(letter(label, 6).position.x + 10, 100);

    // A line whose last code the font lacks stays where it is; the next line is aligned.
    label->setString("ab?\nab");
    label->updateContent();
    EXPECT_EQ(letter(label, 0).position.x, 0);
    EXPECT_EQ(letter(label, 5).position.x + 10, 100);

    label->setAlignment(TextHAlignment::CENTER, TextVAlignment::TOP);
    label->setString("ab");
    label->updateContent();
    EXPECT_EQ(letter(label, 0).position.x, 40);
}

TEST_F(LabelLayoutTest, KerningMovesTheLetterThatEndsThePair)
{
    Label* label = laidOut("AV");
    EXPECT_EQ(letter(label, 1).position.x, 16 - 2);
    EXPECT_EQ(label->getContentSize().width, 30);
}

TEST_F(LabelLayoutTest, MissingLettersAreWarnedOnceEachByCodePoint)
{
    // The font lacks U+0100 (a zero low byte) and U+1F600 (a surrogate pair: one letter).
    Label* label = gridLabel("a\u0100b\U0001F600");
    testing::internal::CaptureStdout();
    label->updateContent();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
        "WARNING: can't find letter definition in font file for letter: U+0100\n"
        "WARNING: can't find letter definition in font file for letter: U+1F600\n");
}

TEST_F(LabelLayoutTest, LetterSpritesDriveTheirQuads)
{
    Label* label = place(gridLabel("AB"), 100, 100);
    Sprite* b = label->getLetter(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(label->getLetter(1), b);
    b->setPosition(b->getPosition() + Vec2(100, 0));
    frame();
    EXPECT_EQ(readPixel(108, 110), (test::Pixel { 255, 0, 0, 255 }));
    EXPECT_EQ(readPixel(124, 110), (test::Pixel { 0, 0, 0, 255 })) << "B moved away";
    EXPECT_EQ(readPixel(224, 110), (test::Pixel { 0, 255, 0, 255 }));
}

}  // namespace
}  // namespace kite
