/*
 * Adds and removes sprite sheets in the shared sprite-frame cache, and for each sheet path holds
 * one extra reference on each frame that sheet names. Adding loads the sheet into the cache and
 * then holds its frames. Removing drops the sheet from the cache and then lets the held frames go.
 */
#include "kite/editor/ArmatureSpriteFrameHelper.h"

#include "kite/core/FileUtils.h"
#include "kite/core/Value.h"
#include "kite/scene/SpriteFrame.h"
#include "kite/scene/SpriteFrameCache.h"

#include <new>

namespace kite::editor {

ArmatureSpriteFrameHelper* ArmatureSpriteFrameHelper::getInstance()
{
    // Created once, on the first call; null when that allocation fails.
    static ArmatureSpriteFrameHelper* shared = new (std::nothrow) ArmatureSpriteFrameHelper();
    return shared;
}

void ArmatureSpriteFrameHelper::addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath)
{
    if (SpriteFrameCache* cache = SpriteFrameCache::getInstance())
        cache->addSpriteFramesWithFile(plistPath, imagePath);
    retainSpriteFramesFromFile(plistPath);
}

void ArmatureSpriteFrameHelper::retainSpriteFramesFromFile(const std::string& plistPath)
{
    // A sheet already held is skipped, so repeated adds never stack references.
    if (_spriteFrameMap.count(plistPath))
        return;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    FileUtils* files = FileUtils::getInstance();
    const ValueMap sheet = files->getValueMapFromFile(files->fullPathForFilename(plistPath));
    std::vector<SpriteFrame*> held;
    auto frames = sheet.find("frames");
    if (cache && frames != sheet.end() && frames->second.getType() == Value::Type::MAP) {
        for (const auto& entry : frames->second.asValueMap()) {
            SpriteFrame* frame = cache->getSpriteFrameByName(entry.first);
            if (frame)
                frame->retain();
            // Null is kept too, so the list has one slot per frame name.
            held.push_back(frame);
        }
    }
    // Recorded even when the sheet named no frames, so a later call skips it.
    _spriteFrameMap.emplace(plistPath, std::move(held));
}

void ArmatureSpriteFrameHelper::removeSpriteFrameFromFile(const std::string& plistPath)
{
    if (SpriteFrameCache* cache = SpriteFrameCache::getInstance())
        cache->removeSpriteFramesFromFile(plistPath);
    releaseSpriteFramesFromFile(plistPath);
}

void ArmatureSpriteFrameHelper::releaseSpriteFramesFromFile(const std::string& plistPath)
{
    auto found = _spriteFrameMap.find(plistPath);
    if (found == _spriteFrameMap.end())
        return;
    std::vector<SpriteFrame*> held = std::move(found->second);
    // The entry leaves the map before any frame is released.
    _spriteFrameMap.erase(found);
    for (SpriteFrame* frame : held) {
        if (frame)
            frame->release();
    }
}

}  // namespace kite::editor
