#pragma once

#include "kite/core/math/Vec2.h"
#include "kite/scene/Font.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace kite {

class FontAtlas;
class Texture2D;

// The TrueType font a label asks for.
struct TTFConfig {
    std::string fontFilePath;
    // Points.
    int32_t fontSize = 12;
    GlyphCollection glyphs = GlyphCollection::DYNAMIC;
    // UTF-8, not owned.
    const char* customGlyphs = nullptr;
    bool distanceFieldEnabled = false;
    // Points; 1 or more draws an outline (and switches the distance field off).
    int32_t outlineSize = 0;

    TTFConfig(const std::string& filePath = "", int32_t size = 12,
        GlyphCollection glyphCollection = GlyphCollection::DYNAMIC, const char* customGlyphCollection = nullptr,
        bool useDistanceField = false, int32_t outline = 0)
        : fontFilePath(filePath), fontSize(size), glyphs(glyphCollection), customGlyphs(customGlyphCollection),
          distanceFieldEnabled(useDistanceField), outlineSize(outline)
    {
    }
};

// Shares one atlas per font, size and style among all labels. Every getter hands the caller one
// reference of its own (or null), which goes back through releaseFontAtlas; the cache itself holds
// none, and the entry goes when the last reference does. Main thread only.
class FontAtlasCache {
public:
    // Size in points at which distance-field atlases are rendered.
    static constexpr int32_t DistanceFieldFontSize = 50;

    // The key names DYNAMIC whatever the configuration's collection: configurations that differ only
    // in their collection share the atlas built by the first of them.
    static FontAtlas* getFontAtlasTTF(const TTFConfig& config);
    // The offset is not part of the key: a later request for the same file gets the first atlas.
    static FontAtlas* getFontAtlasFNT(const std::string& fontFileName, const Vec2& imageOffset = Vec2::ZERO);
    static FontAtlas* getFontAtlasCharMap(const std::string& plistFile);
    static FontAtlas* getFontAtlasCharMap(
        Texture2D* texture, int32_t itemWidth, int32_t itemHeight, int32_t startCharMap);
    static FontAtlas* getFontAtlasCharMap(
        const std::string& charMapFile, int32_t itemWidth, int32_t itemHeight, int32_t startCharMap);
    // False for null or an atlas the cache did not hand out. Releases one reference; the last one
    // also removes the entry.
    static bool releaseFontAtlas(FontAtlas* atlas);

    // fontFileName + "_DYNAMIC_" / "_NEHE_" / "_ASCII_" / "_CUSTOM_" + "df" with the distance field +
    // the size in decimal.
    static std::string generateFontName(
        const std::string& fontFileName, int32_t size, GlyphCollection theGlyphs, bool useDistanceField);

private:
    // The cached atlas under key, retained for the caller; else the one make builds, stored.
    template <typename MakeFont> static FontAtlas* findOrMake(const std::string& key, MakeFont makeFont);
    static std::unordered_map<std::string, FontAtlas*>& atlasMap();
};

}  // namespace kite
