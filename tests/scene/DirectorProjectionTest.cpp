/*
 * Tests the director's three matrix stacks and its projections, using a test view of 800 × 480
 * pixels that shows a 400 × 240 design area. The stack tests check that a push copies the top,
 * that a pop restores it and never removes the last matrix, and that an unknown stack type only
 * reads MODELVIEW. The projection tests attach the view and compare the stacks with matrices built
 * directly from Mat4. toDevice then sends window corners through GLToClipTransform to check where
 * they land on screen. convertToGL is checked for the flip from view coordinates to GL coordinates
 * under each projection.
 */
#include "kite/core/math/Mat4.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/GLView.h"
#include "tests/support/DirectorTestSupport.h"

#include <GLES2/gl2.h>
#include <array>
#include <gtest/gtest.h>

using namespace kite;
using kite::test::DirectorTest;
using kite::test::TestGLView;
using Type = Director::MatrixStackType;

namespace {

Mat4 translation(float x, float y, float z)
{
    Mat4 matrix;
    matrix.translate(x, y, z);
    return matrix;
}

// Where a GL point of the z = 0 plane lands in normalised device coordinates.
Vec2 toDevice(const Mat4& clipTransform, float x, float y)
{
    Vec4 clip;
    // z = 0 and w = 1 make the vector a point on the window plane; dividing by w does the
    // perspective divide, which is 1 under the 2D projection.
    clipTransform.transformVector(Vec4(x, y, 0.0f, 1.0f), &clip);
    return Vec2(clip.x / clip.w, clip.y / clip.w);
}

class DirectorProjectionTest : public DirectorTest {
protected:
    // An 800 x 480 frame showing a 400 x 240 design area (two pixels a point).
    void attachView()
    {
        view = TestGLView::create(800.0f, 480.0f);
        // EXACT_FIT stretches the 400 × 240 design area over the 800 × 480 frame, two pixels per
        // point on each axis.
        view->setDesignResolutionSize(400.0f, 240.0f, ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(view);
    }

    Mat4 clipTransform() const
    {
        Mat4 transform;
        // Fills the matrix that toDevice uses to map GL points to clip space.
        director->GLToClipTransform(&transform);
        return transform;
    }

    TestGLView* view = nullptr;
};

TEST_F(DirectorProjectionTest, StacksPushCopiesPopRestoresAndUnknownTypesDoNothing)
{
    const Mat4 moved = translation(5.0f, 6.0f, 7.0f);
    // Each type works on its own stack. It loads moved, pushes a copy, changes the top and pops
    // back to moved, so all three end holding moved.
    for (Type type : { Type::MODELVIEW, Type::PROJECTION, Type::TEXTURE }) {
        SCOPED_TRACE(static_cast<int>(type));
        director->loadMatrix(type, moved);
        director->pushMatrix(type);
        EXPECT_EQ(director->getMatrix(type), moved) << "a push copies the top";
        director->multiplyMatrix(type, translation(1.0f, 0.0f, 0.0f));
        // Multiplying by a translation of 1 on x adds to the top: (5,6,7) becomes (6,6,7).
        EXPECT_EQ(director->getMatrix(type), translation(6.0f, 6.0f, 7.0f));
        director->loadIdentityMatrix(type);
        EXPECT_EQ(director->getMatrix(type), Mat4::IDENTITY);
        director->popMatrix(type);
        EXPECT_EQ(director->getMatrix(type), moved);
    }

    director->loadMatrix(Type::MODELVIEW, translation(1.0f, 2.0f, 3.0f));
    // 7 is none of the three types. Reads fall back to MODELVIEW and every write below is ignored,
    // so the stacks keep MODELVIEW's (1,2,3) and the loop's moved on the other two.
    const auto unknown = static_cast<Type>(7);
    EXPECT_EQ(director->getMatrix(unknown), translation(1.0f, 2.0f, 3.0f)) << "any other type reads MODELVIEW";
    director->loadMatrix(unknown, moved);
    director->multiplyMatrix(unknown, moved);
    director->loadIdentityMatrix(unknown);
    director->pushMatrix(unknown);
    director->popMatrix(unknown);
    EXPECT_EQ(director->getMatrix(Type::MODELVIEW), translation(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(director->getMatrix(Type::PROJECTION), moved);
    EXPECT_EQ(director->getMatrix(Type::TEXTURE), moved);
}

TEST_F(DirectorProjectionTest, ModelViewPushedByReferenceActsAsAPushAndALoad)
{
    const Mat4 below = translation(1.0f, 0.0f, 0.0f);
    director->loadMatrix(Type::MODELVIEW, below);
    Mat4 outer = translation(2.0f, 0.0f, 0.0f);
    // Pushes a copy of outer as the new top, with below still beneath it.
    director->pushModelView(outer);
    EXPECT_EQ(director->getMatrix(Type::MODELVIEW), outer);

    // Pushes under it (a node drawing its children) see it and give it back as it was.
    const Mat4 inner = translation(3.0f, 0.0f, 0.0f);
    director->pushModelView(inner);
    EXPECT_EQ(director->getMatrix(Type::MODELVIEW), inner);
    director->popMatrix(Type::MODELVIEW);
    EXPECT_EQ(director->getMatrix(Type::MODELVIEW), outer);
    // A plain push copies outer's translation of 2; multiplying by inner adds 3, giving 5, and the
    // pop drops it.
    director->pushMatrix(Type::MODELVIEW);
    director->multiplyMatrix(Type::MODELVIEW, inner);
    EXPECT_EQ(director->getMatrix(Type::MODELVIEW), translation(5.0f, 0.0f, 0.0f));
    director->popMatrix(Type::MODELVIEW);
    EXPECT_EQ(director->getMatrix(Type::MODELVIEW), outer);

    // Changing the top changes the stack's copy, not the matrix it was pushed from.
    director->loadIdentityMatrix(Type::MODELVIEW);
    EXPECT_EQ(director->getMatrix(Type::MODELVIEW), Mat4::IDENTITY);
    EXPECT_EQ(outer, translation(2.0f, 0.0f, 0.0f));
    // This pop removes outer's entry and goes back to below.
    director->popMatrix(Type::MODELVIEW);
    EXPECT_EQ(director->getMatrix(Type::MODELVIEW), below);

    // Popped without any change in between: the stack is as it was.
    director->pushModelView(outer);
    director->popMatrix(Type::MODELVIEW);
    EXPECT_EQ(director->getMatrix(Type::MODELVIEW), below);
    // Only below is left, so this pop keeps it.
    director->popMatrix(Type::MODELVIEW);
    EXPECT_EQ(director->getMatrix(Type::MODELVIEW), below) << "the last matrix stays";
}

TEST_F(DirectorProjectionTest, PoppingTheLastMatrixKeepsIt)
{
    // With a single matrix on the stack, popping any number of times changes nothing.
    director->loadMatrix(Type::PROJECTION, translation(3.0f, 0.0f, 0.0f));
    director->popMatrix(Type::PROJECTION);
    director->popMatrix(Type::PROJECTION);
    EXPECT_EQ(director->getMatrix(Type::PROJECTION), translation(3.0f, 0.0f, 0.0f));

    director->pushMatrix(Type::PROJECTION);
    // The reset drops the extra push and leaves a single identity on each stack.
    director->resetMatrixStack();
    EXPECT_EQ(director->getMatrix(Type::PROJECTION), Mat4::IDENTITY);
    director->popMatrix(Type::PROJECTION);
    EXPECT_EQ(director->getMatrix(Type::PROJECTION), Mat4::IDENTITY) << "a reset leaves one identity per stack";
}

TEST_F(DirectorProjectionTest, AttachingAViewTakesItsDesignSizeAndSetsTheGLDefaults)
{
    // Before a view is attached, the visible size and origin are zero, convertToGL returns zero
    // and the dispatcher is off.
    EXPECT_EQ(director->getVisibleSize(), Size::ZERO);
    EXPECT_EQ(director->getVisibleOrigin(), Vec2::ZERO);
    EXPECT_EQ(director->convertToGL(Vec2(10.0f, 10.0f)), Vec2::ZERO) << "nothing to convert against";
    EXPECT_FALSE(director->getEventDispatcher()->isEnabled());

    // The depth test and a green clear colour are set first, so resetting them on attach can be
    // seen: depth test off, black clear colour.
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    attachView();

    EXPECT_EQ(director->getOpenGLView(), view);
    EXPECT_EQ(director->getWinSize(), Size(400.0f, 240.0f));
    EXPECT_EQ(director->getWinSizeInPixels(), Size(400.0f, 240.0f)) << "content scale factor 1";
    EXPECT_EQ(director->getVisibleSize(), Size(400.0f, 240.0f));
    EXPECT_TRUE(director->getEventDispatcher()->isEnabled());
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    std::array<GLfloat, 4> clearColour {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour.data());
    EXPECT_EQ(clearColour, (std::array<GLfloat, 4> { 0.0f, 0.0f, 0.0f, 1.0f }));
    std::array<GLint, 4> viewport {};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    // The viewport covers the 400 × 240 design area at the view's scale of 2: 800 × 480.
    EXPECT_EQ(viewport, (std::array<GLint, 4> { 0, 0, 800, 480 })) << "the window in points, through the view's scale";

    const int referencesBefore = static_cast<int>(view->getReferenceCount());
    // Attaching the same view again takes no extra reference.
    director->setOpenGLView(view);
    EXPECT_EQ(static_cast<int>(view->getReferenceCount()), referencesBefore) << "the same view again: nothing";
}

TEST_F(DirectorProjectionTest, TwoDimensionalProjectionIsTheWindowBoxWithOnePointPerUnit)
{
    attachView();
    // A translated model-view is loaded first, to show that setting the projection resets it to
    // identity.
    director->loadMatrix(Type::MODELVIEW, translation(9.0f, 9.0f, 9.0f));
    director->setProjection(Director::Projection::_2D);
    EXPECT_EQ(director->getProjection(), Director::Projection::_2D);

    Mat4 orthographic;
    // The 2D projection is an orthographic box over the 400 × 240 window, with depth from −1024 to
    // 1024.
    Mat4::createOrthographicOffCenter(0.0f, 400.0f, 0.0f, 240.0f, -1024.0f, 1024.0f, &orthographic);
    EXPECT_EQ(director->getMatrix(Type::PROJECTION), orthographic);
    EXPECT_EQ(director->getMatrix(Type::MODELVIEW), Mat4::IDENTITY);

    // Through that box the corners (0,0) and (400,240) land on (−1,−1) and (1,1).
    const Vec2 bottomLeft = toDevice(clipTransform(), 0.0f, 0.0f);
    const Vec2 topRight = toDevice(clipTransform(), 400.0f, 240.0f);
    EXPECT_FLOAT_EQ(bottomLeft.x, -1.0f);
    EXPECT_FLOAT_EQ(bottomLeft.y, -1.0f);
    EXPECT_FLOAT_EQ(topRight.x, 1.0f);
    EXPECT_FLOAT_EQ(topRight.y, 1.0f);

    // y is flipped against the 240-point height: 240 − 40 = 200, while x stays at 100.
    const Vec2 glPoint = director->convertToGL(Vec2(100.0f, 40.0f));
    EXPECT_NEAR(glPoint.x, 100.0f, 1e-3f);
    EXPECT_NEAR(glPoint.y, 200.0f, 1e-3f) << "view y runs down from the top";
}

TEST_F(DirectorProjectionTest, ThreeDimensionalProjectionShowsTheWindowOnTheZeroPlane)
{
    attachView();
    director->setProjection(Director::Projection::_3D);
    // The eye distance is the height divided by 1.1566: 240 / 1.1566 ≈ 207.5.
    EXPECT_FLOAT_EQ(director->getZEye(), 240.0f / 1.1566f);

    const float zeye = director->getZEye();
    Mat4 expected;
    // A 60° vertical view with the window's aspect, a near plane at 10 and a far plane 120 beyond
    // the z = 0 plane. The eye sits above the window centre (200,120) and looks straight down.
    Mat4::createPerspective(60.0f, 400.0f / 240.0f, 10.0f, zeye + 120.0f, &expected);
    Mat4 lookAt;
    Mat4::createLookAt(Vec3(200.0f, 120.0f, zeye), Vec3(200.0f, 120.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f), &lookAt);
    // The projection stack holds perspective × look-at, and the model-view is reset to identity.
    expected.multiply(lookAt);
    EXPECT_EQ(director->getMatrix(Type::PROJECTION), expected);
    EXPECT_EQ(director->getMatrix(Type::MODELVIEW), Mat4::IDENTITY);

    // 1.1566 rounds tan(30°) up slightly: the corners land within a fraction of a percent of the edges.
    const Vec2 centre = toDevice(clipTransform(), 200.0f, 120.0f);
    // At an eye distance of 207.5 the visible half-height is 207.5 × tan 30° ≈ 119.8, so y = 240,
    // which is 120 from the centre, lands at about 1.0016.
    const Vec2 topRight = toDevice(clipTransform(), 400.0f, 240.0f);
    EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
    EXPECT_NEAR(topRight.x, 1.0f, 0.005f);
    EXPECT_NEAR(topRight.y, 1.0f, 0.005f);

    // The same slight overshoot: 0.16 % of the distance from the centre.
    const Vec2 glPoint = director->convertToGL(Vec2(100.0f, 40.0f));
    // The 0.16 % drift is 100 × 0.0016 ≈ 0.16 on x and 80 × 0.0016 ≈ 0.13 on y, both inside the
    // 0.2 tolerance.
    EXPECT_NEAR(glPoint.x, 100.0f, 0.2f);
    EXPECT_NEAR(glPoint.y, 200.0f, 0.2f);
}

TEST_F(DirectorProjectionTest, CustomProjectionLeavesTheMatricesAndStillAnnouncesTheChange)
{
    attachView();
    director->setProjection(Director::Projection::_2D);
    const Mat4 projection = translation(1.0f, 2.0f, 3.0f);
    director->loadMatrix(Type::PROJECTION, projection);
    int announcements = 0;
    director->getEventDispatcher()->addCustomEventListener(
        Director::EVENT_PROJECTION_CHANGED, [&announcements](EventCustom*) { ++announcements; });

    // CUSTOM leaves the loaded projection matrix as it is, yet still fires the projection-changed
    // event once.
    director->setProjection(Director::Projection::CUSTOM);
    EXPECT_EQ(director->getProjection(), Director::Projection::CUSTOM);
    EXPECT_EQ(director->getMatrix(Type::PROJECTION), projection);
    EXPECT_EQ(announcements, 1);
}

TEST_F(DirectorProjectionTest, TheDefaultProjectionIsThreeDimensional)
{
    EXPECT_EQ(director->getProjection(), Director::Projection::_3D) << "the configuration's default";
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 1.0f);
}

} // namespace
