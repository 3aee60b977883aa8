/*
 * Checks that AnimationCache is one shared instance that starts empty, ignores a null animation,
 * returns each stored animation by name and gives up its reference when destroyed, and that an
 * AnimationFrame cannot be made without a sprite frame.
 */
#include "kite/scene/Animation.h"

#include "kite/scene/AnimationCache.h"
#include "kite/scene/SpriteFrame.h"
#include "tests/support/DirectorTestSupport.h"

#include <gtest/gtest.h>

using namespace kite;
using kite::test::DirectorTest;

namespace {

using AnimationTest = DirectorTest;

TEST_F(AnimationTest, TheCacheStartsEmptyAndHoldsWhatIsAddedUntilDestroyed)
{
    AnimationCache* cache = AnimationCache::getInstance();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(AnimationCache::getInstance(), cache);
    EXPECT_EQ(cache->getAnimation("walk"), nullptr);

    SpriteFrame* spriteFrame = SpriteFrame::create(nullptr, Rect(0, 0, 4, 4), false, Vec2(), Size(4, 4));
    AnimationFrame* step = AnimationFrame::create(spriteFrame);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->getSpriteFrame(), spriteFrame);
    Vector<AnimationFrame*> steps;
    steps.pushBack(step);
    Animation* walk = Animation::create(steps);
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->getFrames().size(), 1);
    EXPECT_EQ(walk->getFrames().at(0), step);

    // Retained so walk stays alive after destroyInstance drops the cache's reference, which lets
    // the test read the count of 2 afterwards.
    walk->retain();
    cache->addAnimation(walk, "walk");
    cache->addAnimation(nullptr, "nothing");
    EXPECT_EQ(cache->getAnimation("walk"), walk);
    EXPECT_EQ(cache->getAnimation("nothing"), nullptr);
    EXPECT_EQ(walk->getReferenceCount(), 3u) << "ours, the pool's and the cache's";

    AnimationCache::destroyInstance();
    EXPECT_EQ(walk->getReferenceCount(), 2u);
    // A new instance made after destruction is empty, so stored names don't survive
    // destroyInstance.
    AnimationCache* fresh = AnimationCache::getInstance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getAnimation("walk"), nullptr);
    AnimationCache::destroyInstance();
    // After this release only the pool's reference is left to free walk.
    walk->release();
}

TEST_F(AnimationTest, AStepNeedsASpriteFrame)
{
    EXPECT_EQ(AnimationFrame::create(nullptr), nullptr);
}

} // namespace
