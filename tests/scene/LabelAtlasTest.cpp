#include "kite/scene/LabelAtlas.h"
#include "kite/render/Texture2D.h"
#include "kite/render/TextureAtlas.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/FontAtlas.h"
#include "kite/scene/FontCharMap.h"
#include "tests/scene/LabelTestSupport.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

const std::string kQuadrants = std::string(KITE_TEST_FILES_DIR) + "sprites/quadrants.png";

class LabelAtlasTest : public test::LabelTest {
protected:
    Texture2D* quadrants() { return director->getTextureCache()->addImage(kQuadrants); }
};

TEST_F(LabelAtlasTest, CharacterMapsDefineOneLetterPerCell)
{
    FontCharMap* font = FontCharMap::create(quadrants(), 8, 16, 48);
    ASSERT_NE(font, nullptr);
    FontAtlas* atlas = font->createFontAtlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getCommonLineHeight(), 16.0f);
    // 4 columns of 8 points in 2 rows: '0' to '7'.
    FontLetterDefinition five;
    ASSERT_TRUE(atlas->getLetterDefinitionForChar(u'5', five));
    EXPECT_EQ(five.U, 8.0f);
    EXPECT_EQ(five.V, 16.0f);
    EXPECT_EQ(five.xAdvance, 8);
    FontLetterDefinition eight;
    EXPECT_FALSE(atlas->getLetterDefinitionForChar(u'8', eight));
    atlas->release();

    for (auto [width, height] : { std::pair(0, 16), std::pair(8, 0), std::pair(-1, 4) })
        EXPECT_EQ(FontCharMap::create(quadrants(), width, height, 48), nullptr);

    // A list's cell size is in pixels: on a scale-2 device 16 x 16 pixels are 8 x 8 points.
    Texture2D::setContentScaleFactor(2.0f);
    FontCharMap* scaled = FontCharMap::create(test::kFontFiles + "quadrants_charmap.plist");
    ASSERT_NE(scaled, nullptr);
    atlas = scaled->createFontAtlas();
    FontLetterDefinition one;
    ASSERT_TRUE(atlas->getLetterDefinitionForChar(u'1', one));
    EXPECT_EQ(one.width, 8.0f);
    EXPECT_EQ(one.xAdvance, 16);
    atlas->release();
    Texture2D::setContentScaleFactor(1.0f);
}

TEST_F(LabelAtlasTest, CharacterMapsOfNumbersBeyondIntStayInRange)
{
    // A cell wider than any integer is held at the widest: the font exists but no letter fits.
    FontCharMap* huge = FontCharMap::create(test::kFontFiles + "huge_cell_charmap.plist");
    ASSERT_NE(huge, nullptr);
    FontAtlas* atlas = huge->createFontAtlas();
    ASSERT_NE(atlas, nullptr);
    FontLetterDefinition letter;
    EXPECT_FALSE(atlas->getLetterDefinitionForChar(u'1', letter));
    atlas->release();

    // Letters counted on from the last int wrap to the low 16 bits: 0xFFFF, then 0, 1 and 2.
    FontCharMap* last = FontCharMap::create(test::kFontFiles + "last_first_char_charmap.plist");
    ASSERT_NE(last, nullptr);
    atlas = last->createFontAtlas();
    ASSERT_NE(atlas, nullptr);
    for (char16_t code : { u'\uFFFF', u'\0', u'\1', u'\2' })
        EXPECT_TRUE(atlas->getLetterDefinitionForChar(code, letter)) << int(code);
    atlas->release();
}

TEST_F(LabelAtlasTest, EachByteBecomesOneQuad)
{
    LabelAtlas* label = LabelAtlas::create();
    ASSERT_TRUE(label->initWithString("0.5", quadrants(), 8, 16, '.'));
    EXPECT_EQ(label->getContentSize(), Size(24, 16));
    TextureAtlas* atlas = label->getTextureAtlas();
    ASSERT_EQ(atlas->getTotalQuads(), 3);
    const TexturedQuad* quads = atlas->getQuads();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(quads[i].bl.position.x, 8.0f * i);
        EXPECT_EQ(quads[i].tr.position.y, 16.0f);
    }
    // '.' is cell 0, '0' cell 2, '5' cell 7 (row 1, column 3) of a 4 x 2 grid.
    EXPECT_EQ(quads[1].tl.texCoords.u, 0.0f);
    EXPECT_EQ(quads[0].tl.texCoords.u, 0.5f);
    EXPECT_EQ(quads[2].tl.texCoords.u, 0.75f);
    EXPECT_EQ(quads[2].tl.texCoords.v, 0.5f);
    EXPECT_EQ(label->getDescription(), "<LabelAtlas | Tag = -1, Label = '0.5'>");

    // A shorter text leaves the quads but draws fewer.
    label->setString("1");
    EXPECT_EQ(label->getQuadsToDraw(), 1);
    EXPECT_EQ(atlas->getTotalQuads(), 3);
    // Bytes outside the map wrap modulo 256.
    label->setString("\x01");
    EXPECT_EQ(label->getString().size(), 1u);
}

TEST_F(LabelAtlasTest, ALabelAtlasDrawsItsCells)
{
    LabelAtlas* label = LabelAtlas::create();
    ASSERT_TRUE(label->initWithString("1234", quadrants(), 16, 16, '1'));
    label->setPosition(300, 300);
    scene->addChild(label);
    frame();
    EXPECT_EQ(readPixel(308, 308), (test::Pixel { 255, 0, 0, 255 }));
    EXPECT_EQ(readPixel(324, 308), (test::Pixel { 0, 255, 0, 255 }));
    EXPECT_EQ(readPixel(340, 308), (test::Pixel { 0, 0, 255, 255 }));
    EXPECT_EQ(readPixel(356, 308), (test::Pixel { 255, 255, 255, 255 }));
}

}  // namespace
}  // namespace kite
