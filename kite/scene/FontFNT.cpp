/*
 * Makes bitmap fonts, and their atlases, from a parsed description and its page pictures. create
 * refuses a description that cannot be read or whose pictures do not all load. createFontAtlas
 * loads the pictures again and numbers the page ids into consecutive slots. It then turns each
 * character of the description into a letter definition in points and hands the pictures to the
 * atlas in those slots. Kerning comes from the description's pairs.
 */
#include "kite/scene/FontFNT.h"

#include "kite/core/FileUtils.h"
#include "kite/core/Log.h"
#include "kite/render/Texture2D.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/BMFontConfiguration.h"
#include "kite/scene/Director.h"
#include "kite/scene/FontAtlas.h"

#include <new>

namespace kite {

namespace {

// The page pictures in page order, slot i holding the i-th page the description names; empty when a
// page names no file or its picture cannot be loaded, which is said once, with the font's name.
std::vector<Texture2D*> loadPages(const BMFontConfiguration& configuration, const std::string& fntFile)
{
    // The map iterates in ascending id, the same order createFontAtlas numbers its slots in, so
    // the i-th picture returned belongs to slot i.
    const std::map<uint32_t, std::string>& pageFiles = configuration.getPageFiles();
    if (pageFiles.empty()) {
        log("FontFNT: \"%s\" names no page picture", fntFile.c_str());
        return {};
    }
    FileUtils* files = FileUtils::getInstance();
    TextureCache* textures = Director::getInstance()->getTextureCache();
    std::vector<Texture2D*> pages;
    // The first page that fails ends the whole load with an empty result, so callers never get a
    // partial set whose letters point at a missing slot.
    for (const auto& [id, path] : pageFiles) {
        if (path.empty()) {
            log("FontFNT: page %u of \"%s\" names no file", id, fntFile.c_str());
            return {};
        }
        if (!files->isFileExist(path)) {
            // An absolute path is not searched, so only a relative one reports where the search
            // looked.
            const std::string searched = files->isAbsolutePath(path) ? "" : "; searched " + files->describeSearch();
            log("FontFNT: the picture \"%s\" of page %u of \"%s\" is not found%s", path.c_str(), id, fntFile.c_str(),
                searched.c_str());
            return {};
        }
        Texture2D* page = textures->addImage(path);
        if (!page) {
            log("FontFNT: the picture \"%s\" of page %u of \"%s\" does not load", path.c_str(), id, fntFile.c_str());
            return {};
        }
        pages.push_back(page);
    }
    return pages;
}

}  // namespace

FontFNT* FontFNT::create(const std::string& fntFilePath, const Vec2& imageOffset)
{
    BMFontConfiguration* configuration = FNTConfigLoadFile(fntFilePath);
    // The pictures are loaded here only to refuse a font whose pages fail; createFontAtlas loads
    // them again.
    if (!configuration || loadPages(*configuration, fntFilePath).empty())
        return nullptr;
    auto* font = new (std::nothrow)
        FontFNT(configuration, fntFilePath, imageOffset * (1.0f / Texture2D::getContentScaleFactor()));
    if (font)
        font->autorelease();
    return font;
}

FontFNT::FontFNT(BMFontConfiguration* configuration, const std::string& fntFilePath, const Vec2& imageOffset)
    : _configuration(configuration), _fntFilePath(fntFilePath), _imageOffset(imageOffset)
{
    _configuration->retain();
}

FontFNT::~FontFNT()
{
    _configuration->release();
}

FontAtlas* FontFNT::createFontAtlas()
{
    const char* file = _fntFilePath.c_str();
    if (_configuration->getCommonHeight() == 0) {
        log("FontFNT: \"%s\" has a line height of 0", file);
        return nullptr;
    }
    const std::vector<Texture2D*> pages = loadPages(*_configuration, _fntFilePath);
    if (pages.empty())
        return nullptr;
    auto* atlas = new (std::nothrow) FontAtlas(*this);
    if (!atlas)
        return nullptr;

    // Letters name their page by its id; the atlas keeps the pages in slots 0, 1, ... in id order.
    std::map<uint32_t, int32_t> slots;
    // The size is read before the insertion, so ids 0, 3 and 7 get slots 0, 1 and 2.
    for (const auto& page : _configuration->getPageFiles())
        slots.emplace(page.first, static_cast<int32_t>(slots.size()));
    // Text here is UTF-16: a letter above U+FFFF could only take the place of another code's.
    size_t aboveFFFF = 0;
    size_t offPage = 0;
    size_t added = 0;
    const float scale = Texture2D::getContentScaleFactor();
    for (const BMFontDef* def : _configuration->getFontDefs()) {
        if (def->charID > 0xFFFF) {
            ++aboveFFFF;
            continue;
        }
        const auto slot = slots.find(def->page);
        if (slot == slots.end()) {
            ++offPage;
            continue;
        }
        FontLetterDefinition letter;
        letter.letterCharUTF16 = static_cast<char16_t>(def->charID);
        // Only the rectangle turns into points, with the offset added; offsets and advance stay in
        // pixels. Origin x 64 at scale 2 with an offset of 1 gives U 33.
        letter.U = def->rect.origin.x / scale + _imageOffset.x;
        letter.V = def->rect.origin.y / scale + _imageOffset.y;
        letter.width = def->rect.size.width / scale;
        letter.height = def->rect.size.height / scale;
        letter.offsetX = def->xOffset;
        letter.offsetY = def->yOffset;
        // Stores the slot, not the page id, because the atlas finds its pages by slot.
        letter.textureID = slot->second;
        letter.validDefinition = true;
        letter.xAdvance = def->xAdvance;
        atlas->addLetterDefinition(letter);
        ++added;
    }
    if (added == 0) {
        log("FontFNT: \"%s\" has no letter that can be shown (%zu above U+FFFF, %zu on pages it does not name)", file,
            aboveFFFF, offPage);
        // With no usable letter, the atlas made above is released and null is returned.
        atlas->release();
        return nullptr;
    }
    if (aboveFFFF > 0)
        log("FontFNT: \"%s\" has letters above U+FFFF (%zu), which 16-bit text cannot show; they are left out", file,
            aboveFFFF);
    if (offPage > 0)
        log("FontFNT: \"%s\" has letters on pages it does not name (%zu); they are left out", file, offPage);

    atlas->setCommonLineHeight(static_cast<float>(_configuration->getCommonHeight()));
    // Picture i goes to slot i, since both follow ascending page id.
    for (size_t slot = 0; slot < pages.size(); ++slot)
        atlas->addTexture(pages[slot], static_cast<int32_t>(slot));
    return atlas;
}

KerningArray FontFNT::getHorizontalKerningForTextUTF16(const std::u16string& text, int32_t& outNumLetters) const
{
    outNumLetters = static_cast<int32_t>(text.size());
    if (text.empty())
        return nullptr;
    KerningArray kernings(new (std::nothrow) int32_t[text.size()]());
    if (kernings) {
        // Element 0 stays 0 and element i holds the pair ending at letter i, so "AV" gives [0,
        // kerning of A then V].
        for (size_t i = 1; i < text.size(); ++i)
            kernings[i] = getHorizontalKerningForChars(text[i - 1], text[i]);
    }
    return kernings;
}

int32_t FontFNT::getHorizontalKerningForChars(char16_t firstChar, char16_t secondChar) const
{
    return _configuration->getKerningAmount(firstChar, secondChar);
}

}  // namespace kite
