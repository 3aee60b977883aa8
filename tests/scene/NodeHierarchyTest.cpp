/*
 * Checks Node's child bookkeeping. Children sit in insertion order until a sort orders them by
 * local Z and then by order of arrival. The tests also cover how the addChild forms set tag or
 * name, lookup and removal by tag or name, reference counts, adds that are refused, and parent
 * pointers after a parent dies. Further checks cover getScene, the description string and the user
 * object's reference. childrenOf copies the list so it can be compared with a vector; drainPool
 * clears the current autorelease pool, which drops the pool's reference to each pooled node.
 */
#include "kite/core/AutoreleasePool.h"
#include "kite/scene/Node.h"
#include "kite/scene/Scene.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kite {
namespace {

std::vector<Node*> childrenOf(const Node* node)
{
    return std::vector<Node*>(node->getChildren().begin(), node->getChildren().end());
}

void drainPool()
{
    AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
}

TEST(NodeHierarchy, NewChildrenWaitAtTheEndUntilSortedByZThenArrival)
{
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);

    // Before sorting, children keep the order they were added in, whatever their Z.
    EXPECT_EQ(childrenOf(parent), (std::vector<Node*> { a, b, c }));
    EXPECT_LT(a->getOrderOfArrival(), b->getOrderOfArrival());
    EXPECT_LT(b->getOrderOfArrival(), c->getOrderOfArrival());

    parent->sortAllChildren();
    // Sorting by Z then arrival: b at -1 first, then a and c at 1 in the order they arrived.
    EXPECT_EQ(childrenOf(parent), (std::vector<Node*> { b, a, c }));

    // Reordering to the same Z still moves the child behind its equals.
    parent->reorderChild(a, 1);
    EXPECT_EQ(childrenOf(parent), (std::vector<Node*> { b, a, c }));
    parent->sortAllChildren();
    EXPECT_EQ(childrenOf(parent), (std::vector<Node*> { b, c, a }));

    // setLocalZOrder goes through the parent's reorder.
    b->setLocalZOrder(5);
    parent->sortAllChildren();
    // b at Z 5 now sorts last: c, a, b.
    EXPECT_EQ(childrenOf(parent), (std::vector<Node*> { c, a, b }));
}

TEST(NodeHierarchy, SettingTheSameLocalZOrderChangesNothing)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child, 3);
    // A change to a different Z gives a new, larger arrival; the same Z keeps the old one.
    const int32_t arrival = child->getOrderOfArrival();

    child->setLocalZOrder(3);
    EXPECT_EQ(child->getOrderOfArrival(), arrival);
    EXPECT_EQ(child->getLocalZOrder(), 3);

    child->setLocalZOrder(4);
    EXPECT_GT(child->getOrderOfArrival(), arrival);
    EXPECT_EQ(child->getLocalZOrder(), 4);
}

TEST(NodeHierarchy, AddFormsSetOnlyTheirOwnIdentityField)
{
    Node* parent = Node::create();
    Node* tagged = Node::create();
    tagged->setName("kept");
    // The tag form sets the tag and keeps the name that was already set; the string form below
    // sets the name and keeps the tag.
    parent->addChild(tagged, 2, 42);
    EXPECT_EQ(tagged->getTag(), 42);
    EXPECT_EQ(tagged->getName(), "kept");
    EXPECT_EQ(tagged->getLocalZOrder(), 2);
    EXPECT_EQ(tagged->getParent(), parent);

    Node* named = Node::create();
    named->setTag(9);
    parent->addChild(named, 0, std::string("hero"));
    EXPECT_EQ(named->getTag(), 9);
    EXPECT_EQ(named->getName(), "hero");

    // The short forms keep the child's own Z and name.
    Node* own = Node::create();
    own->setName("own");
    // storeLocalZOrder only records the value, and the short addChild keeps it.
    own->storeLocalZOrder(-3);
    parent->addChild(own);
    EXPECT_EQ(own->getLocalZOrder(), -3);
    EXPECT_EQ(own->getName(), "own");
}

