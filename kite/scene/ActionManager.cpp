#include "kite/scene/ActionManager.h"

#include "kite/core/ObjectArray.h"
#include "kite/scene/Action.h"
#include "kite/scene/Node.h"

#include <cstdlib>
#include <new>

// A table that cannot grow would silently lose nodes: end the process instead.
#define uthash_fatal(message) std::exit(-1)
#include <uthash.h>

namespace kite {

namespace {
constexpr int64_t kInitialActionCapacity = 4;
} // namespace

// One per node that has actions. It holds a reference to the node for as long as it exists.
struct ActionManager::TargetElement {
    ObjectArray* actions = nullptr; // retained, in the order they were added
    Node* target = nullptr; // the key; retained
    int64_t actionIndex = 0; // the action being stepped during update()
    Action* currentAction = nullptr;
    // The current action left the list during its own step; the element holds one extra reference.
    bool currentActionSalvaged = false;
    bool paused = false;
    UT_hash_handle hh {};
};

ActionManager::~ActionManager()
{
    TargetElement* element = nullptr;
    TargetElement* next = nullptr;
    HASH_ITER(hh, _targets, element, next)
    {
        removeAllActionsFromTarget(element->target);
    }
}

ActionManager::TargetElement* ActionManager::findElement(Node* target) const
{
    TargetElement* element = nullptr;
    HASH_FIND_PTR(_targets, &target, element);
    return element;
}

void ActionManager::addAction(Action* action, Node* target, bool paused)
{
    if (!action || !target)
        return;

    TargetElement* element = findElement(target);
    const bool created = !element;
    if (created) {
        element = new (std::nothrow) TargetElement();
        if (!element)
            return;
        element->paused = paused;
        element->target = target;
        target->retain();
        HASH_ADD_PTR(_targets, target, element);
    }

    reserveActionSlot(element);
    if (!element->actions || !element->actions->append(action)) {
        // Out of memory: the action is not taken, and a node must not keep an empty element.
        if (created)
            deleteTargetElement(element);
        return;
    }
    action->startWithTarget(target);
}

void ActionManager::reserveActionSlot(TargetElement* element)
{
    if (!element->actions)
        element->actions = ObjectArray::create(kInitialActionCapacity);
    else if (element->actions->count == element->actions->capacity)
        element->actions->doubleCapacity();
}

void ActionManager::removeActionAtIndex(int64_t index, TargetElement* element)
{
    Action* action = static_cast<Action*>(element->actions->data[index]);
    // An action removed during its own step must live until its step returns.
    if (action == element->currentAction && !element->currentActionSalvaged) {
        action->retain();
        element->currentActionSalvaged = true;
    }

    element->actions->removeAt(index, true);

    // Keep update() on the action that followed the removed one.
    if (element->actionIndex >= index)
        --element->actionIndex;

    if (element->actions->count == 0) {
        if (_currentTarget == element)
            _currentTargetSalvaged = true;
        else
            deleteTargetElement(element);
    }
}

void ActionManager::removeAction(Action* action)
{
    if (!action)
        return;
    TargetElement* element = findElement(action->getOriginalTarget());
    if (!element)
        return;
    const int64_t index = element->actions->indexOf(action);
    if (index != -1)
        removeActionAtIndex(index, element);
}

void ActionManager::removeAllActionsFromTarget(Node* target)
{
    if (!target)
        return;
    TargetElement* element = findElement(target);
    if (!element)
        return;

    if (element->currentAction && element->actions->contains(element->currentAction)
        && !element->currentActionSalvaged) {
        element->currentAction->retain();
        element->currentActionSalvaged = true;
    }
    element->actions->removeAll();

    if (_currentTarget == element)
        _currentTargetSalvaged = true;
    else
        deleteTargetElement(element);
}

void ActionManager::deleteTargetElement(TargetElement* element)
{
    // Unlinked first, so anything the releases below set off no longer finds this element.
    HASH_DEL(_targets, element);
    ObjectArray::free(&element->actions);
    element->target->release();
    delete element;
}

void ActionManager::pauseTarget(Node* target)
{
    if (TargetElement* element = findElement(target))
        element->paused = true;
}

void ActionManager::resumeTarget(Node* target)
{
    if (TargetElement* element = findElement(target))
        element->paused = false;
}

void ActionManager::update(float dt)
{
    for (TargetElement* element = _targets; element;) {
        _currentTarget = element;
        _currentTargetSalvaged = false;

        if (!element->paused) {
            // The count is read again after every action: actions added to this node during the
            // pass are stepped in the same pass.
            for (element->actionIndex = 0; element->actionIndex < element->actions->count; ++element->actionIndex) {
                element->currentAction = static_cast<Action*>(element->actions->data[element->actionIndex]);
                if (!element->currentAction)
                    continue;
                element->currentActionSalvaged = false;

                element->currentAction->step(dt);

                if (element->currentActionSalvaged) {
                    // Removed during its step: drop the reference that kept it alive.
                    element->currentAction->release();
                } else if (element->currentAction->isDone()) {
                    Action* finished = element->currentAction;
                    finished->stop();
                    element->currentAction = nullptr;
                    removeAction(finished);
                }
                element->currentAction = nullptr;
            }
        }

        // Read only now, so elements added or removed during this element's turn are seen.
        TargetElement* next = static_cast<TargetElement*>(element->hh.next);
        if (_currentTargetSalvaged && element->actions->count == 0)
            deleteTargetElement(element);
        element = next;
    }
    _currentTarget = nullptr;
}

} // namespace kite
