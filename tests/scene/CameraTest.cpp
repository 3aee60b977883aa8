/*
 * Tests that a Camera built while the Director holds a 2D or 3D projection copies that projection.
 * It also checks that the camera's view and view-projection matrices follow its world transform,
 * parents included, and that lookAt turns it toward a target. Finally it checks that a Scene lists
 * the camera while it is attached and drops it once it is moved, removed or destroyed. The fixture
 * gives every test an 800 by 480 view, and the expected centres, aspect ratio and sizes below come
 * from those two numbers.
 */
#include "kite/scene/Camera.h"

#include "kite/core/math/Mat4.h"
#include "kite/scene/Director.h"
#include "kite/scene/Scene.h"
#include "tests/support/DirectorTestSupport.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace kite;
using kite::test::DirectorTest;
using kite::test::TestGLView;

namespace {

// tolerance is relative for elements larger than 1.
void expectNear(const Mat4& actual, const Mat4& expected, float tolerance)
{
    // Each of the 16 elements may differ by tolerance times the larger of 1 and its expected
    // magnitude. With 1e-5, an expected 1000 may be off by 0.01, while an expected 0.5 may be off
    // by only 1e-5.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance * std::max(1.0f, std::fabs(expected.m[i])))
            << "element " << i;
}

// Unlike the matrix version, this tolerance is absolute on each coordinate.
void expectNear(const Vec3& actual, const Vec3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        director->setOpenGLView(TestGLView::create(800.0f, 480.0f));
    }
};

TEST_F(CameraTest, DefaultCameraReproducesTheDirectorsThreeDimensionalProjection)
{
    director->setProjection(Director::Projection::_3D);
    Camera* camera = Camera::create();
    const float zeye = director->getZEye();

    // The 3D default camera sits over the middle of the view at the Director's eye distance: half
    // of 800 is 400 and half of 480 is 240.
    expectNear(camera->getPosition3D(), Vec3(400.0f, 240.0f, zeye), 1e-4f);
    expectNear(camera->getRotation3D(), Vec3(0.0f, 0.0f, 0.0f), 1e-4f); // looking straight down -z
    EXPECT_FLOAT_EQ(camera->getFieldOfView(), 60.0f);
    EXPECT_FLOAT_EQ(camera->getAspectRatio(), 800.0f / 480.0f);
    EXPECT_FLOAT_EQ(camera->getNearPlane(), 10.0f);
    // The far plane reaches 240, half the view height, beyond the eye distance.
    EXPECT_FLOAT_EQ(camera->getFarPlane(), zeye + 240.0f);
    expectNear(camera->getViewProjectionMatrix(), director->getMatrix(Director::MatrixStackType::PROJECTION), 1e-5f);
}

