#include "kite/scene/TransitionScene.h"

#include "kite/core/Log.h"
#include "kite/scene/Director.h"
#include "kite/scene/EventDispatcher.h"

namespace kite {
namespace {

void resetPlacement(Node* scene, bool visible)
{
    scene->setVisible(visible);
    scene->setPosition(Vec2(0.0f, 0.0f));
    scene->setScale(1.0f);
    scene->setRotation(0.0f);
    scene->setAdditionalTransform(nullptr);
}

}  // namespace

TransitionScene::~TransitionScene()
{
    if (_inScene)
        _inScene->release();
    if (_outScene)
        _outScene->release();
}

bool TransitionScene::initWithDuration(float duration, Scene* scene)
{
    if (!Scene::init())
        return false;
    Director* director = Director::getInstance();
    if (!scene || scene == director->getRunningScene()) {
        log("TransitionScene: the incoming scene is %s; no transition made",
            scene ? "the scene already running" : "missing");
        return false;
    }

    _duration = duration;
    scene->retain();
    _inScene = scene;
    _outScene = director->getRunningScene();
    if (!_outScene)
        _outScene = Scene::create();
    if (!_outScene)
        return false;
    _outScene->retain();

    sceneOrder();
    return true;
}

void TransitionScene::sceneOrder()
{
    _isInSceneOnTop = true;
}

void TransitionScene::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    drawScenes(_inScene, _outScene, renderer, transform, flags);
}

void TransitionScene::drawScenes(Node* in, Node* out, Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    Scene::draw(renderer, transform, flags);
    Node* lower = _isInSceneOnTop ? out : in;
    Node* upper = _isInSceneOnTop ? in : out;
    lower->visit(renderer, transform, flags);
    upper->visit(renderer, transform, flags);
}

void TransitionScene::finish()
{
    resetPlacement(_inScene, true);
    resetPlacement(_outScene, false);
    schedule(static_cast<ScheduleMemberCallback>(&TransitionScene::setNewScene), 0.0f);
}

void TransitionScene::setNewScene(float)
{
    unschedule(static_cast<ScheduleMemberCallback>(&TransitionScene::setNewScene));
    Director* director = Director::getInstance();
    _isSendCleanupToScene = director->isSendCleanupToScene();
    _handedOver = true;
    director->replaceScene(_inScene);
    _outScene->setVisible(true);
}

void TransitionScene::hideOutShowIn()
{
    _inScene->setVisible(true);
    _outScene->setVisible(false);
}

void TransitionScene::onEnter()
{
    Scene::onEnter();
    // Neither scene may be touched while they change places.
    _eventDispatcher->setEnabled(false);
    _outScene->onExitTransitionDidStart();
    _inScene->onEnter();
}

void TransitionScene::onExit()
{
    Scene::onExit();
    _eventDispatcher->setEnabled(true);
    _outScene->onExit();
    // The incoming scene entered with the transition: it only hears that the change is over.
    _inScene->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup()
{
    Scene::cleanup();
    // Cleaned up before it handed over (replaced, or the director purged): the incoming scene entered
    // with this transition and will never be the director's, and the director's word on the outgoing
    // scene was never copied. Left alone, their actions would keep both alive.
    if (!_handedOver) {
        _inScene->cleanup();
        const Director* director = Director::getInstance();
        _isSendCleanupToScene = director && director->isSendCleanupToScene();
    }
    if (_isSendCleanupToScene)
        _outScene->cleanup();
}

}  // namespace kite