TEST(NodeHierarchy, LookupsReturnTheFirstMatchInListOrder)
{
    Node* parent = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    parent->addChild(first, 0, 5);
    parent->addChild(second, 0, 5);
    first->setName("twin");
    second->setName("twin");

    // Lookups scan the children in list order, so the first of the twins is returned. Only whole
    // names match, and an empty name matches nothing.
    EXPECT_EQ(parent->getChildByTag(5), first);
    EXPECT_EQ(parent->getChildByName("twin"), first);
    EXPECT_EQ(parent->getChildByTag(6), nullptr);
    EXPECT_EQ(parent->getChildByName("twi"), nullptr);
    EXPECT_EQ(parent->getChildByName(""), nullptr);

    // Removing by name takes out only the first match, leaving second to be found next.
    parent->removeChildByName("twin");
    EXPECT_EQ(parent->getChildByName("twin"), second);
    parent->removeChildByTag(5);
    EXPECT_EQ(parent->getChildrenCount(), 0);
    // Removing a tag or name that is no longer present changes nothing.
    parent->removeChildByTag(5);
    parent->removeChildByName("twin");
}

TEST(NodeHierarchy, RemovalReleasesTheChildAndClearsItsParent)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* stranger = Node::create();
    child->retain();
    parent->addChild(child);
    EXPECT_EQ(child->getReferenceCount(), 3u); // ours, the pool's, the parent's

    // Removing a node that is not a child leaves the list as it was.
    parent->removeChild(stranger);
    EXPECT_EQ(parent->getChildrenCount(), 1);

    child->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 0);
    EXPECT_EQ(child->getParent(), nullptr);
    // Removal drops only the parent's reference, leaving the test's and the pool's.
    EXPECT_EQ(child->getReferenceCount(), 2u);
    child->removeFromParent(); // no parent: nothing happens

    parent->addChild(child);
    parent->addChild(stranger);
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(stranger->getParent(), nullptr);
    child->release();
}

TEST(NodeHierarchy, AddsThatWouldCorruptTheTreeAreIgnored)
{
    Node* root = Node::create();
    Node* child = Node::create();
    Node* other = Node::create();
    root->addChild(child);

    // Each refused add leaves both the would-be parent and the child unchanged.
    other->addChild(child); // already has a parent
    EXPECT_EQ(other->getChildrenCount(), 0);
    EXPECT_EQ(child->getParent(), root);

    child->addChild(root); // would make a cycle
    child->addChild(child);
    child->addChild(nullptr);
    EXPECT_EQ(child->getChildrenCount(), 0);
    EXPECT_EQ(root->getParent(), nullptr);
}

TEST(NodeHierarchy, ChildrenThatOutliveTheirParentForgetIt)
{
    // Made with new and never pooled, so the single release below frees the parent while the child
    // is still retained.
    Node* parent = new Node();
    Node* child = Node::create();
    child->retain();
    parent->addChild(child);
    parent->release();
    EXPECT_EQ(child->getParent(), nullptr);
    child->release();
}

TEST(NodeHierarchy, GetSceneIsTheRootOnlyWhenItIsAScene)
{
    Scene* scene = Scene::create();
    Node* layer = Node::create();
    Node* leaf = Node::create();
    scene->addChild(layer);
    layer->addChild(leaf);

    EXPECT_EQ(leaf->getScene(), scene);
    EXPECT_EQ(layer->getScene(), scene);
    // A tree whose root is a Scene gives that scene to its descendants, but the scene's own
    // getScene is null. A plain Node root gives null all round.
    EXPECT_EQ(scene->getScene(), nullptr);

    Node* root = Node::create();
    Node* orphan = Node::create();
    root->addChild(orphan);
    EXPECT_EQ(orphan->getScene(), nullptr);
    EXPECT_EQ(root->getScene(), nullptr);
}

TEST(NodeHierarchy, IdentityAndAttachments)
{
    Node* node = Node::create();
    node->setTag(7);
    EXPECT_EQ(node->getDescription(), "<Node | Tag = 7");

    Node* first = Node::create();
    Node* second = Node::create();
    node->setUserObject(first);
    // Two references: the pool's and the node's.
    EXPECT_EQ(first->getReferenceCount(), 2u);
    node->setUserObject(first); // the same object keeps one reference
    EXPECT_EQ(first->getReferenceCount(), 2u);
    node->setUserObject(second);
    // Replacing the user object releases the old one, back to the pool's single reference.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(node->getUserObject(), second);

    int marker = 0;
    node->setUserData(&marker);
    EXPECT_EQ(node->getUserData(), &marker);

    // The node's last reference drops its user object's.
    node->retain();
    // The node survives the drain thanks to its retain, while second is left with only the node's
    // reference. The node's final release then takes it back to the test's one.
    drainPool();
    EXPECT_EQ(second->getReferenceCount(), 1u);
    second->retain();
    node->release();
    EXPECT_EQ(second->getReferenceCount(), 1u);
    second->release();
}

} // namespace
} // namespace kite
