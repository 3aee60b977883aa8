/*
 * Shares font atlases through one process-wide map from a key string to an atlas. Each getter
 * turns its file and parameters into a key with generateFontName. findOrMake then either retains
 * the atlas already stored under that key, or makes a font, asks it for an atlas and stores the
 * result. releaseFontAtlas gives one reference back and drops the entry with the last one. Only
 * what enters the key separates atlases; a parameter left out of it is settled by the first
 * request.
 */
#include "kite/scene/FontAtlasCache.h"

#include "kite/render/Texture2D.h"
#include "kite/scene/FontAtlas.h"
#include "kite/scene/FontCharMap.h"
#include "kite/scene/FontFNT.h"
#include "kite/scene/FontFreeType.h"

#include <cstdio>

namespace kite {

std::unordered_map<std::string, FontAtlas*>& FontAtlasCache::atlasMap()
{
    // A function-local static is built on the first call, so the map exists before any getter uses
    // it, whatever order statics elsewhere start up in.
    static std::unordered_map<std::string, FontAtlas*> atlases;
    return atlases;
}

// For example "a.ttf", 24 and DYNAMIC give "a.ttf_DYNAMIC_24" without the distance field and
// "a.ttf_DYNAMIC_df24" with it.
std::string FontAtlasCache::generateFontName(
    const std::string& fontFileName, int32_t size, GlyphCollection theGlyphs, bool useDistanceField)
{
    std::string name = fontFileName;
    switch (theGlyphs) {
    case GlyphCollection::DYNAMIC:
        name += "_DYNAMIC_";
        break;
    case GlyphCollection::NEHE:
        name += "_NEHE_";
        break;
    case GlyphCollection::ASCII:
        name += "_ASCII_";
        break;
    case GlyphCollection::CUSTOM:
        name += "_CUSTOM_";
        break;
    }
    if (useDistanceField)
        name += "df";
    return name + std::to_string(size);
}

template <typename MakeFont> FontAtlas* FontAtlasCache::findOrMake(const std::string& key, MakeFont makeFont)
{
    auto& atlases = atlasMap();
    const auto cached = atlases.find(key);
    if (cached != atlases.end()) {
        // A hit counts one more reference for the caller. A new atlas goes out with the reference
        // it was made with, so the map never holds one of its own.
        cached->second->retain();
        return cached->second;
    }
    Font* font = makeFont();
    FontAtlas* atlas = font ? font->createFontAtlas() : nullptr;
    // When the font or atlas cannot be made, nothing is stored and null is returned, so a later
    // request tries again.
    if (atlas)
        atlases[key] = atlas;
    return atlas;
}

FontAtlas* FontAtlasCache::getFontAtlasTTF(const TTFConfig& config)
{
    const bool useDistanceField = config.distanceFieldEnabled && config.outlineSize < 1;
    int32_t size = config.fontSize;
    // The distance field renders at one fixed size, so every distance-field request for a file
    // shares one atlas whatever its fontSize. At scale 2 the size is 50 / 2 = 25 and the key is
    // "a.ttf_DYNAMIC_df25_outline_0".
    if (useDistanceField)
        size = static_cast<int32_t>(DistanceFieldFontSize / Texture2D::getContentScaleFactor());
    const std::string key = generateFontName(config.fontFilePath, size, GlyphCollection::DYNAMIC, useDistanceField)
        + "_outline_" + std::to_string(config.outlineSize);
    return findOrMake(key, [&]() -> Font* {
        return FontFreeType::create(
            config.fontFilePath, size, config.glyphs, config.customGlyphs, useDistanceField, config.outlineSize);
    });
}

FontAtlas* FontAtlasCache::getFontAtlasFNT(const std::string& fontFileName, const Vec2& imageOffset)
{
    // Size 0 and CUSTOM are fixed, so the key turns on the file name alone.
    const std::string key = generateFontName(fontFileName, 0, GlyphCollection::CUSTOM, false);
    return findOrMake(key, [&]() -> Font* { return FontFNT::create(fontFileName, imageOffset); });
}

FontAtlas* FontAtlasCache::getFontAtlasCharMap(const std::string& plistFile)
{
    const std::string key = generateFontName(plistFile, 0, GlyphCollection::CUSTOM, false);
    return findOrMake(key, [&]() -> Font* { return FontCharMap::create(plistFile); });
}

namespace {

// "name:" + what names the map + its cell size and first code, cut to 249 characters.
std::string charMapName(const std::string& source, int32_t itemWidth, int32_t itemHeight, int32_t startCharMap)
{
    char name[250];
    std::snprintf(name, sizeof(name), "name:%s_%d_%d_%d", source.c_str(), itemWidth, itemHeight, startCharMap);
    return name;
}

}  // namespace

FontAtlas* FontAtlasCache::getFontAtlasCharMap(
    Texture2D* texture, int32_t itemWidth, int32_t itemHeight, int32_t startCharMap)
{
    if (!texture)
        return nullptr;
    const std::string name = charMapName(std::to_string(texture->getName()), itemWidth, itemHeight, startCharMap);
    const std::string key = generateFontName(name, 0, GlyphCollection::CUSTOM, false);
    return findOrMake(
        key, [&]() -> Font* { return FontCharMap::create(texture, itemWidth, itemHeight, startCharMap); });
}

FontAtlas* FontAtlasCache::getFontAtlasCharMap(
    const std::string& charMapFile, int32_t itemWidth, int32_t itemHeight, int32_t startCharMap)
{
    const std::string name = charMapName(charMapFile, itemWidth, itemHeight, startCharMap);
    const std::string key = generateFontName(name, 0, GlyphCollection::CUSTOM, false);
    return findOrMake(
        key, [&]() -> Font* { return FontCharMap::create(charMapFile, itemWidth, itemHeight, startCharMap); });
}

bool FontAtlasCache::releaseFontAtlas(FontAtlas* atlas)
{
    if (!atlas)
        return false;
    auto& atlases = atlasMap();
    for (auto entry = atlases.begin(); entry != atlases.end(); ++entry) {
        if (entry->second != atlas)
            continue;
        // This is checked before release: when the caller holds the last reference, the entry goes
        // first, so the map never keeps a pointer to an atlas that release may free.
        if (atlas->getReferenceCount() == 1)
            atlases.erase(entry);
        atlas->release();
        return true;
    }
    return false;
}

}  // namespace kite
