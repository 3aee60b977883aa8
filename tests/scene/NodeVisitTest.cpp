/*
 * Drives Node::visit over small trees of Drawn nodes, a subclass that records each draw call in a
 * shared log. The tests check drawing order by local z, that invisible subtrees are skipped, how
 * the transform and content-size dirty flags reach children, and how normalized positions resolve
 * against the parent's size. They also check camera-mask filtering and that visit leaves the
 * director's model-view stack as it was. visitRoot supplies a null renderer and the identity as
 * the parent transform, so a node's model view is the product of its own local transforms.
 */
#include "kite/scene/Camera.h"
#include "kite/scene/Director.h"
#include "kite/scene/Node.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kite {
namespace {

using Log = std::vector<std::string>;

// Notes its name in a shared log when drawn, with the flags and model-view it was drawn with.
class Drawn : public Node {
public:
    // Names the node, then autoreleases it; the log is held by reference and must outlive the
    // node.
    static Drawn* create(const std::string& name, Log& log)
    {
        Drawn* node = new Drawn(log);
        node->setName(name);
        node->autorelease();
        return node;
    }

    using Node::draw;
    // Logs the name and keeps the flags and transform it was called with. The using declaration
    // above keeps Node's other draw overloads visible, which the argument-free root->draw() relies
    // on.
    void draw(Renderer*, const Mat4& transform, uint32_t flags) override
    {
        _log.push_back(getName());
        lastFlags = flags;
        lastTransform = transform;
    }

