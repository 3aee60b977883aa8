/*
 * Tests loading of BMFont descriptions and the font atlases built from them. It covers text
 * descriptions (common height, padding, page, characters, kerning), a packed binary description
 * built byte by byte with PackedFile, letter definitions and kerning arrays from FontAtlasCache,
 * and fonts that must be refused. A refusal is checked by capturing standard output around the
 * cache call and requiring exactly one line that names both the font and the reason. Parsed
 * configurations stay cached between loads, and TearDown empties that cache so each test parses
 * its files again.
 */
#include "kite/core/FileUtils.h"
#include "kite/scene/BMFontConfiguration.h"
#include "kite/scene/FontAtlas.h"
#include "kite/scene/FontAtlasCache.h"
#include "kite/scene/FontFNT.h"
#include "tests/support/DirectorTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace kite {
namespace {

// Every font used below is read from the fonts folder under KITE_TEST_FILES_DIR.
const std::string kFonts = std::string(KITE_TEST_FILES_DIR) + "fonts/";

class BMFontTest : public test::DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        // Each test gets an 800 x 480 view on the director before any font is loaded.
        director->setOpenGLView(test::TestGLView::create(800.0f, 480.0f));
    }
    // Drops the cached configurations so that a font parsed in one test is read afresh in the
    // next.
    void TearDown() override { FNTConfigRemoveCache(); }
};

// The lines the call writes to the log.
template <typename Call> std::vector<std::string> logOf(Call call)
{
    // Everything the call prints to standard output is captured and split at newlines; a last line
    // with no newline still counts.
    testing::internal::CaptureStdout();
    call();
    std::istringstream text(testing::internal::GetCapturedStdout());
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

bool holds(const std::string& line, const std::string& text)
{
    return line.find(text) != std::string::npos;
}

// The font's atlas from the cache, or null; getting it must log one line naming the font and why.
FontAtlas* atlasSayingOneLine(const std::string& path, const char* why)
{
    FontAtlas* atlas = nullptr;
    const std::vector<std::string> lines = logOf([&] { atlas = FontAtlasCache::getFontAtlasFNT(path); });
    // Exactly one line: both a silent refusal and repeated messages fail.
    EXPECT_EQ(lines.size(), 1u);
    for (const std::string& line : lines)
        EXPECT_TRUE(holds(line, path) && holds(line, why)) << line;
    return atlas;
}

TEST_F(BMFontTest, TextDescriptionsGiveCharactersKerningAndThePage)
{
    BMFontConfiguration* config = FNTConfigLoadFile(kFonts + "grid.fnt");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getCommonHeight(), 20);
    EXPECT_EQ(config->getPadding().top, 1);
    EXPECT_EQ(config->getPadding().right, 2);
    EXPECT_EQ(config->getPadding().bottom, 3);
    EXPECT_EQ(config->getPadding().left, 4);
    // The page name is resolved relative to the description file, not the working directory.
    EXPECT_EQ(config->getAtlasName(),
        FileUtils::getInstance()->fullPathFromRelativeFile("../sprites/quadrants.png", kFonts + "grid.fnt"));
    EXPECT_EQ(config->getCharacterSet()->size(), 42u) << "the count lines add nothing";
    // Kerning is ordered: A followed by V reads -2, while V followed by A has no pair and reads 0.
    EXPECT_EQ(config->getKerningAmount(65, 86), -2);
    EXPECT_EQ(config->getKerningAmount(86, 65), 0);

    const std::vector<const BMFontDef*> defs = config->getFontDefs();
    ASSERT_EQ(defs.size(), 42u);
    EXPECT_EQ(defs[0]->charID, 97u) << "in the order read";
    EXPECT_EQ(defs[0]->rect, Rect(0, 0, 10, 16));
    EXPECT_EQ(defs[0]->yOffset, 2);
    EXPECT_EQ(defs[0]->xAdvance, 10);

    // Parsed once: a second request answers the same configuration.
    EXPECT_EQ(FNTConfigLoadFile(kFonts + "grid.fnt"), config);
    EXPECT_EQ(FNTConfigLoadFile(kFonts + "missing.fnt"), nullptr);
}

