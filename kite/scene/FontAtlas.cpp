/*
 * Packs the glyph bitmaps of a FreeType font into fixed-size page textures and records where each
 * letter lies. prepareLetterDefinitions hands each new letter to placeLetter, which draws it into
 * the CPU copy _currentPageData left to right, along lines _commonLineHeight tall, and moves to a
 * new line or page when the letter does not fit. After each pass, only the rows written are
 * uploaded to the current page texture. Pages sit in _atlasTextures by slot, and the atlas holds
 * one reference to each.
 */
#include "kite/scene/FontAtlas.h"

#include "kite/core/Log.h"
#include "kite/render/Texture2D.h"
#include "kite/scene/Font.h"
#include "kite/scene/FontFreeType.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <set>
#include <tuple>

namespace kite {

namespace {

constexpr int32_t kPageWidth = FontAtlas::CacheTextureWidth;
constexpr int32_t kPageHeight = FontAtlas::CacheTextureHeight;

}  // namespace

FontAtlas::FontAtlas(Font& font) : _font(&font)
{
    // Held until the destructor. Only a FreeType font gets metrics, a page buffer and a first
    // page; for any other font the buffer stays empty and no page exists.
    _font->retain();
    auto* freeType = dynamic_cast<FontFreeType*>(_font);
    if (!freeType)
        return;
    _commonLineHeight = static_cast<float>(freeType->getFontMaxHeight());
    _fontAscender = freeType->getFontAscender();
    if (freeType->isDistanceFieldEnabled())
        _letterPadding = 2.0f * FontFreeType::DistanceMapSpread;
    _outlinedPages = freeType->getOutlineSize() > 0.0f;
    if (_outlinedPages)
        _commonLineHeight += 2.0f * freeType->getOutlineSize();
    // Two bytes a pixel with an outline, matching AI88, and one without, matching A8.
    _currentPageData.assign(static_cast<size_t>(kPageWidth) * kPageHeight * (_outlinedPages ? 2 : 1), 0);
    if (Texture2D* page = makePageTexture()) {
        addTexture(page, 0);
        // addTexture took its own reference, so the one from creation is dropped.
        page->release();
    }
}

FontAtlas::~FontAtlas()
{
    _font->release();
    releaseTextures();
}

Texture2D* FontAtlas::makePageTexture()
{
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture)
        return nullptr;
    const auto format = _outlinedPages ? Texture2D::PixelFormat::AI88 : Texture2D::PixelFormat::A8;
    if (!texture->initWithData(_currentPageData.data(), static_cast<ssize_t>(_currentPageData.size()), format,
            kPageWidth, kPageHeight, Size(kPageWidth, kPageHeight))) {
        texture->release();
        return nullptr;
    }
    return texture;
}

void FontAtlas::releaseTextures()
{
    for (auto& page : _atlasTextures)
        page.second->release();
    _atlasTextures.clear();
}

void FontAtlas::addLetterDefinition(const FontLetterDefinition& letterDefinition)
{
    _fontLetterDefinitions[letterDefinition.letterCharUTF16] = letterDefinition;
}

bool FontAtlas::getLetterDefinitionForChar(char16_t letterCharUTF16, FontLetterDefinition& letterDefinition) const
{
    const auto found = _fontLetterDefinitions.find(letterCharUTF16);
    if (found == _fontLetterDefinitions.end()) {
        // On a miss only validDefinition is written; the rest of letterDefinition keeps what the
        // caller passed.
        letterDefinition.validDefinition = false;
        return false;
    }
    letterDefinition = found->second;
    return true;
}

void FontAtlas::addTexture(Texture2D* texture, int32_t slot)
{
    // Retained before the slot's old texture is released, so adding the texture a slot already
    // holds does not free it.
    texture->retain();
    const auto existing = _atlasTextures.find(slot);
    if (existing != _atlasTextures.end())
        existing->second->release();
    _atlasTextures[slot] = texture;
}

