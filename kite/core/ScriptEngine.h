#pragma once

namespace kite {

class Node;
class Ref;

// The interface an optional script engine would implement. Nothing in this system installs one, so
// the hooks that reach it never run; the holder and the interface keep the engine's hook points.
class ScriptEngineProtocol {
public:
    virtual ~ScriptEngineProtocol() = default;
    // Kind of engine; 2 selects the object-removal path when a Ref goes away.
    virtual int getScriptType() const { return 0; }
    virtual void removeScriptObjectByObject(Ref* object) {}
    virtual int sendEvent(void* message) { return 0; }
    virtual bool isCalledFromScript() const { return false; }
    virtual void setCalledFromScript(bool) {}
    virtual void removeScriptHandler(int handler) {}
};

// Process-wide holder of the script engine (always null here).
class ScriptEngineManager {
public:
    static ScriptEngineManager* getInstance();
    static void destroyInstance();

    ScriptEngineProtocol* getScriptEngine() const { return _scriptEngine; }

    // Forward a node life-cycle step to the engine; they assume an engine is installed and nodes only
    // call them when their script type is not 0, which it never is here.
    static bool sendNodeEventToEngine(Node* node, int action);
    static bool sendNodeEventToEngineExtended(Node* node, int action);
    static bool sendNodeEventToEngineSecondary(Node* node, int action);

private:
    ScriptEngineManager() = default;
    ~ScriptEngineManager();

    ScriptEngineProtocol* _scriptEngine = nullptr;
};

}  // namespace kite
