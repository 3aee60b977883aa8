/*
 * Runs a page-turn transition by drawing each scene through a parentless NodeGrid proxy and
 * running a PageTurn3D grid action on one of them. The constructor makes and retains the proxies,
 * onEnter points them at the scenes and onExit detaches them. Forward, the turn animates the
 * outgoing proxy; backwards, the reversed turn plays on the incoming proxy. The sequence ends by
 * calling finish, which schedules the hand-over, and then stops the grid.
 */
#include "kite/scene/TransitionPageTurn.h"

#include "kite/scene/ActionGrid.h"
#include "kite/scene/ActionInstant.h"
#include "kite/scene/ActionInterval.h"
#include "kite/scene/Director.h"
#include "kite/scene/NodeGrid.h"

#include <new>

namespace kite {

TransitionPageTurn* TransitionPageTurn::create(float duration, Scene* scene, bool backwards)
{
    auto* transition = new (std::nothrow) TransitionPageTurn();
    if (transition && transition->initWithDuration(duration, scene, backwards)) {
        transition->autorelease();
        return transition;
    }
    delete transition;
    return nullptr;
}

TransitionPageTurn::TransitionPageTurn()
{
    _inSceneProxy = NodeGrid::create();
    _outSceneProxy = NodeGrid::create();
    if (_inSceneProxy)
        _inSceneProxy->retain();
    if (_outSceneProxy)
        _outSceneProxy->retain();
}

TransitionPageTurn::~TransitionPageTurn()
{
    // The action manager keeps a proxy while it has actions, whose calls come back to this transition.
    for (NodeGrid* proxy : { _inSceneProxy, _outSceneProxy }) {
        if (proxy) {
            proxy->stopAllActions();
            proxy->release();
        }
    }
}

bool TransitionPageTurn::initWithDuration(float duration, Scene* scene, bool backwards)
{
    // The constructor may have failed to make a proxy. Failing here makes create delete the
    // transition, and its destructor releases whichever proxy exists.
    if (!_inSceneProxy || !_outSceneProxy)
        return false;
    // Set first: the transition's initialisation asks sceneOrder, which reads it.
    _back = backwards;
    return TransitionScene::initWithDuration(duration, scene);
}

void TransitionPageTurn::sceneOrder()
{
    // Forward, the outgoing page lies on top and turns away; backwards, the incoming page is drawn
    // on top as it turns in.
    _isInSceneOnTop = _back;
}

void TransitionPageTurn::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    drawScenes(_inSceneProxy, _outSceneProxy, renderer, transform, flags);
}

ActionInterval* TransitionPageTurn::actionWithSize(const Size& gridSize)
{
    PageTurn3D* turn = PageTurn3D::create(_duration, gridSize);
    if (_back && turn)
        return ReverseTime::create(turn);
    return turn;
}

void TransitionPageTurn::onEnter()
{
    TransitionScene::onEnter();

    _inSceneProxy->setTarget(_inScene);
    _outSceneProxy->setTarget(_outScene);
    // The proxies have no parent: entering them lets their actions run.
    _inSceneProxy->onEnter();
    _outSceneProxy->onEnter();

    const Size& window = Director::getInstance()->getWinSize();
    // Landscape windows get 16 by 12 tiles, and portrait or square ones get 12 by 16; a 1024 by
    // 768 window gives 16 by 12.
    const Size gridSize = window.width > window.height ? Size(16.0f, 12.0f) : Size(12.0f, 16.0f);
    ActionInterval* turn = actionWithSize(gridSize);
    if (!turn) {
        finish();
        return;
    }
    auto finishCall = CallFunc::create([this]() { finish(); });
    if (_back) {
        // Hidden until Show, the first step of its sequence, so the incoming scene is not drawn
        // flat on top before the turn starts.
        _inSceneProxy->setVisible(false);
        _inSceneProxy->runAction(Sequence::create(Show::create(), turn, finishCall, StopGrid::create(), nullptr));
    } else {
        _outSceneProxy->runAction(Sequence::create(turn, finishCall, StopGrid::create(), nullptr));
    }
}

void TransitionPageTurn::onExit()
{
    // Targets are cleared and the proxies exited before the base class sends the scenes their own
    // exit calls.
    _outSceneProxy->setTarget(nullptr);
    _inSceneProxy->setTarget(nullptr);
    _outSceneProxy->onExit();
    _inSceneProxy->onExit();
    TransitionScene::onExit();
}

}  // namespace kite
