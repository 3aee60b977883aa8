/*
 * Checks the conversions between a BaseData pose (position, skews, scales) and 2D affine or 4x4
 * matrices, the relative-pose operations built on them, and how a ColliderDetector moves contour
 * vertices by a transform. Each pose test builds a pose by hand, converts it one way and back, and
 * compares fields within float tolerances. The collider test takes one detector through inactive,
 * active and inactive again to show when its vertex list is recomputed.
 */
#include "kite/editor/TransformHelper.h"
#include "kite/editor/ColliderDetector.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace kite;
using namespace kite::editor;

namespace {

TEST(TransformHelperTest, APlainPoseIsATranslationBothWays)
{
    BaseData pose;
    pose.x = 5;
    pose.y = 7;
    AffineTransform matrix;
    TransformHelper::nodeToMatrix(pose, matrix);
    // With only x and y set, the linear part stays the identity, so only the last two slots carry
    // the translation 5 and 7.
    EXPECT_EQ(matrix, (AffineTransform { 1, 0, 0, 1, 5, 7 }));

    BaseData back;
    // The skews are seeded with 3 so the checks below prove matrixToNode overwrites them instead
    // of leaving them.
    back.skewX = back.skewY = 3;
    TransformHelper::matrixToNode(matrix, back);
    EXPECT_FLOAT_EQ(back.skewX, 0);
    EXPECT_FLOAT_EQ(back.skewY, 0);
    EXPECT_FLOAT_EQ(back.scaleX, 1);
    EXPECT_FLOAT_EQ(back.scaleY, 1);
    EXPECT_FLOAT_EQ(back.x, 5);
    EXPECT_FLOAT_EQ(back.y, 7);
}

TEST(TransformHelperTest, RotationsAndSkewsSurviveTheRoundTrip)
{
    for (float angle : { -1.2f, -0.3f, 0.0f, 0.7f, 1.5f }) {
        SCOPED_TRACE(angle);
        BaseData pose;
        // Equal and opposite skews are the rotation case; the skewed pose after the loop takes the
        // other branch.
        pose.skewX = angle;
        pose.skewY = -angle;
        pose.scaleX = 2;
        pose.scaleY = 0.5f;
        Mat4 matrix;
        TransformHelper::nodeToMat4(pose, matrix);
        EXPECT_FLOAT_EQ(matrix.m[10], 1) << "the rest of the 4x4 matrix is the identity";
        BaseData back;
        TransformHelper::mat4ToNode(matrix, back);
        EXPECT_NEAR(back.skewX, angle, 1e-5);
        EXPECT_NEAR(back.skewY, -angle, 1e-5);
        EXPECT_NEAR(back.scaleX, 2, 1e-5);
        EXPECT_NEAR(back.scaleY, 0.5f, 1e-5);
    }
    BaseData skewed;  // not a rotation: the skew branch
    skewed.skewX = 0.2f;
    skewed.skewY = 0.5f;
    AffineTransform matrix;
    TransformHelper::nodeToMatrix(skewed, matrix);
    // With unit scales, b takes the sine of skewY (0.5) and c the sine of skewX (0.2).
    EXPECT_FLOAT_EQ(matrix.b, std::sin(0.5f));
    EXPECT_FLOAT_EQ(matrix.c, std::sin(0.2f));
}

TEST(TransformHelperTest, APoseRelativeToItselfIsTheIdentity)
{
    BaseData parent;
    parent.x = 30;
    parent.y = -4;
    parent.skewX = 0.4f;
    parent.skewY = -0.4f;
    parent.scaleX = 3;
    BaseData pose;
    // Copying the parent makes the pose equal to it, so expressing it relative to that parent must
    // give zero offset and skew and unit scales.
    pose.copy(&parent);
    TransformHelper::transformFromParent(pose, parent);
    EXPECT_NEAR(pose.x, 0, 1e-4);
    EXPECT_NEAR(pose.y, 0, 1e-4);
    EXPECT_NEAR(pose.skewX, 0, 1e-5);
    EXPECT_NEAR(pose.skewY, 0, 1e-5);
    EXPECT_NEAR(pose.scaleX, 1, 1e-5);
    EXPECT_NEAR(pose.scaleY, 1, 1e-5);

    // nodeConcat brings x back to 30 and turns scaleX 1 into 4, which is 1 + 3, so scales combine
    // by adding; nodeSub takes the 3 off again.
    TransformHelper::nodeConcat(pose, parent);
    EXPECT_NEAR(pose.x, 30, 1e-4);
    EXPECT_NEAR(pose.scaleX, 4, 1e-5);
    TransformHelper::nodeSub(pose, parent);
    EXPECT_NEAR(pose.scaleX, 1, 1e-5);
}

TEST(TransformHelperTest, CollidersFollowTheirTransformOnlyWhileActive)
{
    auto* contour = new ContourData();
    contour->addVertex(Vec2(1, 0));
    contour->addVertex(Vec2(0, 2));
    ColliderDetector* detector = ColliderDetector::create(nullptr);
    detector->retain();
    detector->addContourData(contour);
    // The test gives up its own reference once the detector has the contour.
    contour->release();
    ASSERT_EQ(detector->getColliderBodyList().size(), 1);
    const ColliderBody* body = detector->getColliderBodyList().at(0);
    // Before any transform, the calculated list holds one zero point per added vertex.
    EXPECT_EQ(body->getCalculatedVertexList(), (std::vector<Vec2> { Vec2(), Vec2() }));

    Mat4 moved;
    // m[12] acts as the x translation, so vertex (1, 0) should become (11, 0) and (0, 2) should
    // become (10, 2).
    moved.m[12] = 10;
    detector->updateTransform(moved);
    EXPECT_EQ(body->getCalculatedVertexList()[0], Vec2()) << "inactive: nothing is computed";

    detector->setActive(true);
    detector->updateTransform(moved);
    EXPECT_EQ(body->getCalculatedVertexList()[0], Vec2(11, 0));
    EXPECT_EQ(body->getCalculatedVertexList()[1], Vec2(10, 2));

    detector->setActive(false);
    // A move to 50 while inactive must not touch the points computed at 10.
    moved.m[12] = 50;
    detector->updateTransform(moved);
    EXPECT_EQ(body->getCalculatedVertexList()[0], Vec2(11, 0)) << "an inactive detector keeps its last points";
    detector->release();
}

}  // namespace
