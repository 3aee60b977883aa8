/*
 * Pins down how a Node turns position, anchor, scale, rotation, skew, 3D rotation and an
 * additional matrix into its node-to-parent Mat4. It also checks how that matrix's inverse gives
 * parent-to-node results, and how the product over the ancestors gives world transforms and the
 * bounding box. Most checks send a point through toParent and compare it within kTolerance, or
 * read the translation from m[12] and m[13] of the matrix.
 */
#include "kite/scene/Node.h"

#include <gtest/gtest.h>

namespace kite {
namespace {

// Absolute slack for the sine and cosine rounding that turned results carry.
constexpr float kTolerance = 1e-4f;

// Maps a point given in the node's own space into its parent's space.
Vec2 toParent(const Node* node, const Vec2& point)
{
    return PointApplyTransform(point, node->getNodeToParentTransform());
}

// Evaluates actual once into a local, then checks each coordinate within kTolerance; the do-while
// lets the macro stand as a single statement.
#define EXPECT_POINT(expectedX, expectedY, actual)                                                                     \
    do {                                                                                                               \
        const Vec2 point_ = (actual);                                                                                  \
        EXPECT_NEAR(point_.x, (expectedX), kTolerance);                                                                \
        EXPECT_NEAR(point_.y, (expectedY), kTolerance);                                                                \
    } while (0)

// One anchor case: the uniform scale, whether the anchor is ignored for positioning, and the
// translation expected in the matrix.
struct AnchorCase {
    float scale;
    bool ignoreAnchor;
    Vec2 translation;
};

TEST(NodeTransform, AnchorIsSubtractedScaledUnlessIgnored)
{
    // Position (100, 50) with the anchor at (20, 10) in points. A kept anchor at scale 2 gives 100
    // - 20 * 2 = 60 and 50 - 10 * 2 = 30, scale 1 gives 80 and 40, and an ignored anchor at scale
    // 1 leaves the position itself.
    const AnchorCase cases[] = {
        { 2.0f, false, Vec2(60.0f, 30.0f) },
        { 1.0f, false, Vec2(80.0f, 40.0f) },
        { 1.0f, true, Vec2(100.0f, 50.0f) },
        // Ignoring the anchor places the corner, but the node still scales around its anchor.
        { 2.0f, true, Vec2(80.0f, 40.0f) },
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " ignore " << c.ignoreAnchor);
        Node* node = Node::create();
        node->setPosition(100.0f, 50.0f);
        node->setContentSize(Size(40.0f, 20.0f));
        node->setAnchorPoint(Vec2(0.5f, 0.5f));
        node->setScale(c.scale);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        const Mat4& m = node->getNodeToParentTransform();
        // m[12] and m[13] hold the x and y translation; with no rotation m[0] is the x scale.
        EXPECT_FLOAT_EQ(m.m[12], c.translation.x);
        EXPECT_FLOAT_EQ(m.m[13], c.translation.y);
        EXPECT_FLOAT_EQ(m.m[0], c.scale);
    }
}

TEST(NodeTransform, RotationIsClockwiseAroundTheAnchor)
{
    Node* node = Node::create();
    // Clockwise: the x axis (1, 0) ends on (0, -1) in the parent.
    node->setRotation(90.0f);
    EXPECT_POINT(0.0f, -1.0f, toParent(node, Vec2(1.0f, 0.0f)));
    // A plain rotation sets both rotation skews to the same angle.
    EXPECT_FLOAT_EQ(node->getRotationSkewY(), 90.0f);

    node->setContentSize(Size(40.0f, 20.0f));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100.0f, 50.0f);
    node->setScale(2.0f, 3.0f);
    // The anchor (20, 10) in points lands on the position, whatever the scale and the turn.
    EXPECT_POINT(100.0f, 50.0f, toParent(node, Vec2(20.0f, 10.0f)));
    // One unit right of the anchor: 2 units down the screen after scale and the clockwise turn.
    EXPECT_POINT(100.0f, 48.0f, toParent(node, Vec2(21.0f, 10.0f)));

    // The two rotation skews turn the axes separately.
    Node* skewed = Node::create();
    // Only the y axis turns: (0, 1) swings onto (1, 0), while (1, 0) stays where a rotationSkewY
    // of 0 leaves it.
    skewed->setRotationSkewX(90.0f);
    EXPECT_POINT(1.0f, 0.0f, toParent(skewed, Vec2(1.0f, 0.0f)));
    EXPECT_POINT(1.0f, 0.0f, toParent(skewed, Vec2(0.0f, 1.0f)));
}

