/*
 * Component forwards its enter, exit and update hooks to the script engine as events, but only
 * when the engine present at construction reported a JavaScript type; otherwise the hooks do
 * nothing. sendComponentEvent drops an event when the engine says the current call came from
 * script, and clears that mark so the next hook is sent.
 */
#include "kite/scene/Component.h"

#include "kite/core/ScriptEngine.h"

#include <new>

namespace kite {

namespace {

// What a script engine receives for a component hook.
struct ComponentScriptEvent {
    int32_t kind = 10;
    Component* component;
    int32_t code;
};

} // namespace

Component* Component::create()
{
    Component* component = new (std::nothrow) Component();
    if (component && component->init()) {
        component->autorelease();
        return component;
    }
    // Reached when init fails, or with null when allocation failed; deleting null does nothing.
    delete component;
    return nullptr;
}

Component::Component()
{
    // Without an engine the type stays NONE, so no hook reaches a script.
    if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine())
        _scriptType = static_cast<Node::ScriptType>(engine->getScriptType());
}

Component::~Component() = default;

bool Component::init()
{
    return true;
}

void Component::onEnter()
{
    if (_scriptType == Node::ScriptType::JAVASCRIPT)
        sendComponentEvent(this, kComponentOnEnter);
}

void Component::onExit()
{
    if (_scriptType == Node::ScriptType::JAVASCRIPT)
        sendComponentEvent(this, kComponentOnExit);
}

void Component::update(float)
{
    if (_scriptType == Node::ScriptType::JAVASCRIPT)
        sendComponentEvent(this, kComponentOnUpdate);
}

bool Component::serialize(void*)
{
    return true;
}

void Component::sendComponentEvent(Component* component, int code)
{
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    if (!engine)
        return;
    // A hook the script itself called must not be echoed back to it.
    if (engine->isCalledFromScript()) {
        engine->setCalledFromScript(false);
        return;
    }
    ComponentScriptEvent event { 10, component, code };
    engine->sendEvent(&event);
}

} // namespace kite
