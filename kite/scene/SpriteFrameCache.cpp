/*
 * Builds the shared frame registry and fills it from sprite-sheet dictionaries. A sheet is read
 * into a value map, its format number picks how each "frames" entry is turned into a SpriteFrame,
 * and frames with unusable geometry are logged and skipped. Three containers work together: frames
 * by name, aliases mapping other names to frame names, and the property-list paths already added.
 * That last set makes a repeated add by file do nothing until the sheet is removed by file.
 * Lookups try the frame name first, then one alias step.
 */
#include "kite/scene/SpriteFrameCache.h"

#include "kite/core/FileUtils.h"
#include "kite/core/Log.h"
#include "kite/core/math/BraceForm.h"
#include "kite/render/TextureCache.h"
#include "kite/scene/Director.h"
#include "kite/scene/SpriteFrame.h"

#include <cmath>
#include <new>
#include <vector>

namespace kite {

namespace {

// The single instance that getInstance makes and destroyInstance clears.
SpriteFrameCache* sharedSpriteFrameCache = nullptr;

constexpr ssize_t kInitialBuckets = 20;

// A missing key yields Value::Null rather than inserting anything into the map.
const Value& valueFor(const ValueMap& map, const char* key)
{
    auto found = map.find(key);
    return found == map.end() ? Value::Null : found->second;
}

// The dictionary under key; the shared empty one when the value is missing or not a dictionary.
const ValueMap& mapFor(const ValueMap& map, const char* key)
{
    const Value& value = valueFor(map, key);
    return value.getType() == Value::Type::MAP ? value.asValueMap() : ValueMapNull;
}

// A sheet without "metadata" or "format" reads through the null values; what that number turns
// into is decided by the value's asInt.
int sheetFormat(const ValueMap& sheet)
{
    return valueFor(mapFor(sheet, "metadata"), "format").asInt();
}

bool isKnownFormat(int format)
{
    return format >= 0 && format <= 3;
}

// Format 0 reads plain numbers; original sizes are read as integers, so 63.9 becomes 63, and -64
// becomes 64.
SpriteFrame* frameFromEntry(const ValueMap& entry, int format, Texture2D* texture)
{
    if (format == 0) {
        Rect rect(valueFor(entry, "x").asFloat(), valueFor(entry, "y").asFloat(), valueFor(entry, "width").asFloat(),
            valueFor(entry, "height").asFloat());
        Vec2 offset(valueFor(entry, "offsetX").asFloat(), valueFor(entry, "offsetY").asFloat());
        // Some exporters write negative original sizes.
        Size original(std::fabs(static_cast<float>(valueFor(entry, "originalWidth").asInt())),
            std::fabs(static_cast<float>(valueFor(entry, "originalHeight").asInt())));
        return SpriteFrame::create(texture, rect, false, offset, original);
    }
    // Format 1 never rotates; format 2 rotates only when "rotated" is true.
    if (format == 1 || format == 2) {
        bool rotated = format == 2 && valueFor(entry, "rotated").asBool();
        return SpriteFrame::create(texture, RectFromString(valueFor(entry, "frame").asString()), rotated,
            PointFromString(valueFor(entry, "offset").asString()),
            SizeFromString(valueFor(entry, "sourceSize").asString()));
    }
    // Format 3 keeps the trimmed size apart from the texture rect, whose own size is not used.
    Size spriteSize = SizeFromString(valueFor(entry, "spriteSize").asString());
    Rect textureRect = RectFromString(valueFor(entry, "textureRect").asString());
    return SpriteFrame::create(texture, Rect(textureRect.origin, spriteSize),
        valueFor(entry, "textureRotated").asBool(), PointFromString(valueFor(entry, "spriteOffset").asString()),
        SizeFromString(valueFor(entry, "spriteSourceSize").asString()));
}

// Beyond four times the largest texture side, a frame's numbers cannot describe a real sheet.
constexpr float kMaxFrameCoordinate = 65536.0f;

// Example: -5 passes only when mayBeNegative; 70000 and NaN never pass.
bool isSaneCoordinate(float value, bool mayBeNegative)
{
    return std::isfinite(value) && std::fabs(value) <= kMaxFrameCoordinate && (mayBeNegative || value >= 0.0f);
}

// A frame a sheet can really describe: finite numbers, no negative rectangle or size, nothing absurd.
// Offsets may point either way.
bool hasUsableGeometry(const SpriteFrame& frame)
{
    const Rect& rect = frame.getRectInPixels();
    const Vec2& offset = frame.getOffsetInPixels();
    const Size& original = frame.getOriginalSizeInPixels();
    for (float value :
        { rect.origin.x, rect.origin.y, rect.size.width, rect.size.height, original.width, original.height })
        if (!isSaneCoordinate(value, false))
            return false;
    // Only the offsets may be negative: a width of -3 refuses the frame, while an offset of (-5,
    // 2) is kept.
    return isSaneCoordinate(offset.x, true) && isSaneCoordinate(offset.y, true);
}

TextureCache* textureCache()
{
    Director* director = Director::getInstance();
    // Null when there is no director, so callers load no texture and add nothing.
    return director ? director->getTextureCache() : nullptr;
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    // If creation or init failed earlier, the pointer is still null and this call tries again.
    if (sharedSpriteFrameCache)
        return sharedSpriteFrameCache;
    auto* cache = new (std::nothrow) SpriteFrameCache();
    if (cache && !cache->init()) {
        delete cache;
        cache = nullptr;
    }
    sharedSpriteFrameCache = cache;
    return sharedSpriteFrameCache;
}

void SpriteFrameCache::destroyInstance()
{
    if (!sharedSpriteFrameCache)
        return;
    // The pointer is cleared before the release, so a getInstance reached during the release makes
    // a new cache instead of returning this one.
    SpriteFrameCache* cache = sharedSpriteFrameCache;
    sharedSpriteFrameCache = nullptr;
    cache->release();
}

SpriteFrameCache::~SpriteFrameCache()
{
    _loadedFileNames.clear();
    _spriteFramesAliases.clear();
    _spriteFrames.clear();
}

bool SpriteFrameCache::init()
{
    _spriteFrames.reserve(kInitialBuckets);
    // Aliases and frames both start with room for kInitialBuckets names.
    _spriteFramesAliases.max_load_factor(1.0f);
    _spriteFramesAliases.reserve(kInitialBuckets);
    _loadedFileNames.clear();
    return true;
}

ValueMap SpriteFrameCache::readSheet(const std::string& plist)
{
    FileUtils* files = FileUtils::getInstance();
    // No FileUtils or a file that cannot be found gives the same empty map as an unreadable sheet,
    // and callers stop on it.
    if (!files || !files->findOrReport("sprite sheet", plist))
        return ValueMap();
    return files->getValueMapFromFile(files->fullPathForFilename(plist));
}

std::string SpriteFrameCache::texturePathForSheet(const ValueMap& sheet, const std::string& plist)
{
    // A named texture is resolved relative to the property list's own location; without FileUtils
    // the bare name is used.
    std::string textureName = valueFor(mapFor(sheet, "metadata"), "textureFileName").asString();
    if (!textureName.empty()) {
        FileUtils* files = FileUtils::getInstance();
        return files ? files->fullPathFromRelativeFile(textureName, plist) : textureName;
    }
    // Only an extension of the file name itself is replaced, not a dot in a folder name.
    size_t dot = plist.rfind('.');
    size_t slash = plist.rfind('/');
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? plist.substr(0, dot) : plist) + ".png";
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist)
{
    // The check is on the string as given, so two spellings of one path are added as two sheets.
    if (_loadedFileNames.count(plist))
        return;
    ValueMap sheet = readSheet(plist);
    if (sheet.empty())
        return;
    TextureCache* cache = textureCache();
    Texture2D* texture = cache ? cache->addImage(texturePathForSheet(sheet, plist)) : nullptr;
    if (!texture)
        return;
    addSpriteFrames(sheet, texture, plist);
    // The sheet is marked only after its frames are added, so failures above leave it free to be
    // tried again.
    _loadedFileNames.insert(plist);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName)
{
    TextureCache* cache = textureCache();
    // A texture that cannot be loaded adds nothing and marks nothing.
    Texture2D* texture = cache ? cache->addImage(textureFileName) : nullptr;
    if (texture)
        addSpriteFramesWithFile(plist, texture);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture)
{
    if (_loadedFileNames.count(plist))
        return;
    ValueMap sheet = readSheet(plist);
    if (sheet.empty())
        return;
    addSpriteFrames(sheet, texture, plist);
    _loadedFileNames.insert(plist);
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture)
{
    // Dictionaries are not recorded as loaded; adding one again only skips the names already
    // registered.
    addSpriteFrames(dictionary, texture, "(dictionary)");
}

void SpriteFrameCache::addSpriteFrames(const ValueMap& dictionary, Texture2D* texture, const std::string& sheetName)
{
    // An unknown format adds no frame at all.
    const int format = sheetFormat(dictionary);
    if (!isKnownFormat(format))
        return;
    for (const auto& [name, value] : mapFor(dictionary, "frames")) {
        // A name already registered keeps its frame, so the first sheet to name a frame wins;
        // entries that are not dictionaries are skipped.
        if (_spriteFrames.at(name) || value.getType() != Value::Type::MAP)
            continue;
        const ValueMap& entry = value.asValueMap();
        SpriteFrame* frame = frameFromEntry(entry, format, texture);
        if (frame && !hasUsableGeometry(*frame)) {
            log("SpriteFrameCache: frame \"%s\" of sheet \"%s\" has negative, unreadable or absurd geometry; "
                "it is left out",
                name.c_str(), sheetName.c_str());
            continue;
        }
        // Aliases are set before the frame is inserted; an alias already used by another frame now
        // points to this one.
        if (format == 3) {
            const Value& aliases = valueFor(entry, "aliases");
            if (aliases.getType() == Value::Type::VECTOR) {
                for (const Value& alias : aliases.asValueVector())
                    _spriteFramesAliases[alias.asString()] = Value(name);
            }
        }
        _spriteFrames.insert(name, frame);
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist)
{
    // The sheet is read again to learn its frame names; if it cannot be read, its frames stay and
    // it stays marked as loaded.
    ValueMap sheet = readSheet(plist);
    if (sheet.empty())
        return;
    removeSpriteFramesFromDictionary(sheet);
    _loadedFileNames.erase(plist);
}

void SpriteFrameCache::removeSpriteFramesFromDictionary(const ValueMap& dictionary)
{
    // Names are collected first and erased after the walk; a frame of a listed name is removed
    // even when another sheet registered it.
    std::vector<std::string> held;
    for (const auto& entry : mapFor(dictionary, "frames")) {
        if (_spriteFrames.at(entry.first))
            held.push_back(entry.first);
    }
    for (const std::string& name : held)
        _spriteFrames.erase(name);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    // A real frame name wins over an alias of the same text.
    if (SpriteFrame* frame = _spriteFrames.at(name))
        return frame;
    std::string frameName = valueFor(_spriteFramesAliases, name.c_str()).asString();
    // An alias resolves to a frame name once; a missing alias gives the empty string and so null.
    return frameName.empty() ? nullptr : _spriteFrames.at(frameName);
}

} // namespace kite