Texture2D* FontAtlas::getTexture(int32_t slot) const
{
    const auto found = _atlasTextures.find(slot);
    return found == _atlasTextures.end() ? nullptr : found->second;
}

bool FontAtlas::prepareLetterDefinitions(const std::u16string& utf16String)
{
    if (!dynamic_cast<FontFreeType*>(_font))
        return false;
    // A pass starts at the current line, which letters placed earlier may share; placeLetter
    // resets the pass when it starts a new page.
    PagePass pass { static_cast<int32_t>(_currentPageOrigY), 0 };
    bool added = false;
    for (char16_t code : utf16String) {
        // Every letter is stored whatever its result, so an invalid or refused letter is not tried
        // again either.
        if (_fontLetterDefinitions.count(code))
            continue;
        FontLetterDefinition definition = placeLetter(code, pass);
        definition.letterCharUTF16 = code;
        _fontLetterDefinitions[code] = definition;
        added = true;
    }
    if (added) {
        // The rows of the current line, and of any glyph taller than the line.
        const int32_t lineBottom = static_cast<int32_t>(_currentPageOrigY + _commonLineHeight);
        // Example: a line at row 32, 20 rows tall, and a glyph reaching row 60 upload rows 32 to
        // 59; the page height caps the end.
        const int32_t bottom = std::min(kPageHeight, std::max(lineBottom, pass.bottom));
        uploadRows(pass.startY, bottom - pass.startY);
    }
    return true;
}

FontLetterDefinition FontAtlas::placeLetter(char16_t code, PagePass& pass)
{
    auto* font = static_cast<FontFreeType*>(_font);
    FontLetterDefinition definition;
    int32_t bitmapWidth = 0;
    int32_t bitmapHeight = 0;
    Rect rect;
    int32_t xAdvance = 0;
    bool largerThanPage = false;
    const unsigned char* bitmap
        = font->getGlyphBitmap(code, bitmapWidth, bitmapHeight, rect, xAdvance, &largerThanPage);
    definition.xAdvance = xAdvance;
    if (largerThanPage)
        refuseLetterLargerThanPage(code);
    if (!bitmap) {
        // A space draws nothing but advances; a letter the face lacks neither draws nor advances.
        definition.validDefinition = xAdvance != 0;
        _currentPageOrigX += 1.0f;
        return definition;
    }

    const float width = rect.size.width + _letterPadding;
    const float height = rect.size.height + _letterPadding;
    // What renderCharAt writes: the bitmap (with the distance field's margins), which can be a pixel
    // larger than the metrics' box.
    const float footprintWidth = std::max(width, static_cast<float>(bitmapWidth) + _letterPadding);
    const float footprintHeight = std::max(height, static_cast<float>(bitmapHeight) + _letterPadding);
    if (footprintWidth > kPageWidth || footprintHeight > kPageHeight) {
        // No page can hold it: the letter stays undrawn rather than be written past a page.
        refuseLetterLargerThanPage(code);
        definition.xAdvance = 0;
        _currentPageOrigX += 1.0f;
        return definition;
    }

    // A letter that would cross the right edge starts the next line at X 0.
    if (_currentPageOrigX + footprintWidth > kPageWidth) {
        _currentPageOrigY += _commonLineHeight;
        _currentPageOrigX = 0.0f;
    }
    // A fresh page has no more room than this one, so only a page with rows in use is left.
    const float rowExtent = std::max(_commonLineHeight, footprintHeight);
    // Example: on a page H rows tall, a line at H - 10 with a row extent of 20 leads to a new page
    // for this letter.
    if (_currentPageOrigY > 0.0f && _currentPageOrigY + rowExtent >= kPageHeight) {
        // Has to come before startNewPage, which zeroes the buffer these rows are read from.
        uploadRows(pass.startY, kPageHeight - pass.startY);
        pass = PagePass { 0, 0 };
        _currentPageOrigY = 0.0f;
        _currentPageOrigX = 0.0f;
        startNewPage();
    }

    const auto x = static_cast<int32_t>(_currentPageOrigX);
    const auto y = static_cast<int32_t>(_currentPageOrigY);
    font->renderCharAt(_currentPageData.data(), x, y, bitmap, bitmapWidth, bitmapHeight);
    // The lowest row written in this pass, so a glyph taller than the line is still uploaded in
    // full.
    pass.bottom = std::max(pass.bottom, y + static_cast<int32_t>(footprintHeight));

    const float offsetAdjust = _letterPadding / 2.0f;
    const float bottomHeight = static_cast<float>(static_cast<int32_t>(_commonLineHeight - _fontAscender));
    const float scale = Texture2D::getContentScaleFactor();
    definition.offsetX = rect.origin.x + offsetAdjust;
    definition.offsetY = static_cast<float>(_fontAscender) + rect.origin.y - offsetAdjust;
    definition.clipBottom = static_cast<int32_t>(bottomHeight - (height + rect.origin.y + offsetAdjust));
    definition.validDefinition = true;
    // Texture coordinates and sizes are pixel values divided by the content scale factor.
    definition.U = _currentPageOrigX / scale;
    definition.V = _currentPageOrigY / scale;
    definition.width = width / scale;
    definition.height = height / scale;
    definition.textureID = _currentPage;
    // Example: a box 10 pixels wide with padding 4 and an 11-pixel bitmap has a footprint of 15,
    // so the next letter starts 16 pixels on, leaving a one-pixel gap.
    _currentPageOrigX += footprintWidth + 1.0f;
    return definition;
}