TEST(NodeTransform, SkewShearsAroundTheAnchor)
{
    Node* node = Node::create();
    node->setSkewX(45.0f);
    // Shear along x by tan 45 = 1 times y: (0, 1) moves to (1, 1), while points on the x axis stay
    // put.
    EXPECT_POINT(1.0f, 1.0f, toParent(node, Vec2(0.0f, 1.0f)));
    EXPECT_POINT(1.0f, 0.0f, toParent(node, Vec2(1.0f, 0.0f)));

    Node* anchored = Node::create();
    anchored->setContentSize(Size(40.0f, 20.0f));
    anchored->setAnchorPoint(Vec2(0.5f, 0.5f));
    anchored->setPosition(100.0f, 50.0f);
    anchored->setSkewY(45.0f);
    anchored->setScale(2.0f);
    EXPECT_POINT(100.0f, 50.0f, toParent(anchored, Vec2(20.0f, 10.0f)));
    // One unit right of the anchor: scale 2 gives (2, 0), the y skew adds tan 45 * 2 = 2 to y, and
    // the position adds (100, 50).
    EXPECT_POINT(102.0f, 52.0f, toParent(anchored, Vec2(21.0f, 10.0f)));
}

TEST(NodeTransform, TiltTurnsAroundTheAnchorAndAdditionalComesLast)
{
    Node* node = Node::create();
    node->setContentSize(Size(40.0f, 20.0f));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100.0f, 50.0f);
    // A half turn about the y axis flips the x direction, while the anchor still maps to the
    // position.
    node->setRotation3D(Vec3(0.0f, 180.0f, 0.0f));
    EXPECT_POINT(100.0f, 50.0f, toParent(node, Vec2(20.0f, 10.0f)));
    EXPECT_POINT(99.0f, 50.0f, toParent(node, Vec2(21.0f, 10.0f))); // mirrored in X

    Node* plain = Node::create();
    plain->setPosition(10.0f, 0.0f);
    // Only the x and y diagonal entries are set; the expected points rely on every other entry
    // being identity.
    Mat4 doubling;
    doubling.m[0] = doubling.m[5] = 2.0f;
    plain->setAdditionalTransform(&doubling);
    // The extra matrix acts on the point before the translation: (1, 1) doubles to (2, 2), then
    // the position adds 10. Applied after the translation it would give (22, 2).
    EXPECT_POINT(12.0f, 2.0f, toParent(plain, Vec2(1.0f, 1.0f)));
    plain->setAdditionalTransform(nullptr);
    // Clearing it leaves the bare translation: (1, 1) + (10, 0).
    EXPECT_POINT(11.0f, 1.0f, toParent(plain, Vec2(1.0f, 1.0f)));
}

TEST(NodeTransform, InverseFollowsTheCurrentLocalTransform)
{
    Node* node = Node::create();
    node->setPosition(10.0f, 20.0f);
    // The inverse of a pure translation by (10, 20) sends the origin to (-10, -20).
    EXPECT_POINT(-10.0f, -20.0f, PointApplyTransform(Vec2::ZERO, node->getParentToNodeTransform()));

    // Moved without anyone asking for the local transform in between.
    node->setPosition(30.0f, 40.0f);
    EXPECT_POINT(-30.0f, -40.0f, PointApplyTransform(Vec2::ZERO, node->getParentToNodeTransform()));

    // A matrix set directly stands, and its inverse is used.
    Mat4 set;
    // Only the x translation of 5 is put into the default matrix.
    set.m[12] = 5.0f;
    node->setNodeToParentTransform(set);
    // The inverse of the directly set matrix is used, not one rebuilt from the earlier position
    // (30, 40).
    EXPECT_POINT(-5.0f, 0.0f, PointApplyTransform(Vec2::ZERO, node->getParentToNodeTransform()));
    EXPECT_FLOAT_EQ(node->getNodeToParentTransform().m[12], 5.0f);
    const AffineTransform inverse = node->getParentToNodeAffineTransform();
    EXPECT_FLOAT_EQ(inverse.tx, -5.0f);

    // A later setter replaces the set matrix; with the default anchor and scale used here, the
    // translation equals the new x of 1.
    node->setPosition(1.0f, 2.0f);
    EXPECT_FLOAT_EQ(node->getNodeToParentTransform().m[12], 1.0f);
}

