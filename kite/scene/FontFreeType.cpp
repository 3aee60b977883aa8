/*
 * Makes TrueType fonts through FreeType, and their atlases. One library handle is shared: each
 * face and each stroker counts one use of it, and a shutdown waits for the count to reach zero. A
 * font file's bytes are read once and shared, with a count, by every font of that file, because a
 * memory face keeps reading them until it is closed. create builds the outline stroker in the
 * constructor, then createFontObject loads the bytes, opens the face, selects Unicode and sets the
 * size.
 */
#include "kite/scene/FontFreeType.h"

#include "kite/core/FileUtils.h"
#include "kite/core/Log.h"
#include "kite/render/Texture2D.h"
#include "kite/scene/FontAtlas.h"
#include "kite/scene/UnicodeUtils.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_STROKER_H

#include <new>

namespace kite {

namespace {

// The library lives from the first face or stroker until shutdownFreeType. Destroying it under a live
// face or stroker would leave them pointing into freed memory, so a shutdown asked for while any is
// alive waits for the last one.
FT_Library g_library = nullptr;
int g_liveHandles = 0;
bool g_shutdownPending = false;

std::map<std::string, FontDataRef>& fontDataCache()
{
    static std::map<std::string, FontDataRef> cache;
    return cache;
}

FT_Library acquireLibrary()
{
    // A failed initialisation leaves the library null, and the caller gets null without a count
    // being taken.
    if (!g_library && FT_Init_FreeType(&g_library) != 0)
        g_library = nullptr;
    if (g_library) {
        ++g_liveHandles;
        // A new use cancels a pending shutdown, so the library then outlives the count returning
        // to zero.
        g_shutdownPending = false;
    }
    return g_library;
}

void destroyLibrary()
{
    if (g_library)
        FT_Done_FreeType(g_library);
    g_library = nullptr;
    g_shutdownPending = false;
}

void releaseLibrary()
{
    --g_liveHandles;
    // Without a pending shutdown, the library stays after the last handle goes, ready for the next
    // one.
    if (g_liveHandles == 0 && g_shutdownPending)
        destroyLibrary();
}

}  // namespace

void FontFreeType::shutdownFreeType()
{
    if (g_liveHandles == 0)
        destroyLibrary();
    else
        g_shutdownPending = true;
}

const FontDataRef* FontFreeType::getCachedFontData(const std::string& fontName)
{
    const auto entry = fontDataCache().find(fontName);
    return entry == fontDataCache().end() ? nullptr : &entry->second;
}

FontFreeType* FontFreeType::create(const std::string& fontName, int32_t fontSize, GlyphCollection glyphs,
    const char* customGlyphs, bool distanceFieldEnabled, int32_t outline)
{
    auto* font = new (std::nothrow) FontFreeType(distanceFieldEnabled, outline);
    if (!font)
        return nullptr;
    font->setCurrentGlyphCollection(glyphs, customGlyphs);
    if (!font->createFontObject(fontName, fontSize)) {
        // Deleted directly, because the font was never autoreleased; its destructor gives back
        // what the constructor and createFontObject took.
        delete font;
        return nullptr;
    }
    return font;
}

FontFreeType::FontFreeType(bool distanceFieldEnabled, int32_t outline) : _distanceFieldEnabled(distanceFieldEnabled)
{
    if (outline < 1)
        return;
    // An outline of 2 at scale 2 is 4 pixels, which is a radius of 256 in 26.6 fixed point.
    _outlineSize = static_cast<float>(outline) * Texture2D::getContentScaleFactor();
    FT_Library library = acquireLibrary();
    if (!library)
        return;
    if (FT_Stroker_New(library, &_stroker) != 0) {
        // Set to null so the destructor does not give the library count back a second time.
        _stroker = nullptr;
        releaseLibrary();
        return;
    }
    FT_Stroker_Set(
        _stroker, static_cast<FT_Fixed>(_outlineSize * 64), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
}

bool FontFreeType::createFontObject(const std::string& fontName, int32_t fontSize)
{
    _fontName = fontName;
    _fontSize = fontSize;
    auto& cache = fontDataCache();
    auto entry = cache.find(fontName);
    if (entry == cache.end()) {
        entry = cache.emplace(fontName, FontDataRef()).first;
        // A file that cannot be read stays cached as null data while any font of it is alive.
        entry->second.data = FileUtils::getInstance()->getDataFromFile(fontName);
    }
    // Counted before any failure: the destructor gives the reference back and drops an entry nobody uses.
    ++entry->second.referenceCount;
    const Data& data = entry->second.data;
    if (data.isNull())
        return false;

    FT_Library library = acquireLibrary();
    if (!library)
        return false;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, data.getBytes(), static_cast<FT_Long>(data.getSize()), 0, &face) != 0) {
        // _fontRef stays null here, so this is the only place this count is given back.
        releaseLibrary();
        return false;
    }
    // Stored before the checks below so the destructor closes the face when they fail.
    _fontRef = face;
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
        return false;
    // In floating point: the size in 26.6 fixed point of the largest sizes is past the range of int.
    const double pixels = static_cast<double>(fontSize) * Texture2D::getContentScaleFactor();
    // FreeType reads the size in 1/64 points, and at 72 dpi a point is a pixel: 100 points at
    // scale 3 ask for 19200.
    const auto charSize = static_cast<FT_F26Dot6>(pixels * 64.0);
    const FT_Error error = FT_Set_Char_Size(face, charSize, charSize, 72, 72);
    if (error != 0) {
        log("FontFreeType: the font \"%s\" cannot be used at %.0f pixels: FreeType refuses that size (error 0x%02X)",
            fontName.c_str(), pixels, static_cast<unsigned>(error));
        return false;
    }
    return true;
}

