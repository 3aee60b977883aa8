/*
 * Builds autoreleased frame-animation objects. AnimationFrame holds one sprite frame, taken
 * through retainInto and released in its destructor, and Animation keeps a copy of a frame vector.
 * Each factory returns null when allocation or initialisation fails.
 */
#include "kite/scene/Animation.h"

#include "kite/scene/SpriteFrame.h"

#include <new>

namespace kite {

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame)
{
    auto* frame = new (std::nothrow) AnimationFrame();
    if (frame && frame->initWithSpriteFrame(spriteFrame)) {
        frame->autorelease();
        return frame;
    }
    // This is reached on failure only; frame is then null or a frame that failed init, and the
    // frame is not autoreleased.
    delete frame;
    return nullptr;
}

AnimationFrame::~AnimationFrame()
{
    if (_spriteFrame)
        _spriteFrame->release();
}

bool AnimationFrame::initWithSpriteFrame(SpriteFrame* spriteFrame)
{
    // A null sprite frame fails init, so create returns null for it.
    if (!spriteFrame)
        return false;
    retainInto(_spriteFrame, spriteFrame);
    return true;
}

Animation* Animation::create(const Vector<AnimationFrame*>& frames)
{
    auto* animation = new (std::nothrow) Animation();
    if (!animation)
        return nullptr;
    animation->_frames = frames;
    animation->autorelease();
    return animation;
}

} // namespace kite
