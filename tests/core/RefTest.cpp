/*
 * Tests reference counting and the autorelease pool stack. Each Probe counts its own destruction
 * through an optional int pointer and can run a hook from its destructor, so a test can see
 * exactly which release or pool clear deleted it. All tests use the AutoreleasePoolStack singleton
 * and clear its current pool themselves when they leave objects in it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "kite/core/AutoreleasePool.h"
#include "kite/core/Ref.h"

namespace kite {
namespace {

// Its destructor first increments *_destroyed when given, then runs _onDestroy, which lets a test
// autorelease another object from inside a pool clear.
class Probe : public Ref {
public:
    explicit Probe(int* destroyed = nullptr, std::function<void()> onDestroy = {})
        : _destroyed(destroyed), _onDestroy(std::move(onDestroy)) {}
    ~Probe() override
    {
        if (_destroyed)
            ++*_destroyed;
        if (_onDestroy)
            _onDestroy();
    }

private:
    int* _destroyed;
    std::function<void()> _onDestroy;
};

TEST(RefTest, FirstObjectGetsIdOneAndStackStartsWithTheNamedPool)
{
    // This test runs in its own process (CTest), so nothing was made before.
    Probe* first = new Probe();
    // The test expects IDs to be handed out from 1 in creation order.
    EXPECT_EQ(first->_ID, 1u);
    first->autorelease();
    AutoreleasePoolStack* stack = AutoreleasePoolStack::getInstance();
    // After the first autorelease the stack holds exactly one pool, the default named one.
    ASSERT_EQ(stack->getPoolCount(), 1u);
    EXPECT_EQ(stack->getCurrentPool()->getName(), "kite autorelease pool");
    stack->getCurrentPool()->clear();
}

TEST(RefTest, CountsRetainsAndDeletesAtZero)
{
    int destroyed = 0;
    Probe* probe = new Probe(&destroyed);
    Probe* next = new Probe();
    // IDs are consecutive: the next object made gets the previous ID plus one.
    EXPECT_EQ(next->_ID, probe->_ID + 1);
    // A new object starts with one reference, owned by its creator.
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    probe->retain();
    EXPECT_EQ(probe->getReferenceCount(), 2u);
    probe->release();
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    EXPECT_EQ(destroyed, 0);
    // The count reaches 0 here and the object is deleted, so probe must not be touched afterwards.
    probe->release();
    EXPECT_EQ(destroyed, 1);
    next->release();
}

TEST(RefTest, AutoreleaseHandsOneReferencePerCallToTheNextClear)
{
    int destroyed = 0;
    Probe* probe = new Probe(&destroyed);
    probe->retain();
    probe->retain();
    // autorelease returns its own pointer and leaves the count alone; each call queues one release
    // for the next clear.
    EXPECT_EQ(probe->autorelease(), probe);
    probe->autorelease();
    // 1 from creation plus 2 retains; the two queued releases are still pending.
    EXPECT_EQ(probe->getReferenceCount(), 3u);
    AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    // The clear applies one release per autorelease call: 3 − 2 = 1, so the object survives.
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    EXPECT_EQ(destroyed, 0);
    probe->release();
    EXPECT_EQ(destroyed, 1);
}

TEST(RefTest, ObjectAutoreleasedByADestructorSurvivesUntilTheFollowingClear)
{
    int innerDestroyed = 0;
    Probe* inner = new Probe(&innerDestroyed);
    // outer's destructor autoreleases inner while the pool is being cleared.
    Probe* outer = new Probe(nullptr, [inner] { inner->autorelease(); });
    outer->autorelease();
    AutoreleasePool* pool = AutoreleasePoolStack::getInstance()->getCurrentPool();
    pool->clear();
    EXPECT_EQ(innerDestroyed, 0);
    // The entry that was added during the clear stays in the pool for the following clear instead
    // of being released in the same pass.
    EXPECT_EQ(pool->size(), 1u);
    pool->clear();
    EXPECT_EQ(innerDestroyed, 1);
    EXPECT_EQ(pool->size(), 0u);
}

TEST(RefTest, ANewPoolIsCurrentUntilItIsDestroyed)
{
    AutoreleasePoolStack* stack = AutoreleasePoolStack::getInstance();
    AutoreleasePool* outer = stack->getCurrentPool();
    int destroyed = 0;
    {
        // Constructing a pool pushes it and makes it current; leaving the scope destroys it, which
        // releases the probe (checked at 100) and makes the previous pool current again.
        AutoreleasePool inner("inner");
        EXPECT_EQ(stack->getCurrentPool(), &inner);
        (new Probe(&destroyed))->autorelease();
        // A null pointer is reported as not being in any pool.
        EXPECT_TRUE(stack->isObjectInPools(nullptr) == false);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(stack->getCurrentPool(), outer);
}

TEST(RefTest, DestroyingTheStackClearsItsPools)
{
    int destroyed = 0;
    (new Probe(&destroyed))->autorelease();
    // Destroying the stack clears its pools, deleting the probe; the next getInstance builds a new
    // stack that again starts with one pool.
    AutoreleasePoolStack::destroyInstance();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(AutoreleasePoolStack::getInstance()->getPoolCount(), 1u);
}

}  // namespace
}  // namespace kite