TEST(NodeTransform, WorldTransformsChainTheAncestors)
{
    Node* root = Node::create();
    Node* parent = Node::create();
    Node* child = Node::create();
    root->addChild(parent);
    parent->addChild(child);
    root->setPosition(1.0f, 1.0f);
    parent->setPosition(10.0f, 20.0f);
    parent->setScale(2.0f);
    parent->setRotation(90.0f);
    child->setPosition(5.0f, 0.0f);

    // child (0,0) -> parent (5,0) -> scaled and turned (0,-10) -> (10,10) -> root (11,11).
    EXPECT_POINT(11.0f, 11.0f, child->convertToWorldSpace(Vec2::ZERO));
    // The inverse chain takes world (11, 11) back to the child's origin.
    EXPECT_POINT(0.0f, 0.0f, child->convertToNodeSpace(Vec2(11.0f, 11.0f)));
    // A round trip through world space returns the starting point.
    EXPECT_POINT(3.0f, 4.0f, child->convertToNodeSpace(child->convertToWorldSpace(Vec2(3.0f, 4.0f))));

    const AffineTransform affine = child->getNodeToWorldAffineTransform();
    const Vec2 viaAffine = PointApplyAffineTransform(Vec2(3.0f, 4.0f), affine);
    // The affine form and the Mat4 form agree on the same point.
    EXPECT_POINT(viaAffine.x, viaAffine.y, child->convertToWorldSpace(Vec2(3.0f, 4.0f)));
    EXPECT_POINT(3.0f, 4.0f, PointApplyAffineTransform(viaAffine, child->getWorldToNodeAffineTransform()));
    // The Mat4 forms of the world chain and its inverse give the same results as the conversions
    // above.
    EXPECT_POINT(11.0f, 11.0f, PointApplyTransform(Vec2::ZERO, child->getNodeToWorldTransform()));
    EXPECT_POINT(0.0f, 0.0f, PointApplyTransform(Vec2(11.0f, 11.0f), child->getWorldToNodeTransform()));
}

TEST(NodeTransform, BoundingBoxIsTheContentInTheParentsSpace)
{
    Node* node = Node::create();
    node->setPosition(100.0f, 50.0f);
    node->setContentSize(Size(40.0f, 20.0f));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setScale(2.0f);
    const Rect box = node->getBoundingBox();
    // Scale 2 makes the 40 x 20 content 80 x 40, centred on (100, 50), so its corner sits at (60,
    // 30).
    EXPECT_TRUE(box.equals(Rect(60.0f, 30.0f, 80.0f, 40.0f)));

    node->setRotation(90.0f);
    const Rect turned = node->getBoundingBox();
    EXPECT_NEAR(turned.size.width, 40.0f, kTolerance);
    EXPECT_NEAR(turned.size.height, 80.0f, kTolerance);
    // Turned a quarter, the 80 x 40 box stands as 40 x 80 around (100, 50), which puts its corner
    // at (80, 10).
    EXPECT_NEAR(turned.origin.x, 80.0f, kTolerance);
    EXPECT_NEAR(turned.origin.y, 10.0f, kTolerance);
}

TEST(NodeTransform, GeometryAccessorsAndZPosition)
{
    Node* node = Node::create();
    node->setPosition3D(Vec3(1.0f, 2.0f, 5.0f));
    EXPECT_FLOAT_EQ(node->getPositionZ(), 5.0f);
    // Setting z also sets the global z order to the same value.
    EXPECT_FLOAT_EQ(node->getGlobalZOrder(), 5.0f);
    // m[14] holds the z translation.
    EXPECT_FLOAT_EQ(node->getNodeToParentTransform().m[14], 5.0f);
    float x = 0.0f, y = 0.0f;
    node->getPosition(&x, &y);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 2.0f);

    node->setPositionX(7.0f);
    node->setPositionY(8.0f);
    EXPECT_TRUE(node->getPosition().equals(Vec2(7.0f, 8.0f)));

    node->setContentSize(Size(10.0f, 30.0f));
    node->setAnchorPoint(Vec2(0.2f, 0.5f));
    // The anchor in points is the content size times the anchor: (10 * 0.2, 30 * 0.5) = (2, 15).
    EXPECT_TRUE(node->getAnchorPointInPoints().equals(Vec2(2.0f, 15.0f)));
    node->setContentSize(Size(20.0f, 10.0f));
    // The anchor is kept as a fraction, so a new size rescales it: (20 * 0.2, 10 * 0.5) = (4, 5).
    EXPECT_TRUE(node->getAnchorPointInPoints().equals(Vec2(4.0f, 5.0f)));

    node->setRotation3D(Vec3(10.0f, 20.0f, 30.0f));
    const Vec3 rotation = node->getRotation3D();
    EXPECT_FLOAT_EQ(rotation.x, 10.0f);
    EXPECT_FLOAT_EQ(rotation.y, 20.0f);
    EXPECT_FLOAT_EQ(rotation.z, 30.0f);
    // The z part of a 3D rotation is what the 2D rotation skew reports.
    EXPECT_FLOAT_EQ(node->getRotationSkewY(), 30.0f);
}

} // namespace
} // namespace kite
