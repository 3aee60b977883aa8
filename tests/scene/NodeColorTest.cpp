/*
 * Checks how displayed opacity and colour come from a node's own values and its parent's. The
 * parent's displayed value is multiplied in, per channel with integer division by 255, only while
 * the parent's cascade flag is on. Tinted counts updateColor calls to show when these
 * recomputations run.
 */
#include "kite/scene/Node.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

// Counts the recomputations of its displayed colour and opacity.
class Tinted : public Node {
public:
    static Tinted* create()
    {
        Tinted* node = new Tinted();
        node->autorelease();
        return node;
    }
    // Replaces the recomputation with a counter, so only the number of calls is observed here.
    void updateColor() override { ++colorUpdates; }
    int colorUpdates = 0;
};

TEST(NodeColor, OpacityCascadesOnlyWhileEnabled)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    child->setOpacity(128);

    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);

    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64); // 128 * 128 / 255, remainder dropped
    EXPECT_EQ(child->getOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255); // the child does not cascade

    child->setCascadeOpacityEnabled(true);
    // Once the child cascades too, the grandchild gets 255 * 64 / 255 = 64.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setOpacity(255);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    // With the parent at 255, the child shows 128 * 255 / 255 = 128, and the grandchild shows the
    // same.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);

    parent->setOpacity(128);
    parent->setCascadeOpacityEnabled(false);
    // Turning off the parent's flag gives the child back its own 128, even though the child's own
    // flag is still on.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(parent->getDisplayedOpacity(), 128);
}

TEST(NodeColor, ColourCascadesPerChannel)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setColor(Color3B(200, 100, 255));
    parent->setColor(Color3B(128, 255, 0));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(200, 100, 255));

    parent->setCascadeColorEnabled(true);
    // Channel by channel: 200 * 128 / 255 = 100, 100 * 255 / 255 = 100 and 255 * 0 / 255 = 0.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(100, 100, 0));
    EXPECT_EQ(child->getColor(), Color3B(200, 100, 255));

    // Switching off restores the child; the parent's own displayed colour stays.
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(200, 100, 255));
    EXPECT_EQ(parent->getDisplayedColor(), Color3B(128, 255, 0));
}

TEST(NodeColor, NewChildTakesTheCascadedValuesAndHooksRun)
{
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(100);
    parent->setColor(Color3B::ORANGE);

    Tinted* child = Tinted::create();
    parent->addChild(child);
    EXPECT_EQ(child->getDisplayedOpacity(), 100);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::ORANGE);
    // Joining a parent with both flags on runs the hook twice.
    EXPECT_EQ(child->colorUpdates, 2);

    // A parent without the cascade leaves the child at its own values.
    Node* plain = Node::create();
    plain->setOpacity(10);
    Tinted* other = Tinted::create();
    plain->addChild(other);
    EXPECT_EQ(other->getDisplayedOpacity(), 255);
    // The plain parent's opacity of 10 does not reach the child, and no recomputation runs.
    EXPECT_EQ(other->colorUpdates, 0);

    // An unchanged cascade flag does nothing.
    const int updates = child->colorUpdates;
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->colorUpdates, updates);
}

} // namespace
} // namespace kite