FontFreeType::~FontFreeType()
{
    if (_stroker) {
        FT_Stroker_Done(_stroker);
        releaseLibrary();
    }
    if (_fontRef) {
        // The face is closed before the bytes it reads are dropped from the cache below.
        FT_Done_Face(_fontRef);
        releaseLibrary();
    }
    auto& cache = fontDataCache();
    const auto entry = cache.find(_fontName);
    if (entry != cache.end() && --entry->second.referenceCount == 0)
        cache.erase(entry);
}

FontAtlas* FontFreeType::createFontAtlas()
{
    auto* atlas = new (std::nothrow) FontAtlas(*this);
    // A DYNAMIC collection renders letters as text asks for them; the other collections render
    // their whole set now.
    if (atlas && _usedGlyphs != GlyphCollection::DYNAMIC) {
        std::u16string utf16;
        const char* glyphs = getCurrentGlyphCollection();
        if (glyphs && StringUtils::UTF8ToUTF16(glyphs, utf16))
            atlas->prepareLetterDefinitions(utf16);
    }
    // The atlas holds its own reference; the creation reference ends here.
    release();
    return atlas;
}

int32_t FontFreeType::getFontMaxHeight() const
{
    // Converts 26.6 fixed point to whole pixels with the fraction dropped: 1600 gives 25. It needs
    // a face.
    return static_cast<int32_t>(_fontRef->size->metrics.height >> 6);
}

int32_t FontFreeType::getFontAscender() const
{
    return static_cast<int32_t>(_fontRef->size->metrics.ascender >> 6);
}

KerningArray FontFreeType::getHorizontalKerningForTextUTF16(const std::u16string& text, int32_t& outNumLetters) const
{
    // Without a face, outNumLetters is left as it was.
    if (!_fontRef)
        return nullptr;
    outNumLetters = static_cast<int32_t>(text.size());
    if (text.empty())
        return nullptr;
    KerningArray kernings(new (std::nothrow) int32_t[text.size()]());
    // A face without kerning keeps every element at 0.
    if (kernings && FT_HAS_KERNING(_fontRef)) {
        for (size_t i = 1; i < text.size(); ++i)
            kernings[i] = getHorizontalKerningForChars(text[i - 1], text[i]);
    }
    return kernings;
}

int32_t FontFreeType::getHorizontalKerningForChars(char16_t firstChar, char16_t secondChar) const
{
    const FT_UInt first = FT_Get_Char_Index(_fontRef, firstChar);
    const FT_UInt second = FT_Get_Char_Index(_fontRef, secondChar);
    // Index 0 is FreeType's missing glyph, so a pair with a missing letter has no kerning.
    if (!first || !second)
        return 0;
    FT_Vector kerning;
    if (FT_Get_Kerning(_fontRef, first, second, FT_KERNING_DEFAULT, &kerning) != 0)
        return 0;
    // Converts 26.6 fixed point to whole pixels: 128 gives 2.
    return static_cast<int32_t>(kerning.x >> 6);
}

}  // namespace kite
