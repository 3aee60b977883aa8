#pragma once

#include "kite/core/Ref.h"

#include <cstdint>

namespace kite {

class Action;
class Node;

// Keeps the running actions of every node and steps them once a frame: nodes in the order they got
// their first action, each node's actions in the order they were added. The director schedules
// update() first in every frame.
//
// An action may add or remove actions of any node, itself included, while it is stepped: the
// element and action being stepped are kept alive until their step is over.
class ActionManager : public Ref {
public:
    ActionManager() = default;
    ~ActionManager() override;

    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action and starts it on target at once. paused counts only for a node that has no
    // actions yet; otherwise the action takes the node's current paused state. Null does nothing.
    void addAction(Action* action, Node* target, bool paused);
    // Drops the action from its original target's list without stopping it.
    void removeAction(Action* action);
    // Drops every action of target without stopping them.
    void removeAllActionsFromTarget(Node* target);
    // Freeze or thaw all actions of target; nothing for a node without actions.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Steps every action of every unpaused node by dt seconds; stops and drops those that are done.
    void update(float dt);

protected:
    struct TargetElement;

    TargetElement* findElement(Node* target) const;
    void removeActionAtIndex(int64_t index, TargetElement* element);
    void reserveActionSlot(TargetElement* element);
    void deleteTargetElement(TargetElement* element);

    TargetElement* _targets = nullptr; // hash table by node pointer, in order of insertion
    TargetElement* _currentTarget = nullptr;
    // The current target lost its last action during its own turn; update() frees it afterwards.
    bool _currentTargetSalvaged = false;
};

} // namespace kite
