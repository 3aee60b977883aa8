/*
 * Tests the reference-counting Vector and Map containers using Element, a Ref subclass that logs
 * its name to the fixture's destroyed list when it dies and can run a callback from its
 * destructor. The tests count references after push, insert, copy, assignment, self-assignment and
 * move, and check which occurrences erase removes. They also check that the containers release an
 * element only after it has left the container. A destructor that reads or edits the container
 * then sees it without the dying element, and no element is released twice. Each element starts
 * with one reference held by the test, which releases it once the container should be the only
 * owner.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kite/core/Map.h"
#include "kite/core/Ref.h"
#include "kite/core/Vector.h"

namespace kite {
namespace {

// An element that records its destruction and may run code from its destructor, the way a node
// that removes itself from a list would.
class Element : public Ref {
public:
    // destroyed may be null, and the destructor checks before logging.
    Element(std::string name, std::vector<std::string>* destroyed) : _name(std::move(name)), _destroyed(destroyed) {}
    ~Element() override
    {
        if (_destroyed)
            _destroyed->push_back(_name);
        // Runs after the name is logged, from inside the destructor, so the callback sees the
        // object while it is being destroyed.
        if (onDestroy)
            onDestroy(this);
    }

    // Public so a test can attach reentrant behaviour after creating the element.
    std::function<void(Element*)> onDestroy;

private:
    std::string _name;
    std::vector<std::string>* _destroyed;
};

class ContainersTest : public ::testing::Test {
protected:
    // An element owned by the container alone once the test drops its own reference.
    Element* make(const std::string& name) { return new Element(name, &destroyed); }

    // Names in the order the elements were destroyed. Tests compare this order exactly unless they
    // sort it.
    std::vector<std::string> destroyed;
};

using VectorTest = ContainersTest;
using MapTest = ContainersTest;

TEST_F(VectorTest, HoldsOneReferencePerOccurrenceAndCopiesRetain)
{
    Element* a = make("a");
    Element* b = make("b");
    {
        // The argument adds no elements: the size is 3 after three non-null pushes.
        Vector<Element*> elements(4);
        elements.pushBack(a);
        elements.pushBack(b);
        elements.pushBack(a);
        // Pushing nullptr is ignored, so the size stays at 3.
        elements.pushBack(nullptr);
        EXPECT_EQ(elements.size(), 3);
        // One reference held by the test plus one for each of the two occurrences.
        EXPECT_EQ(a->getReferenceCount(), 3u);

        Vector<Element*> copied(elements);
        Vector<Element*> assigned;
        assigned.pushBack(b);
        // Assignment releases the b that assigned already held, then retains everything it copies.
        assigned = elements;
        const Vector<Element*>& sameVector = assigned;
        assigned = sameVector;
        // a has 1 reference from the test plus 2 each in elements, copied and assigned, giving 7.
        // b has 1 + 1 + 1 + 1 = 4. The self-assignment changed neither count.
        EXPECT_EQ(a->getReferenceCount(), 7u);
        EXPECT_EQ(b->getReferenceCount(), 4u);

        // A move hands over references without retaining, so the count stays at 7 and the source
        // is left empty.
        Vector<Element*> moved(std::move(copied));
        EXPECT_TRUE(copied.empty());
        EXPECT_EQ(a->getReferenceCount(), 7u);
        // getIndex gives the first position of the element, or -1 when it is absent.
        EXPECT_EQ(moved.getIndex(b), 1);
        Element* absent = make("absent");
        EXPECT_EQ(moved.getIndex(absent), -1);
        // absent dies here, so it comes first in destroyed.
        absent->release();
    }
    // Leaving the block destroys moved, assigned, copied (now empty) and elements, which drops
    // every container reference.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
    a->release();
    b->release();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"absent", "a", "b"}));
}

TEST_F(VectorTest, EraseObjectRemovesTheFirstOccurrenceOrAllOfThem)
{
    struct Case {
        bool removeAll;
        ssize_t sizeAfter;
        uint32_t countAfter;
    };
    // With removeAll false, only the first occurrence goes: the size drops from 3 to 2 and twice's
    // count from 3 to 2. With true, both go: the size is 1 and the count 1. In both cases other
    // moves to index 0.
    for (const Case& c : {Case{false, 2, 2u}, Case{true, 1, 1u}}) {
        Element* twice = make("twice");
        Element* other = make("other");
        Vector<Element*> elements;
        elements.pushBack(twice);
        elements.pushBack(other);
        elements.pushBack(twice);
        elements.eraseObject(twice, c.removeAll);
        EXPECT_EQ(elements.size(), c.sizeAfter);
        EXPECT_EQ(twice->getReferenceCount(), c.countAfter);
        EXPECT_EQ(elements.at(0), other);
        EXPECT_EQ(elements.contains(twice), !c.removeAll);

        Element* absent = make("absent");
        // Erasing an element that is not held leaves the vector as it was.
        elements.eraseObject(absent, c.removeAll);
        EXPECT_EQ(elements.size(), c.sizeAfter);
        absent->release();
        twice->release();
        other->release();
    }
}

TEST_F(VectorTest, EraseAtIndexAnswersThePositionOfTheFollowingElement)
{
    Vector<Element*> elements;
    for (const char* name : {"a", "b", "c"}) {
        Element* element = make(name);
        elements.pushBack(element);
        element->release();
    }
    // The vector is b's only owner, so erasing index 1 destroys b at once. The returned iterator
    // points at the element that moved into index 1, which is c.
    auto next = elements.erase(1);
    EXPECT_EQ(destroyed, std::vector<std::string>{"b"});
    ASSERT_NE(next, elements.end());
    EXPECT_EQ(*next, elements.at(1));
    // Erasing the last element returns end().
    next = elements.erase(elements.begin() + 1);
    EXPECT_EQ(next, elements.end());
    // An out-of-range index changes nothing and returns end().
    next = elements.erase(5);
    EXPECT_EQ(next, elements.end());
    EXPECT_EQ(elements.size(), 1);
    elements.popBack();
    // The first popBack destroys a. The second runs on an empty vector and must do nothing.
    elements.popBack();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(VectorTest, ClearReleasesFirstToLastAfterEmptying)
{
    Vector<Element*> elements;
    std::vector<ssize_t> sizesSeen;
    for (const char* name : {"a", "b", "c"}) {
        Element* element = make(name);
        // The callback captures the vector by reference, so it records the size seen from inside
        // each destructor.
        element->onDestroy = [&](Element* self) {
            sizesSeen.push_back(elements.size());
            EXPECT_FALSE(elements.contains(self));
        };
        elements.pushBack(element);
        element->release();
    }
    // clear empties the vector before releasing anything, so each destructor sees size 0. Releases
    // run first to last.
    elements.clear();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(sizesSeen, (std::vector<ssize_t>{0, 0, 0}));
}

// Each way out of the vector: the dying element's destructor must find the vector without it,
// and when that destructor erases a neighbour, every element is still released exactly once.
TEST_F(VectorTest, ADestructorThatReentersSeesTheElementGoneAndNothingIsReleasedTwice)
{
    // Each entry removes dying, the last element, in a different way. replace puts first into
    // dying's slot. popBack removes the last element, and clear and assign remove everything.
    const std::vector<std::pair<const char*, std::function<void(Vector<Element*>&, Element*)>>> removals = {
        {"erase(index)", [](Vector<Element*>& v, Element* e) { v.erase(v.getIndex(e)); }},
        {"erase(iterator)", [](Vector<Element*>& v, Element* e) { v.erase(v.find(e)); }},
        {"eraseObject", [](Vector<Element*>& v, Element* e) { v.eraseObject(e); }},
        {"eraseObject all", [](Vector<Element*>& v, Element* e) { v.eraseObject(e, true); }},
        {"replace", [](Vector<Element*>& v, Element* e) { v.replace(v.getIndex(e), v.at(0)); }},
        {"popBack", [](Vector<Element*>& v, Element*) { v.popBack(); }},
        {"clear", [](Vector<Element*>& v, Element*) { v.clear(); }},
        {"assign", [](Vector<Element*>& v, Element*) { v = Vector<Element*>(); }},
    };
    for (const auto& [how, remove] : removals) {
        destroyed.clear();
        Vector<Element*> elements;
        Element* first = make("first");
        Element* neighbour = make("neighbour");
        Element* dying = make("dying");
        bool sawItself = true;
        // The destructor reenters the vector: it checks whether it is still there, then erases
        // neighbour.
        dying->onDestroy = [&](Element* self) {
            sawItself = elements.contains(self);
            elements.eraseObject(neighbour);
        };
        for (Element* element : {first, neighbour, dying}) {
            elements.pushBack(element);
            element->release();
        }
        // An extra reference keeps first alive when clear or assign drops it, so its count can
        // still be read.
        first->retain();
        remove(elements, dying);
        EXPECT_FALSE(sawItself) << how;
        EXPECT_FALSE(elements.contains(neighbour)) << how;
        // Sorted because the order in which dying and neighbour die differs between removals.
        std::sort(destroyed.begin(), destroyed.end());
        EXPECT_EQ(destroyed, (std::vector<std::string>{"dying", "neighbour"})) << how;
        // first occurs once usually, twice after replace, and not at all after clear or assign.
        // Its count is the extra reference plus one per occurrence.
        const auto occurrences = std::count(elements.begin(), elements.end(), first);
        EXPECT_EQ(first->getReferenceCount(), 1u + occurrences) << how;
        elements.clear();
        EXPECT_EQ(first->getReferenceCount(), 1u) << how;
        // This drops first's last reference. destroyed is cleared at the top of the next round.
        first->release();
    }
}

TEST_F(MapTest, InsertRetainsAndReplacingReleasesTheOldValueAfterStoringTheNew)
{
    Map<std::string, Element*> map;
    Element* kept = make("kept");
    map.insert("hero", kept);
    // Inserting the same value under the same key again leaves the count at 2 (the test plus the
    // map), not 3.
    map.insert("hero", kept);
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    EXPECT_EQ(map.at("hero"), kept);
    EXPECT_EQ(map.size(), 1);
    // A null value is ignored, so the old value stays.
    map.insert("hero", nullptr);
    EXPECT_EQ(map.at("hero"), kept);

    Element* replacement = make("replacement");
    Element* seenByOld = nullptr;
    // The old value's destructor reads the map and must find the new value already stored.
    kept->onDestroy = [&](Element*) { seenByOld = map.at("hero"); };
    // The map becomes kept's only owner, so the next insert destroys it.
    kept->release();
    map.insert("hero", replacement);
    replacement->release();
    EXPECT_EQ(destroyed, std::vector<std::string>{"kept"});
    EXPECT_EQ(seenByOld, replacement);
    EXPECT_EQ(replacement->getReferenceCount(), 1u);
    // A missing key gives nullptr.
    EXPECT_EQ(map.at("other"), nullptr);
}

TEST_F(MapTest, EraseAndClearDropTheEntryBeforeReleasing)
{
    Map<int32_t, Element*> map;
    std::vector<ssize_t> sizesSeen;
    for (int32_t key : {1, 2, 3}) {
        Element* element = make(std::to_string(key));
        // key is captured by value, so each destructor checks that its own entry is gone before it
        // calls erase(3).
        element->onDestroy = [&map, &sizesSeen, key](Element*) {
            sizesSeen.push_back(map.size());
            EXPECT_TRUE(map.find(key) == map.end());
            // A neighbour erased from here is released once, by whoever still holds it.
            map.erase(3);
        };
        map.insert(key, element);
        element->release();
    }
    // erase returns how many entries it removed, so an absent key gives 0.
    EXPECT_EQ(map.erase(7), 0u);
    EXPECT_EQ(map.erase(1), 1u);
    // Erasing 1 destroys "1". Its destructor erases 3, destroying "3", whose own erase(3) finds
    // nothing. The sizes seen are 2 (entries 2 and 3 are left) and then 1.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(sizesSeen, (std::vector<ssize_t>{2, 1}));
    EXPECT_EQ(map.keys(), std::vector<int32_t>{2});

    // clear destroys "2" with the map already empty, and its erase(3) finds nothing.
    map.clear();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"1", "3", "2"}));
    EXPECT_EQ(sizesSeen.back(), 0);
}

TEST_F(MapTest, CopiesRetainAndDestructionReleases)
{
    Element* value = make("value");
    {
        Map<std::string, Element*> map;
        map.insert("a", value);
        map.insert("b", value);
        Map<std::string, Element*> copied(map);
        Map<std::string, Element*> assigned;
        assigned = copied;
        const Map<std::string, Element*>& sameMap = assigned;
        assigned = sameMap;
        Map<std::string, Element*> moved(std::move(copied));
        EXPECT_TRUE(copied.empty());
        // 1 reference from the test plus 2 each in map, assigned and moved makes 7. copied's two
        // references moved into moved.
        EXPECT_EQ(value->getReferenceCount(), 7u);
        // keys(value) lists every key mapped to value in no fixed order, hence the sort.
        auto keys = moved.keys(value);
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, (std::vector<std::string>{"a", "b"}));
    }
    EXPECT_EQ(value->getReferenceCount(), 1u);
    value->release();
}

}  // namespace
}  // namespace kite
