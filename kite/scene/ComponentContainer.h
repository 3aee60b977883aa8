#pragma once

#include "kite/core/Map.h"

#include <string>

namespace kite {

class Component;
class Node;

// The components of one node, filed by name. Owned and deleted by the node; the components are
// retained while filed.
class ComponentContainer {
public:
    explicit ComponentContainer(Node* owner);
    virtual ~ComponentContainer();

    ComponentContainer(const ComponentContainer&) = delete;
    ComponentContainer& operator=(const ComponentContainer&) = delete;

    // The component filed under name, or null.
    virtual Component* get(const std::string& name) const;
    // Attaches and enters the component; false when its name is taken (the filed one stays).
    virtual bool add(Component* component);
    // Detaches the component of that name; false when none is filed.
    virtual bool remove(const std::string& name);
    // Detaches component; false when it is not filed here.
    virtual bool remove(Component* component);
    // Detaches every component and stops the owner's per-frame update.
    virtual void removeAll();
    // Updates every component with the frame time.
    virtual void visit(float dt);

    bool isEmpty() const;

private:
    bool holds(const Component* component) const;
    void detach(Component* component);

    // Made on the first add, dropped by removeAll.
    Map<std::string, Component*>* _components = nullptr;
    Node* _owner;
};

} // namespace kite
