#pragma once

#include "kite/core/Map.h"
#include "kite/core/Ref.h"
#include "kite/scene/Animation.h"

#include <string>

namespace kite {

// The process-wide registry of frame animations by name. Sprites look animations up here to show
// one of their frames.
class AnimationCache : public Ref {
public:
    // Made on first use; null when memory runs out.
    static AnimationCache* getInstance();
    static void destroyInstance();

    AnimationCache() = default;

    AnimationCache(const AnimationCache&) = delete;
    AnimationCache& operator=(const AnimationCache&) = delete;

    // Retained (released with the cache); replaces an animation of the same name. A null animation is ignored.
    void addAnimation(Animation* animation, const std::string& name);
    // Null when there is none under the name.
    Animation* getAnimation(const std::string& name) const;

private:
    Map<std::string, Animation*> _animations;
};

} // namespace kite
