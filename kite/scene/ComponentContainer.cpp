#include "kite/scene/ComponentContainer.h"

#include "kite/core/Vector.h"
#include "kite/scene/Component.h"
#include "kite/scene/Node.h"

namespace kite {

ComponentContainer::ComponentContainer(Node* owner)
    : _owner(owner)
{
}

ComponentContainer::~ComponentContainer()
{
    // Released without their exit hook: the owner is going away.
    delete _components;
}

Component* ComponentContainer::get(const std::string& name) const
{
    return _components ? _components->at(name) : nullptr;
}

bool ComponentContainer::add(Component* component)
{
    if (!component)
        return false;
    if (!_components)
        _components = new Map<std::string, Component*>();
    if (_components->at(component->getName()))
        return false;
    component->setOwner(_owner);
    _components->insert(component->getName(), component);
    component->onEnter();
    return true;
}

bool ComponentContainer::remove(const std::string& name)
{
    Component* component = get(name);
    if (!component)
        return false;
    detach(component);
    return true;
}

bool ComponentContainer::remove(Component* component)
{
    // Answers whether it was filed here, not merely whether the container has a map.
    if (!holds(component))
        return false;
    detach(component);
    return true;
}

bool ComponentContainer::holds(const Component* component) const
{
    if (!_components || !component)
        return false;
    for (const auto& entry : *_components) {
        if (entry.second == component)
            return true;
    }
    return false;
}

void ComponentContainer::detach(Component* component)
{
    // Unfiled before its exit hook, so a hook that removes it again finds nothing to do; held until
    // the hook is done.
    component->retain();
    for (const std::string& key : _components->keys(component))
        _components->erase(key);
    component->onExit();
    component->setOwner(nullptr);
    component->release();
}

void ComponentContainer::removeAll()
{
    if (!_components)
        return;
    // Taken out first: an exit hook may add or remove components. Released when the map goes.
    Map<std::string, Component*>* detached = _components;
    _components = nullptr;
    for (const auto& entry : *detached) {
        entry.second->onExit();
        entry.second->setOwner(nullptr);
    }
    delete detached;
    _owner->unscheduleUpdate();
}

void ComponentContainer::visit(float dt)
{
    if (!_components)
        return;
    // A component may remove its owner from the tree, or remove components, while it updates: the
    // owner and a snapshot of the components are held, and a component that left is skipped.
    _owner->retain();
    Vector<Component*> snapshot(_components->size());
    for (const auto& entry : *_components)
        snapshot.pushBack(entry.second);
    for (Component* component : snapshot) {
        if (holds(component))
            component->update(dt);
    }
    _owner->release();
}

bool ComponentContainer::isEmpty() const
{
    return !_components || _components->empty();
}

} // namespace kite
