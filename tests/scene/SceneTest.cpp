/*
 * Tests that a Scene takes the window's size, holds its own default camera, and lists cameras only
 * while entered. It renders once per entered camera with the default camera last, and it flushes
 * the renderer after each camera's visit. ProbeNode records each visit under the camera set in
 * Camera::visitingCamera. When its custom command later runs, it records that camera name again
 * with the projection in force, so the journal shows how visits and renderer passes interleave.
 * SceneTest gives each test an 800 x 480 view and a fresh journal.
 */
#include "kite/scene/Scene.h"

#include "kite/core/AutoreleasePool.h"
#include "kite/render/CustomCommand.h"
#include "kite/render/GLFrameHooks.h"
#include "kite/render/Renderer.h"
#include "kite/scene/Camera.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"
#include "tests/support/DirectorTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kite;
using kite::test::DirectorTest;
using kite::test::TestGLView;

namespace {

// Notes each visit (with the camera being rendered) and each execution of its render command (with
// the projection in force), so the interleaving of visits and renderer passes shows.
class ProbeNode : public Node {
public:
    static ProbeNode* create(std::vector<std::string>* journal)
    {
        auto* node = new ProbeNode(journal);
        node->autorelease();
        return node;
    }

    void draw(Renderer* renderer, const Mat4&, uint32_t) override
    {
        // The name is read at visit time and captured by value, because the command runs later,
        // when visitingCamera may have changed.
        const std::string camera = cameraName(Camera::visitingCamera);
        _journal->push_back("visit " + camera);
        // One command object is reinitialised on every draw. The render test's journal shows that
        // each command runs before the next visit reuses the object.
        _command.init(0.0f);
        _command.func = [this, camera] {
            _journal->push_back("draw " + camera);
            projections.push_back(frameProjectionMatrix());
        };
        renderer->addCommand(&_command);
    }

    static std::string cameraName(const Camera* camera)
    {
        if (!camera)
            return "none";
        // An unnamed camera is reported as "default", which is how the scene's own camera appears.
        return camera->getName().empty() ? "default" : camera->getName();
    }

    std::vector<Mat4> projections;

private:
    explicit ProbeNode(std::vector<std::string>* journal)
        : _journal(journal)
    {
    }

    std::vector<std::string>* _journal;
    CustomCommand _command;
};

class SceneTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        director->setOpenGLView(TestGLView::create(800.0f, 480.0f));
    }

    std::vector<std::string> journal;
};

TEST_F(SceneTest, NewSceneFillsTheWindowAndHoldsOnlyItsCameraUntilItEnters)
{
    Scene* scene = Scene::create();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getContentSize(), Size(800.0f, 480.0f));
    EXPECT_EQ(scene->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    // The default camera is a child from the start, but getCameras stays empty until onEnter
    // registers it.
    ASSERT_EQ(scene->getChildrenCount(), 1);
    EXPECT_EQ(scene->getChildren().at(0), scene->getDefaultCamera());
    EXPECT_TRUE(scene->getCameras().empty());

    scene->setTag(7);
    EXPECT_EQ(scene->getDescription(), "<Scene | tag = 7>");

    scene->onEnter();
    EXPECT_EQ(scene->getCameras(), (std::vector<Camera*> { scene->getDefaultCamera() }));
    scene->onExit();
    EXPECT_TRUE(scene->getCameras().empty());
}

TEST_F(SceneTest, RendersOncePerCameraWithTheDefaultCameraLast)
{
    Scene* scene = Scene::create();
    ProbeNode* probe = ProbeNode::create(&journal);
    scene->addChild(probe);

    scene->render(director->getRenderer());
    // Cameras are only collected in onEnter, so rendering earlier visits nothing.
    EXPECT_TRUE(journal.empty()) << "no camera has entered yet";

    scene->onEnter();
    scene->render(director->getRenderer());
    EXPECT_EQ(journal, (std::vector<std::string> { "visit default", "draw default" }));
    EXPECT_EQ(Camera::visitingCamera, nullptr);

    // A second camera, entered after the default one, is still drawn first.
    Camera* user = Camera::create();
    user->setName("user");
    user->setCameraFlag(CameraFlag::USER1);
    user->setPosition3D(Vec3(100.0f, 0.0f, 0.0f));
    // The probe's mask must include USER1 for the user camera to visit it.
    probe->setCameraMask(static_cast<uint16_t>(CameraFlag::DEFAULT) | static_cast<uint16_t>(CameraFlag::USER1));
    scene->addChild(user);
    journal.clear();
    probe->projections.clear();
    const Mat4 projectionBefore = director->getMatrix(Director::MatrixStackType::PROJECTION);

    scene->render(director->getRenderer());
    // The user camera is drawn first even though it entered after the default one. Each camera's
    // commands run before the next camera's visit starts.
    EXPECT_EQ(journal, (std::vector<std::string> { "visit user", "draw user", "visit default", "draw default" }))
        << "the renderer draws after each camera's visit";
    ASSERT_EQ(probe->projections.size(), 2u);
    EXPECT_EQ(probe->projections[0], user->getViewProjectionMatrix());
    EXPECT_EQ(probe->projections[1], scene->getDefaultCamera()->getViewProjectionMatrix());
    // Each pass ran under its own camera's view-projection, and render restores the director's
    // projection stack afterwards.
    EXPECT_EQ(director->getMatrix(Director::MatrixStackType::PROJECTION), projectionBefore);
    EXPECT_EQ(Camera::visitingCamera, nullptr);

    scene->onExit();
}

TEST_F(SceneTest, NodesOutsideACamerasMaskAreNotVisitedByIt)
{
    Scene* scene = Scene::create();
    ProbeNode* probe = ProbeNode::create(&journal);
    scene->addChild(probe);
    Camera* user = Camera::create();
    user->setName("user");
    user->setCameraFlag(CameraFlag::USER2);
    scene->addChild(user);
    scene->onEnter();

    scene->render(director->getRenderer());
    // Only the default camera visits the probe: its default mask, as the result shows, does not
    // include USER2.
    EXPECT_EQ(journal, (std::vector<std::string> { "visit default", "draw default" }));
    scene->onExit();
}

TEST_F(SceneTest, ProjectionChangesReachTheDefaultCameraOfEveryLiveScene)
{
    director->setProjection(Director::Projection::_2D);
    Scene* scene = Scene::create();
    Mat4 orthographic;
    // The 2D projection is an orthographic box over the 800 x 480 window, with depth from -1024 to
    // 1024.
    Mat4::createOrthographicOffCenter(0.0f, 800.0f, 0.0f, 480.0f, -1024.0f, 1024.0f, &orthographic);
    EXPECT_EQ(scene->getDefaultCamera()->getProjectionMatrix(), orthographic);

    director->setProjection(Director::Projection::_3D);
    Mat4 perspective;
    // The 3D projection uses a 60 degree field of view and the window's 800/480 aspect.
    Mat4::createPerspective(60.0f, 800.0f / 480.0f, 10.0f, director->getZEye() + 240.0f, &perspective);
    EXPECT_EQ(scene->getDefaultCamera()->getProjectionMatrix(), perspective);

    // Once a scene is gone its listener is gone too: the next change must not reach it.
    AutoreleasePoolStack::getInstance()->getCurrentPool()->clear();
    director->setProjection(Director::Projection::_2D);
}

} // namespace