TEST_F(BMFontTest, MissingKeysReadZero)
{
    BMFontConfiguration* config = FNTConfigLoadFile(kFonts + "odd.fnt");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getPadding().top, 5);
    EXPECT_EQ(config->getPadding().left, 8);
    // The character defined twice keeps both records and its code once.
    const std::vector<const BMFontDef*> defs = config->getFontDefs();
    ASSERT_EQ(defs.size(), 2u);
    EXPECT_EQ(defs[0]->rect, Rect(1, 0, 0, 0)) << "keys the line lacks read 0";
    EXPECT_EQ(defs[1]->rect, Rect(3, 4, 5, 6));
    EXPECT_EQ(defs[1]->xOffset, -1);
    EXPECT_EQ(config->getCharacterSet()->size(), 1u);
    EXPECT_EQ(config->getKerningAmount(1, 0), 9);
}

// A packed description: "BMF", a version, then (type, 32-bit size, body) blocks.
class PackedFile {
public:
    PackedFile() { _bytes = { 'B', 'M', 'F', 3 }; }
    // Writes the type, then the declared size as four little-endian bytes with the low byte first,
    // then the body; the declared size may differ from the body's length, which lets a test
    // describe a block that runs past the data.
    PackedFile& block(uint8_t type, const std::vector<uint8_t>& body, uint32_t declaredSize)
    {
        _bytes.push_back(type);
        for (int i = 0; i < 4; ++i)
            _bytes.push_back(static_cast<uint8_t>(declaredSize >> (8 * i)));
        _bytes.insert(_bytes.end(), body.begin(), body.end());
        return *this;
    }
    PackedFile& block(uint8_t type, const std::vector<uint8_t>& body)
    {
        // The usual case, where the declared size equals the body's length.
        return block(type, body, static_cast<uint32_t>(body.size()));
    }
    const std::vector<uint8_t>& bytes() const { return _bytes; }

private:
    std::vector<uint8_t> _bytes;
};

// One 20-byte character record in which only the id, x and advance vary; each is kept to its low
// byte, so codes above 255 cannot be built here.
std::vector<uint8_t> charRecord(uint32_t id, uint16_t x, uint16_t advance)
{
    return { static_cast<uint8_t>(id), 0, 0, 0, static_cast<uint8_t>(x), 0, 2, 0, 10, 0, 16, 0, 0xFF, 0xFF, 2, 0,
        static_cast<uint8_t>(advance), 0, 0, 0 };
}

