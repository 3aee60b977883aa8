/*
 * Keeps one lazily created, process-wide manager that owns the script engine pointer and deletes
 * that engine in its destructor. destroyInstance frees the manager and clears the shared pointer,
 * so the next getInstance builds a fresh one. All three node-event entry points share one helper:
 * it returns false when no engine is set, and otherwise returns whether the engine's sendEvent
 * gave a nonzero result.
 */
#include "kite/core/ScriptEngine.h"

#include <new>

namespace kite {

namespace {
ScriptEngineManager* sharedManager = nullptr;

struct NodeEvent {
    Node* node;
    int action;
};

bool forward(Node* node, int action)
{
    ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine();
    if (!engine)
        return false;
    // The event lives on this stack frame, so the engine can read it only while sendEvent runs.
    NodeEvent event{node, action};
    return engine->sendEvent(&event) != 0;
}
}  // namespace

ScriptEngineManager* ScriptEngineManager::getInstance()
{
    if (!sharedManager)
        sharedManager = new (std::nothrow) ScriptEngineManager();
    return sharedManager;
}

void ScriptEngineManager::destroyInstance()
{
    delete sharedManager;
    sharedManager = nullptr;
}

ScriptEngineManager::~ScriptEngineManager()
{
    delete _scriptEngine;
}

bool ScriptEngineManager::sendNodeEventToEngine(Node* node, int action)
{
    return forward(node, action);
}

bool ScriptEngineManager::sendNodeEventToEngineExtended(Node* node, int action)
{
    return forward(node, action);
}

bool ScriptEngineManager::sendNodeEventToEngineSecondary(Node* node, int action)
{
    return forward(node, action);
}

}  // namespace kite
