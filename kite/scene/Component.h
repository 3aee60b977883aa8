#pragma once

#include "kite/core/Ref.h"
#include "kite/scene/Node.h"

#include <string>

namespace kite {

// A named piece of behaviour attached to a node. It hears when it is attached (onEnter) and detached
// (onExit) and is updated once a frame while its owner's per-frame update is scheduled. The base only
// carries the name, the owner and an enabled flag; subclasses fill in the hooks.
class Component : public Ref {
public:
    // Script event codes of the three hooks.
    enum ScriptEventCode : int32_t {
        kComponentOnEnter = 0,
        kComponentOnExit = 1,
        kComponentOnUpdate = 2,
    };

    // An autoreleased component, or null when init fails.
    static Component* create();

    Component();
    ~Component() override;

    virtual bool init();
    virtual void onEnter();
    virtual void onExit();
    virtual void update(float dt);
    // Nothing to write in the base; true.
    virtual bool serialize(void* data);
    // Stored for subclasses; the container does not consult it.
    virtual bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }

    // The container files the component under the name it has when it is added.
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    // Set by the container; not retained.
    Node* getOwner() const { return _owner; }
    void setOwner(Node* owner) { _owner = owner; }

protected:
    Node* _owner = nullptr;
    std::string _name;
    bool _enabled = true;
    Node::ScriptType _scriptType = Node::ScriptType::NONE;

private:
    static void sendComponentEvent(Component* component, int code);
};

} // namespace kite