TEST_F(BMFontTest, PackedBlocksOfOddSizesReadOnlyWholeRecords)
{
    std::vector<uint8_t> chars = charRecord('a', 1, 10);
    const std::vector<uint8_t> second = charRecord('b', 11, 12);
    chars.insert(chars.end(), second.begin(), second.end());
    // 41 bytes hold two whole 20-byte records; the extra byte must be ignored, so only a and b are
    // read.
    chars.push_back(0);  // a partial third record
    std::vector<uint8_t> kerning;
    // Three 10-byte kerning records that pair code 65 with 86, 87 and 88.
    for (uint8_t pair = 0; pair < 3; ++pair)
        kerning.insert(kerning.end(), { 65, 0, 0, 0, static_cast<uint8_t>(86 + pair), 0, 0, 0, 0xFE, 0xFF });
    const std::string page = "page.png";

    PackedFile file;
    // Each block tests one rule: info and common set the padding and height, the page name ends
    // where its block ends, type 9 is skipped by its size, and the 19-byte character block adds
    // nothing. The last block declares a size past the end of the data, so its height of 99 is
    // never read and the height stays 24.
    file.block(1, { 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4 })
        .block(2, { 24, 0 })
        .block(3, std::vector<uint8_t>(page.begin(), page.end()))  // no terminator: ends at the block
        .block(9, { 1, 2, 3 })  // unknown: skipped
        .block(4, chars)
        .block(4, std::vector<uint8_t>(19, 0))  // below one record
        .block(5, kerning)
        .block(2, { 99, 0 }, 0xFFFFFFF0u);  // runs past the end: the walk stops

    // The packed bytes are parsed onto a configuration that already exists, so grid.fnt's values,
    // such as its height of 20, are replaced by those the blocks carry.
    BMFontConfiguration* config = FNTConfigLoadFile(kFonts + "grid.fnt");
    ASSERT_NE(config, nullptr);
    auto codes = config->parseBinaryConfigFile(file.bytes().data(), file.bytes().size(), kFonts + "packed.fnt");
    ASSERT_NE(codes, nullptr);
    // The returned set holds the two codes read from whole records.
    EXPECT_EQ(codes->size(), 2u);
    EXPECT_EQ(config->getCommonHeight(), 24);
    EXPECT_EQ(config->getPadding().top, 1);
    EXPECT_EQ(config->getPadding().left, 4);
    EXPECT_EQ(config->getAtlasName(), FileUtils::getInstance()->fullPathFromRelativeFile(page, kFonts + "packed.fnt"));
    for (uint32_t second : { 86u, 87u, 88u })
        EXPECT_EQ(config->getKerningAmount(65, second), -2);
    const std::vector<const BMFontDef*> defs = config->getFontDefs();
    // The last def is the second whole record, b, so the stray byte added nothing after it.
    const BMFontDef* b = defs.back();
    EXPECT_EQ(b->charID, 98u);
    EXPECT_EQ(b->rect, Rect(11, 2, 10, 16));
    EXPECT_EQ(b->xOffset, -1);
    EXPECT_EQ(b->xAdvance, 12);

    // Blocks too short for what they hold change nothing.
    BMFontConfiguration* odd = FNTConfigLoadFile(kFonts + "odd.fnt");
    PackedFile shortBlocks;
    // Eight bytes are three short of the 11-byte info body used above, one byte is short of the
    // 2-byte common body, and the page block is empty.
    shortBlocks.block(1, { 0, 0, 0, 0, 0, 0, 0, 9 }).block(2, { 7 }).block(3, {});
    const std::string oddPage = odd->getAtlasName();
    codes = odd->parseBinaryConfigFile(shortBlocks.bytes().data(), shortBlocks.bytes().size(), "x.fnt");
    EXPECT_EQ(odd->getPadding().top, 5);
    EXPECT_EQ(odd->getCommonHeight(), 12);
    EXPECT_EQ(odd->getAtlasName(), oddPage);
}

TEST_F(BMFontTest, TheAtlasDefinesEveryCharacterOverThePage)
{
    FontAtlas* atlas = FontAtlasCache::getFontAtlasFNT(kFonts + "grid.fnt", Vec2(2, 4));
    ASSERT_NE(atlas, nullptr);
    // The line height comes from the description's common height of 20.
    EXPECT_EQ(atlas->getCommonLineHeight(), 20.0f);
    ASSERT_NE(atlas->getTexture(0), nullptr);
    FontLetterDefinition b;
    ASSERT_TRUE(atlas->getLetterDefinitionForChar(u'B', b));
    EXPECT_EQ(b.U, 18.0f);
    EXPECT_EQ(b.V, 4.0f);
    EXPECT_EQ(b.width, 16.0f);
    EXPECT_EQ(b.offsetY, 2.0f);
    EXPECT_EQ(b.xAdvance, 16);
    EXPECT_TRUE(b.validDefinition);
    // The offset is not in the key.
    FontAtlas* again = FontAtlasCache::getFontAtlasFNT(kFonts + "grid.fnt");
    EXPECT_EQ(again, atlas);

    int32_t count = 0;
    // Entry i holds the kerning between letter i - 1 and letter i: the first letter has none
    // before it and reads 0, and the second reads the A-V pair, -2.
    KerningArray kernings = atlas->getFont()->getHorizontalKerningForTextUTF16(u"AV", count);
    ASSERT_NE(kernings, nullptr);
    EXPECT_EQ(kernings[0], 0);
    EXPECT_EQ(kernings[1], -2);
    // Released once for each time the cache handed the atlas out.
    FontAtlasCache::releaseFontAtlas(again);
    FontAtlasCache::releaseFontAtlas(atlas);
}

