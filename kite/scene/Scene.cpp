/*
 * Builds the root scene node with a default camera child and a listener that re-initialises that
 * camera whenever the director's projection changes. render draws the whole tree once per camera.
 * The constructor registers and retains the listener; the destructor removes and releases it and
 * clears each camera's back pointer to the scene. Each visit runs with that camera's
 * view-projection loaded on the projection stack, and then the renderer draws.
 */
#include "kite/scene/Scene.h"

#include "kite/core/EventListenerCustom.h"
#include "kite/render/Renderer.h"
#include "kite/scene/Camera.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"

#include <cstdio>
#include <new>

namespace kite {

Scene* Scene::create()
{
    Scene* scene = new (std::nothrow) Scene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

Scene::Scene()
{
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));

    _defaultCamera = Camera::create();
    addChild(_defaultCamera);

    // Retained so the listener stays alive until the destructor removes and releases it.
    _projectionListener = _eventDispatcher->addCustomEventListener(
        Director::EVENT_PROJECTION_CHANGED, [this](EventCustom*) { onProjectionChanged(); });
    _projectionListener->retain();
}

Scene::~Scene()
{
    // The cameras are released with the children, after this scene's own members are gone.
    for (Camera* camera : _cameras)
        camera->_scene = nullptr;
    _eventDispatcher->removeEventListener(_projectionListener);
    _projectionListener->release();
}

bool Scene::init()
{
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

std::string Scene::getDescription() const
{
    char text[48];
    // Longer text is cut to fit the 48-byte buffer.
    std::snprintf(text, sizeof(text), "<Scene | tag = %d>", _tag);
    return text;
}

void Scene::onProjectionChanged()
{
    if (_defaultCamera)
        _defaultCamera->initDefault();
}

void Scene::render(Renderer* renderer)
{
    Director* director = Director::getInstance();
    const Mat4 transform = getNodeToParentTransform();

    auto renderWith = [&](Camera* camera) {
        Camera::visitingCamera = camera;
        director->pushMatrix(Director::MatrixStackType::PROJECTION);
        director->loadMatrix(Director::MatrixStackType::PROJECTION, camera->getViewProjectionMatrix());
        renderer->beginVisit();
        visit(renderer, transform, 0);
        renderer->render();
        director->popMatrix(Director::MatrixStackType::PROJECTION);
    };

    // The scene's own view is drawn last, over what the other cameras drew.
    Camera* defaultFlagCamera = nullptr;
    // A copy: a camera entering or leaving during a visit must not disturb the walk.
    const std::vector<Camera*> cameras = _cameras;
    for (Camera* camera : cameras) {
        // The DEFAULT-flag camera is skipped here and rendered after the loop; if several cameras
        // have that flag, only the last one is kept.
        if (camera->getCameraFlag() == CameraFlag::DEFAULT) {
            Camera::visitingCamera = camera;
            defaultFlagCamera = camera;
            continue;
        }
        renderWith(camera);
    }
    if (defaultFlagCamera)
        renderWith(defaultFlagCamera);

    // Cleared so nothing outside render sees a stale visiting camera.
    Camera::visitingCamera = nullptr;
}

} // namespace kite
