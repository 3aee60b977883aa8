/*
 * Keeps one process-wide animation registry in a file-level pointer that getInstance makes on
 * first call. destroyInstance clears the pointer before releasing it, so a later getInstance makes
 * a new cache.
 */
#include "kite/scene/AnimationCache.h"

#include "kite/scene/Animation.h"

#include <new>

namespace kite {

namespace {
AnimationCache* sharedAnimationCache = nullptr;
}

AnimationCache* AnimationCache::getInstance()
{
    if (!sharedAnimationCache)
        sharedAnimationCache = new (std::nothrow) AnimationCache();
    return sharedAnimationCache;
}

void AnimationCache::destroyInstance()
{
    if (!sharedAnimationCache)
        return;
    AnimationCache* cache = sharedAnimationCache;
    // The pointer is cleared first, so code run by the release cannot reach a cache being torn
    // down.
    sharedAnimationCache = nullptr;
    cache->release();
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name)
{
    _animations.insert(name, animation);
}

Animation* AnimationCache::getAnimation(const std::string& name) const
{
    return _animations.at(name);
}

} // namespace kite