void FontAtlas::refuseLetterLargerThanPage(char16_t code)
{
    _lettersLargerThanPage.insert(code);
    const auto* font = static_cast<const FontFreeType*>(_font);
    // Every atlas made later for the same font and size meets the same letters.
    static std::set<std::tuple<std::string, int32_t, float>> reported;
    // The set is shared by all atlases, so each font name, size and outline is logged once while
    // the program runs.
    if (!reported.emplace(font->getFontName(), font->getFontSize(), font->getOutlineSize()).second)
        return;
    char outline[64] = "";
    if (font->getOutlineSize() > 0.0f)
        std::snprintf(outline, sizeof outline, " with an outline of %g pixels", font->getOutlineSize());
    log("FontAtlas: the letter U+%04X of the font \"%s\" at %.0f pixels%s is larger than an atlas page (%d x %d "
        "pixels): it is not drawn, nor any other letter of that font and size as large",
        static_cast<unsigned>(code), font->getFontName().c_str(),
        static_cast<double>(font->getFontSize()) * Texture2D::getContentScaleFactor(), outline, kPageWidth,
        kPageHeight);
}

bool FontAtlas::startNewPage()
{
    // Zeroed first, so the new page's texture starts blank and no glyph of the old page shows
    // through.
    std::fill(_currentPageData.begin(), _currentPageData.end(), 0);
    ++_currentPage;
    Texture2D* page = makePageTexture();
    if (!page)
        return false;
    addTexture(page, _currentPage);
    page->release();
    return true;
}

void FontAtlas::uploadRows(int32_t fromY, int32_t rows)
{
    Texture2D* page = getTexture(_currentPage);
    // A missing page, an empty range or a start outside the page uploads nothing; a range running
    // past the bottom is cut at the page's last row.
    if (!page || rows <= 0 || fromY < 0 || fromY >= kPageHeight)
        return;
    rows = std::min(rows, kPageHeight - fromY);
    const size_t bytesPerRow = static_cast<size_t>(kPageWidth) * (_outlinedPages ? 2 : 1);
    page->updateWithData(_currentPageData.data() + bytesPerRow * fromY, 0, fromY, kPageWidth, rows);
}

}  // namespace kite
