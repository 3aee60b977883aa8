/*
 * Tests ObjectArray, a growable array that retains Ref pointers, and PlainArray, a growable array
 * of int64 values. A Counted element's destructor logs its name and the watched array's count at
 * that moment. That lets tests check that an element is uncounted and out of the array before its
 * release destroys it. fill gives each new element to the array and drops the creator's reference,
 * so the array holds the only one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kite/core/ObjectArray.h"
#include "kite/core/Ref.h"

namespace kite {
namespace {

// Records, when destroyed, its name and how many elements the watched array still counted.
class Counted : public Ref {
public:
    // watched points at the fixture's pointer, so a test can switch the watched array, or clear
    // it, after elements exist.
    Counted(int name, std::vector<std::pair<int, int64_t>>* log, const ObjectArray** watched)
        : _name(name), _log(log), _watched(watched) {}
    ~Counted() override
    {
        const ObjectArray* array = *_watched;
        // A count of -1 records a destruction while no array was watched.
        _log->push_back({_name, array ? array->count : -1});
        if (array) {
            EXPECT_FALSE(array->contains(this));
        }
    }

private:
    int _name;
    std::vector<std::pair<int, int64_t>>* _log;
    const ObjectArray** _watched;
};

class ObjectArrayTest : public ::testing::Test {
protected:
    // Appends n elements owned by the array alone.
    void fill(ObjectArray* array, int n)
    {
        for (int i = 0; i < n; ++i) {
            auto* element = new Counted(i, &log, &watched);
            ASSERT_TRUE(array->append(element));
            // append has retained the element, so this release leaves one reference, held by the
            // array.
            element->release();
        }
    }

    std::vector<std::pair<int, int64_t>> log;
    const ObjectArray* watched = nullptr;
};

TEST_F(ObjectArrayTest, CreateDefaultsToSevenZeroFilledSlots)
{
    // A requested capacity of 0 gives the default of 7 slots.
    ObjectArray* array = ObjectArray::create(0);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->capacity, 7);
    EXPECT_EQ(array->count, 0);
    for (int64_t i = 0; i < array->capacity; ++i)
        EXPECT_EQ(array->data[i], nullptr);
    EXPECT_EQ(array->indexOf(nullptr), -1);
    EXPECT_FALSE(array->append(nullptr));
    ObjectArray::free(&array);
    EXPECT_EQ(array, nullptr);
    // free has set the pointer to null, and freeing a null pointer again is accepted.
    ObjectArray::free(&array);
}

TEST_F(ObjectArrayTest, AppendRetainsAndCapacityDoublesUntilTheExtraFits)
{
    ObjectArray* array = ObjectArray::create(4);
    watched = array;
    fill(array, 4);
    EXPECT_EQ(array->capacity, 4);
    // Four elements plus 9 extra need 13 slots: 4 doubles to 8, too few, then to 16.
    ASSERT_TRUE(array->ensureExtraCapacity(9));
    EXPECT_EQ(array->capacity, 16);
    ASSERT_TRUE(array->doubleCapacity());
    EXPECT_EQ(array->capacity, 32);

    Ref* third = array->data[2];
    EXPECT_EQ(third->getReferenceCount(), 1u);
    EXPECT_EQ(array->indexOf(third), 2);
    EXPECT_TRUE(array->contains(third));

    // A full array grows instead of writing past its slots.
    ObjectArray* small = ObjectArray::create(1);
    // Appending to a full one-slot array doubles it to 2. The same pointer may be stored twice,
    // and each append retains it, taking the count from 1 to 3.
    ASSERT_TRUE(small->append(third));
    ASSERT_TRUE(small->append(third));
    EXPECT_EQ(small->capacity, 2);
    EXPECT_EQ(third->getReferenceCount(), 3u);
    EXPECT_EQ(small->indexOf(third), 0);
    ObjectArray::free(&small);
    // Freeing releases one reference per stored slot, bringing the count back to 1.
    EXPECT_EQ(third->getReferenceCount(), 1u);

    // With nothing watched, the four destructors run during free log -1 and skip the contains
    // check.
    watched = nullptr;
    ObjectArray::free(&array);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(ObjectArrayTest, RemoveAllReleasesLastToFirstUncountingEachBeforeItsRelease)
{
    ObjectArray* array = ObjectArray::create(0);
    watched = array;
    fill(array, 3);
    array->removeAll();
    EXPECT_EQ(array->count, 0);
    // Elements are released last to first, each after the count has dropped to its index: element
    // 2 sees 2, element 1 sees 1, element 0 sees 0.
    EXPECT_EQ(log, (std::vector<std::pair<int, int64_t>>{{2, 2}, {1, 1}, {0, 0}}));
    fill(array, 1);
    ObjectArray::free(&array);
    EXPECT_EQ(log.back(), (std::pair<int, int64_t>{0, 0}));
}

TEST_F(ObjectArrayTest, RemoveAtShiftsDownAndReleasesOnlyAfterTheElementIsOut)
{
    ObjectArray* array = ObjectArray::create(0);
    watched = array;
    fill(array, 4);
    Ref* kept = array->data[0];
    kept->retain();
    // false removes without releasing. The array's reference passes to the caller, so the count
    // stays 2.
    array->removeAt(0, false);
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    EXPECT_EQ(array->count, 3);

    Ref* last = array->data[2];
    // The slots now hold elements 1, 2 and 3. Removing index 1 destroys element 2 after the count
    // drops to 2, and element 3 shifts into slot 1.
    array->removeAt(1, true);
    EXPECT_EQ(log, (std::vector<std::pair<int, int64_t>>{{2, 2}}));
    EXPECT_EQ(array->data[1], last);

    // Index 2 equals the count and -1 is negative, so both removals are ignored.
    array->removeAt(2, true);
    array->removeAt(-1, true);
    EXPECT_EQ(array->count, 2);

    // The first release undoes the extra retain. The second drops the reference removeAt handed
    // over, destroying element 0.
    kept->release();
    kept->release();
    ObjectArray::free(&array);
}

TEST(PlainArrayTest, DoublesWhenTheNextInsertWouldFillTheLastSlot)
{
    PlainArray* array = PlainArray::create(7);
    for (int64_t value = 0; value < 6; ++value)
        ASSERT_TRUE(array->insertAt(value * 10, array->count));
    EXPECT_EQ(array->capacity, 7);
    // Six values fit in 7 slots, but inserting a seventh would fill the last slot, so capacity
    // doubles to 14 first.
    ASSERT_TRUE(array->insertAt(60, 6));
    EXPECT_EQ(array->capacity, 14);
    EXPECT_EQ(array->count, 7);
    EXPECT_EQ(array->data[6], 60);
    PlainArray::free(array);
    PlainArray* defaulted = PlainArray::create(0);
    EXPECT_EQ(defaulted->capacity, 7);
    PlainArray::free(defaulted);
    PlainArray::free(nullptr);
}

TEST(PlainArrayTest, InsertAndRemoveKeepTheOrderOfTheOtherValues)
{
    PlainArray* array = PlainArray::create(0);
    ASSERT_TRUE(array->insertAt(3, 0));
    ASSERT_TRUE(array->insertAt(1, 0));
    ASSERT_TRUE(array->insertAt(2, 1));
    // Index 4 is past count 3 and -1 is negative, so both inserts are refused and the values stay
    // as they are.
    EXPECT_FALSE(array->insertAt(9, 4));
    EXPECT_FALSE(array->insertAt(9, -1));
    EXPECT_EQ(std::vector<int64_t>(array->data, array->data + array->count), (std::vector<int64_t>{1, 2, 3}));
    array->removeAt(0);
    // Index 3 is past the remaining count of 2, so nothing changes.
    array->removeAt(3);
    EXPECT_EQ(std::vector<int64_t>(array->data, array->data + array->count), (std::vector<int64_t>{2, 3}));
    PlainArray::free(array);
}

}  // namespace
}  // namespace kite
