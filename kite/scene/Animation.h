#pragma once

#include "kite/core/Ref.h"
#include "kite/core/Vector.h"

namespace kite {

class SpriteFrame;

// One step of a frame animation: the sprite frame it shows (retained).
class AnimationFrame : public Ref {
public:
    // Null when frame is null or memory runs out.
    static AnimationFrame* create(SpriteFrame* spriteFrame);

    AnimationFrame() = default;
    ~AnimationFrame() override;

    AnimationFrame(const AnimationFrame&) = delete;
    AnimationFrame& operator=(const AnimationFrame&) = delete;

    bool initWithSpriteFrame(SpriteFrame* spriteFrame);
    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }

private:
    SpriteFrame* _spriteFrame = nullptr;
};

// A named sequence of sprite frames that sprites can show one at a time.
class Animation : public Ref {
public:
    // Null when memory runs out.
    static Animation* create(const Vector<AnimationFrame*>& frames);

    Animation() = default;

    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    const Vector<AnimationFrame*>& getFrames() const { return _frames; }

private:
    Vector<AnimationFrame*> _frames;
};

} // namespace kite
