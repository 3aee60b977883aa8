// The node's timers, per-frame update, actions and components, and pausing them.

#include "kite/core/Scheduler.h"
#include "kite/core/ScriptEngine.h"
#include "kite/scene/ActionManager.h"
#include "kite/scene/ComponentContainer.h"
#include "kite/scene/EventDispatcher.h"
#include "kite/scene/Node.h"

namespace kite {

namespace {

// What a script engine receives for a scripted per-frame update.
struct ScheduleScriptEvent {
    int32_t handler;
    float dt;
};

} // namespace

void Node::scheduleUpdate()
{
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority)
{
    // The lambda captures this. It is passed !_running, as schedule and runAction do, so work
    // registered before onEnter matches the state that onEnter's resume() later changes.
    _scheduler->schedulePerFrame([this](float dt) { update(dt); }, this, priority, !_running);
}

void Node::unscheduleUpdate()
{
    _scheduler->unscheduleUpdate(this);
    // The script handler goes back to the engine when one exists. The id is zeroed either way, so
    // update() sends no more script events.
    if (_updateScriptHandler) {
        if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine())
            engine->removeScriptHandler(_updateScriptHandler);
        _updateScriptHandler = 0;
    }
}

void Node::schedule(ScheduleMemberCallback selector)
{
    schedule(selector, 0.0f);
}

void Node::schedule(ScheduleMemberCallback selector, float interval)
{
    // Repeats for ever with no first delay. schedule(selector) passes interval 0, so the selector
    // runs every frame.
    _scheduler->schedule(selector, this, interval, Scheduler::REPEAT_FOREVER, 0.0f, !_running);
}

void Node::scheduleOnce(ScheduleMemberCallback selector, float delay)
{
    // Zero repeats after delay seconds: the selector runs once.
    _scheduler->schedule(selector, this, 0.0f, 0, delay, !_running);
}

void Node::unschedule(ScheduleMemberCallback selector)
{
    // A null selector is ignored.
    if (selector)
        _scheduler->unscheduleSelector(selector, this);
}

void Node::unscheduleAllCallbacks()
{
    _scheduler->unscheduleAllForTarget(this);
}

void Node::update(float dt)
{
    // Script first, then components. A zero handler id or no engine skips the script event.
    if (_updateScriptHandler) {
        if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine()) {
            ScheduleScriptEvent event { _updateScriptHandler, dt };
            engine->sendEvent(&event);
        }
    }
    // The container is made only by addComponent. A missing or empty container is skipped.
    if (_seldomUsed && _seldomUsed->components && !_seldomUsed->components->isEmpty())
        _seldomUsed->components->visit(dt);
}

Action* Node::runAction(Action* action)
{
    if (action)
        _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAction(Action* action)
{
    if (action)
        _actionManager->removeAction(action);
}

void Node::stopAllActions()
{
    _actionManager->removeAllActionsFromTarget(this);
}

// This covers only this node. Children are paused by onExit recursing on its own.
void Node::pause()
{
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
    _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resume()
{
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForTarget(this);
}

bool Node::addComponent(Component* component)
{
    if (!component)
        return false;
    // Made on the first component and kept in the seldom-used record. The return value is add's
    // answer.
    ComponentContainer*& components = seldomUsed().components;
    if (!components)
        components = new ComponentContainer(this);
    return components->add(component);
}

bool Node::removeComponent(const std::string& name)
{
    // False when no container was ever made.
    return _seldomUsed && _seldomUsed->components && _seldomUsed->components->remove(name);
}

bool Node::removeComponent(Component* component)
{
    return _seldomUsed && _seldomUsed->components && _seldomUsed->components->remove(component);
}

void Node::removeAllComponents()
{
    if (_seldomUsed && _seldomUsed->components)
        _seldomUsed->components->removeAll();
}

} // namespace kite
