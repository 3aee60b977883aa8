/*
 * Checks how Node::enumerateChildren matches paths against the fixed tree drawn below, which SetUp
 * builds fresh for every test. Each test calls find, which gathers every node the callback is
 * offered, and compares the result, in order, with the fixture's node pointers. The cases cover
 * plain names on direct children, the "//" prefix for a depth-first search of descendants,
 * slash-joined regular-expression segments, a trailing "/..", malformed patterns, and callbacks
 * that remove the node they are handed.
 */
#include "kite/scene/Node.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kite {
namespace {

// root
//   hud            panel1
//     item1          item2
//       item1          inner
//     x                  item2
//   panel2
//     item3
class NodePathSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = Node::create();
        hud = add(root, "hud");
        hudItem = add(hud, "item1");
        deepItem = add(hudItem, "item1");
        hudX = add(hud, "x");
        panel1 = add(root, "panel1");
        panelItem = add(panel1, "item2");
        inner = add(panelItem, "inner");
        innerItem = add(inner, "item2");
        panel2 = add(root, "panel2");
        panel2Item = add(panel2, "item3");
    }

    // Held by the parent only, so a removal frees the node.
    static Node* add(Node* parent, const std::string& name)
    {
        Node* child = new Node();
        parent->addChild(child, 0, name);
        // Drops the reference that new handed over, so the parent keeps the only one.
        child->release();
        return child;
    }

    // Every node offered, in order, never stopping.
    std::vector<Node*> find(const std::string& path) const
    {
        std::vector<Node*> found;
        root->enumerateChildren(path, [&found](Node* node) {
            found.push_back(node);
            // Returning false lets the walk go on; a true return ends it, as the descendant test
            // shows.
            return false;
        });
        return found;
    }

    Node* root = nullptr;
    Node* hud = nullptr;
    Node* hudItem = nullptr;
    Node* deepItem = nullptr;
    Node* hudX = nullptr;
    Node* panel1 = nullptr;
    Node* panelItem = nullptr;
    Node* inner = nullptr;
    Node* innerItem = nullptr;
    Node* panel2 = nullptr;
    Node* panel2Item = nullptr;
};

TEST_F(NodePathSearch, PlainNameLooksAtDirectChildrenOnly)
{
    EXPECT_EQ(find("hud"), (std::vector<Node*> { hud }));
    // item1 exists only below hud, and a plain name never looks past root's own children.
    EXPECT_TRUE(find("item1").empty());
    // The whole name must match.
    EXPECT_TRUE(find("hu").empty());
    EXPECT_TRUE(find("panel").empty());
}

TEST_F(NodePathSearch, DoubleSlashSearchesDescendantsDepthFirstAndStops)
{
    // Depth first: hudItem is offered before its own child deepItem.
    EXPECT_EQ(find("//item1"), (std::vector<Node*> { hudItem, deepItem }));
    EXPECT_EQ(find("//item2"), (std::vector<Node*> { panelItem, innerItem }));

    std::vector<Node*> offered;
    root->enumerateChildren("//item2", [&offered](Node* node) {
        offered.push_back(node);
        // Stopping at the first match leaves innerItem unoffered.
        return true;
    });
    EXPECT_EQ(offered, (std::vector<Node*> { panelItem }));
}

TEST_F(NodePathSearch, SegmentsAreExpressionsJoinedBySlashes)
{
    // panel[0-9] matches panel1 and panel2 but not hud; below them item[0-9] matches item2 and
    // item3, kept in child order.
    EXPECT_EQ(find("panel[0-9]/item[0-9]"), (std::vector<Node*> { panelItem, panel2Item }));
    EXPECT_EQ(find("hud/item1/item1"), (std::vector<Node*> { deepItem }));
    EXPECT_EQ(find("//inner/item2"), (std::vector<Node*> { innerItem }));
    // Every node whose name starts with item, in pre-order: the hud subtree first, then panel1's,
    // then panel2's.
    EXPECT_EQ(find("//item.*"), (std::vector<Node*> { hudItem, deepItem, panelItem, innerItem, panel2Item }));
}

TEST_F(NodePathSearch, DotDotLooksThroughAlphanumericChildren)
{
    // "/.." at the end: children of that name below any child with an alphanumeric name.
    EXPECT_EQ(find("item1/.."), (std::vector<Node*> { hudItem }));
    // Root's alphanumeric children are hud, panel1 and panel2, and only panel2 holds an item3; as
    // with item1, whose deeper copy is left out, the search goes only one level below them.
    EXPECT_EQ(find("item3/.."), (std::vector<Node*> { panel2Item }));
    // With the leading double slash the match also reaches innerItem, two levels further down
    // below inner.
    EXPECT_EQ(find("//item2/.."), (std::vector<Node*> { panelItem, innerItem }));
}

TEST_F(NodePathSearch, ShortNamesAreNeverRecursive)
{
    // "x" lives below hud: only the three-character form reaches it.
    EXPECT_TRUE(find("x").empty());
    EXPECT_EQ(find("//x"), (std::vector<Node*> { hudX }));
    // Nothing follows the prefix, so there is no name to match, with or without the trailing dots.
    EXPECT_TRUE(find("//").empty());
    EXPECT_TRUE(find("//..").empty());
}

TEST_F(NodePathSearch, InvalidPatternsFindNothingAndDoNotThrow)
{
    // Each path carries a regular expression that cannot compile: an unclosed group or bracket, a
    // stray closing parenthesis, a repeat range whose minimum exceeds its maximum, and a repeat
    // with nothing before it.
    for (const char* path : { "(", "//[", "hud/(", "item1/x)/..", "//a{2,1}", "*" }) {
        SCOPED_TRACE(path);
        std::vector<Node*> found;
        EXPECT_NO_THROW(found = find(path));
        EXPECT_TRUE(found.empty());
    }
}

TEST_F(NodePathSearch, CallbackMayRemoveWhatItIsOffered)
{
    std::vector<std::string> names;
    // Offered in order: hudItem, whose removal takes deepItem with it; panelItem, taking inner and
    // innerItem along; then panel2Item.
    root->enumerateChildren("//item.*", [&names](Node* node) {
        names.push_back(node->getName());
        node->removeFromParent();
        return false;
    });
    // A removed node takes its subtree along; the walk goes on over what is left.
    EXPECT_EQ(names, (std::vector<std::string> { "item1", "item2", "item3" }));
    // Only x is left below hud.
    EXPECT_EQ(hud->getChildrenCount(), 1);
    EXPECT_EQ(panel1->getChildrenCount(), 0);
}

} // namespace
} // namespace kite
