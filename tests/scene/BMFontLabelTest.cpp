#include "kite/render/Texture2D.h"
#include "kite/scene/FontAtlas.h"
#include "kite/scene/Sprite.h"
#include "tests/scene/LabelTestSupport.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

using test::kFontFiles;
using test::Pixel;

class BMFontLabelTest : public test::LabelTest { };

TEST_F(BMFontLabelTest, EveryLetterIsDrawnFromItsOwnPage)
{
    // A lies on page 0, B on page 1, both at (0, 0, 16, 16) of a page of one colour.
    struct TwoPageFont {
        const char* file;
        Pixel a;
        Pixel b;
    };
    const TwoPageFont fonts[] = {
        { "two_pages.fnt", { 255, 0, 0, 255 }, { 0, 255, 0, 255 } },
        { "two_pages_packed.fnt", { 0, 0, 255, 255 }, { 255, 255, 0, 255 } },
    };
    // One label takes the fonts in turn: the pages of the font it had go with it.
    Label* label = place(Label::create(), 100, 100);
    for (const TwoPageFont& font : fonts) {
        SCOPED_TRACE(font.file);
        ASSERT_TRUE(label->setBMFontFilePath(kFontFiles + font.file));
        label->setString("AB");
        frame();
        EXPECT_EQ(readPixel(108, 110), font.a);
        EXPECT_EQ(readPixel(124, 110), font.b);
        EXPECT_EQ(readPixel(140, 110), (Pixel { 0, 0, 0, 255 }));

        Sprite* b = label->getLetter(1);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getTexture(), label->getFontAtlas()->getTexture(1));
    }
}

}  // namespace
}  // namespace kite
