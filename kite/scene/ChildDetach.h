#pragma once

#include "kite/core/Vector.h"
#include "kite/scene/Node.h"

namespace kite {

// How a child leaves its parent, for ordinary and protected children alike: the exit hooks while the
// parent runs, the optional cleanup, then the parent link. Taking it out of its list is the caller's.
inline void leaveParent(Node* child, bool parentRunning, bool cleanup)
{
    if (parentRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup)
        child->cleanup();
    child->setParent(nullptr);
}

// Empties a child list. Taken out of the list first: the hooks may add or remove children, and the
// children present now are the ones that leave. They are released in list order when detached goes.
inline void detachAll(Vector<Node*>& children, bool parentRunning, bool cleanup)
{
    Vector<Node*> detached(std::move(children));
    for (Node* child : detached)
        leaveParent(child, parentRunning, cleanup);
}

} // namespace kite