TEST_F(CameraTest, DefaultCameraReproducesTheDirectorsTwoDimensionalProjection)
{
    director->setProjection(Director::Projection::_2D);
    Camera* camera = Camera::create();

    Mat4 orthographic;
    // In 2D the projection spans the view in points, 0 to 800 by 0 to 480, with depth from -1024
    // to 1024, and the zooms equal the view size.
    Mat4::createOrthographicOffCenter(0.0f, 800.0f, 0.0f, 480.0f, -1024.0f, 1024.0f, &orthographic);
    EXPECT_EQ(camera->getProjectionMatrix(), orthographic);
    EXPECT_EQ(camera->getPosition3D(), Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(camera->getZoomX(), 800.0f);
    EXPECT_FLOAT_EQ(camera->getZoomY(), 480.0f);
    EXPECT_EQ(camera->getViewProjectionMatrix(), director->getMatrix(Director::MatrixStackType::PROJECTION));
}

TEST_F(CameraTest, CustomProjectionLeavesTheCameraAsItWas)
{
    director->setProjection(Director::Projection::_2D);
    Camera* camera = Camera::create();
    const Mat4 projection = camera->getProjectionMatrix();
    camera->setPosition3D(Vec3(1.0f, 2.0f, 3.0f));

    // Under a custom projection initDefault still reports success, but it must leave both the
    // earlier matrix and the moved position as they were.
    director->setProjection(Director::Projection::CUSTOM);
    EXPECT_TRUE(camera->initDefault());
    EXPECT_EQ(camera->getProjectionMatrix(), projection);
    EXPECT_EQ(camera->getPosition3D(), Vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(CameraTest, ViewProjectionFollowsTheCamerasWorldTransform)
{
    director->setProjection(Director::Projection::_2D);
    Camera* camera = Camera::create();
    const Mat4 atOrigin = camera->getViewProjectionMatrix();
    EXPECT_EQ(camera->getViewProjectionMatrix(), atOrigin) << "unchanged: the same matrix";

    camera->setPosition3D(Vec3(100.0f, 50.0f, 0.0f));
    Mat4 moved;
    // The view matrix undoes the camera's translation, so a camera at 100, 50 shifts the world by
    // -100, -50.
    moved.translate(-100.0f, -50.0f, 0.0f);
    EXPECT_EQ(camera->getViewMatrix(), moved);
    expectNear(camera->getViewProjectionMatrix(), camera->getProjectionMatrix() * moved, 1e-6f);

    // Moving the parent moves the camera's world transform too.
    Node* parent = Node::create();
    parent->addChild(camera);
    // The parent at -100, -50 cancels the camera's own 100, 50 and puts its world position back at
    // the origin, so the combined matrix returns to the first one.
    parent->setPosition(Vec2(-100.0f, -50.0f));
    expectNear(camera->getViewProjectionMatrix(), atOrigin, 1e-6f);
}

TEST_F(CameraTest, LookAtTurnsTheCameraToFaceTheTarget)
{
    struct Case {
        Vec3 position;
        Vec3 rotation;
    };
    // Each case pairs a camera position with the rotation in degrees that looking at the origin
    // must give. For 3, 4, 12 the distance is 13, the yaw is atan(3/12), about 14.036, and the
    // pitch is -asin(4/13), about -17.920.
    const Case cases[] = {
        { Vec3(10.0f, 0.0f, 10.0f), Vec3(0.0f, 45.0f, 0.0f) }, // turned left about y
        { Vec3(0.0f, 10.0f, 10.0f), Vec3(-45.0f, 0.0f, 0.0f) }, // tilted down about x
        { Vec3(3.0f, 4.0f, 12.0f), Vec3(-17.92021f, 14.03624f, 0.0f) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y << "," << c.position.z);
        Camera* camera = Camera::create();
        camera->setPosition3D(c.position);
        camera->lookAt(Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, 2.0f, 0.0f));
        expectNear(camera->getRotation3D(), c.rotation, 1e-3f);

        // The view puts the target straight ahead, on the camera's -z axis.
        Vec4 target;
        camera->getViewMatrix().transformVector(Vec4(0.0f, 0.0f, 0.0f, 1.0f), &target);
        EXPECT_NEAR(target.x, 0.0f, 1e-4f);
        EXPECT_NEAR(target.y, 0.0f, 1e-4f);
        // The target's depth is minus the camera's distance from the origin, for example -13 in
        // the third case.
        EXPECT_NEAR(target.z, -c.position.length(), 1e-4f);
    }
}

TEST_F(CameraTest, CameraJoinsTheSceneItEntersOnceAndLeavesWhenRemoved)
{
    Scene* scene = Scene::create();
    Camera* camera = Camera::create();
    Node* holder = Node::create();
    holder->addChild(camera);
    scene->addChild(holder);
    scene->onEnter();
    // After onEnter the scene's default camera comes first, followed by the camera reached through
    // the holder, which is not a direct child of the scene.
    EXPECT_EQ(scene->getCameras(), (std::vector<Camera*> { scene->getDefaultCamera(), camera }))
        << "found through its ancestors";

    camera->setScene(scene);
    EXPECT_EQ(scene->getCameras().size(), 2u) << "never listed twice";

    Scene* other = Scene::create();
    // Setting another scene takes the camera off the first scene's list and adds it to the
    // other's.
    camera->setScene(other);
    EXPECT_EQ(scene->getCameras(), (std::vector<Camera*> { scene->getDefaultCamera() }));
    EXPECT_EQ(other->getCameras(), (std::vector<Camera*> { camera }));
    camera->setScene(scene);

    holder->removeChild(camera);
    EXPECT_EQ(scene->getCameras(), (std::vector<Camera*> { scene->getDefaultCamera() }));
    scene->onExit();
}

TEST_F(CameraTest, ACameraDestroyedWhileListedLeavesTheList)
{
    Scene* scene = Scene::create();
    // Made with new rather than create, so the test holds its only reference, and the release
    // below destroys it while the scene still lists it.
    Camera* camera = new Camera();
    camera->setScene(scene);
    ASSERT_EQ(scene->getCameras().size(), 1u);
    camera->release();
    EXPECT_TRUE(scene->getCameras().empty());
}

} // namespace
