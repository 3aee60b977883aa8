// Entering and leaving the running scene, and cleanup.

#include "kite/core/Scheduler.h"
#include "kite/core/ScriptEngine.h"
#include "kite/scene/ActionManager.h"
#include "kite/scene/Node.h"

namespace kite {

// Calls the std::function member of the SeldomUsed record through a pointer-to-member. Nothing
// runs when the record was never made or the function is empty.
void Node::runLifecycleCallback(std::function<void()> SeldomUsed::*callback) const
{
    if (_seldomUsed && _seldomUsed.get()->*callback)
        (_seldomUsed.get()->*callback)();
}

void Node::onEnter()
{
    // The user callback always runs first, before any script engine sees the event.
    runLifecycleCallback(&SeldomUsed::onEnter);
    // When the JavaScript engine reports the event handled, the node's own work (children, resume,
    // running flag) is skipped.
    if (_scriptType == ScriptType::JAVASCRIPT && ScriptEngineManager::sendNodeEventToEngine(this, kNodeOnEnter))
        return;

    // Cleared here and set again by onEnterTransitionDidFinish.
    _isTransitionFinished = false;
    // Children enter before this node resumes its timers, actions and listeners and is marked
    // running.
    forEachHeld(_children, [](Node* child) { child->onEnter(); });
    resume();
    // From here on, scheduling and runAction pass !_running as false for this node.
    _running = true;

    // Lua hears the event after the node's own work, whereas JavaScript hears it before.
    if (_scriptType == ScriptType::LUA)
        ScriptEngineManager::sendNodeEventToEngineSecondary(this, kNodeOnEnter);
}

void Node::onEnterTransitionDidFinish()
{
    runLifecycleCallback(&SeldomUsed::onEnterTransitionDidFinish);
    if (_scriptType == ScriptType::JAVASCRIPT
        && ScriptEngineManager::sendNodeEventToEngine(this, kNodeOnEnterTransitionDidFinish))
        return;

    _isTransitionFinished = true;
    forEachHeld(_children, [](Node* child) { child->onEnterTransitionDidFinish(); });

    if (_scriptType == ScriptType::LUA)
        ScriptEngineManager::sendNodeEventToEngineSecondary(this, kNodeOnEnterTransitionDidFinish);
}

void Node::onExitTransitionDidStart()
{
    runLifecycleCallback(&SeldomUsed::onExitTransitionDidStart);
    if (_scriptType == ScriptType::JAVASCRIPT
        && ScriptEngineManager::sendNodeEventToEngine(this, kNodeOnExitTransitionDidStart))
        return;

    forEachHeld(_children, [](Node* child) { child->onExitTransitionDidStart(); });

    if (_scriptType == ScriptType::LUA)
        ScriptEngineManager::sendNodeEventToEngineSecondary(this, kNodeOnExitTransitionDidStart);
}

void Node::onExit()
{
    runLifecycleCallback(&SeldomUsed::onExit);
    if (_scriptType == ScriptType::JAVASCRIPT && ScriptEngineManager::sendNodeEventToEngine(this, kNodeOnExit))
        return;

    // This is the reverse of onEnter: the node pauses and stops running before its children exit.
    pause();
    _running = false;
    forEachHeld(_children, [](Node* child) { child->onExit(); });

    if (_scriptType == ScriptType::LUA)
        ScriptEngineManager::sendNodeEventToEngineSecondary(this, kNodeOnExit);
}

void Node::cleanup()
{
    // Actions and timers are dropped for good, not just paused. Any script engine is told, and its
    // answer is ignored, then the children clean up.
    _actionManager->removeAllActionsFromTarget(this);
    _scheduler->unscheduleAllForTarget(this);
    if (_scriptType != ScriptType::NONE)
        ScriptEngineManager::sendNodeEventToEngine(this, kNodeOnCleanup);
    forEachHeld(_children, [](Node* child) { child->cleanup(); });
}

} // namespace kite