    uint32_t lastFlags = 0;
    Mat4 lastTransform;

private:
    explicit Drawn(Log& log)
        : _log(log)
    {
    }
    Log& _log;
};

// Visits with a null renderer, the identity as the parent transform and the given parent flags.
void visitRoot(Node* root, uint32_t flags = 0)
{
    root->visit(nullptr, Mat4::IDENTITY, flags);
}

TEST(NodeVisit, ChildrenBelowZeroDrawBeforeTheParentTheRestAfterInZThenArrivalOrder)
{
    Log log;
    Drawn* parent = Drawn::create("parent", log);
    parent->addChild(Drawn::create("first 1", log), 1);
    parent->addChild(Drawn::create("-1", log), -1);
    parent->addChild(Drawn::create("second 1", log), 1);
    parent->addChild(Drawn::create("0", log), 0);

    visitRoot(parent);
    // z -1 draws before the parent, z 0 right after it, and the two z 1 children in the order they
    // were added.
    EXPECT_EQ(log, (Log { "-1", "parent", "0", "first 1", "second 1" }));

    log.clear();
    // Reordering to the same z gives first 1 a later arrival, so it now follows second 1.
    parent->reorderChild(parent->getChildByName("first 1"), 1);
    visitRoot(parent);
    EXPECT_EQ(log, (Log { "-1", "parent", "0", "second 1", "first 1" }));
}

TEST(NodeVisit, InvisibleNodeHidesItsSubtreeAndShowingItRebuildsTheModelView)
{
    Log log;
    Drawn* root = Drawn::create("root", log);
    Drawn* hidden = Drawn::create("hidden", log);
    Drawn* below = Drawn::create("below", log);
    root->addChild(hidden);
    hidden->addChild(below);
    hidden->setPosition(10.0f, 0.0f);
    // This first visit clears the dirty state before the hidden frame.
    visitRoot(root);
    log.clear();

    hidden->setVisible(false);
    visitRoot(root);
    EXPECT_EQ(log, (Log { "root" }));

    // An unchanged frame marks nothing; becoming visible marks the transform again.
    hidden->setVisible(true);
    visitRoot(root);
    // The log was not cleared after the hidden frame, so that frame's root comes first. Root's own
    // flags stay 0, while hidden is marked dirty on becoming visible.
    EXPECT_EQ(log, (Log { "root", "root", "hidden", "below" }));
    EXPECT_EQ(root->lastFlags, 0u);
    EXPECT_EQ(hidden->lastFlags, uint32_t(Node::FLAGS_TRANSFORM_DIRTY));
    // below's model view includes hidden's x offset of 10.
    EXPECT_FLOAT_EQ(below->lastTransform.m[12], 10.0f);
}

TEST(NodeVisit, UnchangedSubtreeKeepsItsFlagsClearAndChangesFlowDown)
{
    Log log;
    Drawn* root = Drawn::create("root", log);
    Drawn* child = Drawn::create("child", log);
    root->addChild(child);
    visitRoot(root);
    // The first visit after adding marks the transform dirty.
    EXPECT_EQ(child->lastFlags, uint32_t(Node::FLAGS_TRANSFORM_DIRTY));

    visitRoot(root);
    // A second visit with nothing changed passes no flags.
    EXPECT_EQ(child->lastFlags, 0u);

    // Setters that store the same value mark nothing.
    child->setPosition(0.0f, 0.0f);
    child->setScale(1.0f);
    child->setRotation(0.0f);
    child->setAnchorPoint(Vec2::ZERO);
    child->setContentSize(Size::ZERO);
    visitRoot(root);
    EXPECT_EQ(child->lastFlags, 0u);

    root->setPosition(5.0f, 6.0f);
    root->setContentSize(Size(2.0f, 2.0f));
    visitRoot(root);
    // Root's changes are passed down to child, which did not change itself.
    EXPECT_EQ(child->lastFlags, uint32_t(Node::FLAGS_TRANSFORM_DIRTY | Node::FLAGS_CONTENT_SIZE_DIRTY));
    // The child sits at root's origin, so its model view carries root's translation (5, 6).
    EXPECT_FLOAT_EQ(child->lastTransform.m[12], 5.0f);
    EXPECT_FLOAT_EQ(child->lastTransform.m[13], 6.0f);
    EXPECT_FLOAT_EQ(child->getModelViewTransform().m[12], 5.0f);
}

TEST(NodeVisit, NormalizedPositionFollowsTheParentsSize)
{
    Log log;
    Drawn* parent = Drawn::create("parent", log);
    Drawn* child = Drawn::create("child", log);
    parent->setContentSize(Size(200.0f, 100.0f));
    parent->addChild(child);
    child->setNormalizedPosition(Vec2(0.5f, 0.5f));
    visitRoot(parent);
    // Half of the parent's 200 x 100 content size gives (100, 50), resolved during the visit.
    EXPECT_TRUE(child->getPosition().equals(Vec2(100.0f, 50.0f)));
    EXPECT_FLOAT_EQ(child->lastTransform.m[12], 100.0f);

    parent->setContentSize(Size(400.0f, 100.0f));
    visitRoot(parent);
    // The same fraction is recomputed against the new width of 400.
    EXPECT_TRUE(child->getPosition().equals(Vec2(200.0f, 50.0f)));
    EXPECT_FLOAT_EQ(child->lastTransform.m[12], 200.0f);

    // A plain position takes over again.
    child->setPosition(1.0f, 1.0f);
    parent->setContentSize(Size(10.0f, 10.0f));
    visitRoot(parent);
    // After setPosition, a resize of the parent no longer moves the child.
    EXPECT_TRUE(child->getPosition().equals(Vec2(1.0f, 1.0f)));
}

TEST(NodeVisit, CameraMaskHidesOnlyTheNodesOwnDrawing)
{
    Log log;
    Drawn* parent = Drawn::create("parent", log);
    parent->addChild(Drawn::create("child", log));
    parent->setCameraMask(2);

    visitRoot(parent); // no camera being visited: everything draws
    EXPECT_EQ(log, (Log { "parent", "child" }));

    Camera* camera = Camera::create();
    Camera::visitingCamera = camera;
    log.clear();
    visitRoot(parent);
    // Now a camera is being visited: the parent's mask 2 does not match it, while the child keeps
    // its own mask and still draws.
    EXPECT_EQ(log, (Log { "child" }));
    // The camera pointer is static, so it is reset for the tests that follow.
    Camera::visitingCamera = nullptr;
}

TEST(NodeVisit, VisitLeavesTheDirectorsModelViewStackAsItFoundIt)
{
    Log log;
    Director* director = Director::getInstance();
    Drawn* root = Drawn::create("root", log);
    Drawn* child = Drawn::create("child", log);
    root->addChild(child);
    root->setPosition(3.0f, 4.0f);
    const Mat4 before = director->getMatrix(Director::MatrixStackType::MODELVIEW);
    // With no arguments, the visit starts from the top of the director's model-view stack and pops
    // what it pushes.
    root->visit();
    EXPECT_EQ(director->getMatrix(Director::MatrixStackType::MODELVIEW), before);
    EXPECT_EQ(root->lastFlags, uint32_t(Node::FLAGS_TRANSFORM_DIRTY));
    // Root draws with the stack top times its own local transform.
    const Mat4 expected = before * root->getNodeToParentTransform();
    EXPECT_EQ(root->lastTransform, expected);
    // The child's local transform is identity, so it draws with the same model view as root.
    EXPECT_EQ(child->lastTransform, expected);

    log.clear();
    // Drawing without arguments reuses the stored model view and reaches root alone.
    root->draw();
    EXPECT_EQ(log, (Log { "root" }));
    EXPECT_EQ(root->lastTransform, expected);
}

} // namespace
} // namespace kite