TEST_F(BMFontTest, PagesNamedWithoutQuotesAreRead)
{
    // Both line-ending styles must give the same unquoted page name.
    for (const char* name : { "unquoted_page.fnt", "unquoted_page_crlf.fnt" }) {
        SCOPED_TRACE(name);
        BMFontConfiguration* config = FNTConfigLoadFile(kFonts + name);
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(
            config->getAtlasName(), FileUtils::getInstance()->fullPathFromRelativeFile("page_red.png", kFonts + name));
        // A font must also be creatable from these files, not only parsed.
        EXPECT_NE(FontFNT::create(kFonts + name), nullptr);
    }
}

TEST_F(BMFontTest, KeysMatchOnlyWhole)
{
    // The line holds "index=9" before "x=4": the letter's x is 4.
    BMFontConfiguration* config = FNTConfigLoadFile(kFonts + "index_key.fnt");
    ASSERT_NE(config, nullptr);
    const std::vector<const BMFontDef*> defs = config->getFontDefs();
    ASSERT_EQ(defs.size(), 1u);
    // An x of 4 shows the key x was matched whole; a search for the text "x=" would find it inside
    // "index=9" first and read 9.
    EXPECT_EQ(defs[0]->rect, Rect(4, 3, 5, 6));
    EXPECT_EQ(defs[0]->xOffset, 1);
    EXPECT_EQ(defs[0]->xAdvance, 7);
}

TEST_F(BMFontTest, FontsThatCannotBeShownAreRefusedWithOneLine)
{
    struct Refusal {
        const char* font;
        const char* why;
        bool noDescription;  // refused as soon as the description is read
    };
    const Refusal refusals[] = {
        { "missing.fnt", "not found", true },
        { "empty.fnt", "empty", true },
        { "xml_font.fnt", "XML", true },
        { "no_letters.fnt", "no letters", true },
        { "no_file_page.fnt", "names no file", false },
        { "missing_page.fnt", "no_such_page.png", false },
        { "astral_only.fnt", "U+FFFF", false },
        { "zero_line_height.fnt", "line height of 0", false },
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.font);
        const std::string path = kFonts + refusal.font;
        // Every refusal returns a null atlas and logs exactly one line naming the font and the
        // reason.
        EXPECT_EQ(atlasSayingOneLine(path, refusal.why), nullptr);
        // Fonts whose description is itself rejected also give no configuration; the rest parse
        // but are refused when the atlas is built.
        if (refusal.noDescription)
            EXPECT_EQ(FNTConfigLoadFile(path), nullptr);
    }
}

TEST_F(BMFontTest, LettersAboveU_FFFFAreLeftOutNotFoldedOntoOthers)
{
    // U+F300 at x 0, then U+1F300 at x 8, whose low 16 bits are U+F300's code; kerning pairs of both.
    FontAtlas* atlas = atlasSayingOneLine(kFonts + "astral.fnt", "U+FFFF");
    ASSERT_NE(atlas, nullptr);
    FontLetterDefinition letter;
    // U reads 0, so U+F300 keeps the letter at x 0 and is not replaced by U+1F300 at x 8, which
    // shares its low 16 bits.
    ASSERT_TRUE(atlas->getLetterDefinitionForChar(u'\uF300', letter));
    EXPECT_EQ(letter.U, 0.0f);
    EXPECT_EQ(static_cast<FontFNT*>(atlas->getFont())->getHorizontalKerningForChars(u'\uF300', u'A'), -1);
    FontAtlasCache::releaseFontAtlas(atlas);
}

TEST_F(BMFontTest, LettersOfPagesTheFontDoesNotNameAreLeftOut)
{
    // A on page 0, B on page 2; only page 0 is named.
    FontAtlas* atlas = atlasSayingOneLine(kFonts + "stray_page.fnt", "pages it does not name");
    ASSERT_NE(atlas, nullptr);
    FontLetterDefinition letter;
    EXPECT_TRUE(atlas->getLetterDefinitionForChar(u'A', letter));
    // B's page 2 is not named, so B has no definition, and only one texture page is loaded.
    EXPECT_FALSE(atlas->getLetterDefinitionForChar(u'B', letter));
    EXPECT_EQ(atlas->getTextures().size(), 1u);
    FontAtlasCache::releaseFontAtlas(atlas);
}

}  // namespace
}  // namespace kite
