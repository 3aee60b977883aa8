// Sprite sheets come from packing tools: whatever tree a property list holds, reading it as a sheet
// adds frames or nothing, and the frames it added can be looked up and removed again.
#include <climits>
#include <cstddef>
#include <cstdint>

#include "kite/core/AutoreleasePool.h"
#include "kite/core/FileUtils.h"
#include "kite/scene/SpriteFrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(INT_MAX))
        return 0;
    const kite::ValueMap sheet = kite::FileUtils::getInstance()->getValueMapFromData(
        reinterpret_cast<const char*>(data), static_cast<int>(size));
    kite::SpriteFrameCache* cache = kite::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithDictionary(sheet, nullptr);
    cache->getSpriteFrameByName("hero");
    cache->removeSpriteFramesFromDictionary(sheet);
    kite::SpriteFrameCache::destroyInstance();
    kite::AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    return 0;
}
